// Where the characters of a text stand in the cells of the screen: a wide character takes two
// cells, a combining mark or joiner joins the cell of the character before it, and a character
// of no width a terminal agrees on takes one stand-in cell. The text itself never changes.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace zelto {

inline constexpr char32_t kStandInCharacter = U'?';

// A zero-width joiner stays in the text but is never drawn: terminals disagree on how wide a
// joined sequence (an emoji family) is, and a guess that differs from the terminal's leaves stale
// cells; so the characters it joins are drawn apart, each in its own cells.
inline constexpr char32_t kZeroWidthJoiner = U'\u200D';
inline bool isDrawnInItsCell(char32_t joining) {
    return joining != kZeroWidthJoiner;
}

// A character and those that join it, in one or two cells.
struct PlacedCluster {
    std::size_t first = 0;  // the index of its first character
    std::size_t count = 1;  // that character and those that join it
    std::size_t cell = 0;   // its first cell, counted from the text's first cell
    int cells = 1;          // 1 or 2
    bool standIn = false;   // shown as one stand-in cell
};

// The clusters of the text written from column firstColumn on, running on from row to row: a
// wide character that would cross a row's end, or the end of the field of fieldCells cells,
// shows as one stand-in cell, as does a mark with no character before it. Nothing is placed
// beyond the field.
std::vector<PlacedCluster> layOutCells(
    std::u32string_view characters, int firstColumn,
    std::size_t fieldCells = std::numeric_limits<std::size_t>::max());

// The cells the clusters take, from the first cell to the end of the last cluster.
std::size_t cellsTaken(const std::vector<PlacedCluster>& clusters);

}  // namespace zelto
