#include "files/data_file_append.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/failure.h"
#include "base/line_ends.h"
#include "files/file_names.h"
#include "files/host_failures.h"
#include "files/line_table.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "platform/signals.h"

namespace zelto {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kHiddenByEndMark =
    "a Ctrl-Z before its end hides from a run whatever follows it";
constexpr std::size_t kReadBlock = 64 * 1024;
// The longest last line a run reads is 32,767 characters, at most four bytes each: the end
// kept holds it and the line end before it.
constexpr std::size_t kKeptEnd = 4 * 32768 + 16;
// The kernel copies a write page by page and a kill stops it between pages: lines written in
// writes that stay within a page are whole or absent.
constexpr std::uint64_t kPageSize = 4096;

// What ends the last line of the text so that a run reads a new line after it: nothing when it
// ends already, else the line end, or in the DOS form, where a CR right after an LF of the line
// stays in the line, a CR before the line end. The text is followed from its last byte that
// leaves the line read in a known state, which gives what following the whole text would.
std::string endingOfLastLine(std::string_view kept, std::string_view lineEnd, TextForm form) {
    std::size_t from = kept.size();
    while (from > 0 && !LineEnds::leavesKnownState(kept[from - 1])) --from;
    const std::string tail(kept.substr(from > 0 ? from - 1 : 0));
    for (std::string ending : {std::string(), std::string(lineEnd), "\r" + std::string(lineEnd)}) {
        if (endsBetweenLines(tail + ending, form)) return ending;
    }
    return std::string(lineEnd);
}

// What the look at the file's end found.
struct FileEnd {
    std::uint64_t appendAt = 0;  // where the Ctrl-Z padding begins, or the end
    std::string padding;
    std::string keptText;  // the last bytes before appendAt
    bool mayHoldSought = false;
};

// Whether one of the byte strings ends in the bytes from `from` on.
bool holdsAny(std::string_view bytes, std::size_t from, const std::vector<std::string>& sought) {
    for (const std::string& each : sought) {
        const std::size_t start = from >= each.size() ? from - each.size() + 1 : 0;
        if (bytes.find(each, start) != std::string_view::npos) return true;
    }
    return false;
}

// Reads the file once, from its first byte, keeping only its end: its last bytes of text and
// all from its first Ctrl-Z on, where a mark that text follows is refused as soon as it is seen.
FileEnd readEnd(int descriptor, const std::vector<std::string>& sought) {
    std::string window;
    std::uint64_t windowStart = 0;  // the file offset of window's first byte
    std::size_t firstMark = std::string::npos;
    bool mayHold = false;
    std::vector<char> block(kReadBlock);
    for (;;) {
        platform::TransferResult got = platform::readFileAt(descriptor, block.data(), block.size(),
                                                            windowStart + window.size());
        if (got.error != 0) fail(transferFailure(got.error));
        if (got.count == 0) break;
        const std::size_t newBytes = window.size();
        window.append(block.data(), got.count);
        mayHold = mayHold || std::memchr(block.data(), kNUL, got.count) != nullptr ||
                  holdsAny(window, newBytes, sought);
        if (firstMark == std::string::npos) firstMark = window.find(kSUB, newBytes);
        const std::string_view marked = firstMark == std::string::npos
                                            ? std::string_view()
                                            : std::string_view(window).substr(firstMark);
        if (!appendPosition(marked, marked.size(), MarkBeforeText::Refused)) {
            throw RunFailure::startUp(kHiddenByEndMark);
        }
        if (window.size() > 2 * kKeptEnd) {
            const std::size_t dropped = std::min(window.size() - kKeptEnd, firstMark);
            window.erase(0, dropped);
            windowStart += dropped;
            if (firstMark != std::string::npos) firstMark -= dropped;
        }
    }
    const std::uint64_t size = windowStart + window.size();
    const std::optional<std::uint64_t> at = appendPosition(window, size, MarkBeforeText::Refused);
    if (!at) throw RunFailure::startUp(kHiddenByEndMark);
    FileEnd end;
    end.appendAt = *at;
    end.mayHoldSought = mayHold;
    const auto textLength = static_cast<std::size_t>(*at - windowStart);
    end.padding = window.substr(textLength);
    window.resize(textLength);
    end.keptText = std::move(window);
    return end;
}

// Where each write ends: at line ends, each write within a page of the file where its lines
// allow, a line that crosses a page written on its own.
std::vector<std::size_t> writeEnds(std::string_view added, std::uint64_t at,
                                   std::string_view lineEnd) {
    std::vector<std::size_t> ends;
    std::size_t chunkStart = 0;
    std::size_t lastEnd = 0;
    for (std::size_t found = added.find(lineEnd); found != std::string_view::npos;
         found = added.find(lineEnd, found + lineEnd.size())) {
        const std::size_t end = found + lineEnd.size();
        const bool crosses = (at + chunkStart) / kPageSize != (at + end - 1) / kPageSize;
        if (crosses && lastEnd > chunkStart) {
            ends.push_back(lastEnd);
            chunkStart = lastEnd;
        }
        lastEnd = end;
    }
    if (added.size() > chunkStart) ends.push_back(added.size());
    return ends;
}

}  // namespace

