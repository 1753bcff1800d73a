// The run: one fixed sequence from entry to end, the run-wide state it owns, and endRun.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace zelto {

// Run-wide state.
extern Text messageArgument;
// The message argument in the letter case it was typed: the name that reaches the host.
extern Text typedMessageArgument;
extern Text editorCommand;
extern bool menuShown;
// Set when the run ends through the failure report or the break key.
extern bool endedByFailure;

// The program's arguments joined with one blank between them.
std::string commandTail(int argumentCount, const char* const* arguments);
// Leading blanks dropped, cut at the first CR or NUL, a-z upper-cased.
Text formMessageArgument(std::string_view tail);
// The same, letters left as typed.
Text formTypedArgument(std::string_view tail);

// The process entry: returns the exit status (always 0) for the --help and --version paths;
// every other path ends through endRun.
int runZelto(int argumentCount, const char* const* arguments);

// Closes every open file, shows the key prompt after a failure at the console, restores the
// console and the terminal's modes, and ends the process with status 0.
[[noreturn]] void endRun();

}  // namespace zelto
