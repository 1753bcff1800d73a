// What the run appends to the message file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text_line.h"
#include "files/file_channels.h"

namespace zelto {

inline constexpr int kMostSignatureLines = 32767;

// Whether an earlier run finished the message: it ends, trailing blank lines aside, with the
// block a run adds (the signature lines, the separator line and a stamp line), lines compared
// as clients keep them (without line ends and trailing blanks). A stamp anywhere else is someone
// else's or an old one.
enum class MessageStamped { No, Already };

// The signature file's lines, read once a run: when the message ends with a stamp, to tell
// whether that block is ours, else by the copy.
struct SignatureLines {
    bool read = false;
    std::vector<std::string> lines;
};

// Opens the message file on channel 1, the file the host names by the path (the one the editor
// was given), and tells whether an earlier run signed it.
MessageStamped openMessageFile(ChannelTable& channels, std::string_view path,
                               SignatureLines& signature);
// Reads the signature lines that the copy takes (at most 32767) from the signature file
// (channel 3) into `lines`, each in the bytes of the text form. A failure leaves the lines read
// before it in place.
void readSignatureLines(ChannelTable& channels, std::vector<std::string>& lines);
// Writes the blank line and copies the signature lines, at most 32767; nothing when the message
// ends with a blank line and the signature already (an earlier run that ended before its stamp,
// or a message edited again), lines compared as for the stamp, trailing blank lines ignored.
void copySignature(ChannelTable& channels, SignatureLines& signature);
// Writes the separator line and the stamp line with the tagline.
void appendStamp(ChannelTable& channels, const TextLine& tagline);

}  // namespace zelto
