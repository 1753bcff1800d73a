// What the preloaded holds share: when zelto reaches the moment a hold is for, it leaves a file
// "held" in the directory that ZELTO_TEST_HOLD_DIRECTORY names and waits until a file "go"
// appears there (ten seconds at the most). Programs that zelto starts inherit the preload; only
// zelto itself is held.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kLongestHoldMilliseconds = 10000;
constexpr long kPollNanoseconds = 10'000'000;

void holdUntilGo() {
    const char* directory = std::getenv("ZELTO_TEST_HOLD_DIRECTORY");
    if (directory == nullptr || std::strcmp(program_invocation_short_name, "zelto") != 0) return;
    std::string held = std::string(directory) + "/held";
    std::string go = std::string(directory) + "/go";
    int marker = ::open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0) ::close(marker);
    for (int waited = 0; waited < kLongestHoldMilliseconds && ::access(go.c_str(), F_OK) != 0;
         waited += 10) {
        timespec tick{0, kPollNanoseconds};
        ::nanosleep(&tick, nullptr);
    }
}

}  // namespace
