// Whether a terminal draws a character in exactly one cell. Controls, marks that combine with
// the character before them, format characters and East Asian wide characters (and emoji) do
// not: the screen shows those as a stand-in so that every character keeps one cell.
#pragma once

namespace zelto {

bool fillsOneCell(char32_t character);

}  // namespace zelto
