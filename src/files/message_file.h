// What the run appends to the message file.
#pragma once

#include <string_view>

#include "base/text_line.h"

namespace zelto {

inline constexpr int kMostSignatureLines = 32767;

// Opens the message file on channel 1, under its name as the user typed it (the letter case
// reaches the host; its DOS name is upper case all the same), and writes the blank line.
void openMessageFile(std::string_view typedName);
// Copies the signature file (channel 3) into the message, at most 32767 lines.
void copySignature();
// Writes the separator line and the stamp line with the tagline.
void appendStamp(const TextLine& tagline);

}  // namespace zelto
