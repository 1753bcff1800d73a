#include "screen/terminal_console.h"

#include <optional>
#include <utility>

#include "platform/signals.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/terminal_keyboard.h"
#include "screen/terminal_session.h"

namespace zelto {
namespace {

HostKeyboardInput hostInput;
std::optional<TerminalSession> session;
std::optional<TerminalKeyboard> keyboard;

void takeTerminalCursor(CursorTaken when) {
    auto position = keyboard->askCursorPosition();
    auto size = platform::terminalSize();
    // No answer: assume a fresh line at the bottom, where a shell leaves its cursor.
    auto [row, column] = position.value_or(std::make_pair(size.rows, 1));
    console().takeCursorPosition(row, column, when);
}

void answerStopInFileWait() {
    console().answerStop();
}

}  // namespace

void startTerminalConsole(TextForm form) {
    keyboard.emplace(hostInput, hostKeyboardSetup(form));
    if (platform::openTerminal()) {
        platform::catchStopSignals();
        session.emplace([] { keyboard->waitUntilShown(); });
        console().attach(&*session, &*keyboard);
        platform::answerStopsInFileWaits(answerStopInFileWait);
        takeTerminalCursor(CursorTaken::AtStart);
    } else {
        console().attach(nullptr, &*keyboard);
    }
}

void handTerminalToChild() {
    console().flush();
    if (session) session->giveBack(console().screen(), CursorPlacement::AtConsoleCursor);
}

void takeTerminalFromChild() {
    if (session) session->retakeAfterChild();
    console().forgetScreen();
    console().setCursorShape(CursorShape::Hidden);
    if (session) takeTerminalCursor(CursorTaken::AfterChild);
    // The cursor is hidden and the scroll region set again at once, not at the next drawing.
    console().flush();
}

void restoreTerminalConsole() {
    if (session) {
        console().flush();
        CursorPlacement placement = console().detached() ? CursorPlacement::WhereItStands
                                                         : CursorPlacement::AtConsoleCursor;
        session->giveBack(console().screen(), placement);
    }
    // No stop, continue or resize takes the terminal again once it has been given back.
    platform::releaseStopSignals();
}

}  // namespace zelto
