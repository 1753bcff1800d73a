#include "screen/terminal_console.h"

#include <utility>

#include "base/run_end.h"
#include "platform/environment.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace zelto {
namespace {

constexpr const char* kNoColourVariable = "NO_COLOR";

// NO_COLOR set and not empty asks for no colour.
Palette paletteFromEnvironment() {
    auto value = platform::environmentValue(kNoColourVariable);
    return value && !value->empty() ? Palette::Monochrome : Palette::Colours;
}

}  // namespace

TerminalConsole::~TerminalConsole() {
    // The file waits must not call a console that is gone.
    if (session_) platform::answerStopsInFileWaits(nullptr, nullptr);
}

void TerminalConsole::takeHostTerminal(TextForm form) {
    keyboard_.emplace(hostInput_, hostKeyboardSetup(form));
    keys_ = &*keyboard_;
    if (!platform::openTerminal()) return;
    platform::catchStopSignals();
    session_.emplace(paletteFromEnvironment(), [this] { keyboard_->waitUntilShown(); });
    display_ = &*session_;
    platform::answerStopsInFileWaits(answerStopFor, this);
    takeTerminalCursor(CursorTaken::AtStart);
}

void TerminalConsole::answerStopFor(void* terminalConsole) {
    static_cast<TerminalConsole*>(terminalConsole)->answerStop();
}

void TerminalConsole::takeTerminalCursor(CursorTaken when) {
    auto position = keyboard_->askCursorPosition();
    auto size = platform::terminalSize();
    // No answer: assume a fresh line at the bottom, where a shell leaves its cursor.
    auto [row, column] = position.value_or(std::make_pair(size.rows, 1));
    console_.takeCursorPosition(row, column, when);
}

void TerminalConsole::flush() {
    if (display_ != nullptr && !detached_) display_->present(console_.screen());
    console_.effectsShown();
}

KeyEvent TerminalConsole::nextKeyEvent() {
    flush();
    if (keys_ == nullptr) return KeyEvent{KeyEvent::Kind::InputEnded, {}, {}};
    for (;;) {
        KeyEvent event = keys_->next();
        if (event.kind == KeyEvent::Kind::Terminate) endRun();
        if (!takeTerminalEvent(event.kind)) return event;
        flush();
    }
}

// A stop, a continue or a resize: dealt with here, at the wait, and the screen repainted from
// the model once the terminal is the console's again.
bool TerminalConsole::takeTerminalEvent(KeyEvent::Kind kind) {
    switch (kind) {
        case KeyEvent::Kind::Suspend:
            if (display_ != nullptr) {
                display_->suspend(console_.screen(), detached_ ? CursorPlacement::WhereItStands
                                                               : CursorPlacement::AtConsoleCursor);
            }
            takenBack();
            return true;
        case KeyEvent::Kind::Continued:
            if (display_ != nullptr) display_->resume();
            takenBack();
            return true;
        case KeyEvent::Kind::Repaint:
            if (display_ != nullptr) display_->resized();
            return true;
        default:
            return false;
    }
}

// What was written past the screen model (the failure report's key prompt) is written again by
// its own writer.
void TerminalConsole::takenBack() {
    if (detached_ && display_ != nullptr && afterStop_ != nullptr) afterStop_();
}

Key TerminalConsole::waitKey() {
    for (;;) {
        KeyEvent event = nextKeyEvent();
        if (event.kind == KeyEvent::Kind::Key) return event.key;
        if (event.kind == KeyEvent::Kind::InputEnded) endRun();
    }
}

void TerminalConsole::answerStop() {
    flush();
    takeTerminalEvent(KeyEvent::Kind::Suspend);
    flush();
}

void TerminalConsole::discardTypeAhead() {
    if (keys_ != nullptr) keys_->discardTypeAhead();
}

void TerminalConsole::handToChild() {
    flush();
    if (session_) session_->giveBack(console_.screen(), CursorPlacement::AtConsoleCursor);
}

void TerminalConsole::takeBackAfterChild() {
    if (session_) session_->retakeAfterChild();
    console_.forgetScreen();
    if (display_ != nullptr) display_->invalidate();
    console_.setCursorShape(CursorShape::Hidden);
    if (session_) takeTerminalCursor(CursorTaken::AfterChild);
    // The cursor is hidden and the scroll region set again at once, not at the next drawing.
    flush();
}

// A screen left standing after a failure report or a break keeps its cells, and the caller's
// next line comes below it: on a fresh line at the terminal's bottom, as at a stop.
void TerminalConsole::giveBackAtEnd() {
    if (session_) {
        flush();
        CursorPlacement placement =
            detached_ ? CursorPlacement::OnAFreshLine : CursorPlacement::AtConsoleCursor;
        session_->giveBack(console_.screen(), placement);
        platform::answerStopsInFileWaits(nullptr, nullptr);
    }
    // No stop, continue or resize takes the terminal again once it has been given back.
    platform::releaseStopSignals();
}

}  // namespace zelto
