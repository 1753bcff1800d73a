#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/terminal.h"

namespace zelto::platform {
namespace {

// One flag for each pending signal, set by its handler and cleared only by the main line with
// the handled signals blocked: no handler reads and writes a shared word, so none is lost.
volatile sig_atomic_t terminateFlag = 0;
volatile sig_atomic_t breakFlag = 0;
volatile sig_atomic_t repaintFlag = 0;
volatile sig_atomic_t stopFlag = 0;
volatile sig_atomic_t continuedFlag = 0;
// Which signal ended the run, for a command that hands it back to its default course.
volatile sig_atomic_t terminateNumber = 0;

int wakePipe[2] = {-1, -1};
bool stopsCaught = false;
// Set for the run's console, which answers stops in file waits; the waits reach it only
// through these two.
StopAnswer stopAnswer = nullptr;
void* stopAnswerContext = nullptr;

void wake() noexcept {
    if (wakePipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    }
}

void onTerminate(int number) {
    terminateFlag = 1;
    terminateNumber = number;
    wake();
}
void onInterrupt(int) {
    breakFlag = 1;
    wake();
}
void onResize(int) {
    repaintFlag = 1;
    wake();
}
void onStop(int) {
    stopFlag = 1;
    wake();
}
void onContinue(int) {
    continuedFlag = 1;
    wake();
}

// Signals whose default would end the process with the terminal raw and the message's last
// lines still buffered: they end the run as SIGTERM does.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr int kOtherHandledSignals[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};

// A handler runs with every other handled signal blocked.
sigset_t handledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kEndingSignals) sigaddset(&set, number);
    for (int number : kOtherHandledSignals) sigaddset(&set, number);
    return set;
}

void setHandler(int number, void (*handler)(int), int flags = SA_RESTART) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handledSignals();
    action.sa_flags = flags;
    ::sigaction(number, &action, nullptr);
}

// A crash still gives the terminal back, then dies of the same signal.
void onFatal(int number) {
    emergencyRestore();
    setHandler(number, SIG_DFL);
    ::raise(number);
}

// Without SA_RESTART: an open or read that waits (a FIFO for a data file) returns, so that the
// run can end, or the stop be answered.
void catchStops() {
    setHandler(SIGTSTP, onStop, 0);
}

void installRunHandlers() {
    for (int number : kEndingSignals) setHandler(number, onTerminate, 0);
    setHandler(SIGINT, onInterrupt);
    setHandler(SIGWINCH, onResize);
    setHandler(SIGCONT, onContinue);
    if (stopsCaught) catchStops();
}

void unblock(int number) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

}  // namespace

void holdSignals() {
    sigset_t handled = handledSignals();
    ::sigprocmask(SIG_BLOCK, &handled, nullptr);
}

void installSignalHandlers() {
    holdSignals();
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    installRunHandlers();
    setHandler(SIGPIPE, SIG_IGN);
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        setHandler(number, onFatal, SA_RESETHAND);
    }
    sigset_t handled = handledSignals();
    ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

void keepingBrokenPipeAction(void (*setUp)()) {
    struct sigaction kept {};
    ::sigaction(SIGPIPE, nullptr, &kept);
    setUp();
    ::sigaction(SIGPIPE, &kept, nullptr);
}

void leaveSignalsToTheirDefaults() {
    holdSignals();
    for (int number : kEndingSignals) setHandler(number, SIG_DFL);
    for (int number : kOtherHandledSignals) setHandler(number, SIG_DFL);
    setHandler(SIGPIPE, SIG_DFL);
    // Raised while held, it takes its default course once let through.
    if (terminateFlag) ::raise(terminateNumber);
    if (breakFlag) ::raise(SIGINT);
    terminateFlag = 0;
    breakFlag = 0;
    sigset_t handled = handledSignals();
    ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

namespace {

sigset_t endingSignalsAndBreak() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kEndingSignals) sigaddset(&set, number);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

void holdEndingSignalsForWrite() {
    sigset_t held = endingSignalsAndBreak();
    ::sigprocmask(SIG_BLOCK, &held, nullptr);
}

void releaseEndingSignalsAfterWrite() {
    sigset_t held = endingSignalsAndBreak();
    ::sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

void catchStopSignals() {
    stopsCaught = true;
    catchStops();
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
    sigset_t handled = handledSignals(), previous;
    ::sigprocmask(SIG_BLOCK, &handled, &previous);
    unsigned taken = (terminateFlag ? kSignalTerminate : 0u) | (breakFlag ? kSignalBreak : 0u) |
                     (repaintFlag ? kSignalRepaint : 0u) | (stopFlag ? kSignalStop : 0u) |
                     (continuedFlag ? kSignalContinued : 0u);
    for (volatile sig_atomic_t* flag :
         {&terminateFlag, &breakFlag, &repaintFlag, &stopFlag, &continuedFlag}) {
        *flag = 0;
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return taken;
}

int signalWakeDescriptor() {
    return wakePipe[0];
}

void stopProcessGroup() {
    // For this moment the stop takes its default course, here as in the rest of the group.
    setHandler(SIGTSTP, SIG_DFL);
    unblock(SIGTSTP);
    ::kill(0, SIGTSTP);
    if (stopsCaught) catchStops();
    // The continue that ended this stop asks for nothing more.
    continuedFlag = 0;
}

void standAsideForChild() {
    setHandler(SIGINT, SIG_IGN);
    setHandler(SIGQUIT, SIG_IGN);
    setHandler(SIGTSTP, SIG_DFL);
    setHandler(SIGCONT, SIG_DFL);
}

void resumeRunHandlersAfterChild() {
    installRunHandlers();
}

void releaseStopSignals() {
    stopsCaught = false;
    stopAnswer = nullptr;
    stopAnswerContext = nullptr;
    for (int number : {SIGTSTP, SIGCONT, SIGWINCH}) setHandler(number, SIG_DFL);
}

bool terminationPending() {
    return terminateFlag != 0;
}

void answerStopsInFileWaits(StopAnswer answer, void* context) {
    stopAnswer = answer;
    stopAnswerContext = context;
}

void answerPendingStop() {
    if (stopFlag == 0 || stopAnswer == nullptr) return;
    sigset_t handled = handledSignals(), previous;
    ::sigprocmask(SIG_BLOCK, &handled, &previous);
    stopFlag = 0;
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    stopAnswer(stopAnswerContext);
}

}  // namespace zelto::platform
