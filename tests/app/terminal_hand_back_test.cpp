// Every way the terminal leaves the run's hands: to the editor, to the shell for a stop, at the
// end, and on a crash. Each time whoever has it next finds the modes of the start, the cursor
// shown in the terminal's default shape, no scroll region, the terminal's default colours and
// bracketed paste off.
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/menu_run.h"
#include "support/process_watch.h"
#include "support/terminal_given_back.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

enum class Path { EditorHandOver, Suspend, End, Crash };

struct HandBackCase {
    std::string name;
    Path path;
    bool inLineEntry;  // the line entry is open (its cursor shape and bracketed paste are on)
    int crashSignal = 0;
};

void PrintTo(const HandBackCase& handBack, std::ostream* out) {
    *out << handBack.name;
}

// An editor that tells it started and then waits until the test lets it end.
const std::string kWaitingEditor =
    "printf ready > ready\n"
    "i=0; while [ ! -e go ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n";

// A job-control shell around the run, so that a stop stops the job; once it has stopped the
// shell reads a line and continues the job.
const std::vector<std::string> kJobShell = {"/bin/sh", "-m", "-c",
                                            "\"$0\" \"$@\"; read line; fg >/dev/null"};
// A crash leaves no core file behind.
const std::vector<std::string> kNoCoreFile = {"/bin/sh", "-c", "ulimit -c 0; exec \"$0\" \"$@\""};

std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

::testing::AssertionResult waitForFile(PtyTerminal& terminal, const std::string& path) {
    return terminal.waitUntil([&] { return fs::exists(path); });
}

void openLineEntry(MenuRun& run) {
    run.terminal.send("E");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    ASSERT_TRUE(run.terminal.waitUntil([&] { return run.terminal.cursorVisible(); }));
}

// What the next owner of the terminal finds; and, as it shows, text written now goes in the
// terminal's default colours, and a line feed on the last row scrolls the whole terminal, not a
// region.
void expectGivenBack(PtyTerminal& terminal) {
    EXPECT_TRUE(waitUntilGivenBack(terminal));
    terminal.feedScreen("\x1b[25Hmark\r\n");
    EXPECT_EQ(terminal.rowText(24), padded("mark"));
    EXPECT_EQ(terminal.foregroundAt(24, 1), -1);
    EXPECT_EQ(terminal.backgroundAt(24, 1), -1);
}

class TerminalHandBackTest : public ::testing::TestWithParam<HandBackCase> {};

TEST_P(TerminalHandBackTest, TheNextOwnerFindsTheTerminalAsItWasFound) {
    const HandBackCase& handBack = GetParam();
    MenuRun run;
    pid_t zelto = -1;
    switch (handBack.path) {
        case Path::EditorHandOver:
            run.setEditor("sh editor.sh");
            writeFile(run.path("editor.sh"), kWaitingEditor);
            run.startRun();
            ASSERT_TRUE(waitForFile(run.terminal, run.path("ready")));
            break;
        case Path::Suspend:
            run.start(kJobShell);
            zelto = childOf(run.terminal.pid());
            ASSERT_GT(zelto, 0);
            break;
        case Path::End:
            run.start();
            break;
        case Path::Crash:
            run.start(kNoCoreFile);
            zelto = run.terminal.pid();
            break;
    }
    if (handBack.inLineEntry) openLineEntry(run);

    switch (handBack.path) {
        case Path::EditorHandOver:
            break;
        case Path::Suspend:
            run.terminal.send("\x1a");
            ASSERT_TRUE(waitForState(run.terminal, zelto, 'T'));
            // The shell writes on a fresh line below the box, which has moved up by one row.
            EXPECT_TRUE(run.terminal.waitUntil([&] {
                return run.terminal.cursorRow() == 25 && run.terminal.cursorColumn() == 1 &&
                       run.terminal.rowText(25) == padded("");
            }));
            break;
        case Path::End:
            if (handBack.inLineEntry) {
                run.terminal.send("Typed\r");
                ASSERT_TRUE(run.terminal.waitForText(11, "Typed"));
            }
            run.terminal.send("\r");
            ASSERT_EQ(run.terminal.waitForExit(), 0);
            break;
        case Path::Crash:
            ::kill(zelto, handBack.crashSignal);
            // Died of the signal: no exit status.
            ASSERT_EQ(run.terminal.waitForExit(), -1);
            ASSERT_EQ(processState(zelto), '?');
            break;
    }
    expectGivenBack(run.terminal);

    switch (handBack.path) {
        case Path::EditorHandOver:
            writeFile(run.path("go"), "");
            ASSERT_TRUE(run.waitForMenu());
            run.terminal.send("\r");
            EXPECT_EQ(run.terminal.waitForExit(), 0);
            EXPECT_EQ(run.message(), kMenuRunAccepted);
            break;
        case Path::Suspend:
            run.terminal.send("\r");  // the shell's read, then fg
            ASSERT_TRUE(run.terminal.waitUntil([&] { return isRaw(run.terminal.modesNow()); }));
            ::kill(zelto, SIGTERM);
            EXPECT_EQ(run.terminal.waitForExit(), 0);
            EXPECT_TRUE(terminalGivenBack(run.terminal));
            break;
        case Path::End:
        case Path::Crash:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TerminalHandBackTest,
    ::testing::Values(HandBackCase{"ToTheEditor", Path::EditorHandOver, false},
                      HandBackCase{"ForAStopInTheMenu", Path::Suspend, false},
                      HandBackCase{"ForAStopInTheLineEntry", Path::Suspend, true},
                      HandBackCase{"AtTheEnd", Path::End, false},
                      HandBackCase{"AtTheEndAfterTheLineEntry", Path::End, true},
                      HandBackCase{"OnACrashInTheMenu", Path::Crash, false, SIGSEGV},
                      HandBackCase{"OnAnAbortInTheLineEntry", Path::Crash, true, SIGABRT}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto::testing
