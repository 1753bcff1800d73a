// Every control sequence the console sends to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace zelto::sequences {

inline constexpr std::string_view kBell = "\a";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kReverseVideo = "\x1b[0;7m";
inline constexpr std::string_view kClearScreen = "\x1b[2J";
inline constexpr std::string_view kUnderlineCursor = "\x1b[4 q";
inline constexpr std::string_view kHalfBlockCursor = "\x1b[2 q";
inline constexpr std::string_view kAskCursorPosition = "\x1b[6n";
inline constexpr std::string_view kLineFeed = "\n";
inline constexpr std::string_view kOriginModeOff = "\x1b[?6l";

// A mode of the terminal that the session switches: the bytes that set it while the run holds
// the terminal (none for a mode the run never sets) and the bytes that put it back as a shell
// expects it, whoever set it. Order matters where a reset moves the cursor or a restore of the
// cursor brings back what it saved.
struct TerminalMode {
    std::string_view whileHeld;
    std::string_view givenBack;
};

// Every mode the session switches, the run's own and what a full-screen program turns on and
// leaves on when it is killed. All of them are put back whenever the terminal goes to someone
// else (a child program, the shell at a stop, the caller at the end, a crash) and after a child
// program, before the console paints again.
inline constexpr TerminalMode kTerminalModes[] = {
    // The colours of the terminal's defaults, before the cursor is saved below: restoring it
    // brings back the colours of that moment.
    {"", "\x1b[0m"},
    // The alternate screen, left without moving the cursor.
    {"", "\x1b[?1047l"},
    // Mouse reporting in all its forms, and focus reports.
    {"",
     "\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l"
     "\x1b[?1016l"},
    {"", "\x1b[?1004l"},
    // Bracketed paste, on whenever the run holds the terminal, so that the terminal marks every
    // paste: a paste never acts as keys. Whoever has the terminal next is not sent pastes in
    // brackets it does not know.
    {"\x1b[?2004h", "\x1b[?2004l"},
    // The application keypad and cursor keys.
    {"", "\x1b>\x1b[?1l"},
    // The scroll region and origin mode, whose resets home the cursor: between saving and
    // restoring it. (The console sets its region itself, and origin mode off, when it paints.)
    {"",
     "\x1b"
     "7\x1b[r\x1b[?6l\x1b"
     "8"},
    // Insert mode, reverse screen, autowrap (on), and the line-drawing character sets: G0 and G1
    // back to ASCII, G0 shifted in. After the cursor's restore, which brings back the sets it
    // saved.
    {"", "\x1b[4l"},
    {"", "\x1b[?5l"},
    {"", "\x1b[?7h"},
    {"", "\x1b(B\x1b)B\x0f"},
    // The cursor shown, in the terminal's default shape: the shell or a child does not inherit
    // the line entry's.
    {"", "\x1b[0 q\x1b[?25h"},
};

inline std::string moveTo(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Blanks count cells from the cursor on in the current colours; the cursor stays.
inline std::string eraseCharacters(int count) {
    return "\x1b[" + std::to_string(count) + "X";
}

inline std::string scrollRegion(int top, int bottom) {
    return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

// PC colour numbers 0-7 in ANSI order; 8-15 are the bright forms of the same.
inline constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

inline std::string colours(int foreground, int background) {
    int ansiForeground =
        foreground < 8 ? 30 + kAnsiOfPc[foreground] : 90 + kAnsiOfPc[foreground - 8];
    int ansiBackground = 40 + kAnsiOfPc[background & 7];
    return "\x1b[" + std::to_string(ansiForeground) + ";" + std::to_string(ansiBackground) + "m";
}

}  // namespace zelto::sequences
