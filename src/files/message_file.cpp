#include "files/message_file.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/line_ends.h"
#include "base/stamp_line.h"
#include "base/text.h"
#include "base/text_line.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"

namespace zelto {
namespace {

constexpr std::size_t kScanBlock = 4096;

bool isBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

// A line as clients keep it: without its line end and trailing blanks (aerc's draft recall and
// git's clean-up turn "-- " into "--").
std::string_view keptLine(std::string_view line) {
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

// A line that is not blank, as clients keep it, and how many blank lines stand right before it.
struct KeptLine {
    std::size_t blanksBefore = 0;
    std::string text;

    friend bool operator==(const KeptLine&, const KeptLine&) = default;
};

// The last lines of a message or signature that are not blank, trailing blank lines aside.
struct LinesTail {
    std::deque<KeptLine> lines;
    bool linesBefore = false;  // lines that are not blank come before these
};

// Reads a message's lines as they go by and keeps only the last few that are not blank. Its lines
// end as a Unix text's do, whatever the form: a client may have written it either way. A SUB is
// no end here: the additions go after one that text follows, so the user's text goes on past it.
class TailScan {
  public:
    explicit TailScan(std::size_t wanted) : wanted_(wanted) {}

    void take(std::string_view bytes) {
        for (char byte : bytes) {
            if (byte == kSUB) continue;
            const LineByte role = ends_.take(byte);
            if (role == LineByte::EndsLine) endLine();
            // A line longer than any text can equal no line of ours: its start is enough.
            if (role == LineByte::OfLine && line_.size() <= kMaxTextBytes) line_ += byte;
        }
    }

    LinesTail finish() {
        if (ends_.inLine) endLine();
        return std::move(tail_);
    }

  private:
    void endLine() {
        line_.resize(keptLine(line_).size());
        if (line_.empty()) {
            ++blanks_;
            return;
        }
        tail_.lines.push_back(KeptLine{blanks_, std::move(line_)});
        blanks_ = 0;
        line_.clear();
        if (tail_.lines.size() > wanted_) {
            tail_.lines.pop_front();
            tail_.linesBefore = true;
        }
    }

    std::size_t wanted_;
    LineEnds ends_{TextForm::Unix};
    std::string line_;
    std::size_t blanks_ = 0;
    LinesTail tail_;
};

// The message's last `wanted` lines that are not blank (fewer when it has fewer).
LinesTail messageTail(ChannelTable& channels, std::size_t wanted) {
    TailScan scan(wanted);
    const std::uint64_t held = TextAppendFile::heldLength(channels, kMessageChannel);
    for (std::uint64_t start = 0; start < held; start += kScanBlock) {
        const std::uint64_t end = std::min<std::uint64_t>(start + kScanBlock, held);
        std::string block = TextAppendFile::readHeld(channels, kMessageChannel, end,
                                                     static_cast<std::size_t>(end - start));
        scan.take(block);
        if (block.size() < end - start) break;
    }
    return scan.finish();
}

// The signature's lines as clients keep them: its blank lines at the end aside, those before its
// first line that is not blank counted in that line's blanksBefore.
std::vector<KeptLine> keptSignature(const std::vector<std::string>& signature) {
    std::vector<KeptLine> lines;
    std::size_t blanks = 0;
    for (const std::string& line : signature) {
        const std::string_view kept = keptLine(line);
        if (kept.empty()) {
            ++blanks;
            continue;
        }
        lines.push_back(KeptLine{blanks, std::string(kept)});
        blanks = 0;
    }
    return lines;
}

// How the message's lines from `first` on stand to the signature's: whether they are its lines,
// and how many blank lines more than the signature's own the message holds before them (none
// when fewer).
std::optional<std::size_t> blanksBeforeSignature(const LinesTail& tail, std::size_t first,
                                                 const std::vector<KeptLine>& signature) {
    if (tail.lines.size() < first + signature.size()) return std::nullopt;
    for (std::size_t index = 1; index < signature.size(); ++index) {
        if (tail.lines[first + index] != signature[index]) return std::nullopt;
    }
    if (signature.empty()) return 0;
    const KeptLine& line = tail.lines[first];
    if (line.text != signature.front().text) return std::nullopt;
    if (line.blanksBefore < signature.front().blanksBefore) return std::nullopt;
    return line.blanksBefore - signature.front().blanksBefore;
}

bool isStampAfterSeparator(const KeptLine& separator, const KeptLine& stamp) {
    return separator.text == kSeparatorLine && stamp.blanksBefore == 0 && isStampLine(stamp.text);
}

// Whether the message ends with the separator line and a stamp line.
bool endsWithStamp(ChannelTable& channels) {
    LinesTail tail = messageTail(channels, 2);
    return tail.lines.size() == 2 && isStampAfterSeparator(tail.lines[0], tail.lines[1]);
}

// Whether the message ends with the block a run adds: the signature lines, the separator line
// and a stamp line. Blank lines may stand between the signature and the separator: a run adds
// the stamp after the blank lines that end a message which holds the signature already.
bool endsWithOurBlock(ChannelTable& channels, const std::vector<std::string>& signature) {
    const std::vector<KeptLine> kept = keptSignature(signature);
    LinesTail tail = messageTail(channels, kept.size() + 2);
    if (tail.lines.size() != kept.size() + 2) return false;
    const KeptLine& separator = tail.lines[kept.size()];
    if (!isStampAfterSeparator(separator, tail.lines.back())) return false;
    return blanksBeforeSignature(tail, 0, kept).has_value();
}

// Whether the message ends, trailing blank lines aside, with a blank line (or its start) and the
// signature lines: a copy of the signature is there.
bool endsWithSignature(ChannelTable& channels, const std::vector<std::string>& signature) {
    const std::vector<KeptLine> kept = keptSignature(signature);
    if (kept.empty()) return false;
    LinesTail tail = messageTail(channels, kept.size());
    const std::optional<std::size_t> blanks = blanksBeforeSignature(tail, 0, kept);
    return blanks && (*blanks > 0 || !tail.linesBefore);
}

void readSignatureOnce(ChannelTable& channels, SignatureLines& signature) {
    if (signature.read) return;
    readSignatureLines(channels, signature.lines);
    signature.read = true;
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

MessageStamped openMessageFile(ChannelTable& channels, std::string_view path,
                               SignatureLines& signature) {
    TextAppendFile::open(channels, path, kMessageChannel);
    // The signature is read now only when the message may end with our block.
    if (!endsWithStamp(channels)) return MessageStamped::No;
    readSignatureOnce(channels, signature);
    return endsWithOurBlock(channels, signature.lines) ? MessageStamped::Already
                                                       : MessageStamped::No;
}

void copySignature(ChannelTable& channels, SignatureLines& signature) {
    readSignatureOnce(channels, signature);
    if (endsWithSignature(channels, signature.lines)) return;
    TextAppendFile::writeLine(channels, "", kMessageChannel);
    for (const std::string& line : signature.lines)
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
