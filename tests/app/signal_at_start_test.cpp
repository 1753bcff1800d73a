// A signal at the very start of a run, pending when main begins: the signals that end a run end
// it through its normal end (exit status 0, the message untouched, the terminal as found), and
// Ctrl-Break is ignored as it is outside the line entry. A command is not a run: there the
// signal takes its default course.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/menu_run.h"

namespace zelto::testing {
namespace {

std::vector<std::string> signalAtStart(int signal) {
    // A sanitized zelto would refuse a preload ahead of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {std::string("LD_PRELOAD=") + ZELTO_SIGNAL_AT_START_LIBRARY,
            "ZELTO_TEST_SIGNAL_AT_START=" + std::to_string(signal),
            std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                (asan != nullptr ? std::string(":") + asan : "")};
}

struct StartSignal {
    std::string name;
    int signal;
};

void PrintTo(const StartSignal& start, std::ostream* out) {
    *out << start.name;
}

class EndingSignalAtStartTest : public ::testing::TestWithParam<StartSignal> {};

TEST_P(EndingSignalAtStartTest, EndsTheRunWithStatusZeroAndTouchesNothing) {
    MenuRun run;
    run.startRun({}, signalAtStart(GetParam().signal));
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.terminal.endingSignal(), 0);
    EXPECT_EQ(run.message(), "Hello\r\n");
    EXPECT_EQ(run.terminal.output().find("Loading"), std::string::npos);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalAtStartTest,
    ::testing::Values(StartSignal{"Sigterm", SIGTERM}, StartSignal{"Sighup", SIGHUP},
                      StartSignal{"Sigquit", SIGQUIT}, StartSignal{"Sigusr1", SIGUSR1},
                      StartSignal{"Sigusr2", SIGUSR2}, StartSignal{"Sigalrm", SIGALRM}),
    [](const auto& test) { return test.param.name; });

TEST(SignalAtStartTest, CtrlBreakIsIgnoredAndTheRunGoesOn) {
    MenuRun run;
    run.start({}, signalAtStart(SIGINT));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
}

TEST(SignalAtStartTest, ACommandIsEndedByTheSignalAsAnyCommand) {
    RunOptions options;
    options.arguments = {"--version"};
    options.environment = signalAtStart(SIGTERM);
    EXPECT_EQ(runPiped(options).exitStatus, -1);
}

}  // namespace
}  // namespace zelto::testing
