// Keys written as they are pressed: "ab<esc><c-z><ret>". Every character outside angle brackets
// is that character's key (the text is UTF-8); a name in angle brackets is one key:
//   <ret> <enter> <esc> <tab> <backspace> <space> <lt> <gt>   the character keys of those names
//   <c-a> ... <c-z>                                          Ctrl with a letter: bytes 1 to 26
//   <up> <down> <left> <right> <home> <end> <pageup> <pagedown> <ins> <del> <s-tab>
//   <c-left> <c-right> <c-home> <c-end> <c-pageup> <c-pagedown> <f1> ... <f12>
//                                                            the PC keys without a character
//   <scan:N>                                                 the PC key of scan code N
//   <suspend> <nothing>                                      the suspend key, a key of no meaning
// A name it does not know throws std::invalid_argument, so a mistyped script fails the test.
#pragma once

#include <string_view>
#include <vector>

#include "screen/key.h"

namespace zelto::testing {

std::vector<Key> keys(std::string_view text);

}  // namespace zelto::testing
