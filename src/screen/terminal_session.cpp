#include "screen/terminal_session.h"

#include <algorithm>
#include <string>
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

// The bytes that put every mode back. The colours go to the terminal's defaults and the cursor
// is shown whatever the run did: what the terminal had before the run is not known.
std::string modesGivenBack() {
    std::string out;
    for (const auto& mode : sequences::kTerminalModes) out += mode.givenBack;
    return out;
}

std::string modesWhileHeld() {
    std::string out;
    for (const auto& mode : sequences::kTerminalModes) out += mode.whileHeld;
    return out;
}

}  // namespace

TerminalSession::TerminalSession(Palette palette, std::function<void()> waitUntilShown)
    : renderer_(currentGeometry(), palette), waitUntilShown_(std::move(waitUntilShown)) {
    // A crash at any moment undoes everything the run may have set: the same bytes whatever
    // stands on the terminal.
    platform::setRestoreSequence(modesGivenBack());
    take();
}

// The modes go out with the next frame, in its one write.
void TerminalSession::take() {
    platform::enterRawMode();
    modesToSet_ += modesWhileHeld();
}

void TerminalSession::present(const ScreenModel& screen) {
    std::string out = std::move(modesToSet_);
    modesToSet_.clear();
    out += renderer_.update(screen);
    platform::writeTerminal(out);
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
    // Modes not yet set need no putting back.
    modesToSet_.clear();
    std::string out;
    if (placement == CursorPlacement::AtConsoleCursor) out += renderer_.cursorTo(screen);
    out += modesGivenBack();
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
    take();
    invalidate();
}

// Raw mode comes from the modes found at the start, never from those the child left: a child
// that crashed or was killed leaves raw modes behind, and the user's shell must get back the
// terminal it had. What the child left on is put back with the first frame: after the console
// has asked where the cursor stands, which putting back origin mode would lose.
void TerminalSession::retakeAfterChild() {
    modesToSet_ = modesGivenBack();
    take();
}

}  // namespace zelto
