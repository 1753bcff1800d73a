#include "files/data_file_append.h"

#include <algorithm>

#include "base/failure.h"
#include "files/file_names.h"
#include "files/host_failures.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"

namespace zelto {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kHiddenByEndMark =
    "a Ctrl-Z before its end hides from a run whatever follows it";
constexpr std::size_t kReadBlock = 64 * 1024;

// Whether the text ends where a run would begin a new line, that is after a line end (or is
// empty), followed through as the line read takes the form's line ends: in the DOS form a CR
// ends a line unless an LF of the line is right before it, and an LF after it belongs to that
// line end; in the Unix form a CR or an LF ends a line, a CR LF or LF CR pair counting once. A
// NUL begins a line as any byte does.
bool endsInLineEnd(std::string_view text, TextForm form) {
    const bool dos = form == TextForm::Dos;
    bool inLine = false;
    bool afterLineFeed = false;
    char pairMayFollow = 0;
    for (char byte : text) {
        const char pair = pairMayFollow;
        pairMayFollow = 0;
        if (byte == pair) continue;
        if (!inLine) {
            inLine = true;
            afterLineFeed = false;
        }
        if (byte == kNUL) continue;
        const bool endsLine = byte == kCR || (!dos && byte == kLF);
        if (endsLine && !(dos && afterLineFeed)) {
            inLine = false;
            pairMayFollow = byte == kCR ? kLF : kCR;
            continue;
        }
        afterLineFeed = byte == kLF;
    }
    return !inLine;
}

// The whole file, read from its first byte.
std::string wholeFile(int descriptor) {
    std::string bytes;
    std::vector<char> block(kReadBlock);
    for (;;) {
        platform::TransferResult got =
            platform::readFileAt(descriptor, block.data(), block.size(), bytes.size());
        if (got.error != 0) fail(transferFailure(got.error));
        if (got.count == 0) return bytes;
        bytes.append(block.data(), got.count);
    }
}

// Where the additions start: at the Ctrl-Z that begins the padding of SUB bytes at the end,
// else at the end. A Ctrl-Z that other bytes follow ends the file for a run there, so nothing
// added after it would ever be read.
std::uint64_t appendPosition(const std::string& bytes) {
    const std::size_t mark = bytes.find(kSUB);
    if (mark == std::string::npos) return bytes.size();
    if (bytes.find_first_not_of(kSUB, mark) != std::string::npos) {
        throw RunFailure::startUp(kHiddenByEndMark);
    }
    return mark;
}

std::vector<Text> linesAsRead(const DataFolder& folder, std::string_view name,
                              ChannelTable& channels, int channel) {
    std::vector<Text> lines;
    TextInputFile::open(channels, name, channel, folder);
    try {
        while (!TextInputFile::atEnd(channels, channel))
            lines.push_back(TextInputFile::readLine(channels, channel));
    } catch (const RunFailure&) {
        TextInputFile::close(channels, channel);
        throw;
    }
    TextInputFile::close(channels, channel);
    return lines;
}

}  // namespace

DataFileAppend::DataFileAppend(const DataFolder& folder, std::string_view name,
                               ChannelTable& channels, int readingChannel) {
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
    if (int error = platform::lockFile(descriptor_)) fail(transferFailure(error));
    bytes_ = wholeFile(descriptor_);
    appendAt_ = appendPosition(bytes_);
    const std::string_view text = std::string_view(bytes_).substr(0, appendAt_);
    lineEnd_ = channels.textForm() == TextForm::Unix ? lastLineEndOf(text) : kCrLf;
    lastLineEnded_ = endsInLineEnd(text, channels.textForm());
    lines_ = linesAsRead(folder, name, channels, readingChannel);
}

DataFileAppend::~DataFileAppend() {
    // Closing gives up the lock.
    if (descriptor_ >= 0) platform::closeFile(descriptor_);
}

void DataFileAppend::append(const std::vector<Text>& lines) {
    if (lines.empty()) return;
    std::string added;
    if (!lastLineEnded_) added += lineEnd_;
    for (const Text& line : lines) {
        added += line;
        added += lineEnd_;
    }
    platform::TransferResult wrote =
        platform::writeFileAt(descriptor_, added.data(), added.size(), appendAt_);
    if (wrote.error != 0 || wrote.count < added.size()) {
        // Back as it was: its size, and the padding that the write began to cover.
        platform::truncateFile(descriptor_, bytes_.size());
        const std::string_view padding = std::string_view(bytes_).substr(appendAt_);
        platform::writeFileAt(descriptor_, padding.data(), padding.size(), appendAt_);
        fail(wrote.error != 0 ? transferFailure(wrote.error) : FailureNumber::DiskFull);
    }
    bytes_.resize(appendAt_);
    bytes_ += added;
    appendAt_ = bytes_.size();
    lastLineEnded_ = true;
    lines_.insert(lines_.end(), lines.begin(), lines.end());
}

}  // namespace zelto
