// Texts from the system or the environment as --check and --help print them: no byte of them
// reaches the terminal as a control.
#include "app/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace {

struct ShownCase {
    std::string name;
    std::string text;
    std::string shown;  // as a line of the report shows it
};

void PrintTo(const ShownCase& test, std::ostream* out) {
    *out << test.name;
}

class ShownTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, ShowsEveryByteThatIsNoPrintableCharacterAsText) {
    EXPECT_EQ(shown(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShownTextTest,
    ::testing::Values(
        ShownCase{"PlainPath", "/home/user/.config/zelto", "/home/user/.config/zelto"},
        ShownCase{"Utf8LettersStay", "/home/J\xc3\xb6rg/\xe4\xb8\xad",
                  "/home/J\xc3\xb6rg/\xe4\xb8\xad"},
        ShownCase{"ClearScreenSequence", "x\x1b[2Jy", "x^[[2Jy"},
        // A character set name as a crafted locale could give it: a title-setting sequence.
        ShownCase{"CharacterSetNameWithATitleSequence", "UTF-8\x1b]0;owned\x07",
                  "UTF-8^[]0;owned^G"},
        ShownCase{"LineEndsAndTab", "a\r\nb\tc", "a^M^Jb^Ic"}, ShownCase{"Delete", "a\x7f", "a^?"},
        // U+009B is the one-character CSI of a terminal that takes C1 controls.
        ShownCase{"C1ControlCsi",
                  "a\xc2\x9b"
                  "2J",
                  "a\\xC2\\x9B2J"},
        ShownCase{"BrokenUtf8", "a\xff\xc3", "a\\xFF\\xC3"},
        ShownCase{"QuotesAndBackslashes", "it's\\", "it's\\"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
