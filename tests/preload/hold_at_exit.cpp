// Preloaded into zelto by the tests of the end of a run: once the program has ended (main has
// returned or exit was called, and every exit handler the program registered has run), it is
// held, so that a test can send signals to a process whose run is over.
#include "hold.h"

namespace {

// Registered before main runs, so it runs after every handler the program registers itself.
__attribute__((constructor)) void registerHold() {
    std::atexit(holdUntilGo);
}

}  // namespace
