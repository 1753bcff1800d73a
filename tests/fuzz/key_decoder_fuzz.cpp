// The key decoder on the fuzzer's bytes, split into reads at fuzzer-chosen points, with time-outs,
// cursor report requests and discarded type-ahead between reads. Every character key must be a
// character of the form in use, no control of C1, and a paste holds no controls; a control
// sequence that began with ESC [ or ESC O gives no key before its final byte and at most one at
// it; and how the bytes were split into reads changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page_437.h"
#include "fuzz_support.h"
#include "screen/key_decoder.h"

namespace zelto::fuzzing {
namespace {

constexpr unsigned char kEsc = 0x1B;

// One read from the terminal and what the caller does around it.
struct Read {
    std::string_view bytes;
    bool expectReport = false;  // asks for a cursor report before the read
    bool discardFirst = false;  // drops what is held before the read, as type-ahead is dropped
    bool timeOutAfter = false;  // no further byte comes in time after the read
};

// Each read is a header byte and up to 31 bytes: the low five bits give the count, the top
// three the caller's steps.
std::vector<Read> readsOf(std::string_view input) {
    std::vector<Read> reads;
    while (!input.empty()) {
        auto header = static_cast<unsigned char>(input[0]);
        input.remove_prefix(1);
        std::size_t count = header & 0x1Fu;
        if (count > input.size()) count = input.size();
        reads.push_back(Read{input.substr(0, count), (header & 0x20u) != 0, (header & 0x40u) != 0,
                             (header & 0x80u) != 0});
        input.remove_prefix(count);
    }
    return reads;
}

// Follows the bytes as a terminal writes them, to tell which bytes lie inside a control
// sequence that began with ESC [ or ESC O (an X10 mouse report's three bytes after "ESC [ M"
// included; the text of a paste ends with a sequence that gives the paste, which is no typed
// character): from its introducer to the first byte that ends it,
// a final byte 0x40-0x7E, or the '$' after digits of rxvt's Shift forms. The Linux console's
// function keys carry a second '[' before their final byte. An ESC cancels a sequence and
// begins the next. A '$' after more digits than any key has may end a sequence or not; the
// bytes after it are not judged until the next ESC, which begins an escape either way. Inside a
// paste only its closing bracket counts, as one sequence; a time-out ends the paste there.
class SequenceTracker {
  public:
    enum class Place { Outside, Inside, Final, Unjudged };

    Place take(unsigned char byte) {
        switch (state_) {
            case State::Ground:
                if (byte == kEsc) state_ = State::AfterEsc;
                return Place::Outside;
            case State::AfterEsc:
                if (byte == '[' || byte == 'O') {
                    state_ = State::InSequence;
                    introducer_ = byte;
                    length_ = 0;
                    digits_ = 0;
                    body_.clear();
                    return Place::Inside;
                }
                if (byte != kEsc) state_ = State::Ground;
                return Place::Outside;
            case State::InSequence:
                return takeInSequence(byte);
            case State::MaybeEnded:
                if (byte == kEsc) state_ = State::AfterEsc;
                return Place::Unjudged;
            case State::MouseBytes:
                // The report is one input, which ends with its last byte.
                if (--mouseBytesLeft_ > 0) return Place::Inside;
                state_ = State::Ground;
                return Place::Final;
            case State::Pasting:
                return takeInPaste(byte);
        }
        return Place::Outside;
    }

    // A lone ESC that no byte followed in time was a key of its own.
    void timedOut() {
        if (state_ == State::AfterEsc || state_ == State::Pasting) state_ = State::Ground;
    }
    void discard() { state_ = State::Ground; }

  private:
    static constexpr std::size_t kMostRxvtDigits = 2;        // "ESC [ 2 $" to "ESC [ 24 $"
    static constexpr std::size_t kX10MouseBytes = 3;         // after "ESC [ M", whatever they are
    static constexpr std::string_view kPasteStart = "200~";  // after "ESC ["
    static constexpr std::string_view kPasteEnd = "\x1b[201~";
    enum class State { Ground, AfterEsc, InSequence, MaybeEnded, MouseBytes, Pasting };

    Place takeInPaste(unsigned char byte) {
        if (byte == static_cast<unsigned char>(kPasteEnd[endMatched_])) {
            if (++endMatched_ < kPasteEnd.size()) return Place::Inside;
            state_ = State::Ground;
            return Place::Final;
        }
        endMatched_ = byte == kEsc ? 1 : 0;
        return endMatched_ > 0 ? Place::Inside : Place::Outside;
    }

