// Drawing a tagline from the tagline file, and the 60-character cut.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace zelto {

inline constexpr std::size_t kTaglineLength = 60;
inline constexpr std::string_view kTaglineFileName = "TAGLINES.ZL";

// The tagline on offer: set by every pick, replaced by a typed one, carried by the stamp line.
extern Text currentTagline;
// The line the last pick that read one drew; empty at start.
extern Text lastDrawnLine;

void pickTagline();
Text cutTagline(std::string_view text);

// The line (1 to lineCount) that the generator state after a draw selects; 0 for an empty file.
std::uint64_t drawnLineNumber(std::uint32_t state, std::uint64_t lineCount);

}  // namespace zelto
