// Signals arrive as flags and a wake-up byte on a pipe; no handler draws, writes to the terminal
// or changes its modes (the crash handlers apart, which give the terminal back once and die).
#pragma once

namespace zelto::platform {

enum PendingSignal : unsigned {
    kSignalTerminate = 1u << 0,  // SIGTERM, SIGHUP and the others that would end the process
    kSignalBreak = 1u << 1,      // SIGINT: Ctrl-Break
    kSignalRepaint = 1u << 2,    // SIGWINCH: the terminal's size changed
    kSignalStop = 1u << 3,       // SIGTSTP: a stop asked from outside
    kSignalContinued = 1u << 4,  // SIGCONT: continued after a stop
};

// Before anything else at the entry: the handled signals are held off until their handlers and
// the wake-up pipe are in place, so that none arriving meanwhile takes its default course.
void holdSignals();
// The handlers and the wake-up pipe; the handled signals are let through again (also those the
// parent left blocked), and one that arrived while they were held is taken now.
void installSignalHandlers();
// For a command that is not a run: every handled signal takes its default course again, and one
// that arrived since the start does so now.
void leaveSignalsToTheirDefaults();
// Runs the set-up of a library that changes SIGPIPE's action (GMime's sets it to be ignored),
// then puts the action back: a command on a closed pipe must still end as any filter does.
void keepingBrokenPipeAction(void (*setUp)());
// With a terminal to give back: a stop from outside arrives as a flag too (without one it stops
// the process at once, as it would any program).
void catchStopSignals();
// The pending signals, cleared as they are taken.
unsigned takePendingSignals();
// The descriptor that becomes readable when a signal has arrived.
int signalWakeDescriptor();
// Empties that descriptor and leaves the signals pending, for a wait that is not for keys.
void quietSignalWake();

// Stops this process and every other in its process group (a mail client that runs this
// program, say), as the terminal's suspend key would. Returns once the group was continued, or
// at once where the kernel discards the stop (an orphaned process group: no job control).
void stopProcessGroup();

// Around a child program: SIGINT and SIGQUIT ignored and stops left to their defaults, as a
// shell would; afterwards the run's handlers again.
void standAsideForChild();
void resumeRunHandlersAfterChild();

// Once the terminal is given back at the end: stops, continues and resizes take their default
// course, so a stop after the end stops the process with the terminal as it was left.
void releaseStopSignals();

// Around a write that must not be left half done: the catchable signals that would end the
// process (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are held until the write is done or taken back,
// then take their course.
void holdEndingSignalsForWrite();
void releaseEndingSignalsAfterWrite();
// Whether a signal that ends the run has arrived and not yet been taken.
bool terminationPending();

// How a stop asked by signal is answered while the run waits for a file rather than for a key
// (a FIFO without a writer in its open, a file that never ends): the waits of file_services.h
// call it with the context given, then go on waiting. Set by the layer that gives the terminal
// back; null for none.
using StopAnswer = void (*)(void* context);
void answerStopsInFileWaits(StopAnswer answer, void* context);
// Called by those waits: answers a pending stop, if there is one and an answer is set.
void answerPendingStop();

}  // namespace zelto::platform
