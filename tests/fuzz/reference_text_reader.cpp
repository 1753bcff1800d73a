#include "reference_text_reader.h"

#include <optional>
#include <string>
#include <utility>

#include "base/utf8.h"

namespace zelto::fuzzing {
namespace {

constexpr int kNUL = 0x00, kLF = 0x0A, kCR = 0x0D, kSUB = 0x1A, kBlank = 0x20, kQuote = 0x22,
              kComma = 0x2C, kTab = 0x09;

constexpr int kInputPastEndOfFile = 62;
// One text holds at most 32767 characters; a longer one is an illegal function call. In the DOS
// form a character is a byte; in the Unix form it is a code point of a text that is UTF-8
// throughout, else a byte (code page 437).
constexpr std::size_t kLongestText = 32767;
constexpr int kTextTooLong = 5;

// Appends the byte; false when the DOS text is already as long as a text can be. A Unix text is
// judged when it is whole.
bool appendByte(std::string& text, int byte, TextForm form) {
    if (form == TextForm::Dos && text.size() >= kLongestText) return false;
    text += static_cast<char>(byte);
    return true;
}

std::size_t charactersOf(const std::string& text, TextForm form) {
    if (form == TextForm::Unix) {
        if (std::optional<std::u32string> characters = decodeUtf8(text)) return characters->size();
    }
    return text.size();
}

// The text read, or the failure of one too long.
ReadResult whole(std::string text, TextForm form) {
    if (charactersOf(text, form) > kLongestText) return {{}, kTextTooLong};
    return {std::move(text), 0};
}

std::string trimmedPlainField(const std::string& field) {
    std::size_t first = 0;
    while (first < field.size() &&
           (field[first] == kBlank || field[first] == kTab || field[first] == kLF)) {
        ++first;
    }
    std::size_t end = field.size();
    while (end > first && field[end - 1] == kBlank) --end;
    return field.substr(first, end - first);
}

}  // namespace

int ReferenceTextReader::take() {
    if (ended_) return kNoByte;
    if (next_ == bytes_.size() || bytes_[next_] == kSUB) {
        ended_ = true;  // a SUB is not taken: the file is over where it stands
        return kNoByte;
    }
    return static_cast<unsigned char>(bytes_[next_++]);
}

bool ReferenceTextReader::endsLine(int byte) const {
    return byte == kCR || (byte == kLF && form_ == TextForm::Unix);
}

void ReferenceTextReader::takeRestOfLineEnd(int first) {
    int second = first == kCR ? kLF : kCR;
    int next = take();
    if (next != kNoByte && next != second) putBack();
}

bool ReferenceTextReader::atEnd() {
    if (take() == kNoByte) return true;
    putBack();
    return false;
}

// A dropped NUL is not there at all: the byte after it counts as directly following the byte
// before it.
ReadResult ReferenceTextReader::readLine() {
    int byte = take();
    if (byte == kNoByte) return {{}, kInputPastEndOfFile};
    ReadResult line;
    bool afterLineFeed = false;
    for (; byte != kNoByte; byte = take()) {
        if (byte == kNUL) continue;
        if (endsLine(byte) && !afterLineFeed) {
            takeRestOfLineEnd(byte);
            return whole(std::move(line.text), form_);
        }
        if (!appendByte(line.text, byte, form_)) return {{}, kTextTooLong};
        afterLineFeed = byte == kLF;
    }
    return whole(std::move(line.text), form_);
}

ReadResult ReferenceTextReader::readField() {
    int byte = take();
    while (byte == kBlank) byte = take();
    if (byte == kNoByte) return {{}, kInputPastEndOfFile};
    if (byte == kQuote) return quotedField();
    return plainField(byte);
}

ReadResult ReferenceTextReader::quotedField() {
    ReadResult field;
    for (int byte = take(); byte != kNoByte && byte != kQuote; byte = take()) {
        if (byte == kNUL) continue;
        if (!appendByte(field.text, byte, form_)) return {{}, kTextTooLong};
    }
    if (charactersOf(field.text, form_) > kLongestText) return {{}, kTextTooLong};
    int byte = take();
    while (byte == kBlank) byte = take();
    if (endsLine(byte)) {
        takeRestOfLineEnd(byte);
    } else if (byte != kComma && byte != kNoByte) {
        putBack();
    }
    return field;
}

ReadResult ReferenceTextReader::plainField(int first) {
    std::string field;
    bool afterLineFeed = false;
    for (int byte = first; byte != kNoByte; byte = take()) {
        if (byte == kNUL) continue;
        if (byte == kComma) break;
        if (byte == kLF && form_ == TextForm::Dos) {
            afterLineFeed = true;
            continue;
        }
        if (byte == kCR && afterLineFeed) {
            afterLineFeed = false;
            continue;
        }
        if (endsLine(byte)) {
            takeRestOfLineEnd(byte);
            break;
        }
        afterLineFeed = false;
        if (!appendByte(field, byte, form_)) return {{}, kTextTooLong};
    }
    if (charactersOf(field, form_) > kLongestText) return {{}, kTextTooLong};
    return {trimmedPlainField(field), 0};
}

}  // namespace zelto::fuzzing
