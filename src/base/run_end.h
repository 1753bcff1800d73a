// The ordinary end of a run, wherever it is decided (the input ended at the menu, a signal asked
// the run to end): endRun unwinds to the entry, which closes the run in one place.
#pragma once

namespace zelto {

// What endRun throws; only the entry catches it. It is no failure: nothing is reported.
struct RunEnd {};

[[noreturn]] inline void endRun() {
    throw RunEnd{};
}

}  // namespace zelto
