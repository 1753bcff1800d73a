// A key as the console's readers take it, compared by value: a character, a PC key without a
// character code (the PC gives it as 0 and its scan code), an input that means nothing, or the
// suspend key.
#pragma once

#include <cstdint>

namespace zelto {

// The keys without a character code, named by their PC scan code. Alt with a letter, a digit or
// another byte, and the F keys with Shift, Ctrl or Alt, take the scan codes of the PC keyboard
// too (see pcKeyOfScanCode); the ones a reader tells apart are named here.
enum class PcKey : std::uint8_t {
    CtrlAt = 3,  // Ctrl-@: the NUL byte
    AltBackspace = 14,
    ShiftTab = 15,
    AltEnter = 28,
    F1 = 59,
    F2 = 60,
    F3 = 61,
    F4 = 62,
    F5 = 63,
    F6 = 64,
    F7 = 65,
    F8 = 66,
    F9 = 67,
    F10 = 68,
    Home = 71,
    Up = 72,
    PgUp = 73,
    Left = 75,
    Right = 77,
    End = 79,
    Down = 80,
    PgDn = 81,
    Ins = 82,
    Del = 83,
    ShiftF1 = 84,
    CtrlF1 = 94,
    AltF1 = 104,
    CtrlLeft = 115,
    CtrlRight = 116,
    CtrlEnd = 117,
    CtrlPgDn = 118,
    CtrlHome = 119,
    CtrlPgUp = 132,
    F11 = 133,
    F12 = 134,
    ShiftF11 = 135,
    ShiftF12 = 136,
    CtrlF11 = 137,
    CtrlF12 = 138,
    AltF11 = 139,
    AltF12 = 140,
    AltTab = 165,
    AltWithoutPcKey = 255,  // Alt with a byte that no PC key carries
};

constexpr PcKey pcKeyOfScanCode(std::uint8_t scanCode) {
    return static_cast<PcKey>(scanCode);
}

class Key {
  public:
    enum class Kind : std::uint8_t { Character, Named, Nothing, Suspend };

    // A key that means nothing.
    constexpr Key() = default;

    // A character key: the Unicode character typed. A byte that a terminal or a redirected input
    // gives on its own is its code page 437 character.
    static constexpr Key character(char32_t character) {
        return Key(Kind::Character, character, PcKey{});
    }
    static constexpr Key named(PcKey key) { return Key(Kind::Named, 0, key); }
    // An input that means nothing as a whole: an unknown sequence, a mouse or focus report, bytes
    // that are no character.
    static constexpr Key nothing() { return Key(); }
    // Ctrl-Z at a terminal: the job is suspended, nothing is typed.
    static constexpr Key suspend() { return Key(Kind::Suspend, 0, PcKey{}); }

    constexpr Kind kind() const { return kind_; }
    constexpr bool isCharacter() const { return kind_ == Kind::Character; }
    constexpr bool isNamed() const { return kind_ == Kind::Named; }
    // The character of a character key, else 0.
    constexpr char32_t character() const { return character_; }
    // The PC key of a named key.
    constexpr PcKey pcKey() const { return pcKey_; }
    constexpr std::uint8_t scanCode() const { return static_cast<std::uint8_t>(pcKey_); }

    friend constexpr bool operator==(const Key&, const Key&) = default;

  private:
    constexpr Key(Kind kind, char32_t character, PcKey key)
        : kind_(kind), character_(character), pcKey_(key) {}

    Kind kind_ = Kind::Nothing;
    char32_t character_ = 0;
    PcKey pcKey_{};
};

// The character keys that readers compare with.
inline constexpr Key kEnterKey = Key::character(U'\r');
inline constexpr Key kEscKey = Key::character(U'\x1b');
inline constexpr Key kBackspaceKey = Key::character(U'\b');

}  // namespace zelto
