/*
 * Checks the question whether a character takes exactly one cell of the screen. The answer is no
 * for two opposite reasons, taking no cell of its own or taking two, and the test does not tell
 * them apart.
 */
#include "base/cell_width.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace {

struct WidthCase {
    const char* name;
    char32_t character;
    bool oneCell;
};

class CellWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(CellWidthTest, SaysWhetherTheCharacterFillsOneCell) {
    EXPECT_EQ(fillsOneCell(GetParam().character), GetParam().oneCell);
}

// Controls, combining marks and zero-width characters are false for having no cell of their own;
// Han, kana, Hangul syllables, fullwidth letters and emoji are false for being wide. Private use
// characters and U+10FFFF count as one cell.
INSTANTIATE_TEST_SUITE_P(
    Characters, CellWidthTest,
    ::testing::Values(
        WidthCase{"Letter", U'a', true}, WidthCase{"Tilde", U'~', true},
        WidthCase{"LatinAccented", U'é', true}, WidthCase{"Euro", U'€', true},
        WidthCase{"BlackSquare", U'■', true}, WidthCase{"Greek", U'Ω', true},
        WidthCase{"Cyrillic", U'Ж', true}, WidthCase{"NoBreakSpace", 0xA0, true},
        WidthCase{"PrivateUse", 0xE000, true}, WidthCase{"NullControl", 0x00, false},
        WidthCase{"Escape", 0x1B, false}, WidthCase{"Delete", 0x7F, false},
        WidthCase{"C1Control", 0x85, false}, WidthCase{"CombiningAcute", 0x301, false},
        WidthCase{"ZeroWidthSpace", 0x200B, false}, WidthCase{"RightToLeftOverride", 0x202E, false},
        WidthCase{"VariationSelector", 0xFE0F, false},
        WidthCase{"HangulMedialVowel", 0x1161, false}, WidthCase{"Han", U'中', false},
        WidthCase{"Hiragana", U'あ', false}, WidthCase{"HangulSyllable", U'한', false},
        WidthCase{"FullwidthA", 0xFF21, false}, WidthCase{"EmojiFace", 0x1F600, false},
        WidthCase{"EmojiUnassigned", 0x1FAFF, false}, WidthCase{"CjkExtensionB", 0x20000, false},
        WidthCase{"LastCharacter", 0x10FFFF, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zelto
