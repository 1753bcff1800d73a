// The POSIX terminal behind the console: which device it is, its modes, raw I/O on it, and
// waiting for input. Nothing here knows about cells or keys.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelto::platform {

bool standardInputIsTerminal();
bool standardOutputIsTerminal();

// Finds the terminal to draw on (standard output when it is one, else /dev/tty) and saves its
// modes. Returns false when there is no terminal at all.
bool openTerminal();
bool terminalIsUtf8();

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};
TerminalSize terminalSize();

// Writes the bytes to the terminal in as few calls as the system allows; errors are ignored.
void writeTerminal(std::string_view bytes);
// Waits until what was written has left for the terminal (tcdrain). On a pseudo-terminal that is
// at once, before the terminal has read it.
void drainTerminal();

// The modes: the saved set, taken when the terminal is opened, is the one restored at the end
// and around a child program.
void saveTerminalModes();
// Raw mode, made from the saved modes; keys typed ahead are kept.
void enterRawMode();
void restoreSavedModes();

// Sets the bytes that put the terminal's look back (cursor, colours, scroll region, bracketed
// paste); the emergency path writes them from a signal handler, so they are copied into a fixed
// buffer.
void setRestoreSequence(std::string_view bytes);

// Async-signal-safe, for the crash handlers: modes back and the restore sequence written.
void emergencyRestore() noexcept;

// Input. The keyboard is standard input; terminal replies come from replyDescriptor().
int keyboardDescriptor();
int replyDescriptor();  // -1 when there is no terminal to ask

enum class WaitResult { Ready, Signal, Timeout };
// Waits until the descriptor has input, a signal arrived, or the time-out (milliseconds, -1 for
// none) ran out.
WaitResult waitForInput(int descriptor, int timeoutMilliseconds);
// Whether bytes wait to be read on the descriptor, without reading them.
bool inputWaiting(int descriptor);
// Reads what is available: the count, 0 at the end of the input (or on an error).
std::size_t readInput(int descriptor, char* buffer, std::size_t size);
// Drops keys typed ahead on a terminal keyboard: only the key prompt after a failure does.
void discardTerminalInput();

void writeStandardOutput(std::string_view bytes);
void writeStandardError(std::string_view bytes);
void pauseMilliseconds(int milliseconds);

}  // namespace zelto::platform
