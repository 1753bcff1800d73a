// The channel table shared by the files read and the file appended to: which file each channel
// holds, its buffer and where it stands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/failure.h"
#include "base/text.h"
#include "platform/file_services.h"

namespace zelto {

// The buffer of a file appended to.
inline constexpr std::size_t kFileBufferSize = 512;
// What a file being read asks the host for at a time.
inline constexpr std::size_t kReadBlockSize = 128 * 1024;

enum class ChannelUse { Free, Reading, Appending };

// A block starting on a page: the host copies into a buffer off a cache line boundary at half
// the speed.
struct alignas(4096) ReadBlock {
    char bytes[kReadBlockSize];
};

struct Channel {
    ChannelUse use = ChannelUse::Free;
    int descriptor = -1;
    Text dosName;
    std::optional<platform::FileIdentity> identity;
    std::array<char, kFileBufferSize> buffer{};  // appending
    std::unique_ptr<ReadBlock> block;            // reading
    std::uint64_t blockOffset = 0;               // reading: where in the file the block starts
    std::size_t count = 0;                       // bytes in the buffer or the block
    std::size_t next = 0;                        // reading: index of the next byte to take
    bool ended = false;                          // reading: no byte left, or a SUB reached
    std::uint64_t writePosition = 0;   // appending: where the buffer's first byte will land
    std::uint64_t additionsStart = 0;  // appending: where the first added byte landed
    // Appending: the end of the last line end that reached the file, or the additions' start.
    std::uint64_t lineEndOnDisk = 0;
    std::string_view lineEnd;  // appending: what ends each line written
};

inline constexpr int kHighestChannel = 5;

// Channels 1 to 5; the line reads look them up for every line, so the lookup is inline.
extern std::array<Channel, kHighestChannel + 1> channelTable;

// The channel with that number; a number without a channel is an illegal call.
inline Channel& channelNumbered(int number) {
    if (number < 1 || number > kHighestChannel) fail(FailureNumber::IllegalFunctionCall);
    return channelTable[static_cast<std::size_t>(number)];
}

// The channel, which must hold a file opened for that use.
inline Channel& channelInUse(int number, ChannelUse use) {
    Channel& channel = channelNumbered(number);
    if (channel.use != use) fail(FailureNumber::IllegalFunctionCall);
    return channel;
}

// The channel, which must hold no open file ("File already open").
Channel& freeChannel(int number);

// Whether any open file has this DOS name (none when it is empty) or is this host file.
bool isOpenAlready(const Text& dosName, const std::optional<platform::FileIdentity>& identity);

// Closes what the channel holds, writing out what is buffered for appending; the channel is
// free afterwards, also when that failed.
std::optional<FailureNumber> closeChannel(Channel& channel);
// Frees the channel and closes its descriptor without writing anything out.
void abandonChannel(Channel& channel);

// Defined with the appending: writes the buffer at the write position. When that fails the
// file is cut back to the last line end that reached it (never into what it held before) and
// closed at once, and the failure is returned.
std::optional<FailureNumber> writeOutBuffer(Channel& channel);

}  // namespace zelto
