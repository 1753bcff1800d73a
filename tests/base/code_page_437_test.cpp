/*
 * Pins the two readings of a code page 437 byte. The text reading keeps controls as controls and
 * can be turned back into its byte, while the glyph reading gives the picture a screen shows: 0x1B
 * is U+001B as text and ← as a glyph. Characters with no byte give nullopt, and each glyph has to
 * fit one screen cell.
 */
#include "base/code_page_437.h"

#include <gtest/gtest.h>

#include "base/cell_width.h"

namespace zelto {
namespace {

TEST(CodePage437Test, EveryByteMeansACharacterThatGivesItBack) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte) {
        auto code = static_cast<unsigned char>(byte);
        EXPECT_EQ(toCodePage437(fromCodePage437(code)), code) << "byte " << byte;
    }
}

TEST(CodePage437Test, TextMeaningsOfSomeBytes) {
    EXPECT_EQ(fromCodePage437('A'), U'A');
    EXPECT_EQ(fromCodePage437(0x1B), U'\x1B');  // in a text a control stays a control
    EXPECT_EQ(fromCodePage437(0x7F), U'\x7F');
    EXPECT_EQ(fromCodePage437(0x82), U'é');
    EXPECT_EQ(fromCodePage437(0xB0), U'░');
    EXPECT_EQ(fromCodePage437(0xFE), U'■');
    EXPECT_EQ(fromCodePage437(0xFF), U'\u00A0');
}

TEST(CodePage437Test, CharactersTheCodePageLacksHaveNoByte) {
    EXPECT_EQ(toCodePage437(U'€'), std::nullopt);
    EXPECT_EQ(toCodePage437(U'À'), std::nullopt);
    EXPECT_EQ(toCodePage437(U'\u263A'), std::nullopt);  // a glyph of 0x01, not a character
    EXPECT_EQ(toCodePage437(0x1F600), std::nullopt);
}

TEST(CodePage437Test, ControlsShowAsTheirPictures) {
    // Byte 0 has a blank as its glyph, so it still takes up a cell.
    EXPECT_EQ(codePage437Glyph(0x00), U' ');
    EXPECT_EQ(codePage437Glyph(0x01), U'☺');
    EXPECT_EQ(codePage437Glyph(0x1B), U'←');
    EXPECT_EQ(codePage437Glyph(0x7F), U'⌂');
    EXPECT_EQ(codePage437Glyph(0xFE), U'■');
}

// The screen can show every glyph of the code page as itself.
TEST(CodePage437Test, EveryGlyphFillsOneCell) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(cellWidthOf(codePage437Glyph(static_cast<unsigned char>(byte))), CellWidth::One)
            << "byte " << byte;
    }
}

}  // namespace
}  // namespace zelto
