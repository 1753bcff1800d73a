#include "screen/renderer.h"

#include <algorithm>

#include "base/cell_width.h"
#include "base/utf8.h"
#include "screen/cell_layout.h"
#include "screen/glyphs.h"
#include "screen/terminal_sequences.h"

namespace zelto {
namespace {

constexpr int kMostBellsAtOnce = 8;
// Erasing costs a few bytes of its own, so only longer runs of blanks are erased.
constexpr int kShortestErasedRun = 6;

constexpr std::uint8_t kBlue = 1, kGrey = 7, kYellow = 14;

}  // namespace

bool showsInReverseVideo(const Colour& colour) {
    return colour.background == kBlue ||
           (colour.foreground == kYellow && colour.background == kGrey);
}

bool Renderer::samePen(const Colour& a, const Colour& b) const {
    if (palette_ == Palette::Monochrome) return showsInReverseVideo(a) == showsInReverseVideo(b);
    return a.foreground == b.foreground && a.background == b.background;  // blink is not shown
}

// The bytes that set the pen for a colour.
std::string Renderer::penSequence(const Colour& colour) const {
    if (palette_ == Palette::Monochrome) {
        return std::string(showsInReverseVideo(colour) ? sequences::kReverseVideo
                                                       : sequences::kResetAttributes);
    }
    return sequences::colours(colour.foreground, colour.background);
}

// Terminals erase in the pen's background colour, not in reverse video.
bool Renderer::erasesShowPen(const Colour& colour) const {
    return palette_ == Palette::Colours || !showsInReverseVideo(colour);
}

void Renderer::invalidate(TerminalGeometry geometry) {
    geometry_ = geometry;
    known_.reset();
    needsSetup_ = true;
    cursorRow_ = 0;
    pen_.reset();
}

std::string Renderer::setup() {
    std::string out;
    out += sequences::kResetAttributes;
    out += sequences::kHideCursor;
    if (clearAtSetup_) out += sequences::kClearScreen;
    clearAtSetup_ = false;
    // Rows count from the top of the terminal, not of a region; like the region, this homes the
    // cursor, and the cursor is placed again below.
    out += sequences::kOriginModeOff;
    if (geometry_.rows >= 2) out += sequences::scrollRegion(1, scrollBottom());
    shape_ = CursorShape::Hidden;
    pen_.reset();
    cursorRow_ = 0;  // setting the region homes the cursor on some terminals, not on others
    needsSetup_ = false;
    return out;
}

std::string Renderer::update(const ScreenModel& screen) {
    const ScreenEffects& effects = screen.effects;
    std::string out;
    if (needsSetup_) out += setup();
    for (int bell = 0; bell < std::min(effects.bells, kMostBellsAtOnce); ++bell) {
        out += sequences::kBell;
    }
    if (effects.cleared) applyClear(effects, out);
    if (effects.scrolls > 0) applyScrolls(effects.scrolls, out);
    for (int row = 1; row <= drawnRows(); ++row) {
        for (int column = 1; column <= drawnColumns(); ++column) {
            const Cell& cell = screen.cells.at(row, column);
            if (cell.part == CellPart::WideLeft ||
                (cell.part == CellPart::WideRight && column > 1)) {
                // A wide character is drawn whole, from its left half, when either half changed.
                int left = cell.part == CellPart::WideLeft ? column : column - 1;
                if (needsPaint(screen, row, left) || needsPaint(screen, row, left + 1)) {
                    paintCell(row, left, screen.cells.at(row, left), out);
                }
                column = left + 1;
                continue;
            }
            if (!needsPaint(screen, row, column)) continue;
            int run = blankRun(screen, row, column);
            if (run >= kShortestErasedRun && erasesShowPen(cell.colour)) {
                eraseRun(row, column, run, cell, out);
                column += run - 1;
            } else {
                paintCell(row, column, cell, out);
            }
        }
    }
    // Whatever else reaches the terminal (the failure report) is written in the console's colour.
    setPen(screen.colour, out);
    placeCursor(screen.cursorRow, screen.shownCursorColumn(), out);
    showShape(screen.cursorShape, out);
    return out;
}

void Renderer::applyClear(const ScreenEffects& effects, std::string& out) {
    bool clearShowsColour = !effects.clearInTerminalColours && erasesShowPen(effects.clearColour);
    if (clearShowsColour) {
        out += penSequence(effects.clearColour);
        pen_ = effects.clearColour;
    } else {
        out += sequences::kResetAttributes;
        pen_.reset();
    }
    out += sequences::kClearScreen;
    for (auto& cell : shown_.cells) cell = Cell{' ', effects.clearColour};
    // A clear in reverse video leaves plain blanks: they are painted again.
    if (clearShowsColour || effects.clearInTerminalColours) {
        known_.set();
    } else {
        known_.reset();
    }
}

void Renderer::applyScrolls(int scrolls, std::string& out) {
    int bottom = scrollBottom();
    int count = std::min(scrolls, bottom);
    out += sequences::moveTo(bottom, 1);
    for (int line = 0; line < count; ++line) out += sequences::kLineFeed;
    cursorRow_ = bottom;
    cursorColumn_ = 1;
    for (int row = 1; row <= bottom; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            std::size_t to = CellGrid::index(row, column);
            if (row + count <= bottom) {
                std::size_t from = CellGrid::index(row + count, column);
                shown_.cells[to] = shown_.cells[from];
                known_[to] = known_[from];
            } else {
                known_[to] = false;
            }
        }
    }
}

