#include "files/file_channels.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "base/failure.h"
#include "base/text.h"
#include "files/host_failures.h"

namespace zelto {
namespace {

const OpenFile* openFileOf(const Channel& channel) {
    if (const auto* reading = std::get_if<ReadingChannel>(&channel)) return reading;
    return std::get_if<AppendingChannel>(&channel);
}

// Frees the channel and closes its descriptor without writing anything out.
void abandonChannel(Channel& channel) {
    const OpenFile* file = openFileOf(channel);
    const int descriptor = file != nullptr ? file->descriptor : -1;
    channel = Channel{};
    if (descriptor >= 0) platform::closeFile(descriptor);
}

std::optional<FailureNumber> closeChannel(Channel& channel) {
    const OpenFile* file = openFileOf(channel);
    if (file == nullptr) return std::nullopt;
    if (std::holds_alternative<AppendingChannel>(channel)) {
        if (auto failure = writeOutBuffer(channel)) return failure;
    }
    const int descriptor = file->descriptor;
    channel = Channel{};
    if (int error = platform::closeFile(descriptor); error != 0) return transferFailure(error);
    return std::nullopt;
}

// The end of the last LF among the first `count` bytes of the buffer, as a file offset; none
// when they hold no LF. An LF is a whole character in either text form, so what ends there
// ends on a character boundary.
std::optional<std::uint64_t> lastLineEndIn(const AppendingChannel& file, std::size_t count) {
    for (std::size_t at = count; at-- > 0;) {
        if (file.buffer[at] == kLF) return file.writePosition + at + 1;
    }
    return std::nullopt;
}

// A write that failed may have left part of a line, even part of a character, in the file:
// the additions are cut back to their last whole line. The user's bytes are never cut.
void cutBackToLastLineEnd(AppendingChannel& file, std::size_t landed) {
    std::uint64_t keep = lastLineEndIn(file, landed).value_or(file.lineEndOnDisk);
    keep = std::max(keep, file.additionsStart);
    if (keep < file.writePosition + landed) platform::truncateFile(file.descriptor, keep);
}

}  // namespace

ChannelTable::~ChannelTable() {
    for (Channel& channel : channels_) abandonChannel(channel);
}

Channel& ChannelTable::freeChannel(int number) {
    Channel& channel = numbered(number);
    if (openFileOf(channel) != nullptr) fail(FailureNumber::FileAlreadyOpen);
    return channel;
}

ReadingChannel& ChannelTable::takeForReading(int number, int descriptor, const Text& dosName,
                                             std::unique_ptr<ReadBlock> block) {
    ReadingChannel& channel = freeChannel(number).emplace<ReadingChannel>();
    channel.form = form_;
    channel.block = std::move(block);
    channel.descriptor = descriptor;
    channel.dosName = dosName;
    channel.identity = platform::descriptorIdentity(descriptor);
    return channel;
}

AppendingChannel& ChannelTable::takeForAppending(
    int number, int descriptor, const std::optional<platform::FileIdentity>& identity) {
    AppendingChannel& channel = freeChannel(number).emplace<AppendingChannel>();
    channel.form = form_;
    channel.descriptor = descriptor;
    channel.identity = identity;
    return channel;
}

bool ChannelTable::isOpenAlready(const Text& dosName,
                                 const std::optional<platform::FileIdentity>& identity) const {
    for (const Channel& channel : channels_) {
        const OpenFile* file = openFileOf(channel);
        if (file == nullptr) continue;
        if (!dosName.empty() && file->dosName == dosName) return true;
        if (identity && file->identity == identity) return true;
    }
    return false;
}

std::optional<FailureNumber> ChannelTable::close(int number) {
    return closeChannel(numbered(number));
}

void ChannelTable::closeAll() {
    std::optional<FailureNumber> first;
    for (Channel& channel : channels_) {
        auto failure = closeChannel(channel);
        if (!first) first = failure;
    }
    if (first) fail(*first);
}

std::optional<FailureNumber> writeOutBuffer(Channel& channel) {
    AppendingChannel& file = std::get<AppendingChannel>(channel);
    if (file.count == 0) return std::nullopt;
    platform::TransferResult wrote =
        platform::writeFileAt(file.descriptor, file.buffer.data(), file.count, file.writePosition);
    // A write the host completes only in part is a full disk.
    if (wrote.error != 0 || wrote.count < file.count) {
        cutBackToLastLineEnd(file, wrote.count);
        abandonChannel(channel);
        return wrote.error != 0 ? transferFailure(wrote.error) : FailureNumber::DiskFull;
    }
    if (auto lineEnd = lastLineEndIn(file, file.count)) file.lineEndOnDisk = *lineEnd;
    file.writePosition += wrote.count;
    file.count = 0;
    return std::nullopt;
}

}  // namespace zelto
