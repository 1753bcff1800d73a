// The edited entry of one line: echoed from the cursor on, running across rows like written
// text, with overwrite and insert mode and the editing keys of a PC line editor.
#include <vector>

#include "app/failure.h"
#include "screen/console.h"

namespace zelto {
namespace {

constexpr std::size_t kMostEntryCharacters = 255;
constexpr std::size_t kTabStop = 8;

enum class Action {
    Type,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    EraseToEnd,
    EraseAll,
    ToggleInsert,
    Tab,
    Break,
    Refuse,        // the bell, nothing else
    Nothing,       // dropped without a sound
    InsertOffOnly  // nothing, but insert mode goes off
};

Action actionOfCharacter(unsigned char code) {
    switch (code) {
        case 2:
            return Action::WordLeft;
        case 3:
            return Action::Break;
        case 5:
            return Action::EraseToEnd;
        case 6:
            return Action::WordRight;
        case 7:
            return Action::Refuse;
        case 8:
            return Action::Backspace;
        case 9:
            return Action::Tab;
        case 10:
            return Action::InsertOffOnly;
        case 11:
            return Action::Home;
        case 12:
            return Action::Refuse;
        case 13:
            return Action::Enter;
        case 14:
            return Action::End;
        case 18:
            return Action::ToggleInsert;
        case 20:
            return Action::Nothing;
        case 21:
            return Action::EraseAll;
        case 27:
            return Action::EraseAll;
        case 28:
            return Action::Right;
        case 29:
            return Action::Left;
        case 30:
            return Action::Refuse;
        case 31:
            return Action::Refuse;
        case 0:
            return Action::Nothing;  // only a redirected input gives a lone NUL
        default:
            return Action::Type;  // 32-255, and 1, 4, 15-17, 19, 22-26 shown as glyphs
    }
}

bool isFunctionKey(unsigned char scan) {
    return (scan >= 59 && scan <= 68) || scan == 133 || scan == 134;
}

Action actionOfScanCode(unsigned char scan) {
    switch (scan) {
        case 71:
            return Action::Home;
        case 75:
            return Action::Left;
        case 77:
            return Action::Right;
        case 79:
            return Action::End;
        case 82:
            return Action::ToggleInsert;
        case 83:
            return Action::Delete;
        case 115:
            return Action::WordLeft;
        case 116:
            return Action::WordRight;
        case 117:
            return Action::EraseToEnd;
        default:
            return isFunctionKey(scan) ? Action::Nothing : Action::Refuse;
    }
}

Action actionOfKey(const Text& key) {
    if (key.size() == 1) return actionOfCharacter(static_cast<unsigned char>(key[0]));
    if (key.size() == 2 && key[0] == '\0')
        return actionOfScanCode(static_cast<unsigned char>(key[1]));
    return Action::Nothing;
}

bool switchesInsertOff(Action action) {
    switch (action) {
        case Action::Enter:
        case Action::Left:
        case Action::Right:
        case Action::Home:
        case Action::End:
        case Action::WordLeft:
        case Action::WordRight:
        case Action::EraseToEnd:
        case Action::EraseAll:
        case Action::InsertOffOnly:
            return true;
        default:
            return false;
    }
}

bool isWordCharacter(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9');
}

class LineEntry {
  public:
    explicit LineEntry(Console& screen) : screen_(screen) {
        // A cursor left wrap-pending stands for the first cell of the next row.
        if (screen_.wrapPending()) screen_.lineEnd();
        startColumn_ = screen_.column();
        rows_.push_back(screen_.row());
    }

    Text run() {
        placeCursor();
        for (;;) {
            Text key = awaitKey();
            Action action = actionOfKey(key);
            if (switchesInsertOff(action)) insert_ = false;
            if (action == Action::Enter) return finish();
            act(action, key);
            placeCursor();
        }
    }

  private:
    Text awaitKey() {
        for (;;) {
            screen_.setCursorShape(insert_ ? CursorShape::HalfBlock : CursorShape::Underline);
            KeyEvent event = screen_.nextKeyEvent(true);
            switch (event.kind) {
                case KeyEvent::Kind::Key:
                    return event.key;
                case KeyEvent::Kind::Break:
                    breakEntry();
                case KeyEvent::Kind::InputEnded:
                    screen_.setCursorShape(CursorShape::Hidden);
                    fail(FailureNumber::InputPastEndOfFile);
                default:
                    continue;
            }
        }
    }

