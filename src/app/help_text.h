// What `zelto --help` and `zelto --version` print.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text_form.h"

namespace zelto {

inline constexpr std::string_view kVersionLine = "ZELTO 2.0\n";

// The help, with the text form this run would use (none when ZELTO_TEXT names no form).
std::string helpText(const std::optional<TextFormChoice>& form);

}  // namespace zelto
