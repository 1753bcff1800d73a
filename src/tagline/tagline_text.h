// What taglines are compared and refused by.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace zelto {

// A C0 or C1 control character, or DEL: none may reach a tagline.
inline bool isControlCharacter(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

inline bool holdsControlCharacter(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

// Two taglines that differ only in trailing blanks are the same tagline.
inline std::u32string withoutTrailingBlanks(std::u32string_view text) {
    while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
    return std::u32string(text);
}

}  // namespace zelto