    void act(Action action, const Text& key) {
        switch (action) {
            case Action::Type:
                type(key[0]);
                break;
            case Action::Backspace:
                backspace();
                break;
            case Action::Delete:
                erase(position_);
                break;
            case Action::Left:
                if (position_ > 0) --position_;
                break;
            case Action::Right:
                right();
                break;
            case Action::Home:
                position_ = 0;
                break;
            case Action::End:
                position_ = entry_.size();
                break;
            case Action::WordLeft:
                wordLeft();
                break;
            case Action::WordRight:
                wordRight();
                break;
            case Action::EraseToEnd:
                truncate(position_);
                break;
            case Action::EraseAll:
                truncate(0);
                break;
            case Action::ToggleInsert:
                insert_ = !insert_;
                break;
            case Action::Tab:
                tab();
                break;
            case Action::Break:
                breakEntry();
            case Action::Refuse:
                screen_.bell();
                break;
            default:
                break;
        }
    }

    // Types one character at the cursor; false when the entry is full.
    bool type(char character) {
        bool lengthens = insert_ || position_ == entry_.size();
        if (lengthens && entry_.size() >= kMostEntryCharacters) {
            screen_.bell();
            return false;
        }
        if (insert_) {
            entry_.insert(position_, 1, character);
        } else if (position_ < entry_.size()) {
            entry_[position_] = character;
        } else {
            entry_.push_back(character);
        }
        show(position_, entry_.size());
        ++position_;
        return true;
    }

    void backspace() {
        if (position_ > 0) --position_;
        erase(position_);
    }

    void erase(std::size_t at) {
        if (at >= entry_.size()) return;
        std::size_t oldLength = entry_.size();
        entry_.erase(at, 1);
        show(at, oldLength);
    }

    void truncate(std::size_t length) {
        std::size_t oldLength = entry_.size();
        entry_.resize(length);
        position_ = length;
        show(length, oldLength);
    }

    void right() {
        if (position_ < entry_.size()) {
            ++position_;
        } else {
            type(' ');
        }
    }

    void tab() {
        std::size_t blanks = kTabStop - position_ % kTabStop;
        for (std::size_t count = 0; count < blanks; ++count) {
            if (!type(' ')) break;
        }
    }

    void wordLeft() {
        while (position_ > 0 && !isWordCharacter(entry_[position_ - 1])) --position_;
        while (position_ > 0 && isWordCharacter(entry_[position_ - 1])) --position_;
    }

    void wordRight() {
        while (position_ < entry_.size() && isWordCharacter(entry_[position_])) ++position_;
        while (position_ < entry_.size() && !isWordCharacter(entry_[position_])) ++position_;
    }

    [[noreturn]] void breakEntry() {
        position_ = entry_.size();
        placeCursor();
        screen_.setCursorShape(CursorShape::Hidden);
        failBreak();
    }

    Text finish() {
        screen_.setCursorShape(CursorShape::Hidden);
        screen_.lineEnd();
        return entry_;
    }

    // Shows the entry from index from on, and blanks the cells up to oldLength that it no
    // longer covers.
    void show(std::size_t from, std::size_t oldLength) {
        for (std::size_t index = from; index < entry_.size(); ++index) {
            moveTo(index);
            screen_.putGlyph(static_cast<unsigned char>(entry_[index]));
        }
        for (std::size_t index = entry_.size(); index < oldLength; ++index) {
            moveTo(index);
            screen_.putGlyph(' ');
        }
    }

    // The cursor never stays wrap-pending: past column 80 it stands in column 1 of the next
    // row, which is blanked when that is the end of the entry.
    void placeCursor() {
        moveTo(position_);
        if (position_ == entry_.size() && !entry_.empty() && screen_.column() == 1) {
            screen_.putGlyph(' ');
            moveTo(position_);
        }
    }

    void moveTo(std::size_t index) {
        std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + index;
        std::size_t line = offset / kColumns;
        while (rows_.size() <= line) addRow();
        screen_.moveCursor(rows_[line], static_cast<int>(offset % kColumns) + 1);
    }

    // The entry runs on to the next row; at the bottom of the text area that scrolls it, which
    // moves the rows of the entry already shown up by one (row 25 stays).
    void addRow() {
        bool scrolls = rows_.back() >= kTextAreaRows;
        screen_.moveCursor(rows_.back(), 1);
        screen_.lineEnd();
        if (scrolls) {
            for (int& row : rows_) {
                if (row <= kTextAreaRows) --row;
            }
        }
        rows_.push_back(screen_.row());
    }

    Console& screen_;
    Text entry_;
    std::size_t position_ = 0;
    bool insert_ = false;
    int startColumn_ = 1;
    std::vector<int> rows_;  // the row of each line of the entry on the screen
};

}  // namespace

Text Console::readLine() {
    return LineEntry(*this).run();
}

}  // namespace zelto
