#include "reference_text_reader.h"

namespace zelto::fuzzing {
namespace {

constexpr int kNUL = 0x00, kLF = 0x0A, kCR = 0x0D, kSUB = 0x1A, kBlank = 0x20, kQuote = 0x22,
              kComma = 0x2C, kTab = 0x09;

constexpr int kInputPastEndOfFile = 62;
// One text holds at most 32767 bytes; a longer one is an illegal function call.
constexpr std::size_t kLongestText = 32767;
constexpr int kTextTooLong = 5;

// Appends the byte; false when the text is already as long as a text can be.
bool appendByte(std::string& text, int byte) {
    if (text.size() >= kLongestText) return false;
    text += static_cast<char>(byte);
    return true;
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
            return line;
        }
        if (!appendByte(line.text, byte)) return {{}, kTextTooLong};
        afterLineFeed = byte == kLF;
    }
    return line;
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
        if (!appendByte(field.text, byte)) return {{}, kTextTooLong};
    }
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
        if (!appendByte(field, byte)) return {{}, kTextTooLong};
    }
    return {trimmedPlainField(field), 0};
}

}  // namespace zelto::fuzzing
