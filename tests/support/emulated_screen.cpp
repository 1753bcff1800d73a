/*
 * Feeds each run of terminal bytes to two libvterm instances and answers questions about the
 * screen that results. The first does the emulation: its cells, cursor and pen are looked up when
 * asked for, while properties, bells, replies and unrecognised sequences arrive through callbacks.
 * The second serves only as a parser, whose callbacks keep the settings. Both sets of callbacks
 * write into the same EmulatedScreen through the user pointer, so feed and resize must always
 * reach both instances. Rows and columns count from 1 here and from 0 inside libvterm.
 */
#include "support/emulated_screen.h"

#include <vterm.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace zelto::testing {

// The user pointer is the object that the constructor registered, so an EmulatedScreen has to stay
// at its address for as long as it lives. Returning 1 tells libvterm that the event was handled.
struct EmulatedScreenCallbacks {
    static int setTermProp(VTermProp property, VTermValue* value, void* user) {
        auto* screen = static_cast<EmulatedScreen*>(user);
        // The two cursor properties return at once. The others break out, so that they are also
        // listed in otherProperties_, even when a field of their own keeps the value.
        switch (property) {
            case VTERM_PROP_CURSORVISIBLE:
                screen->cursorVisible_ = value->boolean != 0;
                return 1;
            case VTERM_PROP_CURSORSHAPE:
                screen->cursorShape_ = value->number;
                return 1;
            case VTERM_PROP_ALTSCREEN:
                screen->alternateScreen_ = value->boolean != 0;
                break;
            case VTERM_PROP_MOUSE:
                screen->mouse_ = value->number;
                break;
            case VTERM_PROP_TITLE:
                if (value->string != nullptr) screen->title_ = value->string;
                break;
            default:
                break;
        }
        screen->otherProperties_.push_back("property " + std::to_string(property));
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<EmulatedScreen*>(user)->bells_;
        return 1;
    }
    static void output(const char* bytes, size_t length, void* user) {
        auto* screen = static_cast<EmulatedScreen*>(user);
        // These are the terminal's own answers, to a cursor position query for instance. Without a
        // receiver they are dropped. The view is valid only during the call.
        if (screen->reply_) screen->reply_(std::string_view(bytes, length));
    }
    // The fallbacks run only for what the emulator did not recognise, and all four kinds add to
    // the same count.
    static int control(unsigned char, void* user) { return noteUnrecognised(user); }
    static int csi(const char*, const long[], int, const char*, char, void* user) {
        return noteUnrecognised(user);
    }
    static int osc(const char*, size_t, void* user) { return noteUnrecognised(user); }
    static int dcs(const char*, size_t, void* user) { return noteUnrecognised(user); }
    static int noteUnrecognised(void* user) {
        ++static_cast<EmulatedScreen*>(user)->unrecognised_;
        return 1;
    }
};

