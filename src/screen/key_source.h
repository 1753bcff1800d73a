// Where the console's keys come from: the terminal keyboard, or one byte each from a redirected
// standard input; tests give them from a script.
#pragma once

#include "base/text_line.h"
#include "screen/key.h"

namespace zelto {

// A key, or why there is none. Paste: text pasted at the terminal, its characters (no controls
// among them); Suspend: Ctrl-Z at a terminal, or a stop asked by signal;
// Continued: the program went on after a stop it did not make itself; Repaint: the terminal's
// size changed.
struct KeyEvent {
    enum class Kind { Key, Paste, InputEnded, Break, Terminate, Suspend, Continued, Repaint };
    Kind kind = Kind::Key;
    Key key;          // with Kind::Key
    TextLine pasted;  // with Kind::Paste
};

class KeySource {
  public:
    virtual ~KeySource() = default;
    // The next key event, waiting for it without spinning.
    virtual KeyEvent next() = 0;
    // Drops keys typed ahead.
    virtual void discardTypeAhead() = 0;
};

}  // namespace zelto
