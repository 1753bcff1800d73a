// Appending to the message file through a 512-byte buffer: never shortened, a Ctrl-Z among its
// last 128 bytes overwritten. Lines end in CR LF in the DOS text form and as the file's own
// lines end in the Unix form. After a failed write the file ends at the last whole line added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/line_ends.h"
#include "base/text.h"
#include "files/file_channels.h"

namespace zelto {

// What the additions do with a SUB (Ctrl-Z) that bytes other than SUB follow.
enum class MarkBeforeText {
    Kept,     // the message's: it is the user's text, kept with all that follows it
    Refused,  // a data file's: a run would stop there and never read what is added after it
};

// Where the additions go in a file whose last bytes are `tail` (all of them, or those the caller
// looks at) and whose size is `size`: over the SUB padding that ends them, from the first SUB
// from which on they hold nothing but SUB bytes; else at the end. Nothing when `tail` holds a SUB
// before that padding and such a mark is refused.
std::optional<std::uint64_t> appendPosition(std::string_view tail, std::uint64_t size,
                                            MarkBeforeText markBeforeText);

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
