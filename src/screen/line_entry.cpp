#include "screen/line_entry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/cell_width.h"
#include "base/failure.h"
#include "screen/cell_layout.h"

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

// What each control character does; every other character is typed. Ctrl-A, Ctrl-D, Ctrl-O to
// Ctrl-Q, Ctrl-S and Ctrl-V to Ctrl-Z are typed too, and show as their glyphs. Only a redirected
// input gives a lone NUL.
constexpr std::array<Action, 32> kControlActions = [] {
    using enum Action;
    return std::array<Action, 32>{
        Nothing,   Type, WordLeft,      Break,    Type,    EraseToEnd, WordRight, Refuse,
        Backspace, Tab,  InsertOffOnly, Home,     Refuse,  Enter,      End,       Type,
        Type,      Type, ToggleInsert,  Type,     Nothing, EraseAll,   Type,      Type,
        Type,      Type, Type,          EraseAll, Right,   Left,       Refuse,    Refuse};
}();

// In the Unix form a control character that the table gives no task rings the bell rather than
// typing its picture: no control character reaches a message.
Action actionOfCharacter(char32_t character, TextForm form) {
    if (character >= kControlActions.size()) return Action::Type;
    Action action = kControlActions[character];
    if (action == Action::Type && form == TextForm::Unix) return Action::Refuse;
    return action;
}

struct PcKeyAction {
    PcKey key;
    Action action;
};

// Keys without a character code: the editing keys, then F1-F10, F11 and F12, which do nothing.
// Every other one is refused with the bell.
constexpr std::array kPcKeyActions{
    PcKeyAction{PcKey::Home, Action::Home},
    PcKeyAction{PcKey::Left, Action::Left},
    PcKeyAction{PcKey::Right, Action::Right},
    PcKeyAction{PcKey::End, Action::End},
    PcKeyAction{PcKey::Ins, Action::ToggleInsert},
    PcKeyAction{PcKey::Del, Action::Delete},
    PcKeyAction{PcKey::CtrlLeft, Action::WordLeft},
    PcKeyAction{PcKey::CtrlRight, Action::WordRight},
    PcKeyAction{PcKey::CtrlEnd, Action::EraseToEnd},
    PcKeyAction{PcKey::F11, Action::Nothing},
    PcKeyAction{PcKey::F12, Action::Nothing},
};

Action actionOfPcKey(PcKey key) {
    if (key >= PcKey::F1 && key <= PcKey::F10) return Action::Nothing;
    for (const PcKeyAction& entry : kPcKeyActions) {
        if (entry.key == key) return entry.action;
    }
    return Action::Refuse;
}

