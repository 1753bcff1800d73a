// Starting another program and waiting for it to end.
#pragma once

#include <string>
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

}  // namespace zelto::platform
