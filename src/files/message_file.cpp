#include "files/message_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/stamp_line.h"
#include "base/text.h"
#include "base/text_line.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"

namespace zelto {
namespace {

constexpr std::size_t kLongestOpening = 11;
constexpr std::size_t kScanBlock = 4096;

bool isLineEndByte(char byte) {
    return byte == kCR || byte == kLF;
}

// Reads the lines of the message as they go by (a line ends in LF, CR LF or a lone CR) and
// notes a stamp line whose line before is the separator line.
class StampScan {
  public:
    void take(char byte) {
        if (afterCr_ && byte == kLF) {
            afterCr_ = false;
            return;
        }
        afterCr_ = byte == kCR;
        if (isLineEndByte(byte)) {
            endLine();
            return;
        }
        if (start_.size() < kLongestOpening) start_ += byte;
        ++length_;
    }
    // The last line counts too when no line end follows it.
    bool found() {
        endLine();
        return found_;
    }

  private:
    void endLine() {
        if (isStampLine(start_) && previousIsSeparator_) found_ = true;
        previousIsSeparator_ = length_ == kSeparatorLine.size() && start_ == kSeparatorLine;
        start_.clear();
        length_ = 0;
    }

    std::string start_;
    std::size_t length_ = 0;
    bool afterCr_ = false;
    bool previousIsSeparator_ = false;
    bool found_ = false;
};

bool holdsStamp(ChannelTable& channels) {
    StampScan scan;
    const std::uint64_t held = TextAppendFile::heldLength(channels, kMessageChannel);
    for (std::uint64_t start = 0; start < held; start += kScanBlock) {
        const std::uint64_t end = std::min<std::uint64_t>(start + kScanBlock, held);
        std::string block = TextAppendFile::readHeld(channels, kMessageChannel, end,
                                                     static_cast<std::size_t>(end - start));
        for (char byte : block) scan.take(byte);
        if (block.size() < end - start) break;
    }
    return scan.found();
}

// The bytes the blank line and the signature lines would add, without the last line's end and
// without trailing empty lines; empty when the signature has no line that is not empty.
std::string addedSignature(std::vector<std::string> lines, std::string_view lineEnd) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return {};
    std::string added(lineEnd);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) added += lineEnd;
        added += lines[index];
    }
    return added;
}

// Whether the message ends, trailing line ends aside, with the added signature, its blank line
// standing on a line of its own.
bool endsWith(ChannelTable& channels, const std::string& added) {
    std::uint64_t end = TextAppendFile::heldLength(channels, kMessageChannel);
    for (;;) {
        std::string last = TextAppendFile::readHeld(channels, kMessageChannel, end, 1);
        if (last.size() != 1 || !isLineEndByte(last[0])) break;
        --end;
    }
    if (end < added.size()) return false;
    const bool atStart = end == added.size();
    std::string tail = TextAppendFile::readHeld(channels, kMessageChannel, end, added.size() + 1);
    if (!atStart && (tail.size() != added.size() + 1 || !isLineEndByte(tail[0]))) return false;
    return std::string_view(tail).ends_with(added);
}

}  // namespace

void readSignatureLines(ChannelTable& channels, std::vector<std::string>& lines) {
    for (int copied = 0; copied < kMostSignatureLines; ++copied) {
        if (TextInputFile::atEnd(channels, kSignatureChannel)) break;
        lines.push_back(
            TextLine::fromFileBytes(TextInputFile::readLine(channels, kSignatureChannel),
                                    channels.textForm())
                .bytes(channels.textForm()));
    }
}

MessageStamped openMessageFile(ChannelTable& channels, std::string_view path) {
    TextAppendFile::open(channels, path, kMessageChannel);
    return holdsStamp(channels) ? MessageStamped::Already : MessageStamped::No;
}

void copySignature(ChannelTable& channels) {
    std::vector<std::string> lines;
    readSignatureLines(channels, lines);
    std::string added = addedSignature(lines, TextAppendFile::lineEnd(channels, kMessageChannel));
    if (!added.empty() && endsWith(channels, added)) return;
    TextAppendFile::writeLine(channels, "", kMessageChannel);
    for (const std::string& line : lines)
        TextAppendFile::writeLine(channels, line, kMessageChannel);
}

void appendStamp(ChannelTable& channels, const TextLine& tagline) {
    TextAppendFile::writeLine(channels, kSeparatorLine, kMessageChannel);
    TextAppendFile::write(
        channels, TextLine::fromCp437(Cp437Text(stampPrefixCp437())).bytes(channels.textForm()),
        kMessageChannel);
    TextAppendFile::writeLine(channels, tagline.bytes(channels.textForm()), kMessageChannel);
}

}  // namespace zelto
