#include "files/file_channels.h"

#include <algorithm>
#include <utility>

#include "base/failure.h"
#include "base/text.h"
#include "files/host_failures.h"

namespace zelto {
namespace {

// Frees the channel and closes its descriptor without writing anything out.
void abandonChannel(Channel& channel) {
    int descriptor = channel.descriptor;
    channel = Channel{};
    if (descriptor >= 0) platform::closeFile(descriptor);
}

std::optional<FailureNumber> closeChannel(Channel& channel) {
    if (channel.use == ChannelUse::Free) return std::nullopt;
    if (channel.use == ChannelUse::Appending) {
        if (auto failure = writeOutBuffer(channel)) return failure;
    }
    int descriptor = channel.descriptor;
    channel = Channel{};
    if (int error = platform::closeFile(descriptor); error != 0) return transferFailure(error);
    return std::nullopt;
}

// The end of the last LF among the first `count` bytes of the buffer, as a file offset; none
// when they hold no LF. An LF is a whole character in either text form, so what ends there
// ends on a character boundary.
std::optional<std::uint64_t> lastLineEndIn(const Channel& file, std::size_t count) {
    for (std::size_t at = count; at-- > 0;) {
        if (file.buffer[at] == kLF) return file.writePosition + at + 1;
    }
    return std::nullopt;
}

// A write that failed may have left part of a line, even part of a character, in the file:
// the additions are cut back to their last whole line. The user's bytes are never cut.
void cutBackToLastLineEnd(Channel& file, std::size_t landed) {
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
    if (channel.use != ChannelUse::Free) fail(FailureNumber::FileAlreadyOpen);
    return channel;
}

Channel& ChannelTable::takeForReading(int number, int descriptor, const Text& dosName,
                                      std::unique_ptr<ReadBlock> block) {
    Channel& channel = freeChannel(number);
    channel = Channel{};
    channel.use = ChannelUse::Reading;
    channel.form = form_;
    channel.block = std::move(block);
    channel.descriptor = descriptor;
    channel.dosName = dosName;
    channel.identity = platform::descriptorIdentity(descriptor);
    return channel;
}

Channel& ChannelTable::takeForAppending(int number, int descriptor,
                                        const std::optional<platform::FileIdentity>& identity) {
    Channel& channel = freeChannel(number);
    channel = Channel{};
    channel.use = ChannelUse::Appending;
    channel.form = form_;
    channel.descriptor = descriptor;
    channel.identity = identity;
    return channel;
}

bool ChannelTable::isOpenAlready(const Text& dosName,
                                 const std::optional<platform::FileIdentity>& identity) const {
    for (const Channel& channel : channels_) {
        if (channel.use == ChannelUse::Free) continue;
        if (!dosName.empty() && channel.dosName == dosName) return true;
        if (identity && channel.identity == identity) return true;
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

std::optional<FailureNumber> writeOutBuffer(Channel& file) {
    if (file.count == 0) return std::nullopt;
    platform::TransferResult wrote =
        platform::writeFileAt(file.descriptor, file.buffer.data(), file.count, file.writePosition);
    // A write the host completes only in part is a full disk.
    if (wrote.error != 0 || wrote.count < file.count) {
        cutBackToLastLineEnd(file, wrote.count);
        abandonChannel(file);
        return wrote.error != 0 ? transferFailure(wrote.error) : FailureNumber::DiskFull;
    }
    if (auto lineEnd = lastLineEndIn(file, file.count)) file.lineEndOnDisk = *lineEnd;
    file.writePosition += wrote.count;
    file.count = 0;
    return std::nullopt;
}

}  // namespace zelto
