// Appending to the message file through a 512-byte buffer: never shortened, a Ctrl-Z among its
// last 128 bytes overwritten. Lines end in CR LF in the DOS text form and as the file's own
// lines end in the Unix form. After a failed write the file ends at the last whole line added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "files/file_channels.h"

namespace zelto {

// The line end that the Unix form continues text with: that of the last line end in the bytes (a
// lone LF gives LF; CR LF, LF CR and a lone CR give CR LF), else LF.
std::string_view lastLineEndOf(std::string_view bytes);

class TextAppendFile {
  public:
    // The file the host names by the path, relative to the working directory; a missing file is
    // created under exactly that name. Each file is known by its channel in the table.
    static void open(ChannelTable& channels, std::string_view path, int channel);
    static void write(ChannelTable& channels, std::string_view text, int channel);
    static void writeLine(ChannelTable& channels, std::string_view text, int channel);
    static void close(ChannelTable& channels, int channel);

    // What the file held before the additions start: its length, and up to `length` bytes of it
    // that end at `end`.
    static std::uint64_t heldLength(ChannelTable& channels, int channel);
    static std::string readHeld(ChannelTable& channels, int channel, std::uint64_t end,
                                std::size_t length);
    // What ends each line written.
    static std::string_view lineEnd(ChannelTable& channels, int channel);
};

}  // namespace zelto
