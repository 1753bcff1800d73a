#include "support/emulated_screen.h"

#include <vterm.h>

#include <cstring>

namespace zelto::testing {

struct EmulatedScreenCallbacks {
    static int setTermProp(VTermProp property, VTermValue* value, void* user) {
        auto* screen = static_cast<EmulatedScreen*>(user);
        switch (property) {
            case VTERM_PROP_CURSORVISIBLE:
                screen->cursorVisible_ = value->boolean != 0;
                break;
            case VTERM_PROP_CURSORSHAPE:
                screen->cursorShape_ = value->number;
                break;
            default:
                if (property == VTERM_PROP_TITLE && value->string != nullptr) {
                    screen->title_ = value->string;
                }
                screen->otherProperties_.push_back("property " + std::to_string(property));
        }
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<EmulatedScreen*>(user)->bells_;
        return 1;
    }
    static void output(const char* bytes, size_t length, void* user) {
        auto* screen = static_cast<EmulatedScreen*>(user);
        if (screen->reply_) screen->reply_(std::string_view(bytes, length));
    }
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

namespace {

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
    std::memset(&cell, 0, sizeof cell);
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell;
}

}  // namespace

EmulatedScreen::EmulatedScreen(int rows, int columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, EmulatedScreenCallbacks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_set_unrecognised_fallbacks(screen_, &kFallbacks, this);
    vterm_screen_reset(screen_, 1);
    otherProperties_.clear();  // the reset sets the emulator's own defaults
}

EmulatedScreen::~EmulatedScreen() {
    vterm_free(vterm_);
}

void EmulatedScreen::feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void EmulatedScreen::resize(int rows, int columns) {
    vterm_set_size(vterm_, rows, columns);
}

char32_t EmulatedScreen::glyphAt(int row, int column) const {
    VTermScreenCell cell = cellOf(screen_, row, column);
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::u32string EmulatedScreen::charactersAt(int row, int column) const {
    VTermScreenCell cell = cellOf(screen_, row, column);
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) return {};
    if (cell.chars[0] == 0) return U" ";
    std::u32string characters;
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

}  // namespace zelto::testing
