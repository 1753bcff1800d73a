#include "screen/renderer.h"

#include <algorithm>

#include "base/utf8.h"
#include "screen/glyphs.h"
#include "screen/terminal_sequences.h"

namespace zelto {
namespace {

constexpr int kMostBellsAtOnce = 8;
// Erasing costs a few bytes of its own, so only longer runs of blanks are erased.
constexpr int kShortestErasedRun = 6;

bool samePen(const Colour& a, const Colour& b) {
    return a.foreground == b.foreground && a.background == b.background;  // blink is not shown
}

}  // namespace

void Renderer::invalidate(TerminalGeometry geometry) {
    geometry_ = geometry;
    known_.reset();
    needsSetup_ = true;
    cursorRow_ = 0;
    pen_.reset();
    // Whatever drew on the terminal meanwhile may have set a cursor shape of its own.
    shapeChanged_ = true;
}

std::string Renderer::setup() {
    std::string out;
    out += sequences::kResetAttributes;
    out += sequences::kHideCursor;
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
            if (!needsPaint(screen, row, column)) continue;
            const Cell& cell = screen.cells.at(row, column);
            int run = blankRun(screen, row, column);
            if (run >= kShortestErasedRun) {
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
    if (effects.clearInTerminalColours) {
        out += sequences::kResetAttributes;
        pen_.reset();
    } else {
        out += sequences::colours(effects.clearColour.foreground, effects.clearColour.background);
        pen_ = effects.clearColour;
    }
    out += sequences::kClearScreen;
    for (auto& cell : shown_.cells) cell = Cell{' ', effects.clearColour};
    known_.set();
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
    out += sequences::colours(colour.foreground, colour.background);
    pen_ = colour;
}

void Renderer::paintCell(int row, int column, const Cell& cell, std::string& out) {
    jumpTo(row, column, out);
    setPen(cell.colour, out);
    appendGlyph(cell.character, out);
    std::size_t index = CellGrid::index(row, column);
    shown_.cells[index] = cell;
    known_[index] = true;
    // In the terminal's last column the cursor's next place is the terminal's own business.
    bool lastColumn = column >= geometry_.columns;
    cursorRow_ = lastColumn ? 0 : row;
    cursorColumn_ = column + 1;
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
        shapeChanged_ = true;
    }
    shape_ = shape;
}

std::string Renderer::release(const ScreenModel& screen, CursorPlacement placement) {
    std::string out;
    if (placement == CursorPlacement::AtConsoleCursor) {
        placeCursor(screen.cursorRow, screen.shownCursorColumn(), out);
    }
    out += releaseSequence();
    needsSetup_ = true;
    shape_.reset();
    pen_.reset();
    return out;
}

std::string Renderer::releaseSequence() const {
    std::string out;
    out += sequences::kResetAttributes;
    out += sequences::kSaveCursor;
    out += sequences::kResetScrollRegion;
    out += sequences::kRestoreCursor;
    if (shapeChanged_) {
        out += sequences::kDefaultCursor;
    }
    out += sequences::kShowCursor;
    return out;
}

void Renderer::appendGlyph(char32_t character, std::string& out) const {
    if (geometry_.utf8) {
        appendUtf8(out, shownCharacter(character));
    } else {
        out += asciiStandIn(character);
    }
}

}  // namespace zelto
