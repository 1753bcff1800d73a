// The line ends of both text forms, byte by byte: what each byte is to the line read, and
// where a text leaves the read.
#include "base/line_ends.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zelto {
namespace {

// One letter a byte: t a byte of the line, d dropped, e ends the line, p the second byte of the
// line end before it, f ends the file.
char letterOf(LineByte role) {
    // There is no default, so a compiler that checks enum switches can point out a new role that
    // has no letter yet.
    switch (role) {
        case LineByte::OfLine:
            return 't';
        case LineByte::Dropped:
            return 'd';
        case LineByte::EndsLine:
            return 'e';
        case LineByte::EndsPair:
            return 'p';
        case LineByte::EndsFile:
            return 'f';
    }
    // Reached only by a value outside the cases. No expected string holds '?', so such a role
    // fails the comparison.
    return '?';
}

struct LineEndCase {
    std::string name;
    TextForm form;
    std::string bytes;
    std::string roles;      // a letter a byte
    bool endsBetweenLines;  // the text ends where a new line would begin
};

// GoogleTest finds this by argument lookup and prints the case's name when a test fails, instead
// of a dump of the struct.
void PrintTo(const LineEndCase& test, std::ostream* out) {
    *out << test.name;
}

class LineEndsTest : public ::testing::TestWithParam<LineEndCase> {};

// Feeds the bytes one at a time to a single state, since the role of a byte can depend on those
// before it. The function that takes the whole text must then agree with the state about where the
// text ends.
TEST_P(LineEndsTest, EachByteHasItsRoleAndTheTextEndsWhereItShould) {
    const LineEndCase& test = GetParam();
    LineEnds state{test.form};
    std::string roles;
    for (char byte : test.bytes) roles += letterOf(state.take(byte));
    EXPECT_EQ(roles, test.roles);
    EXPECT_EQ(state.betweenLines(), test.endsBetweenLines);
    EXPECT_EQ(endsBetweenLines(test.bytes, test.form), test.endsBetweenLines);
}

// Built by count because a string made from the literal "\0" would stop at the NUL and be empty.
const std::string kNul(1, '\0');

// In the DOS form a CR ends the line unless an LF of the line stands before it: "a\n\r\n" is all
// text, yet in "a\n\r\r\n" the second CR ends the line. A NUL is dropped without hiding that LF.
// In the Unix form CR and LF pair in either order from the start of a run, so "a\n\r\n" gives t,
// e, p, e, and a NUL between them breaks the pair. After 0x1A each byte is f, and the answer about
// line ends stays as it was before it. One literal is split because \x1A followed by b would read
// as one longer escape.
INSTANTIATE_TEST_SUITE_P(
    BothForms, LineEndsTest,
    ::testing::Values(
        LineEndCase{"DosCrLfIsOneLineEnd", TextForm::Dos, "a\r\n", "tep", true},
        LineEndCase{"DosLoneCrEnds", TextForm::Dos, "a\rb", "tet", false},
        LineEndCase{"DosLoneLfIsAByteOfTheLine", TextForm::Dos, "a\n", "tt", false},
        LineEndCase{"DosCrAfterLfStaysInTheLine", TextForm::Dos, "a\n\r\n", "tttt", false},
        LineEndCase{"DosCrLfAfterLoneLfDoesNotEndTheLine", TextForm::Dos, "first\n\r\n", "tttttttt",
                    false},
        LineEndCase{"DosSecondCrAfterLfEnds", TextForm::Dos, "a\n\r\r\n", "tttep", true},
        LineEndCase{"DosLfCrIsNoPair", TextForm::Dos, "a\r\r\n", "teep", true},
        LineEndCase{"DosLfAfterNulKeepsTheCrInTheLine", TextForm::Dos, "a\n" + kNul + "\r", "ttdt",
                    false},
        LineEndCase{"DosNulBeginsALine", TextForm::Dos, kNul, "d", false},
        LineEndCase{"DosCrAloneIsAnEmptyLine", TextForm::Dos, "\r\n\r\n", "epep", true},
        LineEndCase{"DosSubEndsTheFile", TextForm::Dos, "a\x1A\r\nb", "tffff", false},
        LineEndCase{"DosSubAtALineStart", TextForm::Dos, "a\r\n\x1A", "tepf", true},
        LineEndCase{"UnixLoneLfEnds", TextForm::Unix, "a\nb\n", "tete", true},
        LineEndCase{"UnixCrLfIsOneLineEnd", TextForm::Unix, "a\r\nb", "tept", false},
        LineEndCase{"UnixLfCrIsOneLineEnd", TextForm::Unix, "a\n\rb", "tept", false},
        LineEndCase{"UnixLfLfIsTwoLineEnds", TextForm::Unix, "a\n\n", "tee", true},
        LineEndCase{"UnixCrLfCrLfIsTwoLineEnds", TextForm::Unix, "\r\n\r\n", "epep", true},
        LineEndCase{"UnixLfCrLfPairsFromTheRunStart", TextForm::Unix, "a\n\r\n", "tepe", true},
        LineEndCase{"UnixNulBreaksAPair", TextForm::Unix, "a\r" + kNul + "\n", "tede", true},
        LineEndCase{"UnixSubEndsTheFile", TextForm::Unix,
                    "a\n\x1A"
                    "b\n",
                    "teff"
                    "f",
                    true},
        LineEndCase{"EmptyTextIsBetweenLines", TextForm::Dos, "", "", true}),
    [](const auto& test) { return test.param.name; });

struct LastLineEndCase {
    std::string name;
    std::string bytes;
    std::string lineEnd;
};

void PrintTo(const LastLineEndCase& test, std::ostream* out) {
    *out << test.name;
}

class LastLineEndTest : public ::testing::TestWithParam<LastLineEndCase> {};

TEST_P(LastLineEndTest, IsTheLineEndThatTheTextLastHolds) {
    EXPECT_EQ(lastLineEndOf(GetParam().bytes), GetParam().lineEnd);
}

// The answer is LF or CR LF, whatever the order of the bytes: a lone CR and the pair LF CR both
// give CR LF, and a text without a line end gives LF. Pairs are counted from the start of the run,
// so "a\n\r\n" is LF CR and then a lone LF, which gives LF.
INSTANTIATE_TEST_SUITE_P(
    UnixForm, LastLineEndTest,
    ::testing::Values(LastLineEndCase{"NoneGivesLf", "no line end", "\n"},
                      LastLineEndCase{"EmptyGivesLf", "", "\n"},
                      LastLineEndCase{"LoneLf", "a\r\nb\n", "\n"},
                      LastLineEndCase{"CrLf", "a\nb\r\n", "\r\n"},
                      LastLineEndCase{"LoneCr", "a\nb\r", "\r\n"},
                      LastLineEndCase{"LfCr", "a\n\r", "\r\n"},
                      LastLineEndCase{"LfCrLfLeavesTheLastLfAlone", "a\n\r\n", "\n"},
                      LastLineEndCase{"CrLfCrLf", "a\r\n\r\n", "\r\n"},
                      LastLineEndCase{"TextAfterTheLastLineEnd", "a\nbc", "\n"},
                      LastLineEndCase{"RunAtTheStart", "\n\r\nx", "\n"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
