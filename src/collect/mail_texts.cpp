#include "collect/mail_texts.h"

#include <gmime/gmime.h>

#include <array>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"

namespace zelto {
namespace {

// How much of a file's start tells what it holds.
constexpr std::size_t kShapeWindow = 1024;
constexpr std::size_t kReadBlock = 64 * 1024;

enum class MailShape { Mbox, Message, PlainText };

// A header field: a name of printable ASCII characters without the colon, then the colon.
bool beginsWithHeaderField(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] > ' ' && bytes[at] < 0x7F && bytes[at] != ':') ++at;
    return at > 0 && at < bytes.size() && bytes[at] == ':';
}

MailShape shapeOf(std::string_view start) {
    if (start.starts_with("From ")) return MailShape::Mbox;
    if (beginsWithHeaderField(start)) return MailShape::Message;
    return MailShape::PlainText;
}

// The library is set up once, and put away when the program ends.
class MimeLibrary {
  public:
    MimeLibrary() {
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

// The part's content with its transfer encoding undone, converted from the charset it names
// to UTF-8 when the host can convert that charset.
std::string decodedText(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content == nullptr) return {};
    GMimeStream* memory = g_mime_stream_mem_new();
    GMimeStream* target = memory;
    const char* charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    if (charset != nullptr && !needsNoConversion(charset)) {
        if (GMimeFilter* filter = g_mime_filter_charset_new(charset, "UTF-8")) {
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
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory));
    std::string text(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_object_unref(memory);
    return text;
}

void collectPart(GMimeObject* parent, GMimeObject* part, gpointer texts);

// Every plain text part of the message, a message sent on inside it (message/rfc822) too.
void collectMessage(GMimeMessage* message, std::vector<std::string>& texts) {
    g_mime_message_foreach(message, collectPart, &texts);
}

void collectPart(GMimeObject*, GMimeObject* part, gpointer texts) {
    auto& found = *static_cast<std::vector<std::string>*>(texts);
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

// Parses the stream (the parser takes its own reference) one message after another. The texts
// of each message reach `take` once the library is done with it, so that nothing thrown
// crosses the library's frames.
void readMessages(GMimeStream* stream, MailShape shape, const TakeMailText& take) {
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser,
                             shape == MailShape::Mbox ? GMIME_FORMAT_MBOX : GMIME_FORMAT_MESSAGE);
    std::vector<std::string> texts;
    do {
        GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
        if (message == nullptr) break;
        texts.clear();
        collectMessage(message, texts);
        g_object_unref(message);
        for (const std::string& text : texts) take(text);
    } while (shape == MailShape::Mbox && !g_mime_parser_eos(parser));
    g_object_unref(parser);
}

// The rest of the file from where it stands; the host's error, if a read fails.
int readRest(int descriptor, std::string& bytes) {
    std::vector<char> block(kReadBlock);
    for (;;) {
        platform::TransferResult got = platform::readFile(descriptor, block.data(), block.size());
        if (got.error != 0) return got.error;
        if (got.count == 0) return 0;
        bytes.append(block.data(), got.count);
    }
}

}  // namespace

int readMailTexts(const std::string& path, const TakeMailText& take) {
    platform::OpenResult opened = platform::openForReading(path);
    if (opened.error != 0) return opened.error;
    std::array<char, kShapeWindow> start{};
    platform::TransferResult got =
        platform::readFileAt(opened.descriptor, start.data(), start.size(), 0);
    if (got.error != 0) {
        platform::closeFile(opened.descriptor);
        return got.error;
    }
    const MailShape shape = shapeOf(std::string_view(start.data(), got.count));
    if (shape == MailShape::PlainText) {
        std::string bytes;
        const int error = readRest(opened.descriptor, bytes);
        platform::closeFile(opened.descriptor);
        if (error == 0) take(bytes);
        return error;
    }
    setUpMimeLibrary();
    // The stream owns the descriptor from here on and closes it.
    GMimeStream* stream = g_mime_stream_fs_new(opened.descriptor);
    readMessages(stream, shape, take);
    g_object_unref(stream);
    return 0;
}

int readMailTextsFromStandardInput(const TakeMailText& take) {
    std::string bytes;
    if (int error = readRest(platform::kStandardInput, bytes)) return error;
    const MailShape shape = shapeOf(std::string_view(bytes).substr(0, kShapeWindow));
    if (shape == MailShape::PlainText) {
        take(bytes);
        return 0;
    }
    setUpMimeLibrary();
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size());
    readMessages(stream, shape, take);
    g_object_unref(stream);
    return 0;
}

}  // namespace zelto
