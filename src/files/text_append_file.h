// Appending to the message file through a 512-byte buffer: never shortened, a Ctrl-Z among its
// last 128 bytes overwritten. Lines end in CR LF in the DOS text form and as the file's own
// lines end in the Unix form.
#pragma once

#include <string_view>

#include "base/text.h"

namespace zelto {

// The line end that the Unix form continues text with: that of the last line end in the bytes (a
// lone LF gives LF; CR LF, LF CR and a lone CR give CR LF), else LF.
std::string_view lastLineEndOf(std::string_view bytes);

class TextAppendFile {
  public:
    static void open(std::string_view name, int channel);
    static void write(std::string_view text, int channel);
    static void writeLine(std::string_view text, int channel);
    static void close(int channel);
};

}  // namespace zelto
