// Code page 437 bytes as the characters a test writes to the console or expects of it.
#pragma once

#include <string_view>

#include "base/text.h"
#include "base/text_line.h"

namespace zelto::testing {

inline TextLine cp437(std::string_view bytes) {
    return TextLine::fromCp437(Cp437Text(bytes));
}

}  // namespace zelto::testing
