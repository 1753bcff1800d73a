// What `zelto --help` prints.
#pragma once

#include <optional>
#include <string>

#include "base/text_form.h"

namespace zelto {

// The help, with the text form this run would use (none when ZELTO_TEXT names no form).
std::string helpText(const std::optional<TextFormChoice>& form);

}  // namespace zelto
