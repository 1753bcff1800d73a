/*
 * Checks two lookups that each take a single code point: cellWidthOf, which sorts it into a width
 * class, and isLetterOrDigit, which tells whether it belongs to a word. Each has its own table,
 * whose rows pair a code point with the expected answer; a parameterised test compares one row at
 * a time. No state passes between rows, so a failure points at one character.
 */
#include "base/cell_width.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace {

// The name becomes the test's name, so within a table it must be unique and made of letters,
// digits or underscores; GoogleTest stops at registration otherwise.
struct WidthCase {
    const char* name;
    char32_t character;
    CellWidth width;
};

class CellWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(CellWidthTest, GivesTheCellsATerminalDrawsTheCharacterIn) {
    EXPECT_EQ(cellWidthOf(GetParam().character), GetParam().width);
}

// One and Two take that many columns, Joins adds none to the character before it, and StandIn
// marks a character shown as a one-cell replacement. So U+4E2D followed by U+0ECE takes 2 + 0 = 2
// cells, and a, U+FADA, b take 1 + 1 + 1 = 3.
constexpr CellWidth kOne = CellWidth::One, kJoins = CellWidth::Joins, kTwo = CellWidth::Two,
                    kStandIn = CellWidth::StandIn;

// Neighbours pin the borders: 0xFAD9 is Two but 0xFADA is StandIn, so a rule by whole block would
// fail. Controls differ too: 0x1B and 0x7F are One, 0x85 is StandIn.
INSTANTIATE_TEST_SUITE_P(
    Characters, CellWidthTest,
    ::testing::Values(
        WidthCase{"Letter", U'a', kOne}, WidthCase{"Tilde", U'~', kOne},
        WidthCase{"LatinAccented", U'é', kOne}, WidthCase{"Euro", U'€', kOne},
        WidthCase{"BlackSquare", U'■', kOne}, WidthCase{"Greek", U'Ω', kOne},
        WidthCase{"Cyrillic", U'Ж', kOne}, WidthCase{"NoBreakSpace", 0xA0, kOne},
        WidthCase{"PrivateUse", 0xE000, kOne}, WidthCase{"NullControlAsPicture", 0x00, kOne},
        WidthCase{"EscapeAsPicture", 0x1B, kOne}, WidthCase{"DeleteAsPicture", 0x7F, kOne},
        WidthCase{"C1Control", 0x85, kStandIn}, WidthCase{"CombiningAcute", 0x301, kJoins},
        WidthCase{"ZeroWidthJoiner", 0x200D, kJoins},
        WidthCase{"ZeroWidthNonJoiner", 0x200C, kJoins},
        WidthCase{"ZeroWidthSpace", 0x200B, kStandIn},
        WidthCase{"RightToLeftOverride", 0x202E, kStandIn}, WidthCase{"SoftHyphen", 0xAD, kStandIn},
        WidthCase{"VariationSelector", 0xFE0F, kJoins},
        WidthCase{"HangulMedialVowel", 0x1161, kJoins}, WidthCase{"Han", U'中', kTwo},
        WidthCase{"Hiragana", U'あ', kTwo}, WidthCase{"HangulSyllable", U'한', kTwo},
        WidthCase{"FullwidthA", 0xFF21, kTwo}, WidthCase{"EmojiFace", 0x1F600, kTwo},
        WidthCase{"EmojiLaptop", 0x1F4BB, kTwo}, WidthCase{"CjkExtensionB", 0x20000, kTwo},
        WidthCase{"Unassigned", 0x0378, kStandIn},
        // The block of CJK compatibility ideographs counts its reserved code points as wide;
        // unassigned, they are stand-ins all the same.
        WidthCase{"ReservedInAWideBlock", 0xFADA, kStandIn},
        WidthCase{"LastCompatibilityIdeograph", 0xFAD9, kTwo},
        // Characters new in Unicode 15.
        WidthCase{"LaoYamakkanMark", 0x0ECE, kJoins}, WidthCase{"KawiCandrabindu", 0x11F00, kJoins},
        WidthCase{"EmojiWireless", 0x1F6DC, kTwo}, WidthCase{"CjkExtensionH", 0x31350, kTwo},
        WidthCase{"UnassignedPlane3End", 0x3FFFF, kStandIn},
        WidthCase{"LastCharacter", 0x10FFFF, kStandIn}),
    [](const auto& test) { return std::string(test.param.name); });

struct WordCase {
    const char* name;
    char32_t character;
    bool inWord;
};

class WordCharacterTest : public ::testing::TestWithParam<WordCase> {};

// Marks count so that a letter followed by a separate accent, such as e and U+0301, does not break
// a word in two.
TEST_P(WordCharacterTest, LettersMarksAndDigitsOfAnyScriptMakeWords) {
    EXPECT_EQ(isLetterOrDigit(GetParam().character), GetParam().inWord);
}

// Width does not decide the answer: é and the euro sign are both One, 中 and U+1F600 both Two, yet
// only the first of each pair is in a word.
INSTANTIATE_TEST_SUITE_P(
    Characters, WordCharacterTest,
    ::testing::Values(WordCase{"AsciiLetter", U'q', true}, WordCase{"Digit", U'7', true},
                      WordCase{"LatinAccented", U'é', true}, WordCase{"Cyrillic", U'ж', true},
                      WordCase{"Han", U'中', true}, WordCase{"CombiningAcute", 0x301, true},
                      WordCase{"ArabicIndicDigit", 0x663, true}, WordCase{"Blank", U' ', false},
                      WordCase{"Comma", U',', false}, WordCase{"NoBreakSpace", 0xA0, false},
                      WordCase{"Euro", U'€', false}, WordCase{"Emoji", 0x1F600, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zelto
