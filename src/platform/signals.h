// Signals arrive as flags and a wake-up byte on a pipe; nothing is drawn from a handler.
#pragma once

namespace zelto::platform {

enum PendingSignal : unsigned {
    kSignalTerminate = 1u << 0,  // SIGTERM, SIGHUP and the others that would end the process
    kSignalBreak = 1u << 1,      // SIGINT: Ctrl-Break
    kSignalRepaint = 1u << 2,    // SIGWINCH, or continued after a stop
};

void installSignalHandlers();
// The pending signals, cleared as they are taken.
unsigned takePendingSignals();
// The descriptor that becomes readable when a signal has arrived.
int signalWakeDescriptor();
// Empties that descriptor and leaves the signals pending, for a wait that is not for keys.
void quietSignalWake();

// Around a child program: SIGINT and SIGQUIT ignored and stops left to their defaults, as a
// shell would; afterwards the run's handlers again.
void standAsideForChild();
void takeBackFromChild();

// Whether a signal that ends the run has arrived and not yet been taken.
bool terminationPending();

}  // namespace zelto::platform
