// What the run appends to the message file.
#pragma once

namespace zelto {

inline constexpr int kMostSignatureLines = 32767;

// Opens the file the message argument names on channel 1 and writes the blank line.
void openMessageFile();
// Copies the signature file (channel 3) into the message, at most 32767 lines.
void copySignature();
// Writes the separator line and the stamp line with the current tagline.
void appendStamp();

}  // namespace zelto
