#include "files/text_append_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/failure.h"
#include "files/file_channels.h"
#include "files/file_names.h"
#include "files/host_failures.h"

namespace zelto {
namespace {

// Only the last bytes of a file are searched for the Ctrl-Z that the additions overwrite.
constexpr std::size_t kEndMarkWindow = 128;

// The message's additions start over Ctrl-Z padding among its last 128 bytes; a SUB that other
// bytes follow is the user's text and is kept with all that follows. The file is left on the
// channel so that a failure here still closes it.
std::uint64_t messageAppendPosition(AppendingChannel& file) {
    platform::SizeResult size = platform::fileSize(file.descriptor);
    if (size.error != 0) fail(transferFailure(size.error));
    if (size.size == 0) return 0;
    std::size_t tailLength =
        static_cast<std::size_t>(std::min<std::uint64_t>(size.size, kEndMarkWindow));
    char tail[kEndMarkWindow];
    platform::TransferResult got =
        platform::readFileAt(file.descriptor, tail, tailLength, size.size - tailLength);
    if (got.error != 0) fail(transferFailure(got.error));
    return *appendPosition(std::string_view(tail, got.count), size.size - tailLength + got.count,
                           MarkBeforeText::Kept);
}

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kBackwardBlock = 512;

bool isLineEndByte(char byte) {
    return byte == kCR || byte == kLF;
}

// The Unix form continues the message with its own line end: that of its last line end before
// the additions. Read backwards only as far as the run of line-end bytes that holds it and the
// byte before that run.
std::string_view messageLineEnd(const AppendingChannel& file) {
    std::string lastRun;  // backwards: the run of CR and LF bytes, then the byte before it
    char block[kBackwardBlock];
    for (std::uint64_t end = file.writePosition; end > 0;) {
        std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(end, kBackwardBlock));
        end -= length;
        platform::TransferResult got = platform::readFileAt(file.descriptor, block, length, end);
        if (got.error != 0) fail(transferFailure(got.error));
        for (std::size_t at = got.count; at-- > 0;) {
            const bool lineEndByte = isLineEndByte(block[at]);
            if (lineEndByte || !lastRun.empty()) lastRun += block[at];
            if (!lineEndByte && !lastRun.empty()) {
                return lastLineEndOf(std::string(lastRun.rbegin(), lastRun.rend()));
            }
        }
    }
    return lastLineEndOf(std::string(lastRun.rbegin(), lastRun.rend()));
}

OpenPurpose purposeOf(platform::OpenStep step) {
    return step == platform::OpenStep::Create ? OpenPurpose::Creating : OpenPurpose::Appending;
}

}  // namespace

std::optional<std::uint64_t> appendPosition(std::string_view tail, std::uint64_t size,
                                            MarkBeforeText markBeforeText) {
    std::size_t padding = tail.size();
    while (padding > 0 && tail[padding - 1] == kSUB) --padding;
    const bool markBefore = tail.substr(0, padding).find(kSUB) != std::string_view::npos;
    if (markBefore && markBeforeText == MarkBeforeText::Refused) return std::nullopt;
    return size - (tail.size() - padding);
}

void TextAppendFile::open(ChannelTable& channels, std::string_view path, int channel) {
    channels.freeChannel(channel);
    const platform::HeldDirectory& working = platform::HeldDirectory::working();
    const std::string name(path);
    // No DOS name: the file is the one the host names, the same file as an open data file only
    // when the host says so.
    const Text noDosName;
    if (channels.isOpenAlready(noDosName, platform::entryIdentity(working, name))) {
        fail(FailureNumber::FileAlreadyOpen);
    }
    platform::OpenResult opened = platform::openForAppending(working, name);
    if (opened.error != 0) fail(openFailure(opened.error, purposeOf(opened.step)));
    std::optional<platform::FileIdentity> identity =
        platform::descriptorIdentity(opened.descriptor);
    if (identity && channels.isOpenAlready(noDosName, identity)) {
        platform::closeFile(opened.descriptor);
        fail(FailureNumber::FileAlreadyOpen);
    }
    AppendingChannel& file = channels.takeForAppending(channel, opened.descriptor, identity);
    file.writePosition = messageAppendPosition(file);
    file.additionsStart = file.writePosition;
    file.lineEndOnDisk = file.writePosition;
    file.lineEnd = file.form == TextForm::Unix ? messageLineEnd(file) : kCrLf;
}

void TextAppendFile::write(ChannelTable& channels, std::string_view text, int channel) {
    AppendingChannel& file = channels.appending(channel);
    while (!text.empty()) {
        if (file.count == file.buffer.size()) {
            if (auto failure = writeOutBuffer(channels.numbered(channel))) fail(*failure);
        }
        std::size_t room = std::min(file.buffer.size() - file.count, text.size());
        std::memcpy(file.buffer.data() + file.count, text.data(), room);
        file.count += room;
        text.remove_prefix(room);
    }
}

void TextAppendFile::writeLine(ChannelTable& channels, std::string_view text, int channel) {
    write(channels, text, channel);
    write(channels, channels.appending(channel).lineEnd, channel);
}

void TextAppendFile::close(ChannelTable& channels, int channel) {
    if (auto failure = channels.close(channel)) fail(*failure);
}

std::uint64_t TextAppendFile::heldLength(ChannelTable& channels, int channel) {
    return channels.appending(channel).additionsStart;
}

std::string TextAppendFile::readHeld(ChannelTable& channels, int channel, std::uint64_t end,
                                     std::size_t length) {
    AppendingChannel& file = channels.appending(channel);
    end = std::min(end, file.additionsStart);
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, end));
    std::string bytes(length, '\0');
    platform::TransferResult got =
        platform::readFileAt(file.descriptor, bytes.data(), length, end - length);
    if (got.error != 0) fail(transferFailure(got.error));
    bytes.resize(got.count);
    return bytes;
}

std::string_view TextAppendFile::lineEnd(ChannelTable& channels, int channel) {
    return channels.appending(channel).lineEnd;
}

}  // namespace zelto
