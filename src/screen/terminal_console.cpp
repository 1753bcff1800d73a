#include "screen/terminal_console.h"

#include <optional>
#include <utility>

#include "platform/signals.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/terminal_display.h"
#include "screen/terminal_keyboard.h"
#include "screen/terminal_sequences.h"

namespace zelto {
namespace {

HostKeyboardInput hostInput;
std::optional<TerminalDisplay> display;
std::optional<TerminalKeyboard> keyboard;

void takeTerminalCursor(CursorTaken when) {
    auto position = keyboard->askCursorPosition();
    auto size = platform::terminalSize();
    // No answer: assume a fresh line at the bottom, where a shell leaves its cursor.
    auto [row, column] = position.value_or(std::make_pair(size.rows, 1));
    console().takeCursorPosition(row, column, when);
}

}  // namespace

void startTerminalConsole() {
    platform::installSignalHandlers();
    keyboard.emplace(hostInput, hostKeyboardSetup());
    if (platform::openTerminal()) {
        platform::catchStopSignals();
        display.emplace();
        platform::setRestoreSequence("\x1b[0m\x1b[?25h");
        console().attach(&*display, &*keyboard);
        takeTerminalCursor(CursorTaken::AtStart);
    } else {
        console().attach(nullptr, &*keyboard);
    }
}

void handTerminalToChild() {
    console().flush();
    if (display) {
        display->release(console().screen(), CursorPlacement::AtConsoleCursor);
    }
    platform::restoreSavedModes();
}

// Raw mode comes from the modes found at the start, never from those the child left: a child
// that crashed or was killed leaves raw modes behind, and the user's shell must get back the
// terminal it had.
void takeTerminalFromChild() {
    if (display) platform::writeTerminal(sequences::kChildModesOff);
    platform::enterRawMode();
    console().forgetScreen();
    console().setCursorShape(CursorShape::Hidden);
    if (display) takeTerminalCursor(CursorTaken::AfterChild);
    // The cursor is hidden and the scroll region set again at once, not at the next drawing.
    console().flush();
}

void restoreTerminalConsole() {
    if (display) {
        console().flush();
        CursorPlacement placement = console().detached() ? CursorPlacement::WhereItStands
                                                         : CursorPlacement::AtConsoleCursor;
        display->release(console().screen(), placement);
    }
    platform::restoreSavedModes();
    // No stop, continue or resize takes the terminal again once it has been given back.
    platform::releaseStopSignals();
}

}  // namespace zelto
