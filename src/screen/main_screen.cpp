/*
 * Paints a fixed picture from a table of coloured rectangles. Each row is first flattened into an
 * array of cells, in which later rectangles overwrite earlier ones; that array is then cut into
 * runs of one colour, and each run is printed after one colour change and one cursor move. The
 * screen is cleared before the first row, and the colour is set to 7 on 0 after the last, so what
 * is printed next does not inherit the bar's colours.
 */
#include "screen/main_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "base/text.h"
#include "base/text_line.h"
#include "base/version.h"
#include "screen/console.h"

namespace zelto {
namespace {

// Code page 437 bytes, carried unchanged through the layout until paintRow turns them into text.
constexpr unsigned char kShade = 176, kVertical = 179, kHorizontal = 196, kTopLeft = 218,
                        kTopRight = 191, kBottomLeft = 192, kBottomRight = 217;
// Must reach the lowest row used in kLayout, here the bar in row 23; the rows below stay as
// clearScreen left them.
constexpr int kLastPaintedRow = 23;

// Cells of rows firstRow-lastRow, columns firstColumn-lastColumn: the text when there is one,
// else the fill character in every cell.
struct Area {
    int firstRow, lastRow, firstColumn, lastColumn;
    unsigned char fill;
    std::string_view text;
    int foreground, background;
};

// Order matters: the title's text follows the title bar because the later area wins in
// layoutOfRow. Columns must stay within 1-80, since they index a row's cells directly; starting at
// column 21, the title has room for 60 characters. Areas with a text leave fill at 0, as it is not
// read.
constexpr std::array kLayout{
    // Title bar.
    Area{1, 1, 1, 80, ' ', {}, 14, 7},
    Area{1, 1, 21, 20 + static_cast<int>(kProgramTitle.size()), 0, kProgramTitle, 14, 7},
    // Shading around the box.
    Area{2, 7, 1, 80, kShade, {}, 15, 0},
    Area{8, 15, 1, 1, kShade, {}, 15, 0},
    Area{8, 15, 80, 80, kShade, {}, 15, 0},
    Area{16, 22, 1, 80, kShade, {}, 15, 0},
    // The frame.
    Area{8, 8, 2, 2, kTopLeft, {}, 0, 7},
    Area{8, 8, 3, 78, kHorizontal, {}, 0, 7},
    Area{8, 8, 79, 79, kTopRight, {}, 0, 7},
    Area{9, 14, 2, 2, kVertical, {}, 0, 7},
    Area{9, 14, 79, 79, kVertical, {}, 0, 7},
    Area{15, 15, 2, 2, kBottomLeft, {}, 0, 7},
    Area{15, 15, 3, 78, kHorizontal, {}, 0, 7},
    Area{15, 15, 79, 79, kBottomRight, {}, 0, 7},
    // The interior.
    Area{9, 9, 3, 8, ' ', {}, 15, 7},
    Area{9, 9, 9, 27, ' ', {}, 0, 7},
    Area{9, 9, 28, 72, ' ', {}, 15, 7},
    Area{9, 9, 73, 78, ' ', {}, 0, 7},
    Area{10, 10, 3, 21, ' ', {}, 15, 7},
    Area{10, 10, 22, 22, ' ', {}, 0, 7},
    Area{10, 10, 23, 72, ' ', {}, 15, 7},
    Area{10, 10, 73, 78, ' ', {}, 0, 7},
    Area{11, 11, 3, 3, ' ', {}, 15, 7},
    Area{11, 11, 4, 8, 0, "Tag: ", 1, 7},
    Area{11, 11, 9, 21, ' ', {}, 1, 1},
    Area{11, 11, 22, 69, ' ', {}, 10, 1},
    Area{11, 11, 70, 77, ' ', {}, 0, 1},
    Area{11, 11, 78, 78, ' ', {}, 0, 7},
    Area{12, 12, 3, 25, ' ', {}, 15, 7},
    Area{12, 12, 26, 78, ' ', {}, 0, 7},
    Area{13, 13, 3, 16, ' ', {}, 15, 7},
    Area{13, 13, 17, 33, 0, "<Enter> To Accept", 4, 7},
    Area{13, 13, 34, 39, ' ', {}, 15, 7},
    Area{13, 13, 40, 64, 0, "<ESC> For Another Tagline", 4, 7},
    Area{13, 13, 65, 72, ' ', {}, 15, 7},
    Area{13, 13, 73, 78, ' ', {}, 0, 7},
    Area{14, 14, 3, 71, ' ', {}, 15, 7},
    Area{14, 14, 72, 78, ' ', {}, 0, 7},
    // The bar near the bottom.
    Area{23, 23, 1, 80, ' ', {}, 14, 7},
};

// layoutOfRow indexes a text by its column offset unchecked: a text shorter than its area would be
// read past its end, a longer one cut. "Tag: " in columns 4-8 passes, with 8 - 4 + 1 = 5
// characters.
constexpr bool textsFitTheirAreas() {
    for (const Area& area : kLayout) {
        auto width = static_cast<std::size_t>(area.lastColumn - area.firstColumn + 1);
        if (!area.text.empty() && area.text.size() != width) return false;
    }
    return true;
}
static_assert(textsFitTheirAreas());

// A cell of the layout: its code page 437 byte and its colour.
struct LayoutCell {
    unsigned char byte = ' ';
    Colour colour;
};

using RowCells = std::array<LayoutCell, kColumns + 1>;  // indexed by column; 0 unused

RowCells layoutOfRow(int row) {
    RowCells cells{};
    for (const Area& area : kLayout) {
        if (row < area.firstRow || row > area.lastRow) continue;
        for (int column = area.firstColumn; column <= area.lastColumn; ++column) {
            auto offset = static_cast<std::size_t>(column - area.firstColumn);
            unsigned char byte =
                area.text.empty() ? area.fill : static_cast<unsigned char>(area.text[offset]);
            cells[column] =
                LayoutCell{byte, Colour{static_cast<std::uint8_t>(area.foreground),
                                        static_cast<std::uint8_t>(area.background), false}};
        }
    }
    return cells;
}

// One run of neighbouring cells of one colour at a time, left to right.
void paintRow(Console& console, int row) {
    RowCells cells = layoutOfRow(row);
    int column = 1;
    // Row 11 comes out as nine runs: 9-21, 22-69 and 70-77 differ only in foreground, while 78-79
    // joins a blank and the frame's edge, both 0 on 7.
    while (column <= kColumns) {
        Colour colour = cells[column].colour;
        std::string run;
        int first = column;
        // The bound is tested first because cells ends at index 80.
        while (column <= kColumns && cells[column].colour == colour) {
            run += static_cast<char>(cells[column].byte);
            ++column;
        }
        console.setColour(colour.foreground, colour.background);
        console.moveCursor(row, first);
        console.printText(TextLine::fromCp437(Cp437Text(run)));
    }
}

}  // namespace

void drawMainScreen(Console& console) {
    console.clearScreen();
    for (int row = 1; row <= kLastPaintedRow; ++row) paintRow(console, row);
    console.setColour(7, 0);
}

}  // namespace zelto
