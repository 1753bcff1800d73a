// The run's console on the real terminal: drawing through the renderer, keys through the
// decoder, and the hand-over of the terminal around a child program and at the end.
#pragma once

#include "base/text_form.h"

namespace zelto {

// Finds the terminal, enters raw mode, takes the cursor position and attaches the display and
// the keyboard to the run's console; a stop is answered from then on, in the waits for files
// too. Without a terminal the console keeps its model only, and keys still come from standard
// input. The signal handlers are the entry's, in place before this.
void startTerminalConsole(TextForm form);

// Before a child runs: everything written out, the cursor shown in the terminal's default shape
// where the console's cursor stands, the modes found at the start back.
void handTerminalToChild();
// After it ended: what a full-screen program may have left on switched off, raw mode again
// (made from the modes found at the start), the cursor position taken from the terminal and
// the cursor hidden.
void takeTerminalFromChild();

// At the end of the run: the console's look put back and the terminal's saved modes restored;
// from then on stops, continues and resizes take their default course.
void restoreTerminalConsole();

}  // namespace zelto
