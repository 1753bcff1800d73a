// The data file that the reader targets make of the fuzzer's bytes: those bytes, with lines in
// front of them when the input asks for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_form.h"

namespace zelto::fuzzing {

// The lines in front end 2 KiB before the end of the reader's first block, so that the
// fuzzer's bytes cross the edge of a block.
std::size_t frontLineCount();
std::string frontLine(std::size_t index);

// The high three bits of a target's first byte ask for the lines in front with one value of
// eight, as such an input runs slower; the next bit asks for the Unix text form; the low four
// bits are the target's own.
inline constexpr std::uint8_t kOwnBits = 0x0F;
bool asksForLinesInFront(std::uint8_t first);
TextForm textFormAskedFor(std::uint8_t first);

// The directory the data file is written in, made on first use and removed at exit.
const std::string& dataDirectory();
inline constexpr const char* kDataFileName = "DATA.ZL";

// Writes the data file into the working directory, the lines in front first when asked.
void writeDataFile(std::string_view bytes, bool withLinesInFront);

}  // namespace zelto::fuzzing
