#include "screen/console.h"

#include "base/failure.h"
#include "base/run_end.h"

namespace zelto {
namespace {

constexpr char32_t kBell = 7, kTab = 9, kLineFeed = 10, kHomeCode = 11, kFormFeed = 12,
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
    screen_.colour = Colour{static_cast<std::uint8_t>(foreground % 16),
                            static_cast<std::uint8_t>(background % 8), foreground >= 16};
}

void Console::moveCursor(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        fail(FailureNumber::IllegalFunctionCall);
    }
    scrollAtFirstOutput_ = false;
    screen_.cursorRow = row;
    screen_.cursorColumn = column;
}

void Console::printText(std::string_view text) {
    printCharacters(TextLine::fromCodePage437(text).characters());
}

void Console::printLine(std::string_view text) {
    printText(text);
    lineEnd();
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
    screen_.effects.scrolls = 0;
}

void Console::bell() {
    ++bellCount_;
    ++screen_.effects.bells;
}

void Console::putCharacter(char32_t character) {
    if (wrapPending()) lineEnd();
    Cell& cell = screen_.cells.at(screen_.cursorRow, screen_.cursorColumn);
    cell.character = character;
    cell.colour = screen_.colour;
    screen_.written.set(CellGrid::index(screen_.cursorRow, screen_.cursorColumn));
    ++screen_.cursorColumn;
}

void Console::lineEnd() {
    beginOutput();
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
        case kReturn:
            lineEnd();
            break;
        case kHomeCode:
            screen_.cursorRow = 1;
            screen_.cursorColumn = 1;
            break;
        case kFormFeed:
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
    do {
        putCharacter(U' ');
    } while ((screen_.cursorColumn - 1) % kTabWidth != 0);
}

void Console::scrollTextArea() {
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

void Console::beginOutput() {
    if (!scrollAtFirstOutput_) return;
    scrollAtFirstOutput_ = false;
    scrollTextArea();
    screen_.cursorRow = kTextAreaRows;
}

void Console::takeCursorPosition(int row, int column, CursorTaken when) {
    screen_.cursorRow = row < 1 ? 1 : row > kRows ? kRows : row;
    screen_.cursorColumn = column < 1 ? 1 : column > kColumns ? kColumns : column;
    if (screen_.cursorRow == kRows) {
        if (when == CursorTaken::AtStart) {
            scrollAtFirstOutput_ = true;
        } else {
            lineEnd();
        }
    }
}

void Console::forgetScreen() {
    screen_.written.reset();
    if (display_ != nullptr) display_->invalidate();
}

void Console::attach(Display* display, KeySource* keys) {
    display_ = display;
    keys_ = keys;
}

void Console::flush() {
    if (display_ != nullptr && !detached_) display_->present(screen_);
    screen_.effects = ScreenEffects{};
}

KeyEvent Console::nextKeyEvent(KeyWait wait) {
    flush();
    if (keys_ == nullptr) return KeyEvent{KeyEvent::Kind::InputEnded, {}};
    for (;;) {
        KeyEvent event = keys_->next(wait);
        if (event.kind == KeyEvent::Kind::Terminate) endRun();
        if (!takeTerminalEvent(event.kind)) return event;
        flush();
    }
}

// A stop, a continue or a resize: dealt with here, at the wait, and the screen repainted from
// the model once the terminal is the console's again.
bool Console::takeTerminalEvent(KeyEvent::Kind kind) {
    switch (kind) {
        case KeyEvent::Kind::Suspend:
            if (display_ != nullptr) {
                display_->suspend(screen_, detached_ ? CursorPlacement::WhereItStands
                                                     : CursorPlacement::AtConsoleCursor);
            }
            return true;
        case KeyEvent::Kind::Continued:
            if (display_ != nullptr) display_->resume();
            return true;
        case KeyEvent::Kind::Repaint:
            if (display_ != nullptr) display_->invalidate();
            return true;
        default:
            return false;
    }
}

Text Console::pollKey() {
    for (;;) {
        KeyEvent event = nextKeyEvent(KeyWait::Poll);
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
        KeyEvent event = nextKeyEvent(KeyWait::UntilEvent);
        if (event.kind == KeyEvent::Kind::Key) return event.key;
        if (event.kind == KeyEvent::Kind::InputEnded) endRun();
    }
}

void Console::discardTypeAhead() {
    if (keys_ != nullptr) keys_->discardTypeAhead();
}

}  // namespace zelto
