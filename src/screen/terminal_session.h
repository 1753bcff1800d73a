// The run's hold on the real terminal. Whatever the run changes on it goes through here: raw
// mode, the modes of kTerminalModes, and through the renderer the scroll region, colours and
// cursor visibility and shape. All of it is undone in one place, giveBack(), whenever the
// terminal goes to someone else: a child program, the shell while the job is stopped, the caller
// at the end. For a crash the same bytes are kept ready in the platform's restore buffer.
#pragma once

#include <functional>
#include <string>

#include "screen/display.h"
#include "screen/renderer.h"
#include "screen/screen_model.h"

namespace zelto {

class TerminalSession final : public Display {
  public:
    // Takes the terminal that platform::openTerminal found: raw mode, made from the modes saved
    // there, and the run's own modes (with the first frame); the cells shown in the palette
    // given. The wait returns once the terminal has shown what was written to it (see suspend).
    explicit TerminalSession(
        Palette palette = Palette::Colours, std::function<void()> waitUntilShown = [] {});

    // One write per frame.
    void present(const ScreenModel& screen) override;
    void invalidate() override;
    void resized() override;
    void suspend(const ScreenModel& screen, CursorPlacement placement) override;
    void resume() override;

    // Undoes every change: every mode put back, the cursor placed as asked and shown in the
    // terminal's default shape, and the modes found at the start.
    void giveBack(const ScreenModel& screen, CursorPlacement placement);
    // After a child program: raw mode again; with the next frame every mode the child may have
    // left on put back, and the run's own modes set again.
    void retakeAfterChild();

  private:
    enum class ModesBack { AtOnce, OnceShown };
    void giveBack(const ScreenModel& screen, CursorPlacement placement, ModesBack modes);
    void take();

    Renderer renderer_;
    std::function<void()> waitUntilShown_;
    std::string modesToSet_;  // written before the next frame
};

}  // namespace zelto
