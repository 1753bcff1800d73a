// Where the console shows its screen model: the terminal in a run; in tests an emulated
// terminal, or nothing at all.
#pragma once

#include "screen/screen_model.h"

namespace zelto {

class Display {
  public:
    virtual ~Display() = default;
    // Brings the display to the model, its pending effects included.
    virtual void present(const ScreenModel& screen) = 0;
    // The terminal's content is no longer known (resize, return from a stop or a child).
    virtual void invalidate() = 0;
};

}  // namespace zelto
