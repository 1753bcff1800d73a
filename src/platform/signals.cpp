#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/terminal.h"

namespace zelto::platform {
namespace {

volatile sig_atomic_t pendingSignals = 0;
int wakePipe[2] = {-1, -1};

void wake() noexcept {
    if (wakePipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    }
}

void note(unsigned signalBit) noexcept {
    pendingSignals = static_cast<sig_atomic_t>(pendingSignals | static_cast<int>(signalBit));
    wake();
}

void onTerminate(int) {
    note(kSignalTerminate);
}
void onInterrupt(int) {
    note(kSignalBreak);
}
void onResize(int) {
    note(kSignalRepaint);
}

void setHandler(int number, void (*handler)(int), int flags = SA_RESTART) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(number, &action, nullptr);
}

// A stop gives the terminal back before the process stops, and takes it again on return.
void onStop(int) {
    int savedErrno = errno;
    emergencyRestore();
    setHandler(SIGTSTP, SIG_DFL);
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
    ::raise(SIGTSTP);
    // Continued.
    setHandler(SIGTSTP, onStop);
    reenterRawModeAfterStop();
    note(kSignalRepaint);
    errno = savedErrno;
}

void onContinue(int) {
    int savedErrno = errno;
    reenterRawModeAfterStop();
    note(kSignalRepaint);
    errno = savedErrno;
}

// A crash still gives the terminal back, then dies of the same signal.
void onFatal(int number) {
    emergencyRestore();
    setHandler(number, SIG_DFL);
    ::raise(number);
}

// Signals whose default would end the process with the terminal raw and the message's last
// lines still buffered: they end the run as SIGTERM does.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

void installRunHandlers() {
    // Without SA_RESTART: an open or read that waits (a FIFO for a data file) returns, so that
    // the run can end.
    for (int number : kEndingSignals) setHandler(number, onTerminate, 0);
    setHandler(SIGINT, onInterrupt);
    setHandler(SIGWINCH, onResize);
    setHandler(SIGTSTP, onStop);
    setHandler(SIGCONT, onContinue);
}

}  // namespace

void installSignalHandlers() {
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    installRunHandlers();
    setHandler(SIGPIPE, SIG_IGN);
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        setHandler(number, onFatal, SA_RESETHAND);
    }
}

void quietSignalWake() {
    char drain[64];
    if (wakePipe[0] >= 0) {
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    }
}

unsigned takePendingSignals() {
    quietSignalWake();
    sigset_t all, previous;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    auto taken = static_cast<unsigned>(pendingSignals);
    pendingSignals = 0;
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return taken;
}

int signalWakeDescriptor() {
    return wakePipe[0];
}

void standAsideForChild() {
    setHandler(SIGINT, SIG_IGN);
    setHandler(SIGQUIT, SIG_IGN);
    setHandler(SIGTSTP, SIG_DFL);
    setHandler(SIGCONT, SIG_DFL);
}

void takeBackFromChild() {
    installRunHandlers();
}

bool terminationPending() {
    return (pendingSignals & kSignalTerminate) != 0;
}

}  // namespace zelto::platform
