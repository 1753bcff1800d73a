// UTF-8: the check and decoding of one character at a time or of a whole line, and encoding.
// Valid means well formed: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

struct Utf8Scan {
    enum class Kind {
        Character,   // the first `length` bytes are one character
        Incomplete,  // all the bytes given begin a character that needs more of them
        Invalid      // the first `length` bytes begin no character and are none
    };
    Kind kind = Kind::Invalid;
    std::size_t length = 0;
    char32_t character = 0;
};

// What the bytes at the front are; bytes must not be empty. An invalid sequence is as long as
// its bytes could still have been one character, so the next scan starts at the first byte that
// breaks it (C0 BC is two invalid bytes, E0 80 80 three).
Utf8Scan scanUtf8(std::string_view bytes);

// The characters of bytes that are UTF-8 through and through, else nothing.
std::optional<std::u32string> decodeUtf8(std::string_view bytes);

// How many characters a text given piece by piece holds: its code points when the whole of it
// is valid UTF-8, else its bytes (a text that is not UTF-8 is code page 437, one byte a
// character). A character may be split between pieces.
class Utf8Count {
  public:
    void add(std::string_view bytes);
    std::size_t characters() const { return valid_ && awaited_ == 0 ? codePoints_ : bytes_; }

  private:
    std::size_t bytes_ = 0;
    std::size_t codePoints_ = 0;
    bool valid_ = true;
    std::size_t awaited_ = 0;                         // bytes still due of the character begun
    unsigned char nextLow_ = 0x80, nextHigh_ = 0xBF;  // the range of the next of them
};

void appendUtf8(std::string& bytes, char32_t character);
std::string encodeUtf8(std::u32string_view characters);

}  // namespace zelto
