// Drawing a tagline from the tagline file, and the 60-character cut (characters, not bytes: in
// the Unix text form a character may take several bytes, and no cut falls inside one).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/text.h"
#include "base/text_line.h"

namespace zelto {

inline constexpr std::size_t kTaglineLength = 60;
inline constexpr std::string_view kTaglineFileName = "TAGLINES.ZL";

// The tagline on offer: set by every pick, replaced by a typed one, carried by the stamp line.
extern TextLine currentTagline;
// The line the last pick that read one drew; empty at start.
extern TextLine lastDrawnLine;

void pickTagline();
TextLine cutTagline(const TextLine& text);

// The line (1 to lineCount) that the generator state after a draw selects; 0 for an empty file.
std::uint64_t drawnLineNumber(std::uint32_t state, std::uint64_t lineCount);

}  // namespace zelto
