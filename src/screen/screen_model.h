// What the console shows, as the renderer reads it: the 80 x 25 cells and which of them were
// written, the cursor, the current colour, the cursor's shape, and the effects still to be shown.
#pragma once

#include <bitset>

#include "screen/cells.h"

namespace zelto {

// What happened since the screen was last shown that a terminal must do itself rather than by
// cells.
struct ScreenEffects {
    int bells = 0;
    bool cleared = false;  // the whole screen was cleared, in clearColour
    Colour clearColour;
    // The terminal clears in its own default colours; the cells still count as clearColour.
    bool clearInTerminalColours = false;
    int scrolls = 0;  // the text area scrolled up by this many rows (after the clear, if any)
};

struct ScreenModel {
    CellGrid cells;
    // The cells the console has written since it started or last forgot the screen; the renderer
    // leaves the others as the terminal shows them.
    std::bitset<kRows * kColumns> written;
    int cursorRow = 1;
    int cursorColumn = 1;  // kWrapPendingColumn while wrap is pending
    Colour colour;
    CursorShape cursorShape = CursorShape::Hidden;
    ScreenEffects effects;

    bool isWritten(int row, int column) const { return written[CellGrid::index(row, column)]; }
    // The column the cursor stands in on a terminal: a pending wrap waits in the last one.
    int shownCursorColumn() const { return cursorColumn > kColumns ? kColumns : cursorColumn; }
};

}  // namespace zelto
