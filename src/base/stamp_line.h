// The block a run adds to the end of a message once a tagline is accepted, as the writer puts it
// there, the signed-already check finds it and the collector takes taglines back out of it: the
// separator line, then the stamp line, which is the stamp's prefix and the tagline.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/version.h"

namespace zelto {

inline constexpr std::string_view kSeparatorLine = "---";

// The stamp's square: the small black square of code page 437 (the byte 0xFE), which is U+25A0
// (UTF-8 E2 96 A0) in the Unix form.
inline constexpr char kStampSquareCp437 = '\xFE';
inline constexpr char32_t kStampSquare = U'\u25A0';
inline constexpr std::u32string_view kStampName = U"ZELTO";

// A blank, the square, a blank, "ZELTO", a blank, the version, a blank, the square and a blank,
// in code page 437 bytes: the tagline follows it.
inline std::string stampPrefixCp437() {
    const std::string square(1, kStampSquareCp437);
    return " " + square + " " + std::string(kProgramTitle) + " " + square + " ";
}

// How the stamp line of any version begins, at its line's very first byte, with the square in
// either form.
inline constexpr std::array<std::string_view, 2> kStampOpenings = {" \xFE ZELTO ",
                                                                   " \xE2\x96\xA0 ZELTO "};

constexpr bool isStampLine(std::string_view line) {
    for (std::string_view opening : kStampOpenings) {
        if (line.starts_with(opening)) return true;
    }
    return false;
}

}  // namespace zelto
