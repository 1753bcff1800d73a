// The run's hold on the real terminal. Whatever the run changes on it goes through here: raw
// mode, and through the renderer the scroll region, colours, cursor visibility and shape and
// bracketed paste. All of it is undone in one place, giveBack(), whenever the terminal goes to
// someone else: a child program, the shell while the job is stopped, the caller at the end. For
// a crash the same bytes are kept ready in the platform's restore buffer, current after every
// frame.
#pragma once

#include <functional>

#include "screen/display.h"
#include "screen/renderer.h"
#include "screen/screen_model.h"

namespace zelto {

class TerminalSession final : public Display {
  public:
    // Takes the terminal that platform::openTerminal found: raw mode, made from the modes saved
    // there, the cells shown in the palette given. The wait returns once the terminal has shown
    // what was written to it (see suspend).
    explicit TerminalSession(
        Palette palette = Palette::Colours, std::function<void()> waitUntilShown = [] {});

    // One write per frame, then the crash restore brought up to date.
    void present(const ScreenModel& screen) override;
    void invalidate() override;
    void resized() override;
    void suspend(const ScreenModel& screen, CursorPlacement placement) override;
    void resume() override;

    // Undoes every change: the look, with the cursor placed as asked and shown in the
    // terminal's default shape, and the modes found at the start.
    void giveBack(const ScreenModel& screen, CursorPlacement placement);
    // After a child program: what a full-screen program may have left on switched off, raw
    // mode again.
    void takeBackFromChild();

  private:
    enum class ModesBack { AtOnce, OnceShown };
    void giveBack(const ScreenModel& screen, CursorPlacement placement, ModesBack modes);
    void keepCrashRestoreCurrent(const TerminalLook& look);

    Renderer renderer_;
    std::function<void()> waitUntilShown_;
};

}  // namespace zelto
