// How a run ends when something outside it asks or fails: a signal at each of its waits, a
// signal after the end has given the terminal back, standard descriptors that were closed at the
// start, and memory that runs out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "support/address_sanitizer.h"
#include "support/menu_run.h"
#include "support/process_hold.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

// "SIGTERM" for SIGTERM.
std::string signalName(int number) {
    return std::string("SIG") + ::sigabbrev_np(number);
}

enum class Wait { CursorQuery, LineEntry, KeyPrompt };

std::string waitName(Wait wait) {
    switch (wait) {
        case Wait::CursorQuery:
            return "CursorQuery";
        case Wait::LineEntry:
            return "LineEntry";
        case Wait::KeyPrompt:
            return "KeyPrompt";
    }
    return "";
}

void PrintTo(Wait wait, std::ostream* out) {
    *out << waitName(wait);
}

class WaitSignalTest : public ::testing::TestWithParam<std::tuple<Wait, int>> {
  protected:
    Wait wait() const { return std::get<0>(GetParam()); }
    int number() const { return std::get<1>(GetParam()); }
};

// Until the terminal answers the cursor query the run waits for it: the emulator answers only
// once the test reads the query, so the signal lands while it waits.
TEST_P(WaitSignalTest, EndsTheRunWithTheTerminalRestored) {
    MenuRun run;
    std::string messageAtTheEnd = kMenuRunSignatureOnly;
    switch (wait()) {
        case Wait::CursorQuery: {
            run.startRun();
            pid_t zelto = run.terminal.pid();
            ASSERT_TRUE(waitWithoutReading([&] {
                return catchesSignal(zelto, number()) && inputWaitOf(zelto) == InputWait::WithLimit;
            }));
            messageAtTheEnd = "Hello\r\n";
            break;
        }
        case Wait::LineEntry:
            run.start();
            run.terminal.send("E");
            ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
            run.terminal.send("abc");
            ASSERT_TRUE(run.terminal.waitForText(11, "abc"));
            break;
        case Wait::KeyPrompt:
            fs::remove(run.path("EDITOR.ZL"));
            run.startRun({}, {"ZELTO_HOME=" + run.path("")});
            ASSERT_TRUE(run.terminal.waitForText(5, "Hit any key to return to system"));
            messageAtTheEnd = "Hello\r\n";
            break;
    }
    run.terminal.signal(number());
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(), messageAtTheEnd);
    if (wait() == Wait::CursorQuery) {
        // It ended where it waited: before the bell and the loading line.
        EXPECT_EQ(run.terminal.output().find("Loading"), std::string::npos);
        EXPECT_EQ(run.terminal.bells(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitSignalTest,
                         ::testing::Combine(::testing::Values(Wait::CursorQuery, Wait::LineEntry,
                                                              Wait::KeyPrompt),
                                            ::testing::Values(SIGTERM, SIGHUP, SIGQUIT)),
                         [](const auto& test) {
                             return waitName(std::get<0>(test.param)) + "On" +
                                    signalName(std::get<1>(test.param));
                         });

// A crash signal while the menu or the line entry shows: the terminal is given back as at the
// end of a run (the restore written last after a frame), then the run dies of that signal.
enum class Moment { Menu, LineEntry };

class CrashSignalTest : public ::testing::TestWithParam<std::tuple<Moment, int>> {};

TEST_P(CrashSignalTest, GivesTheTerminalBackAndDiesOfTheSignal) {
    auto [moment, number] = GetParam();
    MenuRun run;
    run.start({"/bin/sh", "-c", "ulimit -c 0; exec \"$0\" \"$@\""});
    if (moment == Moment::LineEntry) {
        run.terminal.send("Eab");
        ASSERT_TRUE(run.terminal.waitForText(11, "ab"));
        ASSERT_TRUE(run.waitForKeyWait());
        ASSERT_TRUE(run.terminal.cursorVisible());
    }
    run.terminal.signal(number);
    EXPECT_EQ(run.terminal.waitForExit(), -1);
    EXPECT_EQ(run.terminal.endingSignal(), number);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashSignalTest,
                         ::testing::Combine(::testing::Values(Moment::Menu, Moment::LineEntry),
                                            ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                                              SIGABRT)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param) == Moment::Menu
                                                    ? "InTheMenu"
                                                    : "InTheLineEntry") +
                                    "On" + signalName(std::get<1>(test.param));
                         });

