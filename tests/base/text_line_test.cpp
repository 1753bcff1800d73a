/*
 * Checks a line of text on its way from file bytes to characters and back to bytes. The form given
 * on reading decides how bytes become characters, and the form given on writing decides the bytes
 * that come out. Cutting and measuring work on the characters in between.
 */
#include "base/text_line.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace {

// A line of a data file in both forms, side by side: the characters it holds and the bytes that
// write it back.
struct LineCase {
    const char* name;
    std::string fileBytes;
    std::u32string dosCharacters, unixCharacters;
    std::string unixBytes;  // the DOS form writes the file's bytes back unchanged
};

class TextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLineTest, DosFormTakesCodePage437) {
    TextLine line = TextLine::fromFileBytes(GetParam().fileBytes, TextForm::Dos);
    EXPECT_EQ(line.characters(), GetParam().dosCharacters);
    EXPECT_EQ(line.bytes(TextForm::Dos), GetParam().fileBytes);
}

// A line is decoded as a whole: one invalid sequence turns all of it into code page 437. In
// "\xc3\xa9 and \x82" the lone 0x82 makes the valid pair C3 A9 read as ├⌐ instead of é. Writing
// then gives UTF-8, so such a line does not get its old bytes back.
TEST_P(TextLineTest, UnixFormTakesUtf8WhenValid) {
    TextLine line = TextLine::fromFileBytes(GetParam().fileBytes, TextForm::Unix);
    EXPECT_EQ(line.characters(), GetParam().unixCharacters);
    EXPECT_EQ(line.bytes(TextForm::Unix), GetParam().unixBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextLineTest,
    ::testing::Values(
        LineCase{"Ascii", "Plain text, 1 2 3", U"Plain text, 1 2 3", U"Plain text, 1 2 3",
                 "Plain text, 1 2 3"},
        LineCase{"Empty", "", U"", U"", ""},
        LineCase{"ControlsStay", "a\tb\x1b[1m\x7f", U"a\tb\x1b[1m\x7f", U"a\tb\x1b[1m\x7f",
                 "a\tb\x1b[1m\x7f"},
        LineCase{"Utf8", "Na\xc3\xafve caf\xc3\xa9", U"Na├»ve caf├⌐", U"Naïve café",
                 "Na\xc3\xafve caf\xc3\xa9"},
        LineCase{"Utf8Emoji", "ok \xf0\x9f\x98\x80", U"ok ≡ƒÿÇ", U"ok 😀", "ok \xf0\x9f\x98\x80"},
        LineCase{"CodePage437HighBytes", "caf\x82 \xb0\xfe", U"café ░■", U"café ░■",
                 "caf\xc3\xa9 \xe2\x96\x91\xe2\x96\xa0"},
        LineCase{"InvalidUtf8IsCodePage437", "\xc3\xa9 and \x82", U"├⌐ and é", U"├⌐ and é",
                 "\xe2\x94\x9c\xe2\x8c\x90 and \xc3\xa9"},
        LineCase{"OverlongIsCodePage437", "\xc0\xbc", U"└╝", U"└╝", "\xe2\x94\x94\xe2\x95\x9d"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextLineCutTest, CountsCharactersNotBytes) {
    TextLine line =
        TextLine::fromFileBytes("\xc3\xa9t\xc3\xa9 \xe2\x82\xac\xf0\x9f\x98\x80!", TextForm::Unix);
    // The 14 bytes hold é, t, é, a blank, €, an emoji and an exclamation mark: seven characters of
    // one to four bytes.
    EXPECT_EQ(line.length(), 7u);
    EXPECT_EQ(line.firstCharacters(6).bytes(TextForm::Unix),
              "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(line.firstCharacters(5).bytes(TextForm::Unix), "\xc3\xa9t\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(line.firstCharacters(1).bytes(TextForm::Unix), "\xc3\xa9");
    EXPECT_EQ(line.firstCharacters(0).bytes(TextForm::Unix), "");
    // A count beyond the length gives the whole line.
    EXPECT_EQ(line.firstCharacters(60), line);
}

TEST(TextLineCutTest, ProgramTextsAreCodePage437InEitherForm) {
    // 0xFE is not valid UTF-8 but becomes ■, which is written as E2 96 A0.
    EXPECT_EQ(TextLine::fromCp437(Cp437Text(" \xfe ZELTO 2.0 \xfe ")).bytes(TextForm::Unix),
              " \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 ");
}

}  // namespace
}  // namespace zelto
