// The program's byte strings and the code page 437 text type. Text is bytes as a file holds them
// or the host gives them, in the text form in use: code page 437 in the DOS form; in the Unix
// form UTF-8, or code page 437 for a line that is not valid UTF-8. The characters they mean are a
// TextLine (base/text_line.h), made by an explicit conversion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelto {

using Text = std::string;

// Bytes that are code page 437 whatever the text form, one byte a character: the program's own
// texts and the main screen's drawing characters. A type of its own, so that neither UTF-8 nor a
// file's bytes are taken for it unconverted; TextLine::fromCp437 gives its characters.
class Cp437Text {
  public:
    Cp437Text() = default;
    explicit Cp437Text(std::string_view bytes) : bytes_(bytes) {}

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    friend bool operator==(const Cp437Text&, const Cp437Text&) = default;

  private:
    std::string bytes_;
};

// No text value may hold more than this many characters: bytes in the DOS form; in the Unix form
// characters (code points of a UTF-8 text, bytes of a code page 437 one), which may take up to
// kMaxTextBytes.
inline constexpr std::size_t kMaxTextLength = 32767;
inline constexpr std::size_t kMaxTextBytes = 4 * kMaxTextLength;

inline constexpr char kCR = '\x0D';
inline constexpr char kLF = '\x0A';
inline constexpr char kNUL = '\x00';
inline constexpr char kSUB = '\x1A';

}  // namespace zelto
