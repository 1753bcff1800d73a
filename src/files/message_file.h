// What the run appends to the message file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text_line.h"
#include "files/file_channels.h"

namespace zelto {

inline constexpr int kMostSignatureLines = 32767;

// Whether an earlier run finished the message: a stamp line of ours with the separator line
// directly before it.
enum class MessageStamped { No, Already };

// Opens the message file on channel 1, the file the host names by the path (the one the editor
// was given), and looks for a stamp that an earlier run wrote.
MessageStamped openMessageFile(ChannelTable& channels, std::string_view path);
// Reads the signature lines that the copy takes (at most 32767) from the signature file
// (channel 3) into `lines`, each in the bytes of the text form. A failure leaves the lines read
// before it in place.
void readSignatureLines(ChannelTable& channels, std::vector<std::string>& lines);
// Writes the blank line and copies the signature file (channel 3), at most 32767 lines; nothing
// when the message ends with exactly that blank line and signature already (an earlier run that
// ended before its stamp, or a message edited again), trailing blank lines ignored.
void copySignature(ChannelTable& channels);
// Writes the separator line and the stamp line with the tagline.
void appendStamp(ChannelTable& channels, const TextLine& tagline);

}  // namespace zelto
