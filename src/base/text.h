// Text: a byte string, one byte per character, in code page 437.
#pragma once

#include <cstddef>
#include <string>

namespace zelto {

using Text = std::string;

// No text value may hold more than this many bytes.
inline constexpr std::size_t kMaxTextLength = 32767;

inline constexpr char kCR = '\x0D';
inline constexpr char kLF = '\x0A';
inline constexpr char kNUL = '\x00';
inline constexpr char kSUB = '\x1A';

}  // namespace zelto
