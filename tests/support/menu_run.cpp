/*
 * Sets up a directory with the data files and a message, starts the program there in a
 * pseudo-terminal and waits until its menu is ready for keys. The helpers below it capture the
 * emulated screen, overwrite it, and watch a process's state. Files must be changed before the run
 * starts if the run is to find them from its beginning.
 */
#include "support/menu_run.h"

#include <algorithm>
#include <filesystem>

namespace zelto::testing {

const std::string kMenuRunSignatureOnly = "Hello\r\n\r\nA. User\r\n";
// Built from the constant above, which must stay defined first: within one file such strings are
// initialised in order of definition.
const std::string kMenuRunAccepted =
    kMenuRunSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe Only tagline\r\n";

MenuRun::MenuRun() : directory_(makeTemporaryDirectory()) {
    setEditor("true");
    writeFile(path("SIGNTURE.ZL"), "A. User\r\n");
    setTaglines("Only tagline\r\n");
    writeFile(path("msg.txt"), "Hello\r\n");
}

MenuRun::~MenuRun() {
    std::filesystem::remove_all(directory_);
}

void MenuRun::startRun(std::vector<std::string> prefix, std::vector<std::string> environment) {
    RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory_;
    options.prefix = std::move(prefix);
    options.environment = std::move(environment);
    auto setsForm = [](const std::string& entry) { return entry.starts_with("ZELTO_TEXT="); };
    // The default is added only when the caller gave no ZELTO_TEXT entry, so a test can choose
    // another form.
    if (std::none_of(options.environment.begin(), options.environment.end(), setsForm)) {
        options.environment.push_back("ZELTO_TEXT=dos");
    }
    options.unset = {"COMSPEC", "ZELTO_LEVEL", "ESCDELAY"};
    terminal.start(options);
}

void MenuRun::start(std::vector<std::string> prefix, std::vector<std::string> environment) {
    startRun(std::move(prefix), std::move(environment));
    // A failed wait is recorded but does not stop the test.
    EXPECT_TRUE(waitForMenu());
}

::testing::AssertionResult MenuRun::waitForMenu() {
    auto shown = terminal.waitUntil([&] {
        return terminal.rowText(14).find("<E> To Enter Your Own Tagline") != std::string::npos &&
               !terminal.cursorVisible();
    });
    // Passes on the failed wait with its screen report. The menu being drawn is not enough: the
    // run must also have reached its wait for a key.
    if (!shown) return shown;
    return terminal.waitForKeyWait(zeltoPid());
}

Snapshot snapshotOf(const PtyTerminal& terminal) {
    Snapshot snapshot;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            snapshot.glyphs.push_back(terminal.glyphAt(row, column));
            // Packs both colours into one number: 14 on 1 gives 225.
            snapshot.colours.push_back(terminal.foregroundAt(row, column) * 16 +
                                       terminal.backgroundAt(row, column));
        }
    }
    return snapshot;
}

void scribble(PtyTerminal& terminal) {
    for (int row = 1; row <= 25; ++row) {
        // A move with only a row goes to column 1, so 80 characters fill the row exactly.
        terminal.feedScreen("\x1b[" + std::to_string(row) + "H\x1b[35;42m" + std::string(80, '#'));
    }
    terminal.feedScreen("\x1b[0m\x1b[H");
}

::testing::AssertionResult waitForState(PtyTerminal& terminal, pid_t process, char state,
                                        bool wanted) {
    // With wanted false this waits for the process to leave the state, and a process that is gone,
    // shown as '?', counts as having left.
    auto result = terminal.waitUntil([&] { return (processState(process) == state) == wanted; });
    if (!result) {
        result << "\n(waited for process " << process << (wanted ? " to be in" : " to leave")
               << " state " << state << ")";
    }
    return result;
}

}  // namespace zelto::testing
