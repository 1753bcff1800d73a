// The console: the 80 x 25 colour text screen in code page 437 with its cursor, current colour,
// bell and keyboard. Its operations only change the cell model; flush() shows the model on the
// terminal when one is attached.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <string_view>

#include "base/text.h"
#include "screen/cells.h"

namespace zelto {

// A key, or why there is none. Keys come from the terminal keyboard, or one byte each from a
// redirected standard input; tests give them from a script.
struct KeyEvent {
    enum class Kind { Key, NoKey, InputEnded, Break, Terminate, Repaint };
    Kind kind = Kind::NoKey;
    Text key;
};

class KeySource {
  public:
    virtual ~KeySource() = default;
    // The next key; with wait, blocks until there is something other than NoKey.
    virtual KeyEvent next(bool wait) = 0;
    // Drops keys typed ahead.
    virtual void discardTypeAhead() = 0;
};

// What happened since the last flush that a terminal must do itself rather than by cells.
struct ConsoleEffects {
    int bells = 0;
    bool cleared = false;  // the whole screen was cleared, in clearColour
    Colour clearColour;
    int scrolls = 0;  // the text area scrolled up by this many rows (after the clear, if any)
};

class Display {
  public:
    virtual ~Display() = default;
    virtual void present(const class Console& console, const ConsoleEffects& effects) = 0;
    // The terminal's content is no longer known (resize, return from a stop or a child).
    virtual void invalidate() = 0;
};

class Console {
  public:
    Console() = default;

    void setColour(int foreground, int background);
    void moveCursor(int row, int column);
    void printText(std::string_view text);
    void printLine(std::string_view text);
    void clearScreen();
    void bell();
    // The next waiting key as 0, 1 or 2 bytes; the empty text when none is waiting.
    Text pollKey();
    // The next key, waiting for it without spinning.
    Text waitKey();
    // The edited entry of one line at the cursor.
    Text readLine();

    // The cell model.
    const CellGrid& cells() const { return cells_; }
    bool written(int row, int column) const { return written_[CellGrid::index(row, column)]; }
    int row() const { return row_; }
    int column() const { return column_; }  // kWrapPendingColumn while wrap is pending
    bool wrapPending() const { return column_ == kWrapPendingColumn; }
    Colour colour() const { return colour_; }
    CursorShape cursorShape() const { return cursorShape_; }
    int bellCount() const { return bellCount_; }

    // Writing by the rules of written text, for the line entry's echo.
    void putGlyph(unsigned char byte);
    void lineEnd();
    void setCursorShape(CursorShape shape) { cursorShape_ = shape; }

    // The cursor where the terminal's cursor stands, at start and after a child program.
    void takeCursorPosition(int row, int column, bool atStart);
    // The cells are no longer on the terminal as written (a child program drew over them).
    void forgetScreen();

    // The terminal behind the console; without one the console keeps its model only.
    void attach(Display* display, KeySource* keys);
    // Shows the model on the terminal now.
    void flush();
    // The next key event, with repaints and the end of the run dealt with here.
    KeyEvent nextKeyEvent(bool wait);
    void discardTypeAhead();
    // After this, the console no longer places the terminal's cursor (the failure report has
    // written past it).
    void detach() { detached_ = true; }
    bool detached() const { return detached_; }

  private:
    void handleByte(unsigned char byte);
    void scrollTextArea();
    void blankRows(int firstRow, int lastRow);
    void tabulate();
    void beginOutput();
    int effectiveColumn() const { return column_ > kColumns ? kColumns : column_; }

    CellGrid cells_;
    std::bitset<kRows * kColumns> written_;
    int row_ = 1;
    int column_ = 1;
    bool scrollAtFirstOutput_ = false;
    Colour colour_;
    CursorShape cursorShape_ = CursorShape::Hidden;
    int bellCount_ = 0;
    ConsoleEffects effects_;
    Display* display_ = nullptr;
    KeySource* keys_ = nullptr;
    bool detached_ = false;
};

// The run's one console.
Console& console();

}  // namespace zelto
