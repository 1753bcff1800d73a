// Turns the bytes a terminal keyboard sends into PC keys. It does no I/O: bytes go in, a time-out
// is reported to it when no byte followed a lone Esc in time, and keys come out.
#pragma once

#include <deque>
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

// Whether a control sequence came after an ESC of its own, which adds Alt to its key.
enum class SequenceAlt { None, Alt };

// How the terminal sends typed characters beyond ASCII, and how they become keys: UTF-8 taken as
// a character of code page 437 (the DOS text form; characters the code page lacks mean nothing),
// UTF-8 taken as the character itself (the Unix text form), or one byte each as they come, each
// its code page 437 character.
enum class KeyEncoding { Utf8AsCodePage437, Utf8, SingleByte };

// How the bytes beyond ASCII of a paste become characters when the terminal sends single bytes:
// each its code page 437 character, as typed; or, in the Unix text form, a valid UTF-8 sequence
// that character and every other byte its code page 437 character.
enum class SingleBytePastes { CodePage437, Utf8WhereValid };

class KeyDecoder {
  public:
    explicit KeyDecoder(KeyEncoding encoding = KeyEncoding::Utf8AsCodePage437,
                        SingleBytePastes pastes = SingleBytePastes::CodePage437)
        : encoding_(encoding), pastes_(pastes) {}

    void feed(std::string_view bytes);
    // The next complete input, if any. A whole input that means nothing is Key::nothing().
    std::optional<DecodedInput> next();
    // True while the bytes held could still become a longer key: the caller waits at most the Esc
    // delay for more, then calls timedOut().
    bool waitingForMore() const;
    // No further byte came in time: a lone Esc becomes the Esc key.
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
    bool holdsBytes() const { return !pending_.empty(); }

  private:
    enum class Scan { Complete, Incomplete };
    Scan scanOne(std::optional<DecodedInput>& out, std::size_t& used, bool timedOut);
    Scan scanEscape(std::optional<DecodedInput>& out, std::size_t& used, bool timedOut);
    Scan scanControlSequence(std::size_t start, std::optional<DecodedInput>& out, std::size_t& used,
                             SequenceAlt alt);
    bool escapeWaitsForMore() const;
    Scan scanCharacter(std::optional<DecodedInput>& out, std::size_t& used, bool timedOut);
    std::size_t discardThroughFinal();
    std::optional<DecodedInput> takePaste();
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
std::optional<Key> keyForSequence(std::string_view sequence, SequenceAlt alt = SequenceAlt::None);

}  // namespace zelto
