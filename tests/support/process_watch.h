// What the kernel shows of a process that a test started: its children, its state, the signals
// it catches and the call it waits in.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace zelto::testing {

// The one child process of a process, -1 when it has none.
pid_t childOf(pid_t parent);
// The first process below a process (itself included) whose command name is that, -1 if none.
pid_t descendantNamed(pid_t process, const std::string& name);
// The state letter the kernel shows for the process ('T' when it is stopped), '?' when gone.
char processState(pid_t process);
// Whether the process has a handler for the signal.
bool catchesSignal(pid_t process, int number);
// Whether the signal was sent to the process and not yet delivered.
bool signalPending(pid_t process, int number);

// The number of the system call the process is blocked in, -1 when it runs or is gone.
long blockedCall(pid_t process);
// Whether one of the process's descriptors is open on that file.
bool hasOpen(pid_t process, const std::string& path);

enum class InputWait {
    None,          // running, or blocked in anything but a wait for input
    WithLimit,     // blocked in poll or select with a time-out
    WithoutLimit,  // blocked in poll or select until input or a signal comes
};
// Where the process is blocked: a wait for input on descriptors (poll, select), with or without
// a limit. A poll on no descriptor at all is a pause, not a wait for input.
InputWait inputWaitOf(pid_t process);

// Waits until the condition holds, looking every few milliseconds, without reading the terminal:
// for the times when the emulator must not answer yet what the program asked.
bool waitWithoutReading(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace zelto::testing
