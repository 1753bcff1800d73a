// The glyphs a cell shows. Code page 437's pictures for the controls, and plain ASCII stand-ins
// for terminals that are not UTF-8.
#include "screen/glyphs.h"

#include "base/cell_width.h"
#include "base/code_page_437.h"

namespace zelto {
namespace {

constexpr char32_t kStandIn = U'?';
constexpr char32_t kDelete = 0x7F;

// The stand-in of each byte's glyph: letters without their accents, line drawing as + - | #.
constexpr char kAsciiGlyphs[] =
    " \?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?!\?\?\?\?\?\?\?\?\?\?\?\?"
    " !\"#$%&'()*+,-./0123456789:;<=>\?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~\?"
    "CueaaaaceeeiiiAAE\?\?ooouuyOU\?\?\?\?\?"
    "aiounNao\?\?\?11\?\?\?###|++++++|+++++"
    "++++-++++++++-+++++++++++++#####"
    "\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?n2\? ";

}  // namespace

char32_t shownCharacter(char32_t character) {
    if (character < 0x20 || character == kDelete) {
        return codePage437Glyph(static_cast<unsigned char>(character));
    }
    if (character < kDelete) return character;
    CellWidth width = cellWidthOf(character);
    return width == CellWidth::One || width == CellWidth::Two ? character : kStandIn;
}

char asciiStandIn(char32_t character) {
    std::optional<unsigned char> byte = toCodePage437(character);
    return byte ? kAsciiGlyphs[*byte] : static_cast<char>(kStandIn);
}

}  // namespace zelto
