// A line of text as the run holds it: its characters, Unicode code points. In the DOS form each
// character is one of code page 437's 256, so a character is a byte as the DOS text has it; in
// the Unix form a character may need several bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "base/text_form.h"

namespace zelto {

class TextLine {
  public:
    TextLine() = default;
    explicit TextLine(std::u32string characters) : characters_(std::move(characters)) {}

    // A line as a data file holds it, in the form given: code page 437 in the DOS form; in the
    // Unix form UTF-8 when the line is valid UTF-8, else code page 437.
    static TextLine fromFileBytes(std::string_view bytes, TextForm form);
    // The characters of code page 437 bytes, in either form.
    static TextLine fromCp437(const Cp437Text& text);

    const std::u32string& characters() const { return characters_; }
    std::size_t length() const { return characters_.size(); }
    bool empty() const { return characters_.empty(); }
    // The first count characters, or the whole line when it is no longer.
    TextLine firstCharacters(std::size_t count) const;

    // The bytes that write the line in the form given: code page 437 in the DOS form, UTF-8 in
    // the Unix form (a line read as valid UTF-8 comes back byte for byte).
    std::string bytes(TextForm form) const;

    friend bool operator==(const TextLine&, const TextLine&) = default;

  private:
    std::u32string characters_;
};

}  // namespace zelto