// Stop, continue and resize signals that come after the end of the run leave the terminal as the
// end gave it back: in the modes found at the start, with nothing more written to it.
TEST(RunEndingTest, SignalsAfterTheEndLeaveTheTerminalAsItWasGivenBack) {
    MenuRun run;
    ProcessHold hold(ProcessHold::Point::AtExit, run.path(""));
    run.start({}, hold.environment());
    run.terminal.send("\r");
    ASSERT_TRUE(run.terminal.waitUntil([&] { return hold.held(); }));
    run.terminal.readAvailable();
    ASSERT_TRUE(terminalGivenBack(run.terminal));
    std::size_t written = run.terminal.output().size();
    pid_t zelto = run.terminal.pid();
    for (int number : {SIGCONT, SIGWINCH, SIGTSTP, SIGCONT}) {
        run.terminal.signal(number);
        // Taken, and whatever it caused done: the hold sleeps again.
        ASSERT_TRUE(run.terminal.waitUntil([&] {
            long call = blockedCall(zelto);
            return !signalPending(zelto, number) &&
                   (call == SYS_nanosleep || call == SYS_clock_nanosleep);
        })) << signalName(number);
        run.terminal.readAvailable();
        EXPECT_TRUE(terminalGivenBack(run.terminal)) << signalName(number);
    }
    EXPECT_EQ(run.terminal.output().size(), written);
    hold.release();
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

// A standard descriptor closed at the start is taken as /dev/null: the run, the editor's
// descriptors and the message come out as with that redirection.
struct ClosedDescriptorCase {
    std::string name;
    std::string closed;     // the shell's redirection that closes it
    std::string devNull;    // the one that opens it on /dev/null
    bool keysFromTerminal;  // else the input ends in the menu
};

void PrintTo(const ClosedDescriptorCase& test, std::ostream* out) {
    *out << test.name;
}

class ClosedDescriptorTest : public ::testing::TestWithParam<ClosedDescriptorCase> {};

struct DescriptorRun {
    int exitStatus;
    std::string editorDescriptors;
    std::string message;
    ::testing::AssertionResult givenBack = ::testing::AssertionSuccess();
};

DescriptorRun runWith(const std::string& redirection, bool keysFromTerminal) {
    MenuRun run;
    writeFile(run.path("descriptors.sh"),
              "for n in 0 1 2; do [ -e /dev/fd/$n ] && printf \"$n \" >> descriptors.rec; done\n");
    run.setEditor("sh descriptors.sh");
    run.startRun({"/bin/sh", "-c", "exec \"$0\" \"$@\" " + redirection});
    if (keysFromTerminal && run.waitForMenu()) run.terminal.send("\r");
    DescriptorRun result;
    result.exitStatus = run.terminal.waitForExit().status;
    result.editorDescriptors = readFile(run.path("descriptors.rec"));
    result.message = run.message();
    result.givenBack = terminalGivenBack(run.terminal);
    return result;
}

TEST_P(ClosedDescriptorTest, EndsAsWithDevNull) {
    const ClosedDescriptorCase& test = GetParam();
    DescriptorRun closed = runWith(test.closed, test.keysFromTerminal);
    DescriptorRun devNull = runWith(test.devNull, test.keysFromTerminal);
    EXPECT_EQ(closed.exitStatus, 0);
    EXPECT_EQ(closed.editorDescriptors, "0 1 2 ");
    EXPECT_EQ(closed.message, test.keysFromTerminal ? kMenuRunAccepted : kMenuRunSignatureOnly);
    EXPECT_TRUE(closed.givenBack);
    EXPECT_EQ(closed.exitStatus, devNull.exitStatus);
    EXPECT_EQ(closed.editorDescriptors, devNull.editorDescriptors);
    EXPECT_EQ(closed.message, devNull.message);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ClosedDescriptorTest,
    ::testing::Values(ClosedDescriptorCase{"Input", "<&-", "</dev/null", false},
                      ClosedDescriptorCase{"Output", ">&-", ">/dev/null", true},
                      ClosedDescriptorCase{"Error", "2>&-", "2>/dev/null", true}),
    [](const auto& test) { return test.param.name; });

// The address space the run at the menu has taken at its peak, in bytes.
long long peakAddressSpace(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmPeak:", 0) == 0) return std::stoll(line.substr(7)) * 1024;
    }
    return 0;
}

// A data file whose name is not spelled as the data folder holds it makes the run list the
// folder, which takes memory in proportion to the entries: with 30,000 long names that is about
// 10 MB, more than the run is given above what a whole run takes.
TEST(RunEndingTest, OutOfMemoryIsReportedLikeAnyFailure) {
    if (testing::kAddressSanitizer) GTEST_SKIP() << testing::kNoAddressLimitUnderSanitizer;
    MenuRun run;
    run.start();
    long long peak = peakAddressSpace(run.terminal.pid());
    ASSERT_GT(peak, 0);
    run.terminal.send("\r");
    ASSERT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));

    std::string crowded = run.path("crowded");
    fs::create_directory(crowded);
    for (int entry = 0; entry < 30000; ++entry) {
        std::string name = std::to_string(entry);
        name.resize(250, 'n');
        std::ofstream(crowded + "/" + name);
    }
    writeFile(crowded + "/editor.zl", "true\r\n");
    writeFile(crowded + "/SIGNTURE.ZL", "Sig\r\n");
    writeFile(crowded + "/TAGLINES.ZL", "Tag\r\n");
    writeFile(run.path("other.txt"), "Hello\r\n");
    RunOptions options;
    options.arguments = {"other.txt"};
    options.directory = run.path("");
    options.environment = {"ZELTO_TEXT=dos", "ZELTO_HOME=" + crowded};
    options.unset = {"COMSPEC", "ZELTO_LEVEL"};
    options.prefix = {"prlimit", "--as=" + std::to_string(peak + 4 * 1024 * 1024)};
    PipedRun result = runPiped(options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "\r\nOut of memory in module ZELTO    at address 0005:0001\r\n");
    EXPECT_EQ(readFile(run.path("other.txt")), "Hello\r\n");
}

}  // namespace
}  // namespace zelto::testing
