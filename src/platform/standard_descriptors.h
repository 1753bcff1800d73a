// Standard input, output and error as the run relies on them.
#pragma once

namespace zelto::platform {

// Standard input, for reading it as a file (readFile in file_services.h).
inline constexpr int kStandardInput = 0;

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that nothing the run
// opens later (the signal wake-up pipe, a data file, the terminal) lands on one of them and is
// taken for the keyboard or written to as the output. The first thing the entry does.
void openClosedStandardDescriptors();
// Whether standard output was closed when the program started (it is /dev/null since): what a
// command writes there has nowhere to go, and that is told as a failed write.
bool standardOutputWasClosed();
// Closes again each of them that was closed at the start: before this process is replaced by
// another program, which must find them as this one did.
void closeStandardDescriptorsFoundClosed();

}  // namespace zelto::platform
