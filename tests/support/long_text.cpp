/*
 * Builds the repeated text only when asked, reserving the full length first so that appending
 * needs no further allocation.
 */
#include "support/long_text.h"

namespace zelto::testing {

std::string repeatedText(const std::string& unit, std::size_t times) {
    std::string text;
    text.reserve(unit.size() * times);
    for (std::size_t time = 0; time < times; ++time) text += unit;
    return text;
}

std::string LongText::text() const {
    return before_ + repeatedText(unit_, times_) + after_;
}

}  // namespace zelto::testing
