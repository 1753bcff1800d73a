// The channels of a run: which file each holds, opened for reading or for appending, its block
// or buffer and where it stands. This module owns what both directions share: taking a free
// channel, the test for a file open already, writing out an appending channel's buffer, and
// closing. Reading (text_input_file.h) and appending (text_append_file.h) build on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "base/failure.h"
#include "base/text.h"
#include "base/text_form.h"
#include "platform/file_services.h"

namespace zelto {

// The channel of each file a run opens.
inline constexpr int kMessageChannel = 1;
inline constexpr int kTaglineChannel = 2;
inline constexpr int kSignatureChannel = 3;
inline constexpr int kEditorChannel = 5;

// The buffer of a file appended to.
inline constexpr std::size_t kFileBufferSize = 512;
// What a file being read asks the host for at a time.
inline constexpr std::size_t kReadBlockSize = 128 * 1024;

// A block starting on a page: the host copies into a buffer off a cache line boundary at half
// the speed.
struct alignas(4096) ReadBlock {
    char bytes[kReadBlockSize];
};

// What every open file has, whichever way it is open.
struct OpenFile {
    int descriptor = -1;
    Text dosName;  // empty for a file known by its host identity only
    std::optional<platform::FileIdentity> identity;
    TextForm form = TextForm::Dos;  // the table's form, set when the file is taken
};

// A file open for reading, through its block.
struct ReadingChannel : OpenFile {
    std::unique_ptr<ReadBlock> block;
    std::uint64_t blockOffset = 0;  // where in the file the block starts
    std::size_t count = 0;          // bytes in the block
    std::size_t next = 0;           // index of the next byte to take
    bool ended = false;             // no byte left, or a SUB reached
};

// A file open for appending, through its buffer.
struct AppendingChannel : OpenFile {
    std::array<char, kFileBufferSize> buffer{};
    std::size_t count = 0;             // bytes in the buffer
    std::uint64_t writePosition = 0;   // where the buffer's first byte will land
    std::uint64_t additionsStart = 0;  // where the first added byte landed
    // The end of the last line end that reached the file, or the additions' start.
    std::uint64_t lineEndOnDisk = 0;
    std::string_view lineEnd;  // what ends each line written
};

// A channel: free, or holding a file open one way or the other.
using Channel = std::variant<std::monostate, ReadingChannel, AppendingChannel>;

inline constexpr int kHighestChannel = 5;

// Channels 1 to 5, all free in a fresh table, and the text form every file on them is read and
// written in. The run owns one; a table that goes away closes the descriptors still open without
// writing anything out (the run closes its files itself).
class ChannelTable {
  public:
    explicit ChannelTable(TextForm form) : form_(form) {}
    ChannelTable(const ChannelTable&) = delete;
    ChannelTable& operator=(const ChannelTable&) = delete;
    ~ChannelTable();

    TextForm textForm() const { return form_; }

    // The channel with that number; a number without a channel is an illegal call. The line
    // reads look their channel up for every line, so the lookup is inline.
    Channel& numbered(int number) {
        if (number < 1 || number > kHighestChannel) fail(FailureNumber::IllegalFunctionCall);
        return channels_[static_cast<std::size_t>(number)];
    }

    // The channel, which must hold a file opened for reading, or for appending.
    ReadingChannel& reading(int number) { return opened<ReadingChannel>(number); }
    AppendingChannel& appending(int number) { return opened<AppendingChannel>(number); }

    // The channel, which must hold no open file ("File already open").
    Channel& freeChannel(int number);

    // Puts a file just opened on its channel, which must be free: for reading, with its block,
    // known by its DOS name and host identity; for appending, known by its host identity only.
    ReadingChannel& takeForReading(int number, int descriptor, const Text& dosName,
                                   std::unique_ptr<ReadBlock> block);
    AppendingChannel& takeForAppending(int number, int descriptor,
                                       const std::optional<platform::FileIdentity>& identity);

    // Whether any open file has this DOS name (none when it is empty) or is this host file.
    bool isOpenAlready(const Text& dosName,
                       const std::optional<platform::FileIdentity>& identity) const;

    // Closes what the channel holds, writing out what is buffered for appending; the channel
    // is free afterwards, also when that failed. Nothing for a free channel.
    std::optional<FailureNumber> close(int number);
    // Closes every open file on every channel, even when one fails; the first failure is then
    // raised.
    void closeAll();

  private:
    template <typename Use>
    Use& opened(int number) {
        Use* file = std::get_if<Use>(&numbered(number));
        if (file == nullptr) fail(FailureNumber::IllegalFunctionCall);
        return *file;
    }

    TextForm form_;
    std::array<Channel, kHighestChannel + 1> channels_;
};

// Writes the buffer of the appending channel's file at the write position. When that fails the file
// is cut back to the last line end that reached it (never into what it held before), the channel is
// freed and its file closed at once, and the failure is returned.
std::optional<FailureNumber> writeOutBuffer(Channel& channel);

}  // namespace zelto
