#include "screen/console.h"

#include "base/failure.h"
#include "base/run_end.h"

namespace zelto {
namespace {

constexpr unsigned char kBell = 7, kTab = 9, kLineFeed = 10, kHomeCode = 11, kFormFeed = 12,
                        kReturn = 13, kRight = 28, kLeft = 29, kUp = 30, kDown = 31;

constexpr int kTabWidth = 8;

}  // namespace

Console& console() {
    static Console theConsole;
    return theConsole;
}

void Console::setColour(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
        fail(FailureNumber::IllegalFunctionCall);
    }
    colour_ = Colour{static_cast<std::uint8_t>(foreground % 16),
                     static_cast<std::uint8_t>(background % 8), foreground >= 16};
}

void Console::moveCursor(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        fail(FailureNumber::IllegalFunctionCall);
    }
    scrollAtFirstOutput_ = false;
    row_ = row;
    column_ = column;
}

void Console::printText(std::string_view text) {
    if (text.empty()) return;  // writes nothing, makes no line end: not yet output
    beginOutput();
    auto room = static_cast<std::size_t>(kWrapPendingColumn - column_);
    if (text.size() > room && column_ != 1) lineEnd();
    for (char byte : text) handleByte(static_cast<unsigned char>(byte));
}

void Console::printLine(std::string_view text) {
    printText(text);
    lineEnd();
}

void Console::clearScreen() {
    scrollAtFirstOutput_ = false;
    blankRows(1, kRows);
    row_ = 1;
    column_ = 1;
    effects_.cleared = true;
    effects_.clearColour = colour_;
    effects_.scrolls = 0;
}

void Console::bell() {
    ++bellCount_;
    ++effects_.bells;
}

void Console::putGlyph(unsigned char byte) {
    if (wrapPending()) lineEnd();
    Cell& cell = cells_.at(row_, column_);
    cell.character = byte;
    cell.colour = colour_;
    written_.set(CellGrid::index(row_, column_));
    ++column_;
}

void Console::lineEnd() {
    beginOutput();
    if (row_ >= kTextAreaRows) {
        scrollTextArea();
        row_ = kTextAreaRows;
    } else {
        ++row_;
    }
    column_ = 1;
}

void Console::handleByte(unsigned char byte) {
    switch (byte) {
        case kBell:
            bell();
            break;
        case kTab:
            tabulate();
            break;
        case kLineFeed:
        case kReturn:
            lineEnd();
            break;
        case kHomeCode:
            row_ = 1;
            column_ = 1;
            break;
        case kFormFeed:
            blankRows(1, kTextAreaRows);
            row_ = 1;
            column_ = 1;
            break;
        case kRight:
            if (effectiveColumn() < kColumns) {
                column_ = effectiveColumn() + 1;
            } else if (row_ < kTextAreaRows) {
                ++row_;
                column_ = 1;
            }
            break;
        case kLeft:
            if (effectiveColumn() > 1) {
                column_ = effectiveColumn() - 1;
            } else if (row_ > 1 && row_ < kRows) {
                --row_;
                column_ = kColumns;
            }
            break;
        case kUp:
            if (row_ > 1 && row_ < kRows) {
                --row_;
                column_ = effectiveColumn();
            }
            break;
        case kDown:
            if (row_ < kTextAreaRows) {
                ++row_;
                column_ = effectiveColumn();
            }
            break;
        default:
            putGlyph(byte);
    }
}

void Console::tabulate() {
    do {
        putGlyph(' ');
    } while ((column_ - 1) % kTabWidth != 0);
}

void Console::scrollTextArea() {
    for (int row = 1; row < kTextAreaRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            cells_.at(row, column) = cells_.at(row + 1, column);
            written_[CellGrid::index(row, column)] = written_[CellGrid::index(row + 1, column)];
        }
    }
    blankRows(kTextAreaRows, kTextAreaRows);
    ++effects_.scrolls;
}

void Console::blankRows(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            cells_.at(row, column) = Cell{' ', colour_};
            written_.set(CellGrid::index(row, column));
        }
    }
}

void Console::beginOutput() {
    if (!scrollAtFirstOutput_) return;
    scrollAtFirstOutput_ = false;
    scrollTextArea();
    row_ = kTextAreaRows;
}

void Console::takeCursorPosition(int row, int column, bool atStart) {
    row_ = row < 1 ? 1 : row > kRows ? kRows : row;
    column_ = column < 1 ? 1 : column > kColumns ? kColumns : column;
    if (row_ == kRows) {
        if (atStart) {
            scrollAtFirstOutput_ = true;
        } else {
            lineEnd();
        }
    }
}

void Console::forgetScreen() {
    written_.reset();
    if (display_ != nullptr) display_->invalidate();
}

void Console::attach(Display* display, KeySource* keys) {
    display_ = display;
    keys_ = keys;
}

void Console::flush() {
    if (display_ != nullptr && !detached_) display_->present(*this, effects_);
    effects_ = ConsoleEffects{};
}

KeyEvent Console::nextKeyEvent(bool wait) {
    flush();
    if (keys_ == nullptr) return KeyEvent{KeyEvent::Kind::InputEnded, {}};
    for (;;) {
        KeyEvent event = keys_->next(wait);
        if (event.kind == KeyEvent::Kind::Terminate) endRun();
        if (event.kind != KeyEvent::Kind::Repaint) return event;
        if (display_ != nullptr) display_->invalidate();
        flush();
    }
}

Text Console::pollKey() {
    for (;;) {
        KeyEvent event = nextKeyEvent(false);
        switch (event.kind) {
            case KeyEvent::Kind::Key:
                return event.key;
            case KeyEvent::Kind::InputEnded:
                endRun();
            case KeyEvent::Kind::Break:
                continue;  // Ctrl-Break does nothing here
            default:
                return {};
        }
    }
}

Text Console::waitKey() {
    for (;;) {
        KeyEvent event = nextKeyEvent(true);
        if (event.kind == KeyEvent::Kind::Key) return event.key;
        if (event.kind == KeyEvent::Kind::InputEnded) endRun();
    }
}

void Console::discardTypeAhead() {
    if (keys_ != nullptr) keys_->discardTypeAhead();
}

}  // namespace zelto