// Reads the settings that libvterm applies but does not report: the scroll region, the DEC
// private modes and the cursor style asked for.
struct SettingsCallbacks {
    // The parser hands over everything that follows; text ends at the next control.
    static int text(const char* bytes, size_t length, void*) {
        // The return value tells the parser how far to move on: for "ab" followed by ESC it is 2.
        // The cast matters where char is signed, since UTF-8 bytes from 0x80 up would compare as
        // negative and end the text early.
        size_t eaten = 0;
        while (eaten < length && static_cast<unsigned char>(bytes[eaten]) >= 0x20 &&
               bytes[eaten] != 0x7f) {
            ++eaten;
        }
        return static_cast<int>(eaten);
    }
    static int control(unsigned char byte, void* user) {
        auto& screen = *static_cast<EmulatedScreen*>(user);
        if (byte == 0x0e) screen.shiftedOut_ = true;   // SO: G1 in use
        if (byte == 0x0f) screen.shiftedOut_ = false;  // SI: G0 in use
        return 1;
    }
    static int escape(const char* bytes, size_t length, void* user) {
        auto& screen = *static_cast<EmulatedScreen*>(user);
        // ESC c is the terminal's full reset, so the recorded settings go back with it.
        if (length == 1 && bytes[0] == 'c') reset(screen);
        // ESC ( F and ESC ) F designate the character sets G0 and G1.
        if (length == 2 && bytes[0] == '(') screen.characterSets_[0] = bytes[1];
        if (length == 2 && bytes[0] == ')') screen.characterSets_[1] = bytes[1];
        return 1;
    }
    static int csi(const char* leader, const long args[], int count, const char* intermediates,
                   char command, void* user) {
        auto& screen = *static_cast<EmulatedScreen*>(user);
        // libvterm may pass null for a missing leader or intermediate, and a string_view must not
        // be built from null.
        std::string_view lead = leader != nullptr ? leader : "";
        std::string_view between = intermediates != nullptr ? intermediates : "";
        if (lead.empty() && between.empty() && command == 'r') {
            // A missing parameter stands for the edge of the screen: on 25 rows, CSI 5 r gives the
            // region 5 to 25 and a bare CSI r gives 1 to 25.
            setScrollRegion(screen, CSI_ARG_OR(args[0], 1),
                            count > 1 ? CSI_ARG_OR(args[1], screen.rows_) : screen.rows_);
        } else if ((lead == "?" || lead.empty()) && between.empty() &&
                   (command == 'h' || command == 'l')) {
            // The two families number their modes independently, so the same number can mean
            // different things and each needs its own map.
            auto& modes = lead.empty() ? screen.ansiModes_ : screen.privateModes_;
            for (int at = 0; at < count; ++at) {
                // One sequence can carry several modes: CSI ? 7 ; 25 l records both 7 and 25 as
                // off. An omitted parameter names no mode and is skipped.
                if (!CSI_ARG_IS_MISSING(args[at])) {
                    modes[static_cast<int>(CSI_ARG(args[at]))] = command == 'h';
                }
            }
        } else if (lead.empty() && between == " " && command == 'q') {
            // A missing style is stored as 0, which still differs from the empty value that a full
            // reset leaves.
            screen.cursorStyle_ = static_cast<int>(CSI_ARG_OR(args[0], 0));
        } else if (lead.empty() && between == "!" && command == 'p') {
            screen.scrollRegion_ = ScrollRegion{1, screen.rows_};  // a soft reset
        }
        return 1;
    }
    static int ignore(const char*, size_t, void*) { return 1; }

    // As a terminal does: a region that is not at least two rows is ignored.
    static void setScrollRegion(EmulatedScreen& screen, long top, long bottom) {
        // The bottom is cut to the screen before the check: on 24 rows, 5;99 becomes 5 to 24,
        // while 24;99 becomes 24 to 24 and leaves the old region in force.
        bottom = std::min<long>(bottom, screen.rows_);
        if (top < 1 || top >= bottom) return;
        screen.scrollRegion_ = ScrollRegion{static_cast<int>(top), static_cast<int>(bottom)};
    }
    static void reset(EmulatedScreen& screen) {
        screen.scrollRegion_ = ScrollRegion{1, screen.rows_};
        screen.privateModes_.clear();
        screen.ansiModes_.clear();
        screen.cursorStyle_.reset();
        screen.characterSets_[0] = screen.characterSets_[1] = 'B';
        screen.shiftedOut_ = false;
    }
};

namespace {

// The entries go by position: text, control, escape, CSI, OSC, DCS, resize. libvterm keeps the
// pointer and does not copy the table, so it must outlive every screen; the same holds for the two
// tables below.
const VTermParserCallbacks kSettingsCallbacks = {
    SettingsCallbacks::text,
    SettingsCallbacks::control,
    SettingsCallbacks::escape,
    SettingsCallbacks::csi,
    SettingsCallbacks::ignore,
    SettingsCallbacks::ignore,
    nullptr,
};

// ANSI has red in bit 0 and blue in bit 2, the PC the other way round, so those bits change
// places: ANSI 1 (red) becomes 4, and 3 (yellow) becomes 6.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, EmulatedScreenCallbacks::setTermProp, EmulatedScreenCallbacks::bell,
    nullptr, nullptr, nullptr,
};

