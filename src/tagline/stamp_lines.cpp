#include "tagline/stamp_lines.h"

#include <optional>

#include "base/code_page_437.h"
#include "base/stamp_line.h"
#include "base/text_line.h"
#include "base/utf8.h"
#include "tagline/picker.h"
#include "tagline/tagline_text.h"

namespace zelto {
namespace {

bool isBlank(char32_t character) {
    return character == U' ' || character == U'\t';
}

// The line's characters, whatever form the program runs in.
std::u32string charactersOf(std::string_view line) {
    if (auto characters = decodeUtf8(line)) return std::move(*characters);
    return TextLine::fromCp437(Cp437Text(line)).characters();
}

// Takes `wanted` from the front of the text, when it is there.
bool take(std::u32string_view& text, std::u32string_view wanted) {
    if (!text.starts_with(wanted)) return false;
    text.remove_prefix(wanted.size());
    return true;
}

bool take(std::u32string_view& text, char32_t wanted) {
    return take(text, std::u32string_view(&wanted, 1));
}

// The square of a stamp that a DOS system wrote in code page 437 (the byte 0xFE) and that
// reached the message labelled ISO-8859-1 or taken as such: þ.
constexpr char32_t kSquareAsLatin1 = U'\u00FE';

// The characters of a text that was code page 437 bytes taken as ISO-8859-1, as the code page
// means them; a character that no such byte gives keeps as it is.
std::u32string asCodePage437(std::u32string_view text) {
    std::u32string characters;
    for (char32_t character : text) {
        characters +=
            character <= 0xFF ? fromCodePage437(static_cast<unsigned char>(character)) : character;
    }
    return characters;
}

// The tagline of a stamp line, or nothing when the line is none or its tagline is empty.
std::optional<std::u32string> stampTagline(std::u32string_view line) {
    while (!line.empty() && (line.front() == U'>' || line.front() == U' ')) line.remove_prefix(1);
    if (line.empty() || (line.front() != kStampSquare && line.front() != kSquareAsLatin1)) {
        return std::nullopt;
    }
    const char32_t square = line.front();
    line.remove_prefix(1);
    if (!take(line, U' ') || !take(line, kStampName) || !take(line, U' ')) return std::nullopt;
    std::size_t version = 0;
    while (version < line.size() && line[version] != U' ' && line[version] != square) ++version;
    if (version == 0) return std::nullopt;
    line.remove_prefix(version);
    if (!take(line, U' ') || !take(line, square) || !take(line, U' ')) return std::nullopt;
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    const std::u32string tagline =
        square == kStampSquare ? std::u32string(line) : asCodePage437(line);
    if (tagline.empty()) return std::nullopt;
    if (holdsControlCharacter(tagline)) return std::nullopt;
    return tagline;
}

// Whether the line may be a stamp: after its quoting, the first byte of a square (U+25A0 in
// UTF-8, the code page 437 byte 0xFE, or the þ it becomes as ISO-8859-1 in UTF-8). Every other
// line is passed over as bytes, without conversion.
bool mayBeStamp(std::string_view line) {
    const std::size_t at = line.find_first_not_of("> ");
    if (at == std::string_view::npos) return false;
    // The first byte of the UTF-8 square, of the code page 437 one, and of þ in UTF-8.
    constexpr char kUtf8SquareFirst = kStampOpenings[1][1];
    constexpr char kLatin1SquareFirst = '\xC3';
    const char first = line[at];
    return first == kUtf8SquareFirst || first == kStampSquareCp437 || first == kLatin1SquareFirst;
}

// Gives each line of the text, without its line end; CR LF is one line end.
template <typename Each>
void eachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            std::size_t next = end + 1;
            if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
            text.remove_prefix(next);
        }
        each(line);
    }
}

// Each line of a fortune record without the blanks around it.
std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

std::vector<std::u32string> stampTaglines(std::string_view text) {
    std::vector<std::u32string> taglines;
    eachLine(text, [&taglines](std::string_view line) {
        if (!mayBeStamp(line)) return;
        if (auto tagline = stampTagline(charactersOf(line)))
            taglines.push_back(std::move(*tagline));
    });
    return taglines;
}

void PlainTextTaglines::take(std::string_view lines) {
    eachLine(lines, [this](std::string_view line) {
        if (mayBeStamp(line)) {
            if (auto tagline = stampTagline(charactersOf(line))) {
                stamps_.push_back(std::move(*tagline));
            }
        }
        takeFortuneLine(line);
    });
}

void PlainTextTaglines::takeFortuneLine(std::string_view line) {
    if (line == "%") {
        isFortuneFile_ = true;
        endRecord();
        return;
    }
    // A line of strfile's comments.
    if (line.starts_with("%%")) return;
    line = trimmed(line);
    if (line.empty() || recordTooLong_) return;
    if (!record_.empty()) record_ += ' ';
    record_ += line;
    // Only whether it fits is wanted of a record longer than a tagline: its bytes are not kept.
    constexpr std::size_t kMostBytesOfATagline = 4 * kTaglineLength;
    if (record_.size() > kMostBytesOfATagline) recordTooLong_ = true;
}

void PlainTextTaglines::endRecord() {
    if (!record_.empty()) {
        std::u32string characters = charactersOf(record_);
        if (characters.size() > kTaglineLength) characters.resize(kTaglineLength + 1);
        if (!holdsControlCharacter(characters)) records_.push_back(std::move(characters));
    }
    record_.clear();
    recordTooLong_ = false;
}

std::vector<std::u32string> PlainTextTaglines::finish() {
    endRecord();
    return isFortuneFile_ ? std::move(records_) : std::move(stamps_);
}

}  // namespace zelto
