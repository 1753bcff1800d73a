// Turns the bytes a terminal keyboard sends into PC keys. It does no I/O: bytes go in, a time-out
// is reported to it when no byte followed a lone Esc in time, and keys come out.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace zelto {

struct DecodedInput {
    enum class Kind { Key, CursorReport, Paste };
    Kind kind = Kind::Key;
    // One byte, or 0 and a scan code; with KeyEncoding::Utf8, a character beyond ASCII in UTF-8.
    // For a paste: its characters as keys of those forms one after the other, without its
    // controls (line ends, tabs, ESC).
    Text key;
    int row = 0;
    int column = 0;
};

// Whether a control sequence came after an ESC of its own, which adds Alt to its key.
enum class SequenceAlt { None, Alt };

// How the terminal sends typed characters beyond ASCII, and how they become keys: UTF-8 taken as
// its code page 437 byte (the DOS text form; characters the code page lacks give no key), UTF-8
// taken as the character itself (the Unix text form), or one byte each as they come.
enum class KeyEncoding { Utf8AsCodePage437, Utf8, SingleByte };

class KeyDecoder {
  public:
    explicit KeyDecoder(KeyEncoding encoding = KeyEncoding::Utf8AsCodePage437)
        : encoding_(encoding) {}

    void feed(std::string_view bytes);
    // The next complete key, if any. Sequences that mean nothing are dropped here.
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
    Text pastedCharacters() const;

    KeyEncoding encoding_;
    bool expectReport_ = false;
    bool timedOut_ = false;
    bool discarding_ = false;  // inside a sequence too long to be a key
    bool pasting_ = false;     // between the brackets of a paste
    std::string pasted_;       // the paste's bytes so far
    std::string pending_;
};

// The PC key of a terminal control sequence (the bytes after ESC, such as "[1;5C" or "OP"), or
// nothing when the sequence names no key.
std::optional<Text> keyForSequence(std::string_view sequence, SequenceAlt alt = SequenceAlt::None);

}  // namespace zelto
