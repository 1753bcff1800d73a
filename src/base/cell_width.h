// How many cells a terminal draws a character in, and which characters words are made of, by
// tables made from the Unicode character database (never from the locale, whose tables differ
// from one host to the next).
#pragma once

namespace zelto {

// One cell; joins the cell of the character before it (a combining mark, a joiner, a variation
// selector); two cells (East Asian wide letters, emoji); or no width a terminal agrees on (C1 and
// format controls, unassigned code points), which the screen shows as one stand-in cell.
// C0 controls and DEL take one cell: they show as their code page 437 pictures.
enum class CellWidth { One, Joins, Two, StandIn };

CellWidth cellWidthOf(char32_t character);

// Letters, marks and digits of any script.
bool isLetterOrDigit(char32_t character);

}  // namespace zelto
