// What the terminal is sent for the character of a cell: never a control, and always something
// that takes the cells the character's width gives it.
#pragma once

namespace zelto {

// On a UTF-8 terminal: a control (0x00-0x1F, 0x7F) as the picture code page 437 shows for it (ESC
// as an arrow, 0x00 blank), a character of no width that a terminal agrees on (a C1 or format
// control, an unassigned code point) and a mark on its own as '?', any other character as
// itself, wide ones too.
char32_t shownCharacter(char32_t character);

// Elsewhere: a printable ASCII stand-in for the glyph of the character's code page 437 byte,
// '?' for a character the code page lacks.
char asciiStandIn(char32_t character);

}  // namespace zelto
