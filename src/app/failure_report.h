// The failure report: what a run that failed writes before it closes.
#pragma once

#include <string>

#include "base/failure.h"
#include "screen/terminal_console.h"

namespace zelto {

inline constexpr std::string_view kModuleName = "ZELTO";
inline constexpr std::string_view kKeyPromptText = "Hit any key to return to system";

// The exact bytes the report writes to standard output.
std::string formatReport(const RunFailure& failure);

// Writes the report where the console's cursor stands; the console draws no more after it.
void reportFailure(TerminalConsole& terminal, const RunFailure& failure);

// The report of memory that ran out at the place given, written straight to standard output
// without allocating: for memory that runs out again while the run closes.
void writeOutOfMemoryReport(Place place);

// Whether the report is followed by the key prompt when the run is at the console: after every
// failure but one at the start, unless that one asks for it.
bool promptsForKey(const RunFailure& failure);
// The prompt, when standard input and output are both the console. A signal that ends the run
// ends the wait through endRun.
void showKeyPrompt(TerminalConsole& terminal);

}  // namespace zelto
