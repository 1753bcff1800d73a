/*
 * Describes the expected main screen as a table of rectangles and paints them into a grid that a
 * test can compare with a real one. While painting, it counts how often each cell is covered, so
 * that a gap or an overlap in the table shows up as a test failure of its own. These failures do
 * not stop the painting.
 */
#include "support/main_screen_layout.h"

#include <gtest/gtest.h>

#include "base/code_page_437.h"

namespace zelto::testing {

namespace {
// Each is a single code page 437 byte, so it fills its whole area. The table reads them when first
// used, which must not happen in another file's static initialiser, as they may not be built by
// then.
const std::string kShade = "\xb0", kVertical = "\xb3", kHorizontal = "\xc4", kTopLeft = "\xda",
                  kTopRight = "\xbf", kBottomLeft = "\xc0", kBottomRight = "\xd9";
}  // namespace

const std::vector<ScreenArea>& mainScreenAreas() {
    // An entry gives first and last row, first and last column, content, foreground and
    // background: the "Tag: " entry puts five characters in columns 4 to 8 of row 11.
    static const std::vector<ScreenArea> areas{
        {1, 1, 1, 20, " ", 14, 7},          {1, 1, 21, 29, "ZELTO 2.0", 14, 7},
        {1, 1, 30, 80, " ", 14, 7},         {2, 7, 1, 80, kShade, 15, 0},
        {8, 15, 1, 1, kShade, 15, 0},       {8, 15, 80, 80, kShade, 15, 0},
        {8, 8, 2, 2, kTopLeft, 0, 7},       {8, 8, 3, 78, kHorizontal, 0, 7},
        {8, 8, 79, 79, kTopRight, 0, 7},    {9, 14, 2, 2, kVertical, 0, 7},
        {9, 14, 79, 79, kVertical, 0, 7},   {15, 15, 2, 2, kBottomLeft, 0, 7},
        {15, 15, 3, 78, kHorizontal, 0, 7}, {15, 15, 79, 79, kBottomRight, 0, 7},
        {16, 22, 1, 80, kShade, 15, 0},     {23, 23, 1, 80, " ", 14, 7},
        {9, 9, 3, 8, " ", 15, 7},           {9, 9, 9, 27, " ", 0, 7},
        {9, 9, 28, 72, " ", 15, 7},         {9, 9, 73, 78, " ", 0, 7},
        {10, 10, 3, 21, " ", 15, 7},        {10, 10, 22, 22, " ", 0, 7},
        {10, 10, 23, 72, " ", 15, 7},       {10, 10, 73, 78, " ", 0, 7},
        {11, 11, 3, 3, " ", 15, 7},         {11, 11, 4, 8, "Tag: ", 1, 7},
        {11, 11, 9, 21, " ", 1, 1},         {11, 11, 22, 69, " ", 10, 1},
        {11, 11, 70, 77, " ", 0, 1},        {11, 11, 78, 78, " ", 0, 7},
        {12, 12, 3, 25, " ", 15, 7},        {12, 12, 26, 78, " ", 0, 7},
        {13, 13, 3, 16, " ", 15, 7},        {13, 13, 17, 33, "<Enter> To Accept", 4, 7},
        {13, 13, 34, 39, " ", 15, 7},       {13, 13, 40, 64, "<ESC> For Another Tagline", 4, 7},
        {13, 13, 65, 72, " ", 15, 7},       {13, 13, 73, 78, " ", 0, 7},
        {14, 14, 3, 71, " ", 15, 7},        {14, 14, 72, 78, " ", 0, 7},
    };
    return areas;
}

CellGrid expectedMainScreen() {
    CellGrid grid;
    std::vector<int> covered(kRows * kColumns, 0);
    for (const ScreenArea& area : mainScreenAreas()) {
        int width = area.lastColumn - area.firstColumn + 1;
        // Content is either one byte, repeated over the area, or exactly as long as the area is
        // wide: "ZELTO 2.0" has 9 bytes for columns 21 to 29.
        if (area.content.size() != 1 && static_cast<int>(area.content.size()) != width) {
            ADD_FAILURE() << "text of the wrong width at row " << area.firstRow;
        }
        for (int row = area.firstRow; row <= area.lastRow; ++row) {
            for (int column = area.firstColumn; column <= area.lastColumn; ++column) {
                std::size_t offset = area.content.size() == 1
                                         ? 0
                                         : static_cast<std::size_t>(column - area.firstColumn);
                grid.at(row, column) =
                    Cell{fromCodePage437(static_cast<unsigned char>(area.content[offset])),
                         Colour{static_cast<std::uint8_t>(area.foreground),
                                static_cast<std::uint8_t>(area.background), false}};
                ++covered[CellGrid::index(row, column)];
            }
        }
    }
    // The table ends at row 23, so only these rows must be covered exactly once; cells below keep
    // the grid's initial value.
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (covered[CellGrid::index(row, column)] != 1) {
                ADD_FAILURE() << "row " << row << " column " << column << " covered "
                              << covered[CellGrid::index(row, column)] << " times";
            }
        }
    }
    return grid;
}

}  // namespace zelto::testing
