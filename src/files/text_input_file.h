// Reading the data files: open, end test, line read, field read and close, each file known by
// its channel number and read through its own 512-byte buffer.
#pragma once

#include <string_view>

#include "base/text.h"

namespace zelto {

inline constexpr int kMessageChannel = 1;
inline constexpr int kTaglineChannel = 2;
inline constexpr int kSignatureChannel = 3;
inline constexpr int kEditorChannel = 5;

inline constexpr std::string_view kEditorFileName = "EDITOR.ZL";
inline constexpr std::string_view kSignatureFileName = "SIGNTURE.ZL";

class TextInputFile {
  public:
    static void open(std::string_view name, int channel);
    static bool atEnd(int channel);
    static Text readLine(int channel);
    // Takes a line as readLine does, failing as it does, without keeping its bytes: for
    // counting and skipping lines.
    static void skipLine(int channel);
    static Text readField(int channel);
    static void close(int channel);
};

// Closes every open file on every channel, writing out what is buffered for it.
void closeAllFiles();

}  // namespace zelto
