/*
 * Turns written text into changes of the cell model, the cursor and the pending effects. Text
 * passes from printCharacters through handleCharacter, where controls act at once and other
 * characters go by way of putCharacter to putWhole, which places them and advances the cursor; the
 * line entry's echo can enter at putCharacter or putCluster. Cells changed on the way are marked
 * in screen_.written, while bells, clears and scrolls gather in screen_.effects until
 * effectsShown(). Line ends scroll rows 1-24 and leave row 25 alone.
 */
#include "screen/console.h"

#include <algorithm>

#include "base/cell_width.h"
#include "base/failure.h"

namespace zelto {
namespace {

constexpr char32_t kBell = 7, kTab = 9, kLineFeed = 10, kHomeCode = 11, kFormFeed = 12,
                   kReturn = 13, kRight = 28, kLeft = 29, kUp = 30, kDown = 31;

constexpr int kTabWidth = 8;

}  // namespace

// Foregrounds 16-31 are colours 0-15 with blink, and backgrounds 8-15 fold onto 0-7: setColour(20,
// 9) gives foreground 4, blinking, on background 1. Cells already written keep their colours.
void Console::setColour(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
        fail(FailureNumber::IllegalFunctionCall);
    }
    screen_.colour = Colour{static_cast<std::uint8_t>(foreground % 16),
                            static_cast<std::uint8_t>(background % 8), foreground >= 16};
}

void Console::moveCursor(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        fail(FailureNumber::IllegalFunctionCall);
    }
    // A chosen position replaces the one taken at the start, so the scroll owed for row 25 is
    // dropped.
    scrollAtFirstOutput_ = false;
    screen_.cursorRow = row;
    screen_.cursorColumn = column;
}

void Console::printText(const TextLine& text) {
    printCharacters(text.characters());
}

void Console::printLine(const TextLine& text) {
    printText(text);
    lineEnd();
}

// The fit rule and each character in turn: controls act, every other character takes a cell.
void Console::printCharacters(std::u32string_view characters) {
    if (characters.empty()) return;  // writes nothing, makes no line end: not yet output
    beginOutput();
    // Room counts the cursor's own column: at column 71 it is 81 - 71 = 10, so ten characters stay
    // on the row and eleven start a new one. With a wrap pending it is 0. Text that starts in
    // column 1 gains nothing from a new row, so it is left to wrap.
    auto room = static_cast<std::size_t>(kWrapPendingColumn - screen_.cursorColumn);
    if (characters.size() > room && screen_.cursorColumn != 1) lineEnd();
    for (char32_t character : characters) handleCharacter(character);
}

void Console::clearScreen(ClearColours colours) {
    scrollAtFirstOutput_ = false;
    blankRows(1, kRows);
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
    screen_.effects.cleared = true;
    screen_.effects.clearColour = screen_.colour;
    screen_.effects.clearInTerminalColours = colours == ClearColours::TerminalDefault;
    // Scrolls counted before the clear moved content that is now gone; bells still pending are
    // kept.
    screen_.effects.scrolls = 0;
}

void Console::bell() {
    ++screen_.effects.bells;
}

void Console::beginField(int lastColumn) {
    // The row is fixed here, so text that runs on to another row is no longer held to lastColumn.
    field_ = Field{screen_.cursorRow, lastColumn};
}

void Console::putCharacter(char32_t character) {
    CellWidth width = cellWidthOf(character);
    if (width == CellWidth::Joins && joinLastCharacter(character)) return;
    Cell cell{character, screen_.colour};
    if (width == CellWidth::Joins) cell.character = kStandInCharacter;
    putWhole(cell, width == CellWidth::Two ? 2 : 1);
}

