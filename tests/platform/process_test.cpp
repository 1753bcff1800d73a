// runProgram: the program starts with every signal at its default and none blocked, whatever
// the starting process ignores or blocks.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/zelto_process.h"

namespace zelto::platform {
namespace {

unsigned long long maskOf(const std::string& status, const std::string& field) {
    std::size_t at = status.find("\n" + field + ":\t");
    if (at == std::string::npos) return ~0ull;
    return std::stoull(status.substr(at + field.size() + 3, 16), nullptr, 16);
}

TEST(ProcessTest, ProgramStartsWithDefaultSignalsAndNoneBlocked) {
    std::string directory = testing::makeTemporaryDirectory();
    struct sigaction previousPipe {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previousPipe);
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &blocked, &previousMask);

    // cp reads its own status.
    RunResult result =
        runProgram("/bin/cp", {"cp", "/proc/self/status", directory + "/status"}, {});

    ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    std::string status = testing::readFile(directory + "/status");
    std::filesystem::remove_all(directory);
    EXPECT_EQ(result, RunResult::Ran);
    // The C library keeps signals 32 and 33 for itself and sets them up in every program.
    unsigned long long reserved = (1ull << 31) | (1ull << 32);
    EXPECT_EQ(maskOf(status, "SigIgn") & ~reserved, 0u) << status;
    EXPECT_EQ(maskOf(status, "SigBlk"), 0u) << status;
}

// The program gets the environment it is given, and nothing of this process's.
TEST(ProcessTest, ProgramGetsTheEnvironmentGiven) {
    std::string directory = testing::makeTemporaryDirectory();
    std::string record = directory + "/environment";
    RunResult result = runProgram(
        "/bin/sh",
        {"sh", "-c", "printf '%s|%s|%s' \"$ONE\" \"$TWO\" \"${HOME-unset}\" > " + record},
        {"ONE=1", "TWO=two words"});
    EXPECT_EQ(result, RunResult::Ran);
    EXPECT_EQ(testing::readFile(record), "1|two words|unset");
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace zelto::platform
