// The least bytes any renderer must send for a whole frame, and a fixed screen of varied cells
// to measure it on; the render test holds the renderer to it and the render benchmark times it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/code_page_437.h"
#include "base/utf8.h"
#include "screen/console.h"
#include "screen/glyphs.h"
#include "screen/terminal_sequences.h"

namespace zelto::testing {

// "ESC [ 93 ; 44 m", with only the foreground's or the background's number when only that one
// changes.
inline std::size_t colourChangeBytes(const Colour& from, const Colour& to, bool first) {
    const std::string whole = sequences::colours(to.foreground, to.background);
    const bool foreground = first || from.foreground != to.foreground;
    const bool background = first || from.background != to.background;
    const std::size_t oneNumber = std::string_view("\x1b[40m").size();
    return foreground && background ? whole.size() : oneNumber;
}

// The least a whole frame can send: each cell's glyph, the part of the colour that changes
// between runs of one colour, one cursor move to the start of each row and one to where the
// cursor rests.
inline std::size_t floorBytes(const Console& console) {
    std::size_t bytes = 0;
    Colour pen;
    bool first = true;
    for (int row = 1; row <= kRows; ++row) {
        bytes += sequences::moveTo(row, 1).size();
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = console.cells().at(row, column);
            if (first || !(cell.colour == pen)) {
                bytes += colourChangeBytes(pen, cell.colour, first);
            }
            pen = cell.colour;
            first = false;
            std::string glyph;
            appendUtf8(glyph, shownCharacter(cell.character));
            bytes += glyph.size();
        }
    }
    return bytes + sequences::moveTo(console.row(), console.column()).size();
}

// A fixed pseudo-random sequence, so that every run paints the same screen.
class Sequence {
  public:
    unsigned next(unsigned limit) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) % limit;
    }

  private:
    std::uint32_t state_ = 2026;
};

// Every cell, in runs of one colour 1 to 16 cells long: mostly letters, some blanks, some
// line-drawing and accented glyphs, in the colours of the main screen.
inline void paintVariedCells(Console& console) {
    static constexpr int kForegrounds[] = {0, 1, 4, 7, 10, 14, 15};
    static constexpr int kBackgrounds[] = {0, 1, 7};
    Sequence random;
    for (int row = 1; row <= kRows; ++row) {
        console.moveCursor(row, 1);
        int column = 1;
        while (column <= kColumns) {
            console.setColour(kForegrounds[random.next(7)], kBackgrounds[random.next(3)]);
            const int run = 1 + static_cast<int>(random.next(16));
            for (int cell = 0; cell < run && column <= kColumns; ++cell, ++column) {
                const unsigned kind = random.next(10);
                const unsigned byte = kind < 6   ? 'a' + random.next(26)
                                      : kind < 8 ? ' '
                                      : kind < 9 ? 0xB0 + random.next(48)
                                                 : 0x80 + random.next(32);
                console.putCharacter(fromCodePage437(static_cast<unsigned char>(byte)));
            }
        }
    }
}

}  // namespace zelto::testing
