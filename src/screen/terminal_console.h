// The console at its terminal: the console's model (console.h) shown on a display and fed with
// keys from a key source. Here the waits for keys answer stops, continues and resizes, and the
// terminal is handed to a child program and given back at the end. In a run the entry makes one
// and takes the host's terminal with it; tests give it a display and a key source of their own.
#pragma once

#include <optional>

#include "base/text_form.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/key_source.h"
#include "screen/terminal_keyboard.h"
#include "screen/terminal_session.h"

namespace zelto {

class TerminalConsole {
  public:
    // The model only: no display, and the input ends at once.
    TerminalConsole() = default;
    // Shown on the display, keys from the source; either may be null.
    TerminalConsole(Display* display, KeySource* keys) : display_(display), keys_(keys) {}
    ~TerminalConsole();
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Finds the host's terminal, enters raw mode, takes the cursor position and shows the console
    // there, keys from its keyboard; a stop is answered from then on, in the waits for files too.
    // Without a terminal the console keeps its model only, and keys still come from standard
    // input. The signal handlers are the entry's, in place before this.
    void takeHostTerminal(TextForm form);

    Console& console() { return console_; }
    const Console& console() const { return console_; }

    // Shows the model on the display now.
    void flush();
    // The next key event, with stops, continues, resizes and the end of the run dealt with here.
    KeyEvent nextKeyEvent();
    // The next key, waiting for it without spinning; the end of the input ends the run.
    Key waitKey();
    void discardTypeAhead();
    // A stop asked while the run waits for something other than a key (a data file that is slow
    // to open or to read): the terminal given back and the job stopped, as at a wait for a key,
    // and on return the screen repainted.
    void answerStop();

    // After this, the console no longer places the terminal's cursor (the failure report has
    // written past it), and at the end it goes to a fresh line below the screen.
    void detach() { detached_ = true; }
    // Once detached, called when the terminal is the program's again after a stop.
    void setAfterStop(void (*write)()) { afterStop_ = write; }

    // Before a child runs: everything written out, the cursor shown in the terminal's default
    // shape where the console's cursor stands, the modes found at the start back.
    void handToChild();
    // After it ended: what a full-screen program may have left on switched off, raw mode again
    // (made from the modes found at the start), the cursor position taken from the terminal and
    // the cursor hidden.
    void takeBackAfterChild();
    // At the end of the run: the console's look put back and the terminal's saved modes restored;
    // from then on stops, continues and resizes take their default course.
    void giveBackAtEnd();

  private:
    bool takeTerminalEvent(KeyEvent::Kind kind);
    void takenBack();
    void takeTerminalCursor(CursorTaken when);
    static void answerStopFor(void* terminalConsole);

    Console console_;
    Display* display_ = nullptr;
    KeySource* keys_ = nullptr;
    bool detached_ = false;
    void (*afterStop_)() = nullptr;
    // The host's terminal, once taken: its keyboard and, when there is a terminal, the session.
    HostKeyboardInput hostInput_;
    std::optional<TerminalKeyboard> keyboard_;
    std::optional<TerminalSession> session_;
};

}  // namespace zelto
