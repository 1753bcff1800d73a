// Finding the taglines of the stamp lines that ZELTO wrote, of any version, in a message's text:
// a line that begins, after any quoting (">", "> >", ">>" and blanks), with the square, a blank,
// "ZELTO", a blank, a version, a blank, the square and a blank; what follows is the tagline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// The taglines in the order found, trailing blanks dropped; a stamp with an empty tagline, or
// one holding a control character, gives none. Each line of the text is UTF-8 when it is valid
// UTF-8, else code page 437 (the stamp's square is then the byte 0xFE). A stamp whose squares are
// þ is code page 437 that was taken as ISO-8859-1: its tagline is read as code page 437.
std::vector<std::u32string> stampTaglines(std::string_view text);

}  // namespace zelto
