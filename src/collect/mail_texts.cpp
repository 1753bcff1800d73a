#include "collect/mail_texts.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/run_control.h"
#include "app/shown_text.h"
#include "platform/file_services.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"

namespace zelto {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
// How much of the input's start tells what it holds.
constexpr std::size_t kShapeWindow = 64 * 1024;

constexpr std::string_view kMessageTooLarge = "a message over 16 MiB is skipped";
constexpr std::string_view kTooManyParts = "a message of more than 10,000 parts is skipped";
constexpr std::string_view kNoLineEnd = "no line end in 16 MiB: the rest is not read";

enum class MailShape { Mbox, Message, PlainText };

bool equalIgnoringCase(std::string_view one, std::string_view other) {
    return one.size() == other.size() &&
           std::equal(one.begin(), one.end(), other.begin(),
                      [](char a, char b) { return g_ascii_tolower(a) == g_ascii_tolower(b); });
}

// The name of the header field that begins the line: printable ASCII without the colon, then
// the colon; nothing when the line begins none.
std::optional<std::string_view> fieldName(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && line[at] > ' ' && line[at] < 0x7F && line[at] != ':') ++at;
    if (at == 0 || at >= line.size() || line[at] != ':') return std::nullopt;
    return line.substr(0, at);
}

// Mail begins with a header whose fields include one that mail always has; anything else,
// a text whose first line only looks like a field ("Note: x", "http://...") too, is plain text.
bool beginsWithMailHeader(std::string_view start) {
    bool mailField = false;
    bool first = true;
    while (!start.empty()) {
        const std::size_t end = start.find('\n');
        std::string_view line = start.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        const bool continued = line.front() == ' ' || line.front() == '\t';
        if (!continued || first) {
            const std::optional<std::string_view> name = fieldName(line);
            if (!name) return false;
            for (std::string_view wanted : {"From", "Date", "Message-ID"}) {
                mailField = mailField || equalIgnoringCase(*name, wanted);
            }
        }
        first = false;
        if (end == std::string_view::npos) break;
        start.remove_prefix(end + 1);
    }
    return mailField;
}

MailShape shapeOf(std::string_view start) {
    if (start.starts_with("From ")) return MailShape::Mbox;
    if (beginsWithMailHeader(start)) return MailShape::Message;
    return MailShape::PlainText;
}

// What the library's set-up and a message's first steps take at most, with room to spare: with
// less address space than this left, the set-up itself could fail, and there GLib aborts.
constexpr std::size_t kMailLibraryHeadroom = 4 * 1024 * 1024;

// GLib ends the program on an error of its own, its allocations that fail among them, after
// calling the handler of its errors: the command ends there with its own report and status 1,
// never with an abort.
void endOnMailLibraryError(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
    const std::string_view text = message != nullptr ? message : "";
    if (text.find("failed to allocate") != std::string_view::npos) {
        platform::endProcessAtOnce(kCommandOutOfMemory, 1);
    }
    platform::endProcessAtOnce("zelto: the mail library failed: " + shown(text) + "\n", 1);
}

// The library is set up once, and put away when the program ends. Its set-up makes a broken
// pipe ignored; the command keeps the default, as every other command does. Too little memory
// for it is "Out of memory", as anywhere else in the command.
class MimeLibrary {
  public:
    MimeLibrary() {
        if (!platform::addressSpaceAvailable(kMailLibraryHeadroom)) throw std::bad_alloc();
        g_log_set_handler("GLib",
                          static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL |
                                                      G_LOG_FLAG_RECURSION),
                          endOnMailLibraryError, nullptr);
        platform::keepingBrokenPipeAction([] { g_mime_init(); });
    }
    ~MimeLibrary() { g_mime_shutdown(); }
    MimeLibrary(const MimeLibrary&) = delete;
    MimeLibrary& operator=(const MimeLibrary&) = delete;
};

void setUpMimeLibrary() {
    // Process-wide, not the run's: the library keeps its own global state, set up once per
    // process and shut down at its exit.
    static MimeLibrary library;
}

// Names under which the bytes are UTF-8 already, or ASCII whose other bytes are better kept
// as they are than dropped by a conversion.
bool needsNoConversion(const char* charset) {
    for (const char* name : {"utf-8", "utf8", "us-ascii", "ascii"}) {
        if (g_ascii_strcasecmp(charset, name) == 0) return true;
    }
    return false;
}

