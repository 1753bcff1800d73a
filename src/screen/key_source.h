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
    enum class Kind {
        Key,
        Paste,
        NoKey,
        InputEnded,
        Break,
        Terminate,
        Suspend,
        Continued,
        Repaint
    };
    Kind kind = Kind::NoKey;
    Key key;          // with Kind::Key
    TextLine pasted;  // with Kind::Paste
};

// Whether asking for the next key event waits for one: a poll gives NoKey when nothing is there.
enum class KeyWait { Poll, UntilEvent };

class KeySource {
  public:
    virtual ~KeySource() = default;
    virtual KeyEvent next(KeyWait wait) = 0;
    // Drops keys typed ahead.
    virtual void discardTypeAhead() = 0;
};

}  // namespace zelto
