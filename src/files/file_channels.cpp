#include "files/file_channels.h"

#include "base/failure.h"
#include "files/host_failures.h"
#include "files/text_input_file.h"

namespace zelto {

std::array<Channel, kHighestChannel + 1> channelTable;

Channel& freeChannel(int number) {
    Channel& channel = channelNumbered(number);
    if (channel.use != ChannelUse::Free) fail(FailureNumber::FileAlreadyOpen);
    return channel;
}

bool isOpenAlready(const Text& dosName, const std::optional<platform::FileIdentity>& identity) {
    for (const Channel& channel : channelTable) {
        if (channel.use == ChannelUse::Free) continue;
        if (!dosName.empty() && channel.dosName == dosName) return true;
        if (identity && channel.identity == identity) return true;
    }
    return false;
}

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

void closeAllFiles() {
    // Every file is closed even when one of them fails; the first failure is then raised.
    std::optional<FailureNumber> first;
    for (Channel& channel : channelTable) {
        auto failure = closeChannel(channel);
        if (!first) first = failure;
    }
    if (first) fail(*first);
}

}  // namespace zelto