// A DOS system's code page 437 text goes out labelled ISO-8859-1 or windows-1252; taken byte
// for byte as ISO-8859-1, the stamp reader can give each byte its code page 437 meaning.
const char* charsetToConvert(const char* charset) {
    for (const char* name : {"windows-1252", "cp1252", "x-cp1252"}) {
        if (g_ascii_strcasecmp(charset, name) == 0) return "ISO-8859-1";
    }
    return charset;
}

bool isFlowed(GMimeObject* part) {
    const char* format = g_mime_object_get_content_type_parameter(part, "format");
    return format != nullptr && g_ascii_strcasecmp(format, "flowed") == 0;
}

bool deletesSpace(GMimeObject* part) {
    const char* delsp = g_mime_object_get_content_type_parameter(part, "delsp");
    return delsp != nullptr && g_ascii_strcasecmp(delsp, "yes") == 0;
}

// A byte array of the library's, given back when its holder goes: a message and a part's text
// are held once each, never copied, so that a message near the largest one taken stays within
// the command's memory.
struct ByteArrayRelease {
    void operator()(GByteArray* bytes) const { g_byte_array_unref(bytes); }
};
using ByteArray = std::unique_ptr<GByteArray, ByteArrayRelease>;

std::string_view viewOf(const GByteArray& bytes) {
    return {reinterpret_cast<const char*>(bytes.data), bytes.len};
}

// A part's text: the bytes the library decoded, or those lines joined back when the part is
// format=flowed.
struct PartText {
    ByteArray decoded;
    std::optional<std::string> joined;
    std::string_view text() const { return joined ? std::string_view(*joined) : viewOf(*decoded); }
};

// The part's content with its transfer encoding undone, converted from the charset it names
// to UTF-8 when the host can convert that charset.
PartText decodedText(GMimePart* part) {
    PartText decoded;
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content == nullptr) {
        decoded.joined.emplace();
        return decoded;
    }
    GMimeStream* memory = g_mime_stream_mem_new();
    GMimeStream* target = memory;
    const char* charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    if (charset != nullptr && !needsNoConversion(charset)) {
        if (GMimeFilter* filter = g_mime_filter_charset_new(charsetToConvert(charset), "UTF-8")) {
            target = g_mime_stream_filter_new(memory);
            g_mime_stream_filter_add(GMIME_STREAM_FILTER(target), filter);
            g_object_unref(filter);
        }
    }
    g_mime_data_wrapper_write_to_stream(content, target);
    if (target != memory) {
        g_mime_stream_flush(target);
        g_object_unref(target);
    }
    // The array is the text's now, not the stream's.
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(memory), FALSE);
    decoded.decoded.reset(g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory)));
    g_object_unref(memory);
    if (isFlowed(GMIME_OBJECT(part))) {
        decoded.joined =
            joinedFlowedLines(viewOf(*decoded.decoded), deletesSpace(GMIME_OBJECT(part)));
        decoded.decoded.reset();
    }
    return decoded;
}

void collectPart(GMimeObject* parent, GMimeObject* part, gpointer texts);

// Every plain text part of the message, a message sent on inside it (message/rfc822) too.
void collectMessage(GMimeMessage* message, std::vector<PartText>& texts) {
    g_mime_message_foreach(message, collectPart, &texts);
}

void collectPart(GMimeObject*, GMimeObject* part, gpointer texts) {
    auto& found = *static_cast<std::vector<PartText>*>(texts);
    if (GMIME_IS_MESSAGE_PART(part)) {
        if (GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part))) {
            collectMessage(inner, found);
        }
        return;
    }
    if (!GMIME_IS_PART(part)) return;
    if (!g_mime_content_type_is_type(g_mime_object_get_content_type(part), "text", "plain")) {
        return;
    }
    found.push_back(decodedText(GMIME_PART(part)));
}

// More boundary lines than parts allowed: the library would build every part before any could
// be counted, so they are counted in the bytes first.
bool holdsTooManyParts(std::string_view message, std::size_t parts) {
    std::size_t boundaries = 0;
    for (std::size_t at = 0; at + 2 <= message.size();) {
        if (message[at] == '-' && message[at + 1] == '-' && ++boundaries > parts) return true;
        const void* end = std::memchr(message.data() + at, '\n', message.size() - at);
        if (end == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const char*>(end) - message.data()) + 1;
    }
    return false;
}

