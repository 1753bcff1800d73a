// Code page 437, the character set of the DOS form: the glyph each byte shows on the screen, and
// the character each byte means in a text.
#pragma once

#include <optional>

namespace zelto {

// The Unicode character that shows the byte's glyph: 0x00 blank, 0x01-0x1F and 0x7F their
// pictures (ESC as an arrow), every other byte its character.
char32_t codePage437Glyph(unsigned char byte);

// The character the byte means in a text: 0x00-0x7F are the ASCII characters, controls
// included; 0x80-0xFF the characters of the code page.
char32_t fromCodePage437(unsigned char byte);
// The byte that means the character, or nothing when the code page lacks it.
std::optional<unsigned char> toCodePage437(char32_t character);

}  // namespace zelto
