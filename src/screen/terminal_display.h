// The console's display on the real terminal: the renderer's bytes written to it, and the bytes
// that give the terminal back kept ready for the emergency path.
#pragma once

#include "screen/display.h"
#include "screen/renderer.h"
#include "screen/screen_model.h"

namespace zelto {

class TerminalDisplay final : public Display {
  public:
    TerminalDisplay();

    void present(const ScreenModel& screen) override;
    void invalidate() override;
    void resized() override;
    void suspend(const ScreenModel& screen, CursorPlacement placement) override;
    void resume() override;
    // Puts the terminal's look back (see Renderer::release).
    void release(const ScreenModel& screen, CursorPlacement placement);

  private:
    Renderer renderer_;
};

}  // namespace zelto