// Whether the line of a message tells that a stamp may be in it: after its quoting it begins
// with a square (the first byte of the UTF-8 square, of the code page 437 one or of þ in UTF-8,
// or one of them in quoted-printable), or it may be a header line naming an encoding or a
// charset that gives a square in other bytes. A message without such a line is passed over
// without the library: a stamp line begins with its square.
bool maySignalStamp(std::string_view line) {
    // Quoting and blanks, also as quoted-printable writes them (=20, =3E).
    std::size_t at = 0;
    for (;;) {
        if (at < line.size() && (line[at] == '>' || line[at] == ' ')) {
            ++at;
        } else if (line.substr(at, 3) == "=20" || line.substr(at, 3) == "=3E" ||
                   line.substr(at, 3) == "=3e") {
            at += 3;
        } else {
            break;
        }
    }
    if (at >= line.size()) return false;
    const auto first = static_cast<unsigned char>(line[at]);
    if (first == 0xE2 || first == 0xFE || first == 0xC3) return true;
    if (first == '=') {
        const std::string_view code = line.substr(at + 1, 2);
        for (std::string_view square : {"E2", "e2", "FE", "fe", "C3", "c3"}) {
            if (code == square) return true;
        }
    }
    constexpr std::size_t kLongestHeaderLooked = 998;
    const char start = line.front();
    if (line.size() > kLongestHeaderLooked ||
        (start != 'C' && start != 'c' && start != ' ' && start != '\t')) {
        return false;
    }
    std::string lower(line);
    for (char& byte : lower) byte = g_ascii_tolower(byte);
    static constexpr std::string_view kSigns[] = {
        "base64", "utf-16", "utf-32",  "utf-7", "ucs-",     "shift_jis", "euc-",
        "gb2312", "gbk",    "gb18030", "big5",  "iso-2022", "koi8"};
    for (std::string_view sign : kSigns) {
        if (lower.find(sign) != std::string::npos) return true;
    }
    return false;
}

// One message through the library; its texts reach `take` once the library is done with it,
// so that nothing thrown crosses the library's frames.
void readMessage(ByteArray message, const MailTextTaker& take, const MailLimits& limits) {
    if (holdsTooManyParts(viewOf(*message), limits.parts)) {
        take.note(kTooManyParts);
        return;
    }
    // The stream takes the message's bytes as they are, without a copy.
    GMimeStream* stream = g_mime_stream_mem_new_with_byte_array(message.release());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_object_unref(stream);
    g_mime_parser_set_format(parser, GMIME_FORMAT_MESSAGE);
    std::vector<PartText> texts;
    if (GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr)) {
        collectMessage(parsed, texts);
        g_object_unref(parsed);
    }
    g_object_unref(parser);
    for (const PartText& text : texts) take.text(text.text(), TextSource::MailPart);
}

// The input in whole lines, block by block, as a stream: nothing is sought.
class LineStream {
  public:
    LineStream(int descriptor, std::size_t longestLine)
        : descriptor_(descriptor), longestLine_(longestLine) {}

    // The next lines, each ended (the last one perhaps not, at the input's end); empty at the
    // end. Fails with the host's error.
    int next(std::string_view& lines) {
        buffer_.erase(0, handedOut_);
        handedOut_ = 0;
        for (;;) {
            if (lastEnd_ != std::string::npos || atEnd_) {
                handedOut_ = atEnd_ ? buffer_.size() : lastEnd_ + 1;
                lastEnd_ = std::string::npos;
                lines = std::string_view(buffer_).substr(0, handedOut_);
                return 0;
            }
            if (buffer_.size() > longestLine_) {
                tooLong_ = true;
                atEnd_ = true;
                buffer_.clear();
                continue;
            }
            if (int error = fill()) return error;
        }
    }
    // What is there before the first lines are taken, for telling the input's shape.
    int peek(std::size_t wanted, std::string_view& start) {
        while (buffer_.size() < wanted && !atEnd_) {
            if (int error = fill()) return error;
        }
        start = buffer_;
        return 0;
    }
    bool lineTooLong() const { return tooLong_; }

  private:
    int fill() {
        std::array<char, kReadBlock> block;
        platform::TransferResult got = platform::readFile(descriptor_, block.data(), block.size());
        if (got.error != 0) return got.error;
        if (got.count == 0) atEnd_ = true;
        // Only the new bytes are looked at: a line growing block by block is not scanned again.
        const void* end = ::memrchr(block.data(), '\n', got.count);
        if (end != nullptr) {
            lastEnd_ = buffer_.size() +
                       static_cast<std::size_t>(static_cast<const char*>(end) - block.data());
        }
        buffer_.append(block.data(), got.count);
        return 0;
    }