    Place takeInSequence(unsigned char byte) {
        if (byte == kEsc) {  // cancels the sequence and begins another
            state_ = State::AfterEsc;
            return Place::Outside;
        }
        ++length_;
        body_ += static_cast<char>(byte);
        bool linuxSecondBracket = introducer_ == '[' && length_ == 1 && byte == '[';
        bool rxvtEnd = byte == '$' && digits_ > 0 && digits_ == length_ - 1;
        if (!linuxSecondBracket && ((byte >= 0x40 && byte <= 0x7E) || rxvtEnd)) {
            state_ = rxvtEnd && digits_ > kMostRxvtDigits ? State::MaybeEnded : State::Ground;
            if (introducer_ == '[' && length_ == 1 && byte == 'M') {
                state_ = State::MouseBytes;
                mouseBytesLeft_ = kX10MouseBytes;
            }
            if (introducer_ == '[' && body_ == kPasteStart) {
                state_ = State::Pasting;
                endMatched_ = 0;
            }
            return Place::Final;
        }
        if (byte >= '0' && byte <= '9') ++digits_;
        return Place::Inside;
    }

    State state_ = State::Ground;
    unsigned char introducer_ = 0;
    std::size_t length_ = 0;  // bytes after the introducer
    std::size_t digits_ = 0;
    std::size_t mouseBytesLeft_ = 0;
    std::string body_;            // the bytes after the introducer
    std::size_t endMatched_ = 0;  // bytes of a paste's closing bracket seen so far
};

bool isUnicodeCharacter(char32_t character) {
    return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

void checkShape(const DecodedInput& input, KeyEncoding encoding) {
    if (input.kind == DecodedInput::Kind::Paste) {
        for (char32_t character : input.pasted.characters()) {
            require(isUnicodeCharacter(character) && character >= 0x20 && character != 0x7F,
                    "a paste holds characters and no controls");
        }
        return;
    }
    if (input.kind != DecodedInput::Kind::Key || !input.key.isCharacter()) return;
    char32_t character = input.key.character();
    require(isUnicodeCharacter(character), "a character key is a Unicode character");
    require(character < 0x80 || character > 0x9F, "no C1 control is a character key");
    require(encoding == KeyEncoding::Utf8 || toCodePage437(character),
            "outside the Unix form a character key is one of code page 437");
}

// Takes every input the decoder can give now.
std::size_t drain(KeyDecoder& decoder, KeyEncoding encoding, std::vector<DecodedInput>& out) {
    std::size_t before = out.size();
    while (auto input = decoder.next()) {
        checkShape(*input, encoding);
        out.push_back(*input);
    }
    return out.size() - before;
}

void prepare(KeyDecoder& decoder, const Read& read) {
    if (read.discardFirst) decoder.clear();
    if (read.expectReport) decoder.expectCursorReport();
}

void finish(KeyDecoder& decoder, KeyEncoding encoding, const Read& read,
            std::vector<DecodedInput>& out) {
    if (!read.timeOutAfter) return;
    decoder.timedOut();
    drain(decoder, encoding, out);
}

std::vector<DecodedInput> decodeReadByRead(KeyEncoding encoding, const std::vector<Read>& reads) {
    KeyDecoder decoder(encoding);
    std::vector<DecodedInput> out;
    for (const Read& read : reads) {
        prepare(decoder, read);
        if (!read.bytes.empty()) decoder.feed(read.bytes);
        drain(decoder, encoding, out);
        finish(decoder, encoding, read, out);
    }
    return out;
}

// The same bytes one at a time, each checked against where it lies in a sequence.
std::vector<DecodedInput> decodeByteByByte(KeyEncoding encoding, const std::vector<Read>& reads) {
    KeyDecoder decoder(encoding);
    SequenceTracker tracker;
    std::vector<DecodedInput> out;
    for (const Read& read : reads) {
        prepare(decoder, read);
        if (read.discardFirst) tracker.discard();
        for (char byte : read.bytes) {
            decoder.feed(std::string_view(&byte, 1));
            SequenceTracker::Place place = tracker.take(static_cast<unsigned char>(byte));
            std::size_t given = drain(decoder, encoding, out);
            if (place == SequenceTracker::Place::Inside) {
                require(given == 0, "no key comes out before a sequence's final byte");
            } else if (place == SequenceTracker::Place::Final) {
                require(given <= 1, "a sequence gives at most one key");
                require(given == 0 || out.back().kind != DecodedInput::Kind::Key ||
                            out.back().key != Key::character(byte),
                        "a sequence's final byte does not come out as a typed character");
            }
        }
        finish(decoder, encoding, read, out);
        if (read.timeOutAfter) tracker.timedOut();
    }
    return out;
}

bool sameInputs(const std::vector<DecodedInput>& a, const std::vector<DecodedInput>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (a[index].kind != b[index].kind || a[index].key != b[index].key ||
            a[index].pasted != b[index].pasted || a[index].row != b[index].row ||
            a[index].column != b[index].column) {
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace zelto::fuzzing

// The first byte chooses how typed characters come (a terminal that is not UTF-8, UTF-8 taken as
// code page 437 or as itself); the reads follow.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr KeyEncoding kEncodings[] = {KeyEncoding::SingleByte, KeyEncoding::Utf8AsCodePage437,
                                          KeyEncoding::Utf8};
    KeyEncoding encoding = kEncodings[data[0] % 3];
    std::vector<Read> reads = readsOf(input.substr(1));
    require(sameInputs(decodeReadByRead(encoding, reads), decodeByteByByte(encoding, reads)),
            "the keys do not depend on how the bytes were split into reads");
    return 0;
}
