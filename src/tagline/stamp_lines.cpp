#include "tagline/stamp_lines.h"

#include <optional>

#include "base/code_page_437.h"
#include "base/text_line.h"
#include "base/utf8.h"
#include "tagline/tagline_text.h"

namespace zelto {
namespace {

constexpr char32_t kSquare = U'\u25A0';
constexpr std::u32string_view kName = U"ZELTO";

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
    if (line.empty() || (line.front() != kSquare && line.front() != kSquareAsLatin1)) {
        return std::nullopt;
    }
    const char32_t square = line.front();
    line.remove_prefix(1);
    if (!take(line, U' ') || !take(line, kName) || !take(line, U' ')) return std::nullopt;
    std::size_t version = 0;
    while (version < line.size() && line[version] != U' ' && line[version] != square) ++version;
    if (version == 0) return std::nullopt;
    line.remove_prefix(version);
    if (!take(line, U' ') || !take(line, square) || !take(line, U' ')) return std::nullopt;
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    const std::u32string tagline = square == kSquare ? std::u32string(line) : asCodePage437(line);
    if (tagline.empty()) return std::nullopt;
    if (holdsControlCharacter(tagline)) return std::nullopt;
    return tagline;
}

}  // namespace

std::vector<std::u32string> stampTaglines(std::string_view text) {
    std::vector<std::u32string> taglines;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // CR LF is one line end.
            std::size_t next = end + 1;
            if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
            text.remove_prefix(next);
        }
        if (auto tagline = stampTagline(charactersOf(line)))
            taglines.push_back(std::move(*tagline));
    }
    return taglines;
}

}  // namespace zelto
