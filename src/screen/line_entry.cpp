#include "screen/line_entry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/cell_width.h"
#include "base/code_page_437.h"
#include "base/failure.h"
#include "base/text_form.h"
#include "base/utf8.h"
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

// What each control code does; codes 32-255 are typed. Ctrl-A, Ctrl-D, Ctrl-O to Ctrl-Q, Ctrl-S
// and Ctrl-V to Ctrl-Z are typed too, and show as their glyphs. Only a redirected input gives a
// lone NUL.
constexpr std::array<Action, 32> kControlActions = [] {
    using enum Action;
    return std::array<Action, 32>{
        Nothing,   Type, WordLeft,      Break,    Type,    EraseToEnd, WordRight, Refuse,
        Backspace, Tab,  InsertOffOnly, Home,     Refuse,  Enter,      End,       Type,
        Type,      Type, ToggleInsert,  Type,     Nothing, EraseAll,   Type,      Type,
        Type,      Type, Type,          EraseAll, Right,   Left,       Refuse,    Refuse};
}();

// In the Unix form a control code that the table gives no task rings the bell rather than
// typing its picture: no control character reaches a message.
Action actionOfCharacter(unsigned char code) {
    if (code >= kControlActions.size()) return Action::Type;
    Action action = kControlActions[code];
    if (action == Action::Type && unixText()) return Action::Refuse;
    return action;
}

struct ScanAction {
    unsigned char scan;
    Action action;
};

// Keys without a character code: the editing keys, then F1-F10, F11 and F12, which do nothing.
// Every other one is refused with the bell.
constexpr std::array kScanActions{
    ScanAction{71, Action::Home},         ScanAction{75, Action::Left},
    ScanAction{77, Action::Right},        ScanAction{79, Action::End},
    ScanAction{82, Action::ToggleInsert}, ScanAction{83, Action::Delete},
    ScanAction{115, Action::WordLeft},    ScanAction{116, Action::WordRight},
    ScanAction{117, Action::EraseToEnd},  ScanAction{133, Action::Nothing},
    ScanAction{134, Action::Nothing},
};
constexpr unsigned char kF1 = 59, kF10 = 68;

Action actionOfScanCode(unsigned char scan) {
    if (scan >= kF1 && scan <= kF10) return Action::Nothing;
    for (const ScanAction& entry : kScanActions) {
        if (entry.scan == scan) return entry.action;
    }
    return Action::Refuse;
}

// A key of two or more bytes that does not begin with 0 is one character in UTF-8, which only
// the Unix text form gives.
bool isCharacterInUtf8(const Text& key) {
    return key.size() >= 2 && key[0] != '\0';
}

Action actionOfKey(const Text& key) {
    if (key.size() == 1) return actionOfCharacter(static_cast<unsigned char>(key[0]));
    if (key.size() == 2 && key[0] == '\0')
        return actionOfScanCode(static_cast<unsigned char>(key[1]));
    if (isCharacterInUtf8(key)) return Action::Type;
    return Action::Nothing;
}

// The character a key types: a character code is a byte of code page 437.
char32_t characterOfKey(const Text& key) {
    if (isCharacterInUtf8(key)) return scanUtf8(key).character;
    return fromCodePage437(static_cast<unsigned char>(key[0]));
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
bool isWordCharacter(char32_t character) {
    if (unixText()) return isLetterOrDigit(character);
    return (character >= U'A' && character <= U'Z') || (character >= U'a' && character <= U'z') ||
           (character >= U'0' && character <= U'9');
}

// The keys a paste types, one for each character: in the Unix form a whole UTF-8 character is
// one key, else every byte is one (the keyboard has dropped the controls already).
std::vector<Text> pastedKeys(const Text& pasted) {
    std::vector<Text> keys;
    std::string_view rest(pasted);
    while (!rest.empty()) {
        std::size_t length = 1;
        if (unixText()) {
            Utf8Scan scan = scanUtf8(rest);
            if (scan.kind == Utf8Scan::Kind::Character) length = scan.length;
        }
        keys.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return keys;
}

// Bracketed paste is on while a line is typed, so that a paste is told from typing: its line
// ends never press Enter.
class PasteBrackets {
  public:
    explicit PasteBrackets(Console& screen) : screen_(screen) { screen_.setPasteBrackets(true); }
    ~PasteBrackets() { screen_.setPasteBrackets(false); }
    PasteBrackets(const PasteBrackets&) = delete;
    PasteBrackets& operator=(const PasteBrackets&) = delete;

  private:
    Console& screen_;
};

class LineEntry {
  public:
    explicit LineEntry(Console& screen) : screen_(screen) {
        // A cursor left wrap-pending stands for the first cell of the next row.
        if (screen_.wrapPending()) screen_.lineEnd();
        startColumn_ = screen_.column();
        rows_.push_back(screen_.row());
    }

    TextLine run() {
        PasteBrackets brackets(screen_);
        placeCursor();
        for (;;) {
            Text key = awaitKey();
            if (key.empty()) {
                placeCursor();
                continue;
            }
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
            KeyEvent event = screen_.nextKeyEvent(KeyWait::UntilEvent);
            switch (event.kind) {
                case KeyEvent::Kind::Key:
                    return event.key;
                case KeyEvent::Kind::Paste:
                    typePaste(event.key);
                    return {};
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
                type(characterOfKey(key));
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

    // A paste types its characters as keys would, until the entry is full.
    void typePaste(const Text& pasted) {
        for (const Text& key : pastedKeys(pasted)) {
            if (actionOfKey(key) != Action::Type || !type(characterOfKey(key))) break;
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

    Console& screen_;
    std::u32string entry_;
    std::size_t position_ = 0;
    bool insert_ = false;
    int startColumn_ = 1;
    std::vector<int> rows_;              // the row of each line of the entry on the screen
    std::vector<PlacedCluster> layout_;  // where the characters of the entry stand
    std::size_t shownCells_ = 0;         // the cells the entry took when last shown
};

}  // namespace

TextLine readLine(Console& console) {
    return LineEntry(console).run();
}

}  // namespace zelto
