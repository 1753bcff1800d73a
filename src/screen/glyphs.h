// What the terminal is sent for the character of a cell: always something that takes exactly
// one cell, and never a control.
#pragma once

namespace zelto {

// On a UTF-8 terminal: a control (0x00-0x1F, 0x7F) as the picture code page 437 shows for it (ESC
// as an arrow, 0x00 blank), a character that a terminal does not draw in one cell (a wide letter,
// an emoji, a combining mark, a C1 control) as '?', any other character as itself.
char32_t shownCharacter(char32_t character);

// Elsewhere: a printable ASCII stand-in for the glyph of the character's code page 437 byte,
// '?' for a character the code page lacks.
char asciiStandIn(char32_t character);

}  // namespace zelto
