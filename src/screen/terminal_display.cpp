#include "screen/terminal_display.h"

#include <string>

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
    platform::setRestoreSequence(renderer_.releaseSequence(CursorShapeOnRelease::TerminalDefault));
}

void TerminalDisplay::invalidate() {
    renderer_.invalidate(currentGeometry());
}

void TerminalDisplay::release(const ScreenModel& screen, CursorPlacement placement,
                              CursorShapeOnRelease shape) {
    platform::writeTerminal(renderer_.release(screen, placement, shape));
}

}  // namespace zelto
