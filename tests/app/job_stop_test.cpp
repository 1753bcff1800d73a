// Ctrl-Z and SIGTSTP at the pseudo-terminal: the whole job stops with the terminal given back as
// at the end of a run, and on return the terminal is taken again and the screen repainted from
// the cell model; where the job cannot stop, the terminal is taken back at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <filesystem>
#include <fstream>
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

// The bytes the process has read so far, from any file.
long long bytesRead(pid_t process) {
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    for (std::string line; std::getline(io, line);) {
        if (line.rfind("rchar:", 0) == 0) return std::stoll(line.substr(6));
    }
    return -1;
}

enum class Endless { FifoWithoutWriter, LinkToDevZero };

struct EndlessCase {
    std::string name;
    Endless file;
};

void PrintTo(const EndlessCase& endless, std::ostream* out) {
    *out << endless.name;
}

class StopInFileWaitTest : public ::testing::TestWithParam<EndlessCase> {};

// The pick waits for a tagline file that never opens, or reads one that never ends: a stop from
// outside is answered there as at a key, and on return the pick goes on waiting or reading.
TEST_P(StopInFileWaitTest, StopsTheJobAndGoesOnWaitingOnReturn) {
    MenuRun run;
    const std::string taglines = run.path("TAGLINES.ZL");
    std::filesystem::remove(taglines);
    const bool fifo = GetParam().file == Endless::FifoWithoutWriter;
    if (fifo) {
        ASSERT_EQ(::mkfifo(taglines.c_str(), 0644), 0);
    } else {
        std::filesystem::create_symlink("/dev/zero", taglines);
    }
    writeFile(run.path("client.sh"), "\"$@\"\nprintf done > client.done\n");
    run.startRun(kShellWithClient);
    pid_t zelto = -1;
    auto picking = [&] {
        zelto = run.zeltoPid();
        if (zelto <= 0) return false;
        return fifo ? blockedCall(zelto) == SYS_openat : hasOpen(zelto, "/dev/zero");
    };
    ASSERT_TRUE(run.terminal.waitUntil(picking));
    pid_t client = childOf(run.terminal.pid());
    ASSERT_GT(client, 0);
    int loadingRow = 0;
    ASSERT_TRUE(run.terminal.waitUntil([&] {
        for (int row = 1; row <= 25 && loadingRow == 0; ++row) {
            if (run.terminal.rowText(row).find("Loading, Please Wait") != std::string::npos) {
                loadingRow = row;
            }
        }
        return loadingRow != 0;
    }));

    ::kill(zelto, SIGTSTP);
    EXPECT_TRUE(waitForState(run.terminal, zelto, 'T'));
    EXPECT_TRUE(waitForState(run.terminal, client, 'T'));
    EXPECT_TRUE(waitUntilGivenBack(run.terminal));

    scribble(run.terminal);
    run.terminal.send("\r");  // the shell's read, then fg
    EXPECT_TRUE(run.terminal.waitUntil([&] {
        return run.terminal.rowText(loadingRow).find("Loading, Please Wait") != std::string::npos &&
               isRaw(run.terminal.modesNow()) && processState(zelto) != 'T';
    }));
    if (fifo) {
        EXPECT_TRUE(run.terminal.waitUntil([&] { return blockedCall(zelto) == SYS_openat; }));
    } else {
        const long long before = bytesRead(zelto);
        EXPECT_TRUE(run.terminal.waitUntil([&] { return bytesRead(zelto) > before; }));
    }

    ::kill(zelto, SIGTERM);
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), "Hello\r\n");
    EXPECT_EQ(readFile(run.path("client.done")), "done");
    EXPECT_TRUE(terminalGivenBack(run.terminal));
}

INSTANTIATE_TEST_SUITE_P(Picks, StopInFileWaitTest,
                         ::testing::Values(EndlessCase{"Fifo", Endless::FifoWithoutWriter},
                                           EndlessCase{"DevZero", Endless::LinkToDevZero}),
                         [](const auto& test) { return test.param.name; });

// Each waits a millisecond at the most for output.
constexpr int kSlowReads = 5000;

bool keySignalsOn(const termios& modes) {
    return (modes.c_lflag & ISIG) != 0;
}

// Ctrl-Z pressed again at once: the second one reaches the terminal driver as a stop, which
// throws away the output the terminal has not read yet. A terminal that falls behind (here: one
// that has a whole repaint still to read) must still get the bytes that give it back.
TEST(JobStopTest, CtrlZTwiceQuicklyLeavesTheTerminalGivenBack) {
    MenuRun run;
    writeFile(run.path("client.sh"), "\"$@\"\n");
    run.start(kShellWithClient);
    pid_t zelto = run.zeltoPid();
    ASSERT_GT(zelto, 0);

    // A whole repaint to read, then the first Ctrl-Z.
    run.terminal.resize(24, 80);
    run.terminal.send("\x1a");
    bool sentAgain = false;
    for (int read = 0; read < kSlowReads && !sentAgain; ++read) {
        if (keySignalsOn(run.terminal.modesNow())) {
            run.terminal.send("\x1a");
            sentAgain = true;
        } else {
            run.terminal.readSome(64);
        }
    }
    ASSERT_TRUE(sentAgain) << run.terminal.dump();
    EXPECT_TRUE(waitForState(run.terminal, zelto, 'T'));
    EXPECT_TRUE(waitUntilGivenBack(run.terminal));
}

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