    int descriptor_;
    std::size_t longestLine_;
    std::string buffer_;
    std::size_t handedOut_ = 0;
    std::size_t lastEnd_ = std::string::npos;  // the last line feed in the buffer
    bool atEnd_ = false;
    bool tooLong_ = false;
};

// The messages of the input, one at a time: an mbox's begin at each "From " line that starts
// the input or follows a blank line.
class MessageSplitter {
  public:
    MessageSplitter(const MailTextTaker& take, const MailLimits& limits)
        : take_(take), limits_(limits) {
        // The message's bytes are the library's from the first line on.
        setUpMimeLibrary();
    }

    void line(std::string_view line, bool mbox) {
        const bool blank = line == "\n" || line == "\r\n";
        const bool separator = mbox && line.starts_with("From ") && (afterBlank_ || held() == 0);
        afterBlank_ = blank;
        if (separator) {
            // The separator line is the mbox's, not the message's.
            finish();
            return;
        }
        if (skipping_) return;
        if (held() + line.size() > limits_.messageBytes) {
            take_.note(kMessageTooLarge);
            message_.reset();
            skipping_ = true;
            return;
        }
        if (!message_) message_.reset(g_byte_array_new());
        g_byte_array_append(message_.get(), reinterpret_cast<const guint8*>(line.data()),
                            static_cast<guint>(line.size()));
        mayHoldStamp_ = mayHoldStamp_ || maySignalStamp(line);
    }
    void finish() {
        if (!skipping_ && mayHoldStamp_ && message_)
            readMessage(std::move(message_), take_, limits_);
        message_.reset();
        skipping_ = false;
        mayHoldStamp_ = false;
    }

  private:
    std::size_t held() const { return message_ ? message_->len : 0; }

    const MailTextTaker& take_;
    const MailLimits& limits_;
    ByteArray message_;
    bool afterBlank_ = false;
    bool skipping_ = false;
    bool mayHoldStamp_ = false;
};

int readStream(int descriptor, const MailTextTaker& take, const MailLimits& limits) {
    LineStream stream(descriptor, limits.messageBytes);
    std::string_view start;
    if (int error = stream.peek(kShapeWindow, start)) return error;
    const MailShape shape = shapeOf(start);
    MessageSplitter messages(take, limits);
    for (;;) {
        std::string_view lines;
        if (int error = stream.next(lines)) return error;
        if (lines.empty()) break;
        if (shape == MailShape::PlainText) {
            take.text(lines, TextSource::PlainText);
            continue;
        }
        while (!lines.empty()) {
            const std::size_t end = lines.find('\n');
            const std::size_t length = end == std::string_view::npos ? lines.size() : end + 1;
            messages.line(lines.substr(0, length), shape == MailShape::Mbox);
            lines.remove_prefix(length);
        }
    }
    messages.finish();
    if (stream.lineTooLong()) take.note(kNoLineEnd);
    return 0;
}

// The quote depth of a flowed line and its content, the stuffed blank taken off.
std::size_t quoteDepth(std::string_view& line) {
    std::size_t depth = 0;
    while (depth < line.size() && line[depth] == '>') ++depth;
    line.remove_prefix(depth);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return depth;
}

}  // namespace

std::string joinedFlowedLines(std::string_view text, bool deleteSpace) {
    std::string joined;
    bool continuing = false;
    std::size_t continuingDepth = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t depth = quoteDepth(line);
        if (continuing && depth != continuingDepth) joined += '\n';
        if (!continuing || depth != continuingDepth) {
            joined.append(depth, '>');
            if (depth > 0) joined += ' ';
        }
        // The signature separator is never flowed.
        const bool flowed = !line.empty() && line.back() == ' ' && line != "-- ";
        if (flowed && deleteSpace) line.remove_suffix(1);
        joined += line;
        continuing = flowed;
        continuingDepth = depth;
        if (!flowed) joined += '\n';
    }
    if (continuing) joined += '\n';
    return joined;
}

int readMailTexts(const std::string& path, const MailTextTaker& take, const MailLimits& limits) {
    platform::OpenResult opened = platform::openForReading(path);
    if (opened.error != 0) return opened.error;
    const int error = readStream(opened.descriptor, take, limits);
    platform::closeFile(opened.descriptor);
    return error;
}

int readMailTextsFromStandardInput(const MailTextTaker& take, const MailLimits& limits) {
    return readStream(platform::kStandardInput, take, limits);
}

}  // namespace zelto