void Console::putCluster(std::u32string_view characters, const PlacedCluster& cluster) {
    if (cluster.standIn) {
        putWhole(Cell{kStandInCharacter, screen_.colour}, 1);
        return;
    }
    Cell cell{characters[cluster.first], screen_.colour};
    std::size_t slot = 0;
    for (char32_t joining : characters.substr(cluster.first + 1, cluster.count - 1)) {
        if (slot < kMostJoined && isDrawnInItsCell(joining)) cell.joined[slot++] = joining;
    }
    putWhole(cell, cluster.cells);
}

// A character in one cell or two at the cursor. One that would cross the row's end or the
// field's shows as a stand-in in one cell; one wholly past the field's end is left out.
void Console::putWhole(const Cell& cell, int cells) {
    // The wrap is put off until another character comes: one written in column 80 leaves the
    // cursor at 81, so a full row does not scroll by itself.
    if (wrapPending()) lineEnd();
    int lastColumn = kColumns;
    if (field_ && field_->row == screen_.cursorRow) lastColumn = field_->lastColumn;
    int column = screen_.cursorColumn;
    last_ = LastCharacter{screen_.cursorRow, column, cells, column > lastColumn};
    if (last_.leftOut) return;
    if (cells == 2 && column == lastColumn) {
        last_.cells = 1;
        writeCell(column, Cell{kStandInCharacter, cell.colour});
        ++screen_.cursorColumn;
        return;
    }
    Cell first = cell;
    if (cells == 2) first.part = CellPart::WideLeft;
    writeCell(column, first);
    if (cells == 2) writeCell(column + 1, Cell{U' ', cell.colour, CellPart::WideRight});
    screen_.cursorColumn += cells;
}

// A mark or joiner goes into the cell of the character written just before it, when the
// cursor still stands right after that character; false when there is none.
bool Console::joinLastCharacter(char32_t character) {
    // No cells means that nothing has been written yet. A character in column 5 of one cell leaves
    // the cursor at 6, and 5 + 1 = 6 lets a mark join it; once the cursor has moved elsewhere the
    // mark stands alone.
    if (last_.cells == 0 || last_.row != screen_.cursorRow ||
        last_.column + last_.cells != screen_.cursorColumn) {
        return false;
    }
    if (last_.leftOut || !isDrawnInItsCell(character)) return true;
    Cell& cell = screen_.cells.at(last_.row, last_.column);
    // The mark takes the first free slot. When all are full it is dropped, yet true is returned so
    // that it does not take a cell of its own.
    for (char32_t& slot : cell.joined) {
        if (slot == 0) {
            slot = character;
            break;
        }
    }
    screen_.written.set(CellGrid::index(last_.row, last_.column));
    return true;
}

// A cell of the cursor's row. A wide character of which it held one half loses the other too,
// as on a terminal, so that the model never holds half a character.
void Console::writeCell(int column, const Cell& cell) {
    // This must come before the assignment, since the old cell's part tells where its other half
    // stands.
    breakWideCharacterAt(column);
    screen_.cells.at(screen_.cursorRow, column) = cell;
    screen_.written.set(CellGrid::index(screen_.cursorRow, column));
}

void Console::breakWideCharacterAt(int column) {
    const Cell& cell = screen_.cells.at(screen_.cursorRow, column);
    int other = cell.part == CellPart::WideLeft    ? column + 1
                : cell.part == CellPart::WideRight ? column - 1
                                                   : 0;
    if (other < 1 || other > kColumns) return;
    Cell& half = screen_.cells.at(screen_.cursorRow, other);
    // The orphaned half becomes a blank but keeps its own colour.
    half = Cell{U' ', half.colour};
    screen_.written.set(CellGrid::index(screen_.cursorRow, other));
}

void Console::lineEnd() {
    beginOutput();
    // Row 25 counts too: a line end there scrolls the text area and goes to row 24, while one on
    // row 23 just steps down.
    if (screen_.cursorRow >= kTextAreaRows) {
        scrollTextArea();
        screen_.cursorRow = kTextAreaRows;
    } else {
        ++screen_.cursorRow;
    }
    screen_.cursorColumn = 1;
}

