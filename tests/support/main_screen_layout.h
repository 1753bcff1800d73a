// The main screen as it must look, kept as data: each area of cells with its content and colour.
#pragma once

#include <string>
#include <vector>

#include "screen/cells.h"

namespace zelto::testing {

struct ScreenArea {
    int firstRow, lastRow, firstColumn, lastColumn;
    std::string content;  // one character repeated over the area, or the exact text of a row
    int foreground, background;
};

const std::vector<ScreenArea>& mainScreenAreas();

// The 25 x 80 cells the areas give, every cell of rows 1-23 covered exactly once; rows 24 and 25
// blank in 7 on 0. Fails the current test when the areas overlap or leave a gap.
CellGrid expectedMainScreen();

}  // namespace zelto::testing
