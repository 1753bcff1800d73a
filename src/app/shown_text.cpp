#include "app/shown_text.h"

#include <algorithm>

#include "base/utf8.h"

namespace zelto {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The length of the printable UTF-8 character the text starts with; 0 when it starts with
// none (a broken or overlong sequence, a surrogate, a C1 control).
std::size_t printableCharacterLength(std::string_view text) {
    const Utf8Scan scan = scanUtf8(text);
    if (scan.kind != Utf8Scan::Kind::Character || scan.character <= 0x9F) return 0;
    return scan.length;
}

void appendHex(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

// How many bytes at the text's start show as themselves: a printable ASCII byte or a printable
// UTF-8 character; 0 for a byte that must not reach a terminal as it is.
std::size_t shownAsItIs(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x20 || byte == 0x7F) return 0;
    if (byte < 0x80) return 1;
    return printableCharacterLength(text);
}

}  // namespace

std::string shown(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = shownAsItIs(text);
        if (length > 0) {
            out.append(text.substr(0, length));
        } else if (byte < 0x20 || byte == 0x7F) {
            out += '^';
            out += static_cast<char>(byte ^ 0x40);
        } else {
            appendHex(out, byte);
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

}  // namespace zelto
