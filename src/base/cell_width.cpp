#include "base/cell_width.h"

#include <algorithm>
#include <iterator>

namespace zelto {
namespace {

struct CharacterRange {
    char32_t first, last;
};

struct WidthRange {
    char32_t first, last;
    CellWidth width;
};

#include "base/unicode_tables.inc"

// The ranges are in order and apart: the first whose end is not below the character is the
// only one that can hold it.
template <typename Range, std::size_t kCount>
const Range* rangeHolding(const Range (&ranges)[kCount], char32_t character) {
    const Range* range = std::lower_bound(std::begin(ranges), std::end(ranges), character,
                                          [](const Range& r, char32_t c) { return r.last < c; });
    if (range == std::end(ranges) || character < range->first) return nullptr;
    return range;
}

}  // namespace

CellWidth cellWidthOf(char32_t character) {
    if (character < 0x80) return CellWidth::One;
    const WidthRange* range = rangeHolding(kWidthRanges, character);
    return range != nullptr ? range->width : CellWidth::One;
}

bool isLetterOrDigit(char32_t character) {
    return rangeHolding(kWordRanges, character) != nullptr;
}

}  // namespace zelto
