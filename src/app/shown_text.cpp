#include "app/shown_text.h"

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

}  // namespace

std::string shown(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = 1;
        if (byte < 0x20 || byte == 0x7F) {
            out += '^';
            out += static_cast<char>(byte ^ 0x40);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if ((length = printableCharacterLength(text)) > 0) {
            out.append(text.substr(0, length));
        } else {
            length = 1;
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace zelto
