/*
 * Converts lines between bytes and code points, through the UTF-8 functions or the code page 437
 * mapping as the form demands.
 */
#include "base/text_line.h"

#include "base/code_page_437.h"
#include "base/utf8.h"

namespace zelto {
namespace {

std::u32string charactersOfCp437(std::string_view bytes) {
    std::u32string characters(bytes.size(), U'\0');
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        characters[at] = fromCodePage437(static_cast<unsigned char>(bytes[at]));
    }
    return characters;
}

}  // namespace

TextLine TextLine::fromFileBytes(std::string_view bytes, TextForm form) {
    if (form == TextForm::Unix) {
        // Decoding is all or nothing: one bad byte sends the whole line to code page 437. The
        // bytes C3 A9 are one character here but two in the DOS form.
        if (auto characters = decodeUtf8(bytes)) return TextLine(std::move(*characters));
    }
    return TextLine(charactersOfCp437(bytes));
}

TextLine TextLine::fromCp437(const Cp437Text& text) {
    return TextLine(charactersOfCp437(text.bytes()));
}

TextLine TextLine::firstCharacters(std::size_t count) const {
    // substr stops at the end of the line, so a count beyond the length is harmless.
    return TextLine(characters_.substr(0, count));
}

std::string TextLine::bytes(TextForm form) const {
    if (form == TextForm::Unix) return encodeUtf8(characters_);
    std::string bytes(characters_.size(), '\0');
    for (std::size_t at = 0; at < characters_.size(); ++at) {
        // Every character of the DOS form came from a byte of the code page.
        bytes[at] = static_cast<char>(toCodePage437(characters_[at]).value_or('?'));
    }
    return bytes;
}

}  // namespace zelto
