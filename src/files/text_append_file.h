// Appending to the message file through a 512-byte buffer: never shortened, a Ctrl-Z among its
// last 128 bytes overwritten. Lines end in CR LF in the DOS text form and as the file's own
// lines end in the Unix form. After a failed write the file ends at the last whole line added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace zelto {

// The line end that the Unix form continues text with: that of the last line end in the bytes (a
// lone LF gives LF; CR LF, LF CR and a lone CR give CR LF), else LF.
std::string_view lastLineEndOf(std::string_view bytes);

class TextAppendFile {
  public:
    // The file the host names by the path, relative to the working directory; a missing file is
    // created under exactly that name.
    static void open(std::string_view path, int channel);
    static void write(std::string_view text, int channel);
    static void writeLine(std::string_view text, int channel);
    static void close(int channel);

    // What the file held before the additions start: its length, and up to `length` bytes of it
    // that end at `end`.
    static std::uint64_t heldLength(int channel);
    static std::string readHeld(int channel, std::uint64_t end, std::size_t length);
    // What ends each line written.
    static std::string_view lineEnd(int channel);
};

}  // namespace zelto
