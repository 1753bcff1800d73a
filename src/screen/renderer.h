// Brings a terminal from what it is known to show to what the console's screen model holds,
// emitting the least: only changed cells, a colour change per run of one colour and a cursor
// move per jump. Pure: it returns bytes and writes nothing.
#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "screen/cells.h"
#include "screen/screen_model.h"

namespace zelto {

struct TerminalGeometry {
    int rows = kRows;
    int columns = kColumns;
    bool utf8 = true;
};

// How the cells' colours are shown: as the ANSI colours, or (the user asked for no colour with
// NO_COLOR) all in the terminal's default colours, with the tagline field and the bars in
// reverse video so that what the colours told stays visible.
enum class Palette { Colours, Monochrome };

// Whether a colour shows in reverse video in the monochrome palette: a blue background (the
// tagline field and what is typed into it) and yellow on grey (the bars).
bool showsInReverseVideo(const Colour& colour);

class Renderer {
  public:
    explicit Renderer(TerminalGeometry geometry, Palette palette = Palette::Colours)
        : geometry_(geometry), palette_(palette) {}

    // Nothing on the terminal is known any more; the next update sets the terminal up again.
    void invalidate(TerminalGeometry geometry);
    // The next update clears the whole terminal first (after a resize has reflowed it).
    void clearAtNextUpdate() { clearAtSetup_ = true; }
    // The bytes that show the model and its pending effects.
    std::string update(const ScreenModel& screen);
    // The bytes that bring the terminal's cursor to the console's; none when it stands there.
    std::string cursorTo(const ScreenModel& screen);
    // The terminal has been given back with its look undone: the next update sets it up afresh.
    void givenBack();
    int rows() const { return geometry_.rows; }

  private:
    std::string setup();
    void applyClear(const ScreenEffects& effects, std::string& out);
    void applyScrolls(int scrolls, std::string& out);
    bool needsPaint(const ScreenModel& screen, int row, int column) const;
    int blankRun(const ScreenModel& screen, int row, int column) const;
    void eraseRun(int row, int column, int count, const Cell& cell, std::string& out);
    void setPen(const Colour& colour, std::string& out);
    bool samePen(const Colour& a, const Colour& b) const;
    std::string penSequence(const Colour& colour) const;
    bool erasesShowPen(const Colour& colour) const;
    void paintCell(int row, int column, const Cell& cell, std::string& out);
    void jumpTo(int row, int column, std::string& out);
    void placeCursor(int row, int column, std::string& out);
    void showShape(CursorShape shape, std::string& out);
    // Whether terminals agree on the cells a glyph takes: not for a wide character or one with
    // marks, whose widths differ with each terminal's Unicode tables.
    enum class GlyphWidth { Agreed, TerminalsDiffer };
    GlyphWidth appendGlyphs(const Cell& cell, std::string& out) const;
    int drawnRows() const { return geometry_.rows < kRows ? geometry_.rows : kRows; }
    int drawnColumns() const { return geometry_.columns < kColumns ? geometry_.columns : kColumns; }
    int scrollBottom() const {
        return geometry_.rows < kTextAreaRows ? geometry_.rows : kTextAreaRows;
    }

    TerminalGeometry geometry_;
    Palette palette_;
    CellGrid shown_;
    std::bitset<kRows * kColumns> known_;
    bool needsSetup_ = true;
    bool clearAtSetup_ = false;
    int cursorRow_ = 0;  // 0: not known
    int cursorColumn_ = 0;
    std::optional<Colour> pen_;
    std::optional<CursorShape> shape_;
};

}  // namespace zelto
