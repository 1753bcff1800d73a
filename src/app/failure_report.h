// The failure report: the one place where a failure ends the run.
#pragma once

#include <string>

#include "base/failure.h"

namespace zelto {

inline constexpr std::string_view kModuleName = "ZELTO";
inline constexpr std::string_view kKeyPromptText = "Hit any key to return to system";

// The exact bytes the report writes to standard output.
std::string formatReport(const RunFailure& failure);

// Writes the report and ends the run; never returns.
[[noreturn]] void reportFatalError(const RunFailure& failure);

// The prompt after a failure, when standard input and output are both the console.
void showKeyPrompt();

}  // namespace zelto