Action actionOfKey(const Key& key, TextForm form) {
    if (key.isCharacter()) return actionOfCharacter(key.character(), form);
    if (key.isNamed()) return actionOfPcKey(key.pcKey());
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

// Words are letters and digits: in the Unix form of any script (with the marks on them).
bool isWordCharacter(char32_t character, TextForm form) {
    if (form == TextForm::Unix) return isLetterOrDigit(character);
    return (character >= U'A' && character <= U'Z') || (character >= U'a' && character <= U'z') ||
           (character >= U'0' && character <= U'9');
}

class LineEntry {
  public:
    LineEntry(TerminalConsole& terminal, TextForm form)
        : terminal_(terminal), screen_(terminal.console()), form_(form) {
        // A cursor left wrap-pending stands for the first cell of the next row.
        if (screen_.wrapPending()) screen_.lineEnd();
        startColumn_ = screen_.column();
        rows_.push_back(screen_.row());
    }

    TextLine run() {
        placeCursor();
        for (;;) {
            std::optional<Key> key = awaitKey();
            if (!key) {
                placeCursor();
                continue;
            }
            Action action = actionOfKey(*key, form_);
            if (switchesInsertOff(action)) insert_ = false;
            if (action == Action::Enter) return finish();
            act(action, *key);
            placeCursor();
        }
    }

  private:
    // The next key; nothing once a paste has been typed.
    std::optional<Key> awaitKey() {
        for (;;) {
            screen_.setCursorShape(insert_ ? CursorShape::HalfBlock : CursorShape::Underline);
            KeyEvent event = terminal_.nextKeyEvent();
            switch (event.kind) {
                case KeyEvent::Kind::Key:
                    return event.key;
                case KeyEvent::Kind::Paste:
                    typePaste(event.pasted);
                    return std::nullopt;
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

    void act(Action action, const Key& key) {
        switch (action) {
            case Action::Type:
                type(key.character());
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
    bool type(char32_t character) {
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
        show(position_);
        ++position_;
        return true;
    }

    // A paste types its characters as keys would, until the entry is full (the keyboard has
    // dropped its controls).
    void typePaste(const TextLine& pasted) {
        for (char32_t character : pasted.characters()) {
            if (actionOfCharacter(character, form_) != Action::Type || !type(character)) break;
        }
    }

    void backspace() {
        if (position_ > 0) --position_;
        erase(position_);
    }

    void erase(std::size_t at) {
        if (at >= entry_.size()) return;
        entry_.erase(at, 1);
        show(at);
    }

    void truncate(std::size_t length) {
        entry_.resize(length);
        position_ = length;
        show(length);
    }

    void right() {
        if (position_ < entry_.size()) {
            ++position_;
        } else {
            type(U' ');
        }
    }

    void tab() {
        std::size_t blanks = kTabStop - position_ % kTabStop;
        for (std::size_t count = 0; count < blanks; ++count) {
            if (!type(U' ')) break;
        }
    }

    void wordLeft() {
        while (position_ > 0 && !isWordCharacter(entry_[position_ - 1], form_)) --position_;
        while (position_ > 0 && isWordCharacter(entry_[position_ - 1], form_)) --position_;
    }

    void wordRight() {
        while (position_ < entry_.size() && isWordCharacter(entry_[position_], form_)) ++position_;
        while (position_ < entry_.size() && !isWordCharacter(entry_[position_], form_)) ++position_;
    }

    [[noreturn]] void breakEntry() {
        position_ = entry_.size();
        placeCursor();
        screen_.setCursorShape(CursorShape::Hidden);
        failBreak();
    }

    TextLine finish() {
        screen_.setCursorShape(CursorShape::Hidden);
        screen_.lineEnd();
        return TextLine(entry_);
    }

    // Shows the entry from the character at index from on (from the first cell of the character
    // it joins), and blanks the cells it no longer covers.
    void show(std::size_t from) {
        layout_ = layOutCells(entry_, startColumn_);
        for (const PlacedCluster& cluster : layout_) {
            if (cluster.first + cluster.count <= from) continue;
            moveToCell(cluster.cell);
            screen_.putCluster(entry_, cluster);
        }
        std::size_t cells = cellsTaken(layout_);
        for (std::size_t cell = cells; cell < shownCells_; ++cell) {
            moveToCell(cell);
            screen_.putCharacter(U' ');
        }
        shownCells_ = cells;
    }

    // The cursor never stays wrap-pending: past column 80 it stands in column 1 of the next
    // row, which is blanked when that is the end of the entry.
    void placeCursor() {
        moveTo(position_);
        if (position_ == entry_.size() && !entry_.empty() && screen_.column() == 1) {
            screen_.putCharacter(U' ');
            moveTo(position_);
        }
    }

    // The cursor stands on the first cell of the character at index, or after the entry.
    void moveTo(std::size_t index) {
        if (index >= entry_.size()) {
            moveToCell(cellsTaken(layout_));
            return;
        }
        auto cluster = std::find_if(layout_.begin(), layout_.end(), [index](const auto& placed) {
            return index < placed.first + placed.count;
        });
        moveToCell(cluster->cell);
    }

    void moveToCell(std::size_t cell) {
        std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + cell;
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

    TerminalConsole& terminal_;
    Console& screen_;
    std::u32string entry_;
    std::size_t position_ = 0;
    TextForm form_;
    bool insert_ = false;
    int startColumn_ = 1;
    std::vector<int> rows_;              // the row of each line of the entry on the screen
    std::vector<PlacedCluster> layout_;  // where the characters of the entry stand
    std::size_t shownCells_ = 0;         // the cells the entry took when last shown
};

}  // namespace

TextLine readLine(TerminalConsole& terminal, TextForm form) {
    return LineEntry(terminal, form).run();
}

}  // namespace zelto
