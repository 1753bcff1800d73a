// Preloaded into zelto by the tests of the end of a run: once the program has ended (main has
// returned or exit was called, and every exit handler the program registered has run), it
// leaves a file "held" in the directory that ZELTO_TEST_HOLD_DIRECTORY names and waits until a
// file "go" appears there, so that a test can send signals to a process whose run is over.
// Programs that zelto starts inherit the preload; only zelto itself is held.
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

void holdAtExit() {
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

// Registered before main runs, so it runs after every handler the program registers itself.
__attribute__((constructor)) void registerHold() {
    std::atexit(holdAtExit);
}

}  // namespace
