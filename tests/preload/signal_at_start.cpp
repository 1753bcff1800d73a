// Preloaded into zelto by the tests of a signal at the very start: before main runs, the signal
// that ZELTO_TEST_SIGNAL_AT_START names is sent to the process and held off, so that it is
// pending when main begins, as one sent at that moment would be.
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

__attribute__((constructor)) void signalAtStart() {
    const char* number = std::getenv("ZELTO_TEST_SIGNAL_AT_START");
    if (number == nullptr || std::strcmp(program_invocation_short_name, "zelto") != 0) return;
    const int signal = std::atoi(number);
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, nullptr);
    ::kill(::getpid(), signal);
}

}  // namespace
