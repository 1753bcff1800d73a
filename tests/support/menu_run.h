// A whole run at the pseudo-terminal that waits in the tagline menu over the main screen, and
// what the tests of the terminal's hand-over read from it: the cells and colours, the modes, and
// the processes of the job around the run.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto::testing {

// What the message holds once the run wrote its empty line and the signature, and once the
// tagline on offer was accepted.
extern const std::string kMenuRunSignatureOnly;
extern const std::string kMenuRunAccepted;

class MenuRun {
  public:
    // A directory holding the three data files (the editor does nothing, one signature line,
    // the tagline "Only tagline") and the message msg.txt.
    MenuRun();
    ~MenuRun();
    MenuRun(const MenuRun&) = delete;
    MenuRun& operator=(const MenuRun&) = delete;

    // Runs zelto on msg.txt in the pseudo-terminal, under the wrapper command when one is given
    // ("$0" is then the program), in the DOS text form unless the environment sets ZELTO_TEXT.
    void startRun(std::vector<std::string> prefix = {}, std::vector<std::string> environment = {});
    // The same, then waits for the menu to stand with the cursor hidden and the run to wait for
    // a key.
    void start(std::vector<std::string> prefix = {}, std::vector<std::string> environment = {});
    ::testing::AssertionResult waitForMenu();
    // The process of zelto itself, below the wrapper command when there is one.
    pid_t zeltoPid() const { return descendantNamed(terminal.pid(), "zelto"); }
    // Waits until zelto has taken every key sent and waits for the next (see PtyTerminal).
    ::testing::AssertionResult waitForKeyWait() { return terminal.waitForKeyWait(zeltoPid()); }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    std::string message() const { return readFile(path("msg.txt")); }
    void setTaglines(const std::string& lines) { writeFile(path("TAGLINES.ZL"), lines); }
    void setEditor(const std::string& line) { writeFile(path("EDITOR.ZL"), line + "\r\n"); }

    PtyTerminal terminal;

  private:
    std::string directory_;
};

// The glyphs and colours of the 80 x 25 cells.
struct Snapshot {
    std::vector<char32_t> glyphs;
    std::vector<int> colours;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
Snapshot snapshotOf(const PtyTerminal& terminal);

// What a terminal that lost its content shows: other text in other colours everywhere.
void scribble(PtyTerminal& terminal);

// Waits until the process is in that state or is no longer in it.
::testing::AssertionResult waitForState(PtyTerminal& terminal, pid_t process, char state,
                                        bool wanted = true);

}  // namespace zelto::testing
