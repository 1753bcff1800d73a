// The console: the 80 x 25 colour text screen with its cursor, current colour and bell. Each cell
// holds a character (in the DOS form one of code page 437) and shows its glyph. It is a pure model:
// its operations only change the screen model, which the terminal console (terminal_console.h)
// shows on a display and feeds with keys.
#pragma once

#include <optional>
#include <string_view>

#include "base/text_line.h"
#include "screen/cell_layout.h"
#include "screen/cells.h"
#include "screen/screen_model.h"

namespace zelto {

// When the console takes the terminal's cursor position: at the start of the run, or after a
// child program.
enum class CursorTaken { AtStart, AfterChild };

// The colours a clear leaves: the console's current ones, or the terminal's own default (the
// last clear of a run, so that a terminal with a light background is not left black).
enum class ClearColours { Current, TerminalDefault };

class Console {
  public:
    Console() = default;

    void setColour(int foreground, int background);
    void moveCursor(int row, int column);
    // Written text, one cell a character; controls act as on the PC's console. The program's
    // own texts come through TextLine::fromCp437.
    void printText(const TextLine& text);
    void printLine(const TextLine& text);
    void clearScreen(ClearColours colours = ClearColours::Current);
    void bell();

    // The screen model, and its parts.
    const ScreenModel& screen() const { return screen_; }
    const CellGrid& cells() const { return screen_.cells; }
    int row() const { return screen_.cursorRow; }
    int column() const { return screen_.cursorColumn; }  // kWrapPendingColumn while wrap is pending
    bool wrapPending() const { return screen_.cursorColumn == kWrapPendingColumn; }

    // Until endField(), no character is shown right of lastColumn in the cursor's row: what
    // would go there is left out, and a wide character that would cross it shows as one
    // stand-in cell.
    void beginField(int lastColumn);
    void endField() { field_.reset(); }

    // Writing by the rules of written text, for the line entry's echo: a character in the cells
    // it takes (see screen/cell_layout.h); one that joins the character before it goes into that
    // character's cell.
    void putCharacter(char32_t character);
    // A character with those that join it, in one cell or two; a stand-in in one cell.
    void putCluster(std::u32string_view characters, const PlacedCluster& cluster);
    void lineEnd();
    void setCursorShape(CursorShape shape) { screen_.cursorShape = shape; }

    // The cursor where the terminal's cursor stands, at start and after a child program. On row
    // 25 at the start the first output scrolls; after a child a line end comes at once.
    void takeCursorPosition(int row, int column, CursorTaken when);
    // The cells are no longer on the terminal as written (a child program drew over them).
    void forgetScreen() { screen_.written.reset(); }
    // The pending effects (bells, a clear, scrolls) have been shown.
    void effectsShown() { screen_.effects = ScreenEffects{}; }

  private:
    void printCharacters(std::u32string_view characters);
    void writeCell(int column, const Cell& cell);
    void breakWideCharacterAt(int column);
    bool joinLastCharacter(char32_t character);
    void putWhole(const Cell& cell, int cells);
    void handleCharacter(char32_t character);
    void scrollTextArea();
    void blankRows(int firstRow, int lastRow);
    void tabulate();
    void beginOutput();

    struct Field {
        int row, lastColumn;
    };
    // Where the last character went, for one that joins it: its first cell, the cells it took,
    // or that it was left out.
    struct LastCharacter {
        int row = 0, column = 0, cells = 0;
        bool leftOut = false;
    };

    ScreenModel screen_;
    std::optional<Field> field_;
    LastCharacter last_;
    bool scrollAtFirstOutput_ = false;
};

}  // namespace zelto
