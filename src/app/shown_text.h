// Texts from data files, the environment or the command line as they may reach a terminal.
#pragma once

#include <string>
#include <string_view>

namespace zelto {

// No byte of the result a control: C0 controls and DEL show in caret form (^[), other bytes
// that are no printable UTF-8 character as \xHH.
std::string shown(std::string_view text);

}  // namespace zelto
