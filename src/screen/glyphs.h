#pragma once

#include <string>

namespace zelto {

// The Unicode character that shows a code page 437 byte.
char32_t unicodeGlyph(unsigned char byte);
// The UTF-8 bytes of that character.
std::string utf8Glyph(unsigned char byte);
// A printable ASCII stand-in for the glyph.
char asciiGlyph(unsigned char byte);
// The code page 437 byte (0x20-0x7E, 0x80-0xFF) whose glyph is the character, or -1.
int byteForUnicode(char32_t code);

}  // namespace zelto