const VTermParserCallbacks kFallbacks = {
    nullptr,
    EmulatedScreenCallbacks::control,
    nullptr,
    EmulatedScreenCallbacks::csi,
    EmulatedScreenCallbacks::osc,
    EmulatedScreenCallbacks::dcs,
    nullptr,
};

// Gives 0 to 15 in PC order, -1 for the default colour and -2 for anything else, such as RGB or a
// palette index from 16 up. The default is tested first because it is a flag that libvterm sets on
// top of an indexed or RGB value. Index 9, bright red, gives 8 + 4 = 12.
int pcColourOf(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return -1;
    }
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -2;
    int index = colour.indexed.idx;
    if (index < 8) return kPcOfAnsi[index];
    if (index < 16) return 8 + kPcOfAnsi[index - 8];
    return -2;
}

VTermScreenCell cellOf(VTermScreen* screen, int row, int column) {
    VTermScreenCell cell;
    // libvterm leaves the cell untouched when the position is off the screen; the zeros then read
    // as a blank.
    std::memset(&cell, 0, sizeof cell);
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell;
}

}  // namespace

EmulatedScreen::EmulatedScreen(int rows, int columns)
    : rows_(rows), columns_(columns), scrollRegion_{1, rows} {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, EmulatedScreenCallbacks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    // The callbacks must be in place before the reset, which reports the cursor's first visibility
    // and shape through them.
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_set_unrecognised_fallbacks(screen_, &kFallbacks, this);
    vterm_screen_reset(screen_, 1);
    otherProperties_.clear();  // the reset sets the emulator's own defaults
    // A libvterm instance has one set of parser callbacks, and the emulation already occupies that
    // of vterm_. Registering the settings callbacks there would stop it from drawing, hence a
    // second instance.
    settingsParser_ = vterm_new(rows, columns);
    vterm_set_utf8(settingsParser_, 1);
    vterm_parser_set_callbacks(settingsParser_, &kSettingsCallbacks, this);
}

EmulatedScreen::~EmulatedScreen() {
    // screen_ needs no release of its own: it belongs to vterm_ and is freed with it.
    vterm_free(settingsParser_);
    vterm_free(vterm_);
}

void EmulatedScreen::feed(std::string_view bytes) {
    // Each parser keeps its state between calls, so a sequence may be split over two feeds.
    // Replies are sent during this first write, before the settings parser has seen the same
    // bytes.
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_input_write(settingsParser_, bytes.data(), bytes.size());
}

// A terminal that changes its size makes the whole screen its scroll region again.
void EmulatedScreen::resize(int rows, int columns) {
    vterm_set_size(vterm_, rows, columns);
    vterm_set_size(settingsParser_, rows, columns);
    rows_ = rows;
    columns_ = columns;
    scrollRegion_ = ScrollRegion{1, rows};
}

ScrollRegion EmulatedScreen::scrollRegion() const {
    return scrollRegion_;
}

bool EmulatedScreen::ansiMode(int number) const {
    auto found = ansiModes_.find(number);
    return found != ansiModes_.end() && found->second;
}

bool EmulatedScreen::autowrap() const {
    auto found = privateModes_.find(7);
    // Unlike the other modes, autowrap counts as on until it is switched off, so with nothing
    // recorded this is true where privateMode(7) is false.
    return found == privateModes_.end() || found->second;
}

bool EmulatedScreen::asciiCharacters() const {
    return characterSets_[0] == 'B' && characterSets_[1] == 'B' && !shiftedOut_;
}

bool EmulatedScreen::privateMode(int number) const {
    auto found = privateModes_.find(number);
    return found != privateModes_.end() && found->second;
}

