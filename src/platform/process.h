// Starting another program and waiting for it to end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelto::platform {

enum class RunResult {
    Ran,          // the program ran and has ended, however it ended
    NoMemory,     // too little memory (or room for its arguments, or for a process) to start it
    CannotStart,  // any other reason: no such file, not executable, not a program
};

// Whether the path names a file that this process may run.
bool isRunnableProgram(const std::string& path);

// Runs the program at the path, which is not searched for, with the arguments (the first is the
// program's own name) and the environment ("NAME=value" entries), and waits until it has ended.
// The program starts with every signal at its default disposition and none blocked. Its exit
// status is not looked at.
RunResult runProgram(const std::string& path, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment);

// Replaces this process with the program at the path, which is not searched for, given the
// arguments (a null-ended array, the first the program's own name), this process's environment
// and its standard descriptors as it found them (one closed at the start is closed again).
// Returns only when that failed: the host's error (errno).
int replaceProcess(const std::string& path, const char* const* arguments);
// The host's own words for its error (errno), as its commands print them.
std::string hostErrorText(int error);

// Whether this process could have that many more bytes of address space now: a mapping of that
// size is made and given back at once. For a library that aborts when its own allocations fail:
// asked before it is set up, so that too little memory is told as such instead.
bool addressSpaceAvailable(std::size_t bytes);

// Whether the address-space limit (RLIMIT_AS) that a program started now would have lets it map
// that many bytes: none is set, or it is that high at least.
bool addressSpaceLimitAllows(std::size_t bytes);

// Writes the message to standard error and ends the process at once with the status, running
// no exit handler: for a library that cannot go on and would otherwise abort.
[[noreturn]] void endProcessAtOnce(std::string_view message, int status);

}  // namespace zelto::platform
