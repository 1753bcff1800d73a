// Where the console shows its screen model: the terminal in a run; in tests an emulated
// terminal, or nothing at all.
#pragma once

#include "screen/screen_model.h"

namespace zelto {

// Where the terminal's cursor goes when the terminal is given back: to the console's cursor, to a
// fresh line at the terminal's bottom (for a shell that will write there while the program is
// stopped), or nowhere (a failure report has written past it).
enum class CursorPlacement { AtConsoleCursor, OnAFreshLine, WhereItStands };

class Display {
  public:
    virtual ~Display() = default;
    // Brings the display to the model, its pending effects included.
    virtual void present(const ScreenModel& screen) = 0;
    // The terminal's content is no longer known (resize, return from a stop or a child).
    virtual void invalidate() = 0;
    // The terminal's size changed and it has reflowed what it showed: all of it is cleared and
    // every cell known is painted again.
    virtual void resized() { invalidate(); }
    // Gives the terminal back as at the end of a run and stops the job the program belongs to;
    // returns once the job goes on (at once where it cannot stop), with the terminal taken
    // again and its content no longer known. A display without a terminal only forgets it.
    virtual void suspend(const ScreenModel&, CursorPlacement) { invalidate(); }
    // The program went on after a stop it did not make itself: the terminal is taken again and
    // its content is no longer known.
    virtual void resume() { invalidate(); }
};

}  // namespace zelto
