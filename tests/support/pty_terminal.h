// A real terminal emulator (libvterm) fed by zelto running in a pseudo-terminal: what the tests
// read is what a user would see. The emulator's replies (the cursor position report) go back to
// the program as a terminal's would.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

#include "support/emulated_screen.h"
#include "support/zelto_process.h"

namespace zelto::testing {

class PtyTerminal {
  public:
    explicit PtyTerminal(int rows = 25, int columns = 80);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Draws on the emulator before the program starts, as a shell would have.
    void feedScreen(std::string_view bytes);
    // Starts zelto with the pseudo-terminal as its standard input, output, error and
    // controlling terminal. LANG and LC_ALL are C.UTF-8 and TERM is xterm unless the options
    // say otherwise.
    void start(const RunOptions& options);
    void send(std::string_view bytes);
    void signal(int number);
    void resize(int rows, int columns);

    // Reads what the program writes until the condition holds or the time runs out.
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
    bool waitForText(int row, std::string_view utf8Text, int timeoutMs = 5000);
    // Reads until the program has ended; its exit status, -1 on a time-out or a signal.
    int waitForExit(int timeoutMs = 10000);
    // Reads whatever arrives within the time, then returns.
    void settle(int milliseconds = 200);

    // UTF-8, every column (a wide character once, with the marks that join a character), rows
    // and columns from 1.
    std::string rowText(int row) const;
    char32_t glyphAt(int row, int column) const { return screen_.glyphAt(row, column); }
    std::u32string charactersAt(int row, int column) const {
        return screen_.charactersAt(row, column);
    }
    // PC colour numbers, -1 for the default.
    int foregroundAt(int row, int column) const { return screen_.foregroundAt(row, column); }
    int backgroundAt(int row, int column) const { return screen_.backgroundAt(row, column); }
    int cursorRow() const { return screen_.cursorRow(); }
    int cursorColumn() const { return screen_.cursorColumn(); }
    bool cursorVisible() const { return screen_.cursorVisible(); }
    int cursorShape() const { return screen_.cursorShape(); }
    int bells() const { return screen_.bells(); }
    const std::string& title() const { return screen_.title(); }
    termios modesAtStart() const { return modesAtStart_; }
    termios modesNow() const;
    const std::string& output() const { return output_; }
    pid_t pid() const { return child_; }

  private:
    bool pump(int timeoutMs);

    int rows_;
    int columns_;
    EmulatedScreen screen_;
    int master_ = -1;
    pid_t child_ = -1;
    int exitStatus_ = -1;
    bool exited_ = false;
    termios modesAtStart_{};
    std::string output_;
};

// Whether two sets of terminal modes are the same in every field a program may change.
bool sameModes(const termios& a, const termios& b);

}  // namespace zelto::testing