bool Renderer::needsPaint(const ScreenModel& screen, int row, int column) const {
    if (!screen.isWritten(row, column)) return false;
    std::size_t index = CellGrid::index(row, column);
    return !known_[index] || !(shown_.cells[index] == screen.cells.at(row, column));
}

// The number of cells from this one on that are blanks of one colour and all need painting.
int Renderer::blankRun(const ScreenModel& screen, int row, int column) const {
    const Cell& first = screen.cells.at(row, column);
    if (first.character != U' ') return 0;
    int end = column;
    while (end <= drawnColumns() && needsPaint(screen, row, end) &&
           screen.cells.at(row, end) == first) {
        ++end;
    }
    return end - column;
}

// A run of blanks is erased in the run's colour rather than written; the cursor does not move.
void Renderer::eraseRun(int row, int column, int count, const Cell& cell, std::string& out) {
    jumpTo(row, column, out);
    setPen(cell.colour, out);
    out += sequences::eraseCharacters(count);
    for (int at = column; at < column + count; ++at) {
        std::size_t index = CellGrid::index(row, at);
        shown_.cells[index] = cell;
        known_[index] = true;
    }
}

void Renderer::setPen(const Colour& colour, std::string& out) {
    if (pen_ && samePen(*pen_, colour)) return;
    out += penSequence(colour);
    pen_ = colour;
}

void Renderer::paintCell(int row, int column, const Cell& cell, std::string& out) {
    jumpTo(row, column, out);
    setPen(cell.colour, out);
    bool wide = cell.part == CellPart::WideLeft && column < kColumns;
    int cells = 1;
    GlyphWidth width = GlyphWidth::Agreed;
    if (wide && column + 1 <= drawnColumns()) {
        width = appendGlyphs(cell, out);
        cells = 2;
    } else if (wide) {
        // The terminal has no room for its right half.
        out += static_cast<char>(kStandInCharacter);
    } else {
        width = appendGlyphs(cell, out);
    }
    for (int at = column; at < column + (wide ? 2 : 1); ++at) {
        std::size_t index = CellGrid::index(row, at);
        shown_.cells[index] = at == column ? cell : Cell{U' ', cell.colour, CellPart::WideRight};
        known_[index] = true;
    }
    // In the terminal's last column the cursor's next place is the terminal's own business.
    bool lastColumn = column + cells - 1 >= geometry_.columns;
    cursorRow_ = lastColumn || width == GlyphWidth::TerminalsDiffer ? 0 : row;
    cursorColumn_ = column + cells;
    // A terminal whose tables are older than the program's draws a mark new to it in a cell of
    // its own, over the next cell: that one is drawn again.
    if (width == GlyphWidth::TerminalsDiffer && column + cells <= kColumns) {
        known_[CellGrid::index(row, column + cells)] = false;
    }
}

void Renderer::placeCursor(int row, int column, std::string& out) {
    row = std::min(row, std::max(geometry_.rows, 1));
    column = std::min(column, std::max(geometry_.columns, 1));
    jumpTo(row, column, out);
}

// One cursor move, only where the terminal's cursor is not already there.
void Renderer::jumpTo(int row, int column, std::string& out) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    out += sequences::moveTo(row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Renderer::showShape(CursorShape shape, std::string& out) {
    if (shape_ == shape) return;
    if (shape == CursorShape::Hidden) {
        out += sequences::kHideCursor;
    } else {
        out += shape == CursorShape::Underline ? sequences::kUnderlineCursor
                                               : sequences::kHalfBlockCursor;
        out += sequences::kShowCursor;
    }
    shape_ = shape;
}

std::string Renderer::cursorTo(const ScreenModel& screen) {
    std::string out;
    placeCursor(screen.cursorRow, screen.shownCursorColumn(), out);
    return out;
}

void Renderer::givenBack() {
    needsSetup_ = true;
    shape_.reset();
    pen_.reset();
}

// A character drawn as itself carries the marks that join it; a stand-in shows none. An ASCII
// terminal gets a stand-in for each cell of a wide character.
Renderer::GlyphWidth Renderer::appendGlyphs(const Cell& cell, std::string& out) const {
    if (!geometry_.utf8) {
        out += asciiStandIn(cell.character);
        if (cell.part == CellPart::WideLeft) out += ' ';
        return GlyphWidth::Agreed;
    }
    char32_t shown = shownCharacter(cell.character);
    if (cell.part != CellPart::WideLeft && cellWidthOf(shown) == CellWidth::Two) {
        shown = kStandInCharacter;
    }
    appendUtf8(out, shown);
    if (shown != cell.character) return GlyphWidth::Agreed;
    bool marks = false;
    for (char32_t joined : cell.joined) {
        if (joined == 0) continue;
        appendUtf8(out, joined);
        marks = true;
    }
    const bool wide = cell.part == CellPart::WideLeft;
    return wide || marks ? GlyphWidth::TerminalsDiffer : GlyphWidth::Agreed;
}

}  // namespace zelto
