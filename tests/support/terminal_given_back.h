// The one check of the terminal that a run gives back (at its end, to the editor, on a stop, on
// a crash): what the user's terminal is left in, as a libvterm terminal fed every byte the run
// wrote shows it, and the modes of the pseudo-terminal.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>
#include <vterm.h>

#include <optional>

#include "support/pty_terminal.h"

namespace zelto::testing {

enum class CursorStyle {
    TerminalDefault,  // never changed, or reset with ESC [ 0 SP q
    Block,
    Underline,
    Bar,
};

// What the terminal must be left in; the defaults are the terminal as a shell hands it over.
// The scroll region (the whole screen), the pen (default colours, no attributes), insert,
// origin and reverse-screen modes (off), autowrap (on) and the character sets (ASCII) are always
// checked.
struct ExpectedTerminal {
    std::optional<termios> modes = std::nullopt;  // unset: the modes the terminal had at the start
    bool cursorVisible = true;
    CursorStyle cursorStyle = CursorStyle::TerminalDefault;
    bool alternateScreen = false;
    int mouseReports = VTERM_PROP_MOUSE_NONE;
    bool bracketedPaste = false;
};

// Succeeds when the terminal is as expected; else names each difference and shows the screen.
::testing::AssertionResult terminalGivenBack(const PtyTerminal& terminal,
                                             const ExpectedTerminal& expected = {});
// Modes change without output: waits until the terminal is given back, reading what the
// program writes meanwhile.
::testing::AssertionResult waitUntilGivenBack(PtyTerminal& terminal,
                                              const ExpectedTerminal& expected = {},
                                              int timeoutMs = 5000);

// Whether two sets of terminal modes are the same in every field a program may change.
bool sameModes(const termios& a, const termios& b);
bool isRaw(const termios& modes);

}  // namespace zelto::testing
