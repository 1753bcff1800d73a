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
inline constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
inline constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
inline constexpr std::string_view kResetScrollRegion = "\x1b[r";
inline constexpr std::string_view kUnderlineCursor = "\x1b[4 q";
inline constexpr std::string_view kHalfBlockCursor = "\x1b[2 q";
inline constexpr std::string_view kDefaultCursor = "\x1b[0 q";
inline constexpr std::string_view kAskCursorPosition = "\x1b[6n";
inline constexpr std::string_view kLineFeed = "\n";
inline constexpr std::string_view kPasteBracketsOn = "\x1b[?2004h";
inline constexpr std::string_view kPasteBracketsOff = "\x1b[?2004l";

// What a full-screen program turns on and leaves on when it is killed, switched off before the
// console paints again: the alternate screen (left without moving the cursor), mouse reporting
// in all its forms, focus reports, bracketed paste, the application keypad and cursor keys, and
// the scroll region (reset between saving and restoring the cursor, which it would home).
inline constexpr std::string_view kChildModesOff =
    "\x1b[?1047l"
    "\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l"
    "\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1016l"
    "\x1b[?1004l"
    "\x1b[?2004l"
    "\x1b>\x1b[?1l"
    "\x1b"
    "7\x1b[r\x1b"
    "8";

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
