// Turns the bytes a terminal keyboard sends into PC keys. It does no I/O: bytes go in, a time-out
// is reported to it when no byte came in time, and one input comes out per step.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text_line.h"
#include "base/utf8.h"
#include "screen/key.h"

namespace zelto {

// One input of the terminal: a key, a cursor position report, or a paste.
struct DecodedInput {
    enum class Kind { Key, CursorReport, Paste };
    Kind kind = Kind::Key;
    zelto::Key key;
    // A paste's characters, without its controls (line ends, tabs, ESC).
    TextLine pasted;
    int row = 0;
    int column = 0;
};

// How the terminal sends typed characters beyond ASCII, and how they become keys: UTF-8 taken as
// a character of code page 437 (the DOS text form; characters the code page lacks mean nothing),
// UTF-8 taken as the character itself (the Unix text form), or one byte each as they come, each
// its code page 437 character.
enum class KeyEncoding { Utf8AsCodePage437, Utf8, SingleByte };

// How the bytes beyond ASCII of a paste become characters when the terminal sends single bytes:
// each its code page 437 character, as typed; or, in the Unix text form, a valid UTF-8 sequence
// that character and every other byte its code page 437 character.
enum class SingleBytePastes { CodePage437, Utf8WhereValid };

// What the bytes held wait for: nothing, the rest of a key (a lone Esc, a character cut short:
// the caller waits the Esc delay), or the rest of a paste (its closing bracket: the caller waits
// a second without a byte, then the paste ends there and what follows is keys again).
enum class Awaiting { Nothing, RestOfKey, RestOfPaste };

class KeyDecoder {
  public:
    explicit KeyDecoder(KeyEncoding encoding = KeyEncoding::Utf8AsCodePage437,
                        SingleBytePastes pastes = SingleBytePastes::CodePage437)
        : encoding_(encoding), pastes_(pastes) {}

    void feed(std::string_view bytes);
    // The next complete input, if any. A whole input that means nothing is Key::nothing().
    std::optional<DecodedInput> next();
    // What the bytes held wait for: the caller waits that long for more, then calls timedOut().
    Awaiting awaiting() const;
    // No further byte came in time: a lone Esc becomes the Esc key, an unclosed paste ends.
    void timedOut();
    // The next "ESC [ row ; col R" is a cursor position report, not a key; once one has come, or
    // the wait for it is given up, such a sequence is a key again.
    void expectCursorReport() { expectReport_ = true; }
    void stopExpectingCursorReport() { expectReport_ = false; }
    void clear() {
        pending_.clear();
        discarding_ = false;
        pasting_ = false;
        pasted_.clear();
    }

  private:
    // One step over the bytes held: how many it takes, and the input they make, if any (the
    // opening bracket of a paste makes none by itself). No step: the bytes wait for more.
    struct Step {
        std::size_t used = 0;
        std::optional<DecodedInput> input;
    };
    std::optional<Step> scanOne();
    std::optional<Step> scanEscape();
    std::optional<Step> scanControlSequence();
    std::optional<Step> controlSequence(std::size_t used);
    bool escapeWaitsForMore() const;
    std::optional<Step> scanCharacter();
    Step discardThroughFinal();
    std::optional<DecodedInput> takePaste();
    DecodedInput endPaste();
    std::u32string pastedCharacters() const;
    std::u32string singleBytePasted() const;
    std::optional<Key> characterKey(const Utf8Scan& scan) const;

    KeyEncoding encoding_;
    SingleBytePastes pastes_;
    bool expectReport_ = false;
    bool timedOut_ = false;
    bool discarding_ = false;  // inside a sequence too long to be a key
    bool pasting_ = false;     // between the brackets of a paste
    std::string pasted_;       // the paste's bytes so far
    std::string pending_;
};

// The PC key of a terminal control sequence (the bytes after ESC, such as "[1;5C" or "OP"), or
// nothing when the sequence names no key.
std::optional<Key> keyForSequence(std::string_view sequence);

}  // namespace zelto
