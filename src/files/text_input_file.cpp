#include "files/text_input_file.h"

#include <cstring>

#include "app/failure.h"
#include "files/file_channels.h"
#include "files/file_names.h"

namespace zelto {
namespace {

constexpr char kBlank = ' ';
constexpr char kTab = '\t';
constexpr char kQuote = '"';
constexpr char kComma = ',';

Channel& readingChannel(int number) {
    return channelInUse(number, ChannelUse::Reading);
}

// True while the buffer holds a byte to look at; reads the next 512 bytes when it is used up.
bool fillBuffer(Channel& file) {
    if (file.ended) return false;
    if (file.next < file.count) return true;
    platform::TransferResult got =
        platform::readFile(file.descriptor, file.buffer.data(), file.buffer.size());
    if (got.failure) fail(*got.failure);
    file.count = got.count;
    file.next = 0;
    if (file.count == 0) file.ended = true;
    return !file.ended;
}

// The next byte, left in place; -1 when there is none. A SUB ends the file where it stands.
int peekByte(Channel& file) {
    if (!fillBuffer(file)) return -1;
    char byte = file.buffer[file.next];
    if (byte == kSUB) {
        file.ended = true;
        return -1;
    }
    return static_cast<unsigned char>(byte);
}

int takeByte(Channel& file) {
    int byte = peekByte(file);
    if (byte >= 0) ++file.next;
    return byte;
}

void takeIfNext(Channel& file, char wanted) {
    if (peekByte(file) == static_cast<unsigned char>(wanted)) ++file.next;
}

void appendChecked(Text& text, const char* bytes, std::size_t length) {
    if (length > kMaxTextLength - text.size()) fail(FailureNumber::IllegalFunctionCall);
    text.append(bytes, length);
}

void appendChecked(Text& text, char byte) {
    appendChecked(text, &byte, 1);
}

bool stopsLine(char byte) {
    return byte == kCR || byte == kNUL || byte == kSUB;
}

// The first CR, NUL or SUB in [from, to), or to. Text bytes lie above SUB, so one comparison
// passes almost every byte.
const char* findLineStop(const char* from, const char* to) {
    while (from < to && (static_cast<unsigned char>(*from) > kSUB || !stopsLine(*from))) ++from;
    return from;
}

Text quotedField(Channel& file) {
    Text field;
    for (int byte = takeByte(file); byte >= 0 && byte != kQuote; byte = takeByte(file)) {
        if (byte != kNUL) appendChecked(field, static_cast<char>(byte));
    }
    while (peekByte(file) == kBlank) ++file.next;
    int next = peekByte(file);
    if (next == kComma) {
        ++file.next;
    } else if (next == kCR) {
        ++file.next;
        takeIfNext(file, kLF);
    }
    return field;
}

// LF bytes, and a CR right after an LF, are dropped from a plain field.
Text plainField(Channel& file) {
    Text field;
    bool afterLineFeed = false;
    for (int byte = takeByte(file); byte >= 0; byte = takeByte(file)) {
        if (byte == kNUL) continue;
        if (byte == kComma) break;
        if (byte == kLF) {
            afterLineFeed = true;
            continue;
        }
        if (byte == kCR) {
            if (afterLineFeed) {
                afterLineFeed = false;
                continue;
            }
            takeIfNext(file, kLF);
            break;
        }
        afterLineFeed = false;
        appendChecked(field, static_cast<char>(byte));
    }
    return field;
}

Text trimmedPlainField(const Text& field) {
    std::size_t first = field.find_first_not_of(std::string_view(" \t\n", 3));
    if (first == Text::npos) return {};
    std::size_t last = field.find_last_not_of(kBlank);
    return field.substr(first, last + 1 - first);
}

}  // namespace

void TextInputFile::open(std::string_view name, int channel) {
    Channel& file = freeChannel(channel);
    ResolvedName resolved = resolveFileName(name);
    if (resolved.device != DeviceName::None) fail(FailureNumber::DeviceUnavailable);
    if (!resolved.exists) fail(FailureNumber::FileNotFound);
    platform::OpenResult opened = platform::openForReading(resolved.hostPath);
    if (opened.failure) fail(*opened.failure);
    file = Channel{};
    file.use = ChannelUse::Reading;
    file.descriptor = opened.descriptor;
    file.dosName = resolved.dosName;
    file.identity = platform::descriptorIdentity(opened.descriptor);
}

bool TextInputFile::atEnd(int channel) {
    return peekByte(readingChannel(channel)) < 0;
}

Text TextInputFile::readLine(int channel) {
    Channel& file = readingChannel(channel);
    if (peekByte(file) < 0) fail(FailureNumber::InputPastEndOfFile);
    Text line;
    // Whether the last byte taken was an LF: a CR right after one belongs to the line.
    bool afterLineFeed = false;
    while (fillBuffer(file)) {
        const char* from = file.buffer.data() + file.next;
        const char* to = file.buffer.data() + file.count;
        const char* stop = findLineStop(from, to);
        if (stop > from) {
            appendChecked(line, from, static_cast<std::size_t>(stop - from));
            afterLineFeed = stop[-1] == kLF;
        }
        file.next = static_cast<std::size_t>(stop - file.buffer.data());
        if (stop == to) continue;
        if (*stop == kSUB) {
            file.ended = true;
            break;
        }
        ++file.next;
        if (*stop == kNUL) continue;
        if (afterLineFeed) {
            appendChecked(line, kCR);
            afterLineFeed = false;
            continue;
        }
        takeIfNext(file, kLF);
        break;
    }
    return line;
}

Text TextInputFile::readField(int channel) {
    Channel& file = readingChannel(channel);
    while (peekByte(file) == kBlank) ++file.next;
    int first = peekByte(file);
    if (first < 0) fail(FailureNumber::InputPastEndOfFile);
    if (first == kQuote) {
        ++file.next;
        return quotedField(file);
    }
    return trimmedPlainField(plainField(file));
}

void TextInputFile::close(int channel) {
    if (auto failure = closeChannel(channelNumbered(channel))) fail(*failure);
}

}  // namespace zelto
