// The 80 x 25 cell model: what the screen holds, independent of any terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelto {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kTextAreaRows = 24;  // rows 1-24 scroll; row 25 never moves
inline constexpr int kWrapPendingColumn = kColumns + 1;

struct Colour {
    std::uint8_t foreground = 7;  // PC colour number 0-15
    std::uint8_t background = 0;  // PC colour number 0-7
    bool blink = false;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// Which part of a character a cell shows: all of it, or the left or right half of one that
// takes two cells.
enum class CellPart : std::uint8_t { Whole, WideLeft, WideRight };

// The characters after the first that a terminal draws in the same cell (combining marks,
// joiners); more of them are not shown.
inline constexpr std::size_t kMostJoined = 3;

// A cell holds one character, a Unicode code point (in the DOS text form, the character of a code
// page 437 byte), whatever the terminal shows for it, and the characters that join it. The right
// half of a wide character holds nothing of its own.
struct Cell {
    char32_t character = U' ';
    Colour colour;
    CellPart part = CellPart::Whole;
    std::array<char32_t, kMostJoined> joined{};  // 0 where there is none
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { Hidden, Underline, HalfBlock };

struct CellGrid {
    std::array<Cell, kRows * kColumns> cells{};

    // Rows and columns count from 1.
    Cell& at(int row, int column) { return cells[index(row, column)]; }
    const Cell& at(int row, int column) const { return cells[index(row, column)]; }
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
    }
    friend bool operator==(const CellGrid&, const CellGrid&) = default;
};

}  // namespace zelto
