// The run's console on the real terminal: drawing through the renderer, keys through the
// decoder, and the hand-over of the terminal around a child program and at the end.
#pragma once

namespace zelto {

// Finds the terminal, enters raw mode, takes the cursor position and attaches the display and
// the keyboard to the run's console. Without a terminal the console keeps its model only, and
// keys still come from standard input.
void startTerminalConsole();

// Before a child runs: the cursor shown as an underline where the console's cursor stands,
// everything written out, the terminal's saved modes back.
void handTerminalToChild();
// After it ended: the modes then in force saved, raw mode again, the cursor position taken from
// the terminal and the cursor hidden.
void takeTerminalFromChild();

// At the end of the run: the console's look put back and the terminal's saved modes restored;
// from then on stops, continues and resizes take their default course.
void restoreTerminalConsole();

}  // namespace zelto
