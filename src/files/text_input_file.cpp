#include "files/text_input_file.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/failure.h"
#include "files/file_channels.h"
#include "files/file_names.h"
#include "files/host_failures.h"

namespace zelto {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';

Channel& readingChannel(int number) {
    return channelInUse(number, ChannelUse::Reading);
}

bool stopsLine(char byte) {
    return byte == kCR || byte == kNUL || byte == kSUB;
}

#if defined(__SSE2__)
// The stops among 16 bytes, one bit each.
std::uint64_t stopBits16(const char* bytes) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kCR)),
                                                   _mm_cmpeq_epi8(chunk, _mm_setzero_si128())),
                                      _mm_cmpeq_epi8(chunk, _mm_set1_epi8(kSUB)));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)));
}
#endif

// The stops among 64 bytes, one bit each.
std::uint64_t stopBits64(const char* bytes) {
#if defined(__SSE2__)
    return stopBits16(bytes) | stopBits16(bytes + 16) << 16 | stopBits16(bytes + 32) << 32 |
           stopBits16(bytes + 48) << 48;
#else
    std::uint64_t bits = 0;
    for (unsigned index = 0; index < 64; ++index) {
        if (stopsLine(bytes[index])) bits |= std::uint64_t{1} << index;
    }
    return bits;
#endif
}

// Marks, once per buffer, where a CR, NUL or SUB lies, so that each line read finds its stop in
// a few bit operations instead of looking at every byte again.
void markLineStops(Channel& file) {
    const char* bytes = file.buffer.data();
    std::size_t whole = file.count / 64;
    for (std::size_t word = 0; word < whole; ++word) {
        file.lineStops[word] = stopBits64(bytes + word * 64);
    }
    for (std::size_t word = whole; word < file.lineStops.size(); ++word) {
        std::uint64_t bits = 0;
        for (std::size_t index = word * 64; index < file.count && index < word * 64 + 64; ++index) {
            if (stopsLine(bytes[index])) bits |= std::uint64_t{1} << (index % 64);
        }
        file.lineStops[word] = bits;
    }
}

// True while the buffer holds a byte to look at; reads the next 512 bytes when it is used up.
bool fillBuffer(Channel& file) {
    if (file.ended) return false;
    if (file.next < file.count) return true;
    platform::TransferResult got =
        platform::readFile(file.descriptor, file.buffer.data(), file.buffer.size());
    if (got.error != 0) fail(transferFailure(got.error));
    file.count = got.count;
    file.next = 0;
    markLineStops(file);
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

void appendChecked(Text& text, char byte) {
    if (text.size() >= kMaxTextLength) fail(FailureNumber::IllegalFunctionCall);
    text += byte;
}

// The first CR, NUL or SUB from the read position on, or the buffer's end.
const char* findLineStop(const Channel& file) {
    std::size_t word = file.next / 64;
    std::uint64_t bits = file.lineStops[word] & (~std::uint64_t{0} << (file.next % 64));
    while (bits == 0) {
        if (++word == file.lineStops.size()) return file.buffer.data() + file.count;
        bits = file.lineStops[word];
    }
    return file.buffer.data() + word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

// Whether a line read keeps the line's bytes, or only takes the line (for counting and skipping).
enum class LineBytes { Kept, Skipped };

// Adds a piece of a line: to the text when the line is kept, else only to its length, which
// is bounded either way.
template <LineBytes kBytes>
void addToLine(Text& line, std::size_t& length, const char* bytes, std::size_t count) {
    if (count > kMaxTextLength - length) fail(FailureNumber::IllegalFunctionCall);
    length += count;
    if constexpr (kBytes == LineBytes::Kept) line.append(bytes, count);
}

// The line read: takes the next line and its line end, keeping its bytes in line or not.
template <LineBytes kBytes>
void takeLine(Channel& file, Text& line) {
    if (peekByte(file) < 0) fail(FailureNumber::InputPastEndOfFile);
    std::size_t length = 0;
    // Whether the last byte taken was an LF: a CR right after one belongs to the line.
    bool afterLineFeed = false;
    while (fillBuffer(file)) {
        const char* from = file.buffer.data() + file.next;
        const char* stop = findLineStop(file);
        if (stop > from) {
            addToLine<kBytes>(line, length, from, static_cast<std::size_t>(stop - from));
            afterLineFeed = stop[-1] == kLF;
        }
        file.next = static_cast<std::size_t>(stop - file.buffer.data());
        if (file.next == file.count) continue;
        if (*stop == kSUB) {
            file.ended = true;
            return;
        }
        ++file.next;
        if (*stop == kNUL) continue;
        if (afterLineFeed) {
            addToLine<kBytes>(line, length, stop, 1);
            afterLineFeed = false;
            continue;
        }
        takeIfNext(file, kLF);
        return;
    }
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
    if (opened.error != 0) fail(openFailure(opened.error, OpenPurpose::Reading));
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
    Text line;
    takeLine<LineBytes::Kept>(readingChannel(channel), line);
    return line;
}

void TextInputFile::skipLine(int channel) {
    Text unused;
    takeLine<LineBytes::Skipped>(readingChannel(channel), unused);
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
