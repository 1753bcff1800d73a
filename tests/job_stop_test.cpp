// Ctrl-Z and SIGTSTP at the pseudo-terminal: the whole job stops with the terminal given back as
// at the end of a run, and on return the terminal is taken again and the screen repainted from
// the cell model; where the job cannot stop, the terminal is taken back at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/menu_run.h"

namespace zelto::testing {
namespace {

bool scribbledOn(const PtyTerminal& terminal) {
    for (int row = 1; row <= 25; ++row) {
        if (terminal.rowText(row).find('#') != std::string::npos) return true;
    }
    return false;
}

// A job-control shell runs a "mail client" (a plain shell script) that runs zelto: zelto and
// the client are one process group, the shell another. Once the job stops, the shell reads a
// line and then continues the job in the foreground.
const std::vector<std::string> kShellWithClient = {
    "/bin/sh", "-m", "-c", "/bin/sh ./client.sh \"$0\" \"$@\"; read line; fg >/dev/null"};

struct StopCase {
    std::string name;
    bool byKey;  // Ctrl-Z typed, else SIGTSTP sent to zelto alone
};

void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

class JobStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(JobStopTest, StopsTheWholeJobAndRepaintsOnReturn) {
    MenuRun run;
    writeFile(run.path("client.sh"), "\"$@\"\nprintf done > client.done\n");
    run.start(kShellWithClient);
    Snapshot menu = snapshotOf(run.terminal);
    pid_t client = childOf(run.terminal.pid());
    ASSERT_GT(client, 0);
    pid_t zelto = childOf(client);
    ASSERT_GT(zelto, 0);

    if (GetParam().byKey) {
        run.terminal.send("\x1a");
    } else {
        ::kill(zelto, SIGTSTP);
    }
    EXPECT_TRUE(waitForState(run.terminal, zelto, 'T'));
    EXPECT_TRUE(waitForState(run.terminal, client, 'T'));
    EXPECT_TRUE(waitUntilGivenBack(run.terminal));

    scribble(run.terminal);
    run.terminal.send("\r");  // the shell's read, then fg
    EXPECT_TRUE(run.terminal.waitUntil(
        [&] { return snapshotOf(run.terminal) == menu && !run.terminal.cursorVisible(); }));
    EXPECT_TRUE(isRaw(run.terminal.modesNow()));
    EXPECT_NE(processState(client), 'T');

    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
    EXPECT_EQ(readFile(run.path("client.done")), "done");
    EXPECT_TRUE(terminalGivenBack(run.terminal));
}

INSTANTIATE_TEST_SUITE_P(Stops, JobStopTest,
                         ::testing::Values(StopCase{"CtrlZ", true},
                                           StopCase{"SignalFromOutside", false}),
                         [](const auto& test) { return test.param.name; });

// Started straight in the pseudo-terminal, zelto leads an orphaned process group: the kernel
// discards the stop, and the terminal is given back and taken again at once.
TEST(JobStopTest, WhereTheJobCannotStopCtrlZRepaintsAtOnce) {
    MenuRun run;
    run.start();
    Snapshot menu = snapshotOf(run.terminal);
    std::size_t before = run.terminal.output().size();
    scribble(run.terminal);
    run.terminal.send("\x1a");
    EXPECT_TRUE(run.terminal.waitUntil(
        [&] { return snapshotOf(run.terminal) == menu && !run.terminal.cursorVisible(); }));
    // Given back on the way: the cursor was shown before it was hidden again.
    std::string since = run.terminal.output().substr(before);
    std::size_t shown = since.find("\x1b[?25h");
    ASSERT_NE(shown, std::string::npos);
    EXPECT_NE(since.find("\x1b[?25l", shown), std::string::npos);
    EXPECT_TRUE(isRaw(run.terminal.modesNow()));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

// In the line entry Ctrl-Z suspends too and is never typed: no SUB byte reaches the message.
TEST(JobStopTest, CtrlZInTheLineEntryIsNeverTyped) {
    MenuRun run;
    run.start();
    run.terminal.send("E");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    run.terminal.send("ab");
    ASSERT_TRUE(run.terminal.waitForText(11, "ab"));
    scribble(run.terminal);
    run.terminal.send("\x1a");
    // Repainted with the entry as typed and its cursor after it.
    EXPECT_TRUE(run.terminal.waitUntil([&] {
        return run.terminal.glyphAt(11, 10) == U'a' && run.terminal.glyphAt(11, 11) == U'b' &&
               run.terminal.glyphAt(11, 12) == U' ' && run.terminal.cursorVisible() &&
               run.terminal.cursorColumn() == 12 && !scribbledOn(run.terminal);
    }));
    run.terminal.send("c\r");
    ASSERT_TRUE(run.terminal.waitForText(11, "abc"));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(), kMenuRunSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe abc\r\n");
}

}  // namespace
}  // namespace zelto::testing
