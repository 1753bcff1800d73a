/*
 * Decodes, counts and encodes UTF-8 around one table of lead bytes, leadOf, which gives a
 * sequence's length, its first bits and the range of its second byte. scanUtf8 applies it to one
 * character and decodeUtf8 repeats that over a line, while Utf8Count applies the same ranges a
 * byte at a time so that a character may straddle two calls. Encoding goes the other way, one
 * character per appendUtf8.
 */
#include "base/utf8.h"

namespace zelto {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLargest = 0x10FFFF;

bool isSurrogate(char32_t character) {
    return character >= 0xD800 && character <= 0xDFFF;
}

// The range the byte after a lead may take; the later ones are always 80-BF. This is what
// keeps out the overlong forms (E0 80-9F, F0 80-8F), the surrogates (ED A0-BF) and the values
// above U+10FFFF (F4 90-BF).
struct Lead {
    std::size_t length;
    unsigned char secondLow, secondHigh;
    char32_t bits;
};

std::optional<Lead> leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return Lead{2, 0x80, 0xBF, byte & 0x1Fu};
    if (byte == 0xE0) return Lead{3, 0xA0, 0xBF, 0};
    // Must come before the E1-EF test, which also matches ED and would let its second byte run up
    // to BF, admitting surrogates.
    if (byte == 0xED) return Lead{3, 0x80, 0x9F, 0x0D};
    if (byte >= 0xE1 && byte <= 0xEF) return Lead{3, 0x80, 0xBF, byte & 0x0Fu};
    if (byte == 0xF0) return Lead{4, 0x90, 0xBF, 0};
    if (byte >= 0xF1 && byte <= 0xF3) return Lead{4, 0x80, 0xBF, byte & 0x07u};
    if (byte == 0xF4) return Lead{4, 0x80, 0x8F, 0x04};
    return std::nullopt;  // 80-BF continue a character, C0, C1 and F5-FF begin none
}

}  // namespace

// Reads the first byte unchecked, so the caller has to rule out empty input, as decodeUtf8's loop
// condition does.
Utf8Scan scanUtf8(std::string_view bytes) {
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) return {Utf8Scan::Kind::Character, 1, first};
    std::optional<Lead> lead = leadOf(first);
    if (!lead) return {Utf8Scan::Kind::Invalid, 1, 0};
    char32_t character = lead->bits;
    for (std::size_t at = 1; at < lead->length; ++at) {
        // Checked before the byte is read. E2 82 on its own ends here as Incomplete with length 2.
        if (at == bytes.size()) return {Utf8Scan::Kind::Incomplete, at, 0};
        auto next = static_cast<unsigned char>(bytes[at]);
        unsigned char low = at == 1 ? lead->secondLow : 0x80;
        unsigned char high = at == 1 ? lead->secondHigh : 0xBF;
        // The length leaves out the byte that broke the sequence: E2 41 is Invalid with length 1,
        // and 41 can then be scanned as a character of its own.
        if (next < low || next > high) return {Utf8Scan::Kind::Invalid, at, 0};
        // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then 0x20AC.
        character = character << 6 | (next & 0x3Fu);
    }
    return {Utf8Scan::Kind::Character, lead->length, character};
}

std::optional<std::u32string> decodeUtf8(std::string_view bytes) {
    std::u32string characters;
    // A character takes at least one byte, so the byte count is room enough.
    characters.reserve(bytes.size());
    while (!bytes.empty()) {
        if (static_cast<unsigned char>(bytes[0]) < 0x80) {
            characters += static_cast<char32_t>(bytes[0]);
            bytes.remove_prefix(1);
            continue;
        }
        Utf8Scan scan = scanUtf8(bytes);
        if (scan.kind != Utf8Scan::Kind::Character) return std::nullopt;
        characters += scan.character;
        bytes.remove_prefix(scan.length);
    }
    return characters;
}

// Once the text proves invalid, later calls add only to the byte count, which is then the answer.
// Given E2 and then 82 AC, the first call counts one code point and leaves two bytes awaited, and
// the second brings that to zero.
void Utf8Count::add(std::string_view bytes) {
    bytes_ += bytes.size();
    for (std::size_t at = 0; valid_ && at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (awaited_ > 0) {
            valid_ = byte >= nextLow_ && byte <= nextHigh_;
            --awaited_;
            // Only the second byte has a range set by its lead; any after it take the full 80-BF.
            nextLow_ = 0x80;
            nextHigh_ = 0xBF;
            continue;
        }
        ++codePoints_;
        if (byte < 0x80) continue;
        const std::optional<Lead> lead = leadOf(byte);
        valid_ = lead.has_value();
        if (!lead) break;
        awaited_ = lead->length - 1;
        nextLow_ = lead->secondLow;
        nextHigh_ = lead->secondHigh;
    }
}

void appendUtf8(std::string& bytes, char32_t character) {
    // Only valid characters reach here; anything else is written as the replacement character
    // rather than as bytes that no reader could take.
    if (character > kLargest || isSurrogate(character)) character = kReplacement;
    // The size of the value picks one to four bytes, with the highest bits in the lead: U+20AC
    // gives E2 82 AC.
    if (character < 0x80) {
        bytes += static_cast<char>(character);
    } else if (character < 0x800) {
        bytes += static_cast<char>(0xC0 | character >> 6);
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        bytes += static_cast<char>(0xE0 | character >> 12);
        bytes += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | character >> 18);
        bytes += static_cast<char>(0x80 | (character >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string encodeUtf8(std::u32string_view characters) {
    std::string bytes;
    bytes.reserve(characters.size());
    for (char32_t character : characters) appendUtf8(bytes, character);
    return bytes;
}

}  // namespace zelto
