#include "screen/terminal_session.h"

#include <algorithm>
#include <utility>

#include "platform/signals.h"
#include "platform/terminal.h"
#include "screen/terminal_sequences.h"

namespace zelto {
namespace {

TerminalGeometry currentGeometry() {
    auto size = platform::terminalSize();
    return TerminalGeometry{size.rows, size.columns, platform::terminalIsUtf8()};
}

TerminalLook either(const TerminalLook& a, const TerminalLook& b) {
    return TerminalLook{a.scrollRegion || b.scrollRegion, a.cursorShape || b.cursorShape,
                        a.pasteBrackets || b.pasteBrackets};
}

// The bytes that undo a look. The colours go to the terminal's defaults and the cursor is shown
// whatever the look holds: what the terminal had before the run is not known.
std::string giveBackSequence(const TerminalLook& look) {
    std::string out;
    out += sequences::kResetAttributes;
    if (look.scrollRegion) {
        // Resetting the region homes the cursor: it is kept where it stands.
        out += sequences::kSaveCursor;
        out += sequences::kResetScrollRegion;
        out += sequences::kRestoreCursor;
    }
    // The default shape, so that the shell or a child does not inherit the line entry's.
    if (look.cursorShape) out += sequences::kDefaultCursor;
    out += sequences::kShowCursor;
    // Whoever has the terminal next is not sent pastes in brackets it does not know.
    if (look.pasteBrackets) out += sequences::kPasteBracketsOff;
    return out;
}

}  // namespace

TerminalSession::TerminalSession(Palette palette, std::function<void()> waitUntilShown)
    : renderer_(currentGeometry(), palette), waitUntilShown_(std::move(waitUntilShown)) {
    platform::enterRawMode();
    keepCrashRestoreCurrent(renderer_.look());
}

// While the frame goes out, a crash undoes what stood before it and what it sets: the restore
// holds both until the write is done.
void TerminalSession::present(const ScreenModel& screen) {
    TerminalLook before = renderer_.look();
    std::string frame = renderer_.update(screen);
    keepCrashRestoreCurrent(either(before, renderer_.look()));
    platform::writeTerminal(frame);
    keepCrashRestoreCurrent(renderer_.look());
}

void TerminalSession::invalidate() {
    renderer_.invalidate(currentGeometry());
}

void TerminalSession::resized() {
    renderer_.invalidate(currentGeometry());
    renderer_.clearAtNextUpdate();
}

void TerminalSession::giveBack(const ScreenModel& screen, CursorPlacement placement) {
    giveBack(screen, placement, ModesBack::AtOnce);
}

// For a stop the modes come back only once the terminal has shown the bytes that put its look
// back: with the modes found at the start come signals from keys, and a second Ctrl-Z makes the
// terminal driver throw away the output the terminal has not read yet.
void TerminalSession::giveBack(const ScreenModel& screen, CursorPlacement placement,
                               ModesBack modes) {
    std::string out;
    if (placement == CursorPlacement::AtConsoleCursor) out += renderer_.cursorTo(screen);
    out += giveBackSequence(renderer_.look());
    if (placement == CursorPlacement::OnAFreshLine) {
        // At the bottom row a line feed scrolls the whole terminal, the region being reset.
        out += sequences::moveTo(std::max(renderer_.rows(), 1), 1);
        out += sequences::kLineFeed;
    }
    platform::writeTerminal(out);
    if (modes == ModesBack::OnceShown) {
        platform::drainTerminal();
        waitUntilShown_();
    }
    // The modes found at the start, whatever modes stand now: a child may have left its own.
    platform::restoreSavedModes();
    renderer_.givenBack();
    keepCrashRestoreCurrent(renderer_.look());
}

// Never from a signal handler: a stop asked by signal is taken at the next wait for a key, or
// for a file.
// The shell's "Stopped" and its prompt go on a fresh line below the screen, not inside it.
void TerminalSession::suspend(const ScreenModel& screen, CursorPlacement placement) {
    if (placement == CursorPlacement::AtConsoleCursor) placement = CursorPlacement::OnAFreshLine;
    giveBack(screen, placement, ModesBack::OnceShown);
    platform::stopProcessGroup();
    resume();
}

// The saved modes stay those found at the start: the shell's modes while the job was stopped
// are not the run's.
void TerminalSession::resume() {
    platform::reenterRawModeAfterStop();
    invalidate();
}

// Raw mode comes from the modes found at the start, never from those the child left: a child
// that crashed or was killed leaves raw modes behind, and the user's shell must get back the
// terminal it had.
void TerminalSession::takeBackFromChild() {
    platform::writeTerminal(sequences::kChildModesOff);
    platform::enterRawMode();
}

void TerminalSession::keepCrashRestoreCurrent(const TerminalLook& look) {
    platform::setRestoreSequence(giveBackSequence(look));
}

}  // namespace zelto
