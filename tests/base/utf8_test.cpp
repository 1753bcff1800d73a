/*
 * Checks UTF-8 at two levels. The scan looks at the start of some bytes and tells whether they
 * hold a character, can never become one, or end too early, along with the number of bytes this
 * covers. Decoding takes a whole text or refuses it, and encoding turns characters back into
 * bytes.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace {

using Kind = Utf8Scan::Kind;

struct ScanCase {
    const char* name;
    std::string bytes;
    Kind kind;
    std::size_t length;
    char32_t character;
};

class Utf8ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Utf8ScanTest, TakesOneCharacterOrSaysWhyNot) {
    const ScanCase& scan = GetParam();
    Utf8Scan got = scanUtf8(scan.bytes);
    EXPECT_EQ(got.kind, scan.kind);
    EXPECT_EQ(got.length, scan.length);
    // The character means something only for this kind; the other rows hold 0 as a filler.
    if (scan.kind == Kind::Character) {
        EXPECT_EQ(got.character, scan.character);
    }
}

// An invalid sequence covers just the bytes that could still have begun a character. "\xe2\x82x"
// gives 2, leaving the x for the next scan, and "\xe2\xe2\x82\xac" gives 1, so the € after the
// stray lead is kept. E0 80 gives 1 because 80 cannot follow E0. Incomplete means that the bytes
// ran out while a character was still possible.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8ScanTest,
    ::testing::Values(ScanCase{"Ascii", "A", Kind::Character, 1, U'A'},
                      ScanCase{"AsciiControl", "\x1b[", Kind::Character, 1, 0x1B},
                      ScanCase{"TwoBytes", "\xc3\xa9x", Kind::Character, 2, 0xE9},
                      ScanCase{"SmallestTwoBytes", "\xc2\x80", Kind::Character, 2, 0x80},
                      ScanCase{"ThreeBytes", "\xe2\x82\xac", Kind::Character, 3, 0x20AC},
                      ScanCase{"SmallestThreeBytes", "\xe0\xa0\x80", Kind::Character, 3, 0x800},
                      ScanCase{"LastBeforeSurrogates", "\xed\x9f\xbf", Kind::Character, 3, 0xD7FF},
                      ScanCase{"FirstAfterSurrogates", "\xee\x80\x80", Kind::Character, 3, 0xE000},
                      ScanCase{"FourBytes", "\xf0\x9f\x98\x80", Kind::Character, 4, 0x1F600},
                      ScanCase{"Largest", "\xf4\x8f\xbf\xbf", Kind::Character, 4, 0x10FFFF},
                      ScanCase{"OverlongLessThan", "\xc0\xbc", Kind::Invalid, 1, 0},
                      ScanCase{"OverlongC1", "\xc1\xbf", Kind::Invalid, 1, 0},
                      ScanCase{"OverlongThreeBytes", "\xe0\x80\xbc", Kind::Invalid, 1, 0},
                      ScanCase{"OverlongFourBytes", "\xf0\x80\x80\xbc", Kind::Invalid, 1, 0},
                      ScanCase{"Surrogate", "\xed\xa0\x80", Kind::Invalid, 1, 0},
                      ScanCase{"AboveLargest", "\xf4\x90\x80\x80", Kind::Invalid, 1, 0},
                      ScanCase{"LeadF5", "\xf5\x80\x80\x80", Kind::Invalid, 1, 0},
                      ScanCase{"LeadFF", "\xff", Kind::Invalid, 1, 0},
                      ScanCase{"LoneContinuation", "\x80", Kind::Invalid, 1, 0},
                      ScanCase{"BrokenAfterTwo", "\xe2\x82x", Kind::Invalid, 2, 0},
                      ScanCase{"BrokenByLead", "\xe2\xe2\x82\xac", Kind::Invalid, 1, 0},
                      ScanCase{"IncompleteTwo", "\xc3", Kind::Incomplete, 1, 0},
                      ScanCase{"IncompleteThree", "\xe2\x82", Kind::Incomplete, 2, 0},
                      ScanCase{"IncompleteFour", "\xf0\x9f\x98", Kind::Incomplete, 3, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Utf8DecodeTest, DecodesAWholeLineOrNothing) {
    // The literal is split because the b of "ber" is a hex digit and would join the escape \xbc.
    EXPECT_EQ(decodeUtf8("Caf\xc3\xa9 \xc3\xbc"
                         "ber 5\xe2\x82\xac \xf0\x9f\x98\x80"),
              std::u32string(U"Café über 5€ 😀"));
    // An empty text decodes to an empty string, which differs from the nullopt of a refusal.
    EXPECT_EQ(decodeUtf8(""), std::u32string());
    EXPECT_EQ(decodeUtf8("Caf\x82"), std::nullopt);
    EXPECT_EQ(decodeUtf8("<\xc0\xbc>"), std::nullopt);
    // At the end of a whole text, an incomplete character is refused like an invalid one.
    EXPECT_EQ(decodeUtf8("end \xe2\x82"), std::nullopt);
}

TEST(Utf8EncodeTest, EncodesEachLengthAndComesBackUnchanged) {
    const std::u32string characters = U"A\u00E9\u25A0\U0001F600\U0010FFFF";
    const std::string bytes = "A\xc3\xa9\xe2\x96\xa0\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf";
    EXPECT_EQ(encodeUtf8(characters), bytes);
    EXPECT_EQ(decodeUtf8(bytes), characters);
}

TEST(Utf8EncodeTest, WritesNoSurrogateOrValueAboveTheLargest) {
    // Each of the two values is replaced by U+FFFD, written as EF BF BD, so the output stays valid
    // UTF-8.
    EXPECT_EQ(encodeUtf8(std::u32string{0xD800, 0x110000}), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace zelto