DataFileAppend::DataFileAppend(const DataFolder& folder, std::string_view name, TextForm form,
                               LockWaitNote lockWaitNote)
    : form_(form) {
    ResolvedName resolved = resolveFileName(name, folder);
    hostPath_ = resolved.hostPath;
    if (resolved.device != DeviceName::None) fail(FailureNumber::DeviceUnavailable);
    if (resolved.directory.isNone()) fail(FailureNumber::PathNotFound);
    created_ = !resolved.exists;
    platform::OpenResult opened = platform::openForAppending(resolved.directory, resolved.entry);
    if (opened.error != 0) {
        fail(openFailure(opened.error, opened.step == platform::OpenStep::Create
                                           ? OpenPurpose::Creating
                                           : OpenPurpose::Appending));
    }
    descriptor_ = opened.descriptor;
    auto tell = [](void* context) {
        const auto* self = static_cast<const std::pair<LockWaitNote, std::string*>*>(context);
        if (self->first != nullptr) self->first(*self->second);
    };
    std::pair<LockWaitNote, std::string*> note{lockWaitNote, &hostPath_};
    if (int error = platform::lockFileTellingWait(descriptor_, tell, &note)) {
        fail(transferFailure(error));
    }
}

bool DataFileAppend::lookAtEnd(const std::vector<std::string>& sought) {
    // Taken once the lock is held: the end as the last holder left it.
    FileEnd end = readEnd(descriptor_, sought);
    appendAt_ = end.appendAt;
    padding_ = std::move(end.padding);
    lineEnd_ = form_ == TextForm::Unix ? lastLineEndOf(end.keptText) : kCrLf;
    lastLineEnd_ = endingOfLastLine(end.keptText, lineEnd_, form_);
    return end.mayHoldSought;
}

std::uint64_t DataFileAppend::countLines(const DataFolder& folder, std::string_view name,
                                         ChannelTable& channels, int channel) {
    TextInputFile::open(channels, name, channel, folder);
    LineTable starts;
    std::uint64_t count = 0;
    try {
        count = TextInputFile::countLines(channels, channel, starts);
    } catch (...) {
        TextInputFile::close(channels, channel);
        throw;
    }
    TextInputFile::close(channels, channel);
    return count;
}

DataFileAppend::~DataFileAppend() {
    // Closing gives up the lock.
    if (descriptor_ >= 0) platform::closeFile(descriptor_);
}

std::uint64_t DataFileAppend::readLines(const DataFolder& folder, std::string_view name,
                                        ChannelTable& channels, int channel,
                                        const std::function<void(const Text& line)>& each) {
    std::uint64_t count = 0;
    TextInputFile::open(channels, name, channel, folder);
    try {
        while (!TextInputFile::atEnd(channels, channel)) {
            each(TextInputFile::readLine(channels, channel));
            ++count;
        }
    } catch (...) {
        TextInputFile::close(channels, channel);
        throw;
    }
    TextInputFile::close(channels, channel);
    return count;
}

void DataFileAppend::append(const std::vector<Text>& lines) {
    if (lines.empty()) return;
    std::string added = lastLineEnd_;
    for (const Text& line : lines) {
        added += line;
        added += lineEnd_;
    }
    platform::SizeResult size = platform::fileSize(descriptor_);
    if (size.error != 0) fail(transferFailure(size.error));
    platform::holdEndingSignalsForWrite();
    try {
        writeOut(added, size.size);
    } catch (...) {
        platform::releaseEndingSignalsAfterWrite();
        throw;
    }
    platform::releaseEndingSignalsAfterWrite();
    appendAt_ += added.size();
    padding_.erase(0, std::min(padding_.size(), added.size()));
    lastLineEnd_.clear();
}

void DataFileAppend::writeOut(std::string_view added, std::uint64_t sizeBefore) {
    // Over padding the place is known; else the end is the one the host holds at each write.
    const bool overPadding = !padding_.empty();
    const std::uint64_t start = overPadding ? appendAt_ : sizeBefore;
    std::size_t done = 0;
    platform::TransferResult wrote;
    for (std::size_t end : writeEnds(added, start, lineEnd_)) {
        const std::string_view piece = added.substr(done, end - done);
        wrote = overPadding
                    ? platform::writeFileAt(descriptor_, piece.data(), piece.size(), start + done)
                    : platform::writeFileAtEnd(descriptor_, piece.data(), piece.size());
        if (wrote.error != 0 || wrote.count < piece.size()) break;
        done = end;
    }
    if (done == added.size()) return;
    // Back as it was: its size, and the padding that the write began to cover.
    platform::truncateFile(descriptor_, overPadding ? sizeBefore : start);
    if (overPadding) platform::writeFileAt(descriptor_, padding_.data(), padding_.size(), start);
    fail(wrote.error != 0 ? transferFailure(wrote.error) : FailureNumber::DiskFull);
}

}  // namespace zelto
