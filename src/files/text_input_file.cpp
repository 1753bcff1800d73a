#include "files/text_input_file.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/line_ends.h"
#include "base/run_end.h"
#include "base/utf8.h"
#include "files/file_channels.h"
#include "files/file_names.h"
#include "files/host_failures.h"
#include "files/line_scanner.h"
#include "platform/signals.h"

namespace zelto {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';

ReadingChannel& readingChannel(ChannelTable& channels, int number) {
    return channels.reading(number);
}

void skipByteOrderMark(ReadingChannel& file) {
    file.next = byteOrderMarkLength(std::string_view(file.block->bytes, file.count), file.form);
}

// True while the block holds a byte to look at; reads the next block when it is used up.
bool fillBuffer(ReadingChannel& file) {
    while (!file.ended && file.next >= file.count) {
        file.blockOffset += file.count;
        platform::TransferResult got =
            platform::readFile(file.descriptor, file.block->bytes, kReadBlockSize);
        // A file that never ends (a link to /dev/zero) or a read that waits for ever (a FIFO)
        // is no reason to keep a run that was asked to end.
        if (platform::terminationPending()) endRun();
        if (got.error != 0) fail(transferFailure(got.error));
        file.count = got.count;
        file.next = 0;
        if (file.count == 0) file.ended = true;
        if (file.blockOffset == 0) skipByteOrderMark(file);
    }
    return !file.ended;
}

// The next byte, left in place; -1 when there is none. A SUB ends the file where it stands.
int peekByte(ReadingChannel& file) {
    if (!fillBuffer(file)) return -1;
    char byte = file.block->bytes[file.next];
    if (byte == kSUB) {
        file.ended = true;
        return -1;
    }
    return static_cast<unsigned char>(byte);
}

int takeByte(ReadingChannel& file) {
    int byte = peekByte(file);
    if (byte >= 0) ++file.next;
    return byte;
}

void takeIfNext(ReadingChannel& file, char wanted) {
    if (peekByte(file) == static_cast<unsigned char>(wanted)) ++file.next;
}

// The most bytes a text of the form may take: one a character in the DOS form, up to four in the
// Unix form.
constexpr std::size_t mostTextBytes(TextForm form) {
    return form == TextForm::Unix ? kMaxTextBytes : kMaxTextLength;
}

// A text longer in bytes than the longest text may still be short enough in characters (Unix
// form); one longer in characters fails.
void failWhenTooManyCharacters(const Utf8Count& count) {
    if (count.characters() > kMaxTextLength) fail(FailureNumber::IllegalFunctionCall);
}

void appendChecked(const ReadingChannel& file, Text& text, char byte) {
    if (text.size() >= mostTextBytes(file.form)) fail(FailureNumber::IllegalFunctionCall);
    text += byte;
}

// A field read whole: in the Unix form its bytes may be more than the longest text, its
// characters not.
Text checkedField(Text field) {
    if (field.size() > kMaxTextLength) {
        Utf8Count count;
        count.add(field);
        failWhenTooManyCharacters(count);
    }
    return field;
}

// Adds the bytes of a line between `from` and `to`, but for the NULs that are dropped from it.
void countLineBytes(Utf8Count& count, const char* from, const char* to) {
    while (from != to) {
        const auto* nul =
            static_cast<const char*>(std::memchr(from, kNUL, static_cast<std::size_t>(to - from)));
        const char* end = nul != nullptr ? nul : to;
        count.add(std::string_view(from, static_cast<std::size_t>(end - from)));
        from = end == to ? to : end + 1;
    }
}

// The characters of a line longer in bytes than the longest text, which fails when they are
// too many: what the blocks before counted of it (when the line began in one) and its bytes
// here. Out of the line read's loop, which seldom comes here.
[[gnu::noinline, gnu::cold]] void checkLongLine(Utf8Count& characters, bool carried,
                                                const char* from, const char* to) {
    if (!carried) characters = Utf8Count();
    countLineBytes(characters, from, to);
    failWhenTooManyCharacters(characters);
}

// Whether a line read keeps the line's bytes, or only takes the line (for counting and skipping).
enum class LineBytes { Kept, Skipped };

// Adds a piece of a line: to the text when the line is kept, else only to its length, which
// is bounded either way.
template <LineBytes kBytes, TextForm kForm>
void addToLine(Text& line, std::size_t& length, const char* bytes, std::size_t count) {
    if (count > mostTextBytes(kForm) - length) fail(FailureNumber::IllegalFunctionCall);
    length += count;
    if constexpr (kBytes == LineBytes::Kept) line.append(bytes, count);
}

// What a run of line reads does when the file has no byte left where a line would begin: the
// count pass stops there, a line read fails.
enum class AtFileEnd { Stop, Fail };

// The line read, for one line or many: takes lines and their line ends until `wanted` have
// been taken or, with AtFileEnd::Stop, until the end test would be true. Kept bytes of the
// line go to `line` (for one line). noteStart is told each line's number (from 1) and
// the offset where it begins. Gives how many lines were taken.
//
// What each byte means comes from the form's line ends (base/line_ends.h); the block scan
// only finds the bytes that may mean something other than a byte of the line.
//
// The position within the block stays in locals from one line to the next, and the lines are
// found from the block's stops, so that a count pass costs a few operations a line.
//
// In the Unix form a line may take more bytes than the longest text has characters; only a line
// that does is counted in characters, from the bytes of it in the block and what was counted of
// it in the blocks before.
template <LineBytes kBytes, TextForm kForm, typename NoteStart>
std::uint64_t takeLines(ReadingChannel& file, std::uint64_t wanted, AtFileEnd atFileEnd, Text& line,
                        NoteStart&& noteStart) {
    constexpr bool kDos = kForm == TextForm::Dos;
    std::uint64_t taken = 0;
    LineEnds ends{kForm};
    std::size_t length = 0;
    // Unix form: where the line's bytes in this block begin, and what was counted of them in the
    // blocks before, when the line began in one (carried).
    const char* lineBegin{};
    Utf8Count characters;
    bool carried = false;
    while ((taken < wanted || ends.pairMayFollow != 0) && fillBuffer(file)) {
        const char* const bytes = file.block->bytes;
        const char* const end = bytes + file.count;
        const char* at = bytes + file.next;
        // A line end ended the last block: its second byte may begin this one.
        if (ends.takePair(*at)) ++at;
        lineBegin = at;
        StopScanner stops(at, end, kDos ? kDosLineStops : kUnixLineStops);
        while (at != end) {
            if (ends.betweenLines()) {
                if (taken == wanted || LineEnds::endsFile(*at)) break;
                noteStart(taken + 1, file.blockOffset + static_cast<std::size_t>(at - bytes));
                length = 0;
                if constexpr (!kDos) {
                    lineBegin = at;
                    carried = false;
                }
            }
            const char* stop = stops.find(at);
            if (stop != at) {
                addToLine<kBytes, kForm>(line, length, at, static_cast<std::size_t>(stop - at));
                ends.takeTextRun<kForm>(stop[-1]);
            }
            at = stop;
            if (at == end) break;
            const LineByte role = ends.takeUnpaired<kForm>(*at);
            if (role != LineByte::EndsLine) [[unlikely]] {
                if (role == LineByte::EndsFile) break;
                ++at;
                if (role == LineByte::OfLine) addToLine<kBytes, kForm>(line, length, stop, 1);
                continue;
            }
            ++at;
            if (!kDos && length > kMaxTextLength) {
                checkLongLine(characters, carried, lineBegin, stop);
            }
            ++taken;
            if (at != end && ends.takePairAfter(*stop, *at)) ++at;
        }
        file.next = static_cast<std::size_t>(at - bytes);
        if (at != end && LineEnds::endsFile(*at)) file.ended = true;
        // The block goes: what it held of a line not yet ended is counted.
        if (!kDos && ends.inLine) {
            if (!carried) characters = Utf8Count();
            countLineBytes(characters, lineBegin, at);
            carried = true;
        }
    }
    // No byte is left (the end of the file or a SUB): a line begun ends here.
    if (!kDos && ends.inLine && length > kMaxTextLength) failWhenTooManyCharacters(characters);
    if (ends.inLine) ++taken;
    if (taken < wanted && atFileEnd == AtFileEnd::Fail) fail(FailureNumber::InputPastEndOfFile);
    return taken;
}

// The line read in the channel's form.
template <LineBytes kBytes, typename NoteStart>
std::uint64_t takeLinesInForm(ReadingChannel& file, std::uint64_t wanted, AtFileEnd atFileEnd,
                              Text& line, NoteStart&& noteStart) {
    if (file.form == TextForm::Unix) {
        return takeLines<kBytes, TextForm::Unix>(file, wanted, atFileEnd, line, noteStart);
    }
    return takeLines<kBytes, TextForm::Dos>(file, wanted, atFileEnd, line, noteStart);
}

void noStarts(std::uint64_t, std::uint64_t) {}

// Every state the reading may be in before a byte of which nothing is known but that it is no
// byte at the file's start: the superset is narrowed by the bytes that follow.
template <TextForm kForm>
constexpr LineEnds kAnyState[] = {{kForm, true, false, 0, false},
                                  {kForm, true, true, 0, false},
                                  {kForm, false, false, 0, false},
                                  {kForm, false, false, kCR, false},
                                  {kForm, false, false, kLF, false}};

// Whether reading the bytes [from, at) of the block, from where they start, leaves the reading
// at the beginning of a line at `at` whatever came before them. After a byte that leaves a known
// state only the bytes after the last such byte need be followed, from that one state.
template <TextForm kForm>
bool beginsLineAfter(const char* from, const char* at, bool fromFileStart) {
    const char* known = at;
    while (known != from && !LineEnds::leavesKnownState(known[-1])) --known;
    std::vector<LineEnds> states;
    if (known != from) {
        states.push_back(LineEnds{kForm, true});
    } else if (fromFileStart) {
        states.push_back(LineEnds{kForm});
    } else {
        states.assign(std::begin(kAnyState<kForm>), std::end(kAnyState<kForm>));
    }
    for (LineEnds& state : states) {
        for (const char* byte = known; byte != at; ++byte) state.takeIn<kForm>(*byte);
        if (!state.beginsLineAt(*at)) return false;
    }
    return true;
}

// How far before a noted line start its check begins to look. A line start is known from the
// bytes after the last byte before it that is no line end (or from the file's start); a run of
// line ends longer than this before it may leave it unknown, and then the file is counted again.
constexpr std::uint64_t kLineStartLookBack = 4096;

// Whether a byte ends the line after a quoted field: a CR in both forms, an LF too in the Unix
// form.
bool endsFieldLine(const ReadingChannel& file, int byte) {
    return byte == kCR || (byte == kLF && file.form == TextForm::Unix);
}

// Takes a line end whose first byte has been taken, with its second byte when that follows.
void takeRestOfLineEnd(ReadingChannel& file, char first) {
    takeIfNext(file, secondOfLineEnd(first));
}

Text quotedField(ReadingChannel& file) {
    Text field;
    for (int byte = takeByte(file); byte >= 0 && byte != kQuote; byte = takeByte(file)) {
        if (byte != kNUL) appendChecked(file, field, static_cast<char>(byte));
    }
    while (peekByte(file) == kBlank) ++file.next;
    int next = peekByte(file);
    if (next == kComma) {
        ++file.next;
    } else if (endsFieldLine(file, next)) {
        ++file.next;
        takeRestOfLineEnd(file, static_cast<char>(next));
    }
    return checkedField(std::move(field));
}

// In the DOS form LF bytes, and a CR right after an LF, are dropped from a plain field; in the
// Unix form an LF ends it as a CR does.
Text plainField(ReadingChannel& file) {
    Text field;
    bool afterLineFeed = false;
    for (int byte = takeByte(file); byte >= 0; byte = takeByte(file)) {
        if (byte == kNUL) continue;
        if (byte == kComma) break;
        if (byte == kLF && file.form == TextForm::Dos) {
            afterLineFeed = true;
            continue;
        }
        if (byte == kCR && afterLineFeed) {
            afterLineFeed = false;
            continue;
        }
        if (byte == kCR || byte == kLF) {
            takeRestOfLineEnd(file, static_cast<char>(byte));
            break;
        }
        afterLineFeed = false;
        appendChecked(file, field, static_cast<char>(byte));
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

namespace {

// Whether an open may wait (a FIFO without a writer holds it), or takes only what opens at once.
enum class OpenKinds { AnyWaiting, RegularOnly };

platform::FileKind openResolved(ChannelTable& channels, int channel, ResolvedName resolved,
                                OpenKinds kinds = OpenKinds::AnyWaiting) {
    channels.freeChannel(channel);
    if (resolved.device != DeviceName::None) fail(FailureNumber::DeviceUnavailable);
    if (!resolved.exists) fail(openFailure(resolved.lookUpError, OpenPurpose::Reading));
    std::unique_ptr<ReadBlock> block(new (std::nothrow) ReadBlock);
    if (!block) fail(FailureNumber::OutOfMemory);
    // The open of a FIFO without a writer waits until a signal interrupts it.
    if (platform::terminationPending()) endRun();
    platform::OpenResult opened =
        kinds == OpenKinds::RegularOnly
            ? platform::openRegularForReading(resolved.directory, resolved.entry)
            : platform::openForReading(resolved.directory, resolved.entry);
    if (platform::terminationPending()) {
        if (opened.descriptor >= 0) platform::closeFile(opened.descriptor);
        endRun();
    }
    if (opened.error != 0) fail(openFailure(opened.error, OpenPurpose::Reading));
    if (opened.descriptor < 0) return opened.kind;
    channels.takeForReading(channel, opened.descriptor, resolved.dosName, std::move(block));
    return platform::FileKind::Regular;
}

}  // namespace

void TextInputFile::open(ChannelTable& channels, std::string_view name, int channel,
                         const DataFolder& folder) {
    channels.freeChannel(channel);
    openResolved(channels, channel, resolveFileName(name, folder));
}

platform::FileKind TextInputFile::openRegular(ChannelTable& channels, std::string_view name,
                                              int channel, const DataFolder& folder) {
    channels.freeChannel(channel);
    return openResolved(channels, channel, resolveFileName(name, folder), OpenKinds::RegularOnly);
}

bool TextInputFile::atEnd(ChannelTable& channels, int channel) {
    return peekByte(readingChannel(channels, channel)) < 0;
}

Text TextInputFile::readLine(ChannelTable& channels, int channel) {
    Text line;
    takeLinesInForm<LineBytes::Kept>(readingChannel(channels, channel), 1, AtFileEnd::Fail, line,
                                     noStarts);
    return line;
}

void TextInputFile::skipLine(ChannelTable& channels, int channel) {
    Text unused;
    takeLinesInForm<LineBytes::Skipped>(readingChannel(channels, channel), 1, AtFileEnd::Fail,
                                        unused, noStarts);
}

std::uint64_t TextInputFile::countLines(ChannelTable& channels, int channel, LineTable& starts) {
    Text unused;
    return takeLinesInForm<LineBytes::Skipped>(
        readingChannel(channels, channel), std::numeric_limits<std::uint64_t>::max(),
        AtFileEnd::Stop, unused,
        [&starts](std::uint64_t number, std::uint64_t offset) { starts.noteLine(number, offset); });
}

namespace {

void seekTo(ReadingChannel& file, std::uint64_t offset) {
    if (int error = platform::seekFile(file.descriptor, offset)) fail(transferFailure(error));
    file.blockOffset = offset;
    file.count = 0;
    file.next = 0;
    file.ended = false;
}

}  // namespace

void TextInputFile::seek(ChannelTable& channels, int channel, std::uint64_t offset) {
    seekTo(readingChannel(channels, channel), offset);
}

bool TextInputFile::seekLineStart(ChannelTable& channels, int channel, std::uint64_t offset) {
    ReadingChannel& file = readingChannel(channels, channel);
    const std::uint64_t from = offset > kLineStartLookBack ? offset - kLineStartLookBack : 0;
    seekTo(file, from);
    if (!fillBuffer(file)) return false;
    // A byte-order mark dropped at the file's start is no byte of a line.
    const std::size_t first = file.next;
    const auto at = static_cast<std::size_t>(offset - from);
    if (at < first || at >= file.count) return false;
    const char* const bytes = file.block->bytes;
    // A SUB ends the file: nothing after it is a line.
    if (std::memchr(bytes + first, kSUB, at - first) != nullptr) return false;
    const bool begins = file.form == TextForm::Unix
                            ? beginsLineAfter<TextForm::Unix>(bytes + first, bytes + at, from == 0)
                            : beginsLineAfter<TextForm::Dos>(bytes + first, bytes + at, from == 0);
    if (begins) file.next = at;
    return begins;
}

std::optional<platform::FileVersion> TextInputFile::version(ChannelTable& channels, int channel) {
    return platform::descriptorVersion(readingChannel(channels, channel).descriptor);
}

Text TextInputFile::readField(ChannelTable& channels, int channel) {
    ReadingChannel& file = readingChannel(channels, channel);
    while (peekByte(file) == kBlank) ++file.next;
    int first = peekByte(file);
    if (first < 0) fail(FailureNumber::InputPastEndOfFile);
    if (first == kQuote) {
        ++file.next;
        return quotedField(file);
    }
    return trimmedPlainField(checkedField(plainField(file)));
}

void TextInputFile::close(ChannelTable& channels, int channel) {
    if (auto failure = channels.close(channel)) fail(*failure);
}

}  // namespace zelto
