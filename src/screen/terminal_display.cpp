#include "screen/terminal_display.h"

#include <string>

#include "platform/signals.h"
#include "platform/terminal.h"

namespace zelto {
namespace {

TerminalGeometry currentGeometry() {
    auto size = platform::terminalSize();
    return TerminalGeometry{size.rows, size.columns, platform::terminalIsUtf8()};
}

}  // namespace

TerminalDisplay::TerminalDisplay() : renderer_(currentGeometry()) {}

void TerminalDisplay::present(const ScreenModel& screen) {
    std::string bytes = renderer_.update(screen);
    platform::writeTerminal(bytes);
    platform::setRestoreSequence(renderer_.releaseSequence());
}

void TerminalDisplay::invalidate() {
    renderer_.invalidate(currentGeometry());
}

void TerminalDisplay::resized() {
    renderer_.invalidate(currentGeometry());
    renderer_.clearAtNextUpdate();
}

// Never from a signal handler: a stop asked by signal is taken at the next wait for a key.
// The shell's "Stopped" and its prompt go on a fresh line below the screen, not inside it.
void TerminalDisplay::suspend(const ScreenModel& screen, CursorPlacement placement) {
    if (placement == CursorPlacement::AtConsoleCursor) placement = CursorPlacement::OnAFreshLine;
    release(screen, placement);
    platform::restoreSavedModes();
    platform::stopProcessGroup();
    resume();
}

// The saved modes stay those found at the start: the shell's modes while the job was stopped
// are not the run's.
void TerminalDisplay::resume() {
    platform::reenterRawModeAfterStop();
    invalidate();
}

void TerminalDisplay::release(const ScreenModel& screen, CursorPlacement placement) {
    platform::writeTerminal(renderer_.release(screen, placement));
}

}  // namespace zelto