Pen EmulatedScreen::pen() const {
    const VTermState* state = vterm_obtain_state(vterm_);
    auto attribute = [&](VTermAttr which) {
        VTermValue value;
        // VTermValue is a union: each use below has to read the member that belongs to its
        // attribute. Underline is a number because it has several styles, and any but 0 counts.
        std::memset(&value, 0, sizeof value);
        vterm_state_get_penattr(state, which, &value);
        return value;
    };
    Pen pen;
    pen.foreground = pcColourOf(attribute(VTERM_ATTR_FOREGROUND).color, true);
    pen.background = pcColourOf(attribute(VTERM_ATTR_BACKGROUND).color, false);
    pen.bold = attribute(VTERM_ATTR_BOLD).boolean != 0;
    pen.underline = attribute(VTERM_ATTR_UNDERLINE).number != 0;
    pen.italic = attribute(VTERM_ATTR_ITALIC).boolean != 0;
    pen.blink = attribute(VTERM_ATTR_BLINK).boolean != 0;
    pen.reverse = attribute(VTERM_ATTR_REVERSE).boolean != 0;
    pen.strike = attribute(VTERM_ATTR_STRIKE).boolean != 0;
    return pen;
}

char32_t EmulatedScreen::glyphAt(int row, int column) const {
    VTermScreenCell cell = cellOf(screen_, row, column);
    // Only the cell's first character; combining marks need charactersAt.
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::u32string EmulatedScreen::charactersAt(int row, int column) const {
    VTermScreenCell cell = cellOf(screen_, row, column);
    // libvterm marks the second column of a double-width character with -1. Giving nothing for it
    // lets rowText show such a character once, without a blank after it.
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) return {};
    if (cell.chars[0] == 0) return U" ";
    std::u32string characters;
    // A full cell has no closing 0, so the bound must be tested before the character is read.
    for (std::size_t at = 0; at < VTERM_MAX_CHARS_PER_CELL && cell.chars[at] != 0; ++at) {
        characters += static_cast<char32_t>(cell.chars[at]);
    }
    return characters;
}

int EmulatedScreen::foregroundAt(int row, int column) const {
    return pcColourOf(cellOf(screen_, row, column).fg, true);
}

int EmulatedScreen::backgroundAt(int row, int column) const {
    return pcColourOf(cellOf(screen_, row, column).bg, false);
}

bool EmulatedScreen::blinkAt(int row, int column) const {
    return cellOf(screen_, row, column).attrs.blink != 0;
}

bool EmulatedScreen::reverseAt(int row, int column) const {
    // foregroundAt and backgroundAt give the colours as they were set, not swapped, so reversed
    // text shows only here.
    return cellOf(screen_, row, column).attrs.reverse != 0;
}

int EmulatedScreen::cursorRow() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.row + 1;
}

int EmulatedScreen::cursorColumn() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col + 1;
}

namespace {

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // Each following byte carries six bits: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
        // 0xA9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string colourName(int colour) {
    return colour == -1 ? "default" : colour == -2 ? "other" : std::to_string(colour);
}

}  // namespace

std::string EmulatedScreen::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) {
        for (char32_t character : charactersAt(row, column)) appendUtf8(text, character);
    }
    return text;
}

// Each row between bars, then its runs of colours (foreground/background) unless the whole row
// is in the default colours.
std::string EmulatedScreen::dump() const {
    std::ostringstream out;
    for (int row = 1; row <= rows_; ++row) {
        out << (row < 10 ? " " : "") << row << " |" << rowText(row) << "|\n";
        std::string runs;
        bool allDefault = true;
        int start = 1;
        for (int column = 1; column <= columns_; ++column) {
            int foreground = foregroundAt(row, column), background = backgroundAt(row, column);
            allDefault = allDefault && foreground == -1 && background == -1;
            // The test for the last column comes first, so the cell to the right is never looked
            // up beyond the row.
            bool runEnds = column == columns_ || foregroundAt(row, column + 1) != foreground ||
                           backgroundAt(row, column + 1) != background;
            if (!runEnds) continue;
            // With columns 1 to 10 of 80 in grey on blue, the runs read 1-10:7/1
            // 11-80:default/default.
            runs += " " + std::to_string(start) + "-" + std::to_string(column) + ":" +
                    colourName(foreground) + "/" + colourName(background);
            start = column + 1;
        }
        if (!allDefault) out << "     colours" << runs << "\n";
    }
    out << "cursor at " << cursorRow() << "," << cursorColumn() << ", "
        << (cursorVisible() ? "shown" : "hidden") << ", shape " << cursorShape();
    return out.str();
}

}  // namespace zelto::testing
