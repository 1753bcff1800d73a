// A display that draws nothing and counts the bells the console rang, for tests of the bell.
#pragma once

#include "screen/display.h"
#include "screen/terminal_console.h"

namespace zelto::testing {

class BellCounter final : public Display {
  public:
    void present(const ScreenModel& screen) override { bells_ += screen.effects.bells; }
    void invalidate() override {}

    // The bells the console rang until now, those not yet shown included.
    int bellsRung(TerminalConsole& terminal) {
        terminal.flush();
        return bells_;
    }

  private:
    int bells_ = 0;
};

}  // namespace zelto::testing
