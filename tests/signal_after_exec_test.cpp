// A SIGTERM sent a millisecond after the program was started, while the loader and the C
// runtime are still setting up or main has just begun, never kills the run: the handled signals
// are held from main's first line and answered once the handlers are in place, so the run ends
// as a SIGTERM ends it, with exit status 0 and the message kept. On a loaded machine the
// program may have had the processor for much less than that millisecond when the signal
// comes: a round that killed a program that had run for less than half a millisecond (the
// handlers are in place after about 0.3 ms) tests nothing, and is tried again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <string>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/menu_run.h"

namespace zelto::testing {
namespace {

constexpr int kRounds = 40;
constexpr int kMostTries = 400;
constexpr long kDelayNanoseconds = 1'000'000;
constexpr long kLeastProcessorMicroseconds = 500;

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct Ending {
    int status = -1;                 // as waitpid gives it
    long processorMicroseconds = 0;  // the time the program ran, in user and system mode
};

// Starts the run, whose standard input accepts the tagline, and sends SIGTERM once the delay
// has passed after the exec (posix_spawn returns when the child has called it).
Ending runSignalledAfterExec(const MenuRun& files) {
    RunOptions options;
    options.arguments = {"msg.txt"};
    options.environment = {"ZELTO_TEXT=dos", "ZELTO_HOME=."};
    options.unset = {"COMSPEC", "ZELTO_LEVEL", "ESCDELAY"};
    std::vector<std::string> command = commandOf(options);
    std::vector<std::string> environment = environmentOf(options);
    const std::string input = files.path("input");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, files.path("").c_str());
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int error = ::posix_spawn(&child, command[0].c_str(), &actions, nullptr,
                                    pointersTo(command).data(), pointersTo(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return {};
    const timespec delay{0, kDelayNanoseconds};
    ::nanosleep(&delay, nullptr);
    ::kill(child, SIGTERM);
    Ending ending;
    rusage used{};
    ::wait4(child, &ending.status, 0, &used);
    ending.processorMicroseconds = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1'000'000 +
                                   used.ru_utime.tv_usec + used.ru_stime.tv_usec;
    return ending;
}

TEST(SignalAfterExecTest, ASigtermOneMillisecondAfterExecEndsTheRunWithStatusZero) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizers' runtime starts before any of ZELTO";
    MenuRun files;
    writeFile(files.path("input"), "\r");
    int round = 0;
    for (int tries = 0; round < kRounds && tries < kMostTries; ++tries) {
        writeFile(files.path("msg.txt"), "Hello\r\n");
        const Ending ending = runSignalledAfterExec(files);
        const int status = ending.status;
        if (WIFSIGNALED(status) && ending.processorMicroseconds < kLeastProcessorMicroseconds)
            continue;
        ASSERT_TRUE(WIFEXITED(status))
            << "round " << round << ": ended by signal "
            << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << " after "
            << ending.processorMicroseconds << " microseconds of processor time";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "round " << round;
        const std::string message = readFile(files.path("msg.txt"));
        EXPECT_TRUE(message == "Hello\r\n" || message == kMenuRunAccepted)
            << "round " << round << ": " << message;
        ++round;
    }
    EXPECT_EQ(round, kRounds)
        << "the machine was too busy for the program to run half a millisecond";
}

}  // namespace
}  // namespace zelto::testing