void Console::handleCharacter(char32_t character) {
    switch (character) {
        case kBell:
            bell();
            break;
        case kTab:
            tabulate();
            break;
        case kLineFeed:
        // Each of the two is a whole line end, so a return followed by a line feed makes two.
        case kReturn:
            lineEnd();
            break;
        case kHomeCode:
            screen_.cursorRow = 1;
            screen_.cursorColumn = 1;
            break;
        case kFormFeed:
            // Unlike clearScreen, this keeps row 25 and records no clear effect.
            blankRows(1, kTextAreaRows);
            screen_.cursorRow = 1;
            screen_.cursorColumn = 1;
            break;
        case kRight:
            if (screen_.shownCursorColumn() < kColumns) {
                screen_.cursorColumn = screen_.shownCursorColumn() + 1;
            } else if (screen_.cursorRow < kTextAreaRows) {
                ++screen_.cursorRow;
                screen_.cursorColumn = 1;
            }
            break;
        case kLeft:
            if (screen_.shownCursorColumn() > 1) {
                // Row 25 is cut off from the text area, so the cursor does not step back from it
                // into row 24.
                screen_.cursorColumn = screen_.shownCursorColumn() - 1;
            } else if (screen_.cursorRow > 1 && screen_.cursorRow < kRows) {
                --screen_.cursorRow;
                screen_.cursorColumn = kColumns;
            }
            break;
        case kUp:
            if (screen_.cursorRow > 1 && screen_.cursorRow < kRows) {
                --screen_.cursorRow;
                screen_.cursorColumn = screen_.shownCursorColumn();
            }
            break;
        case kDown:
            if (screen_.cursorRow < kTextAreaRows) {
                ++screen_.cursorRow;
                screen_.cursorColumn = screen_.shownCursorColumn();
            }
            break;
        default:
            putCharacter(character);
    }
}

void Console::tabulate() {
    // At least one space is written, so a tab on a stop moves to the next: column 9 goes to 17.
    // From column 73 it ends at 81, with the wrap pending.
    do {
        putCharacter(U' ');
    } while ((screen_.cursorColumn - 1) % kTabWidth != 0);
}

void Console::scrollTextArea() {
    // Going downwards, each row is read before it is overwritten. The written marks travel with
    // their cells, so a cell that is not known on the terminal stays unknown after the move.
    for (int row = 1; row < kTextAreaRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            screen_.cells.at(row, column) = screen_.cells.at(row + 1, column);
            screen_.written[CellGrid::index(row, column)] =
                screen_.written[CellGrid::index(row + 1, column)];
        }
    }
    blankRows(kTextAreaRows, kTextAreaRows);
    ++screen_.effects.scrolls;
}

void Console::blankRows(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            screen_.cells.at(row, column) = Cell{' ', screen_.colour};
            screen_.written.set(CellGrid::index(row, column));
        }
    }
}

// Carries out the scroll owed since the start on row 25. The column is kept, so output goes on
// from there in row 24.
void Console::beginOutput() {
    if (!scrollAtFirstOutput_) return;
    scrollAtFirstOutput_ = false;
    scrollTextArea();
    screen_.cursorRow = kTextAreaRows;
}

void Console::takeCursorPosition(int row, int column, CursorTaken when) {
    // A terminal may be larger than the model, so the position is clamped: row 40, column 100
    // becomes row 25, column 80.
    screen_.cursorRow = row < 1 ? 1 : row > kRows ? kRows : row;
    screen_.cursorColumn = column < 1 ? 1 : column > kColumns ? kColumns : column;
    if (screen_.cursorRow == kRows) {
        // At the start the scroll is only noted, so a clear or a cursor move before the first
        // output avoids it.
        if (when == CursorTaken::AtStart) {
            scrollAtFirstOutput_ = true;
        } else {
            lineEnd();
        }
    }
}

}  // namespace zelto
