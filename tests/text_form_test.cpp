/*
 * Checks how a setting and a locale's character set become a text form, and how that form is
 * reported. Each accepted case goes from chooseTextForm into setTextForm and is read back through
 * textForm and describeTextForm. The installed form outlives the call that sets it, so the tests
 * here put it back when they end.
 */
#include "base/text_form.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text_form_scope.h"

namespace zelto {
namespace {

struct ChoiceCase {
    const char* name;
    std::string setting;
    std::string characterSet;
    // Holds nullopt when the setting must be refused; the description is then not compared.
    std::optional<TextForm> form;
    std::string description;
};

class TextFormChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
  protected:
    // Without this reset the last case's form would leak into later tests in the same process,
    // such as the one expecting Dos at the start.
    void TearDown() override { setTextForm(TextFormChoice{}); }
};

TEST_P(TextFormChoiceTest, ChoosesByTheSettingThenTheLocale) {
    const ChoiceCase& choice = GetParam();
    std::optional<TextFormChoice> got = chooseTextForm(choice.setting, choice.characterSet);
    // Stops on a mismatch, so that *choice.form below is read only when it holds a value.
    ASSERT_EQ(got.has_value(), choice.form.has_value());
    if (!got) return;
    EXPECT_EQ(got->form, *choice.form);
    setTextForm(*got);
    EXPECT_EQ(textForm(), *choice.form);
    EXPECT_EQ(describeTextForm(), choice.description);
}

// A refused setting does not fall back to the locale: "utf8" with UTF-8 yields no choice, while an
// empty setting with UTF-8 yields Unix.
INSTANTIATE_TEST_SUITE_P(
    Settings, TextFormChoiceTest,
    ::testing::Values(
        ChoiceCase{"Utf8Locale", "", "UTF-8", TextForm::Unix,
                   "unix (the locale's character set is UTF-8)"},
        ChoiceCase{"AsciiLocale", "", "ANSI_X3.4-1968", TextForm::Dos,
                   "dos (the locale's character set is ANSI_X3.4-1968, not UTF-8)"},
        ChoiceCase{"Latin1Locale", "", "ISO-8859-1", TextForm::Dos,
                   "dos (the locale's character set is ISO-8859-1, not UTF-8)"},
        ChoiceCase{"NoCharacterSet", "", "", TextForm::Dos,
                   "dos (the locale's character set is unknown, not UTF-8)"},
        ChoiceCase{"DosInAUtf8Locale", "dos", "UTF-8", TextForm::Dos, "dos (ZELTO_TEXT=dos)"},
        ChoiceCase{"UnixInAnAsciiLocale", "unix", "ANSI_X3.4-1968", TextForm::Unix,
                   "unix (ZELTO_TEXT=unix)"},
        ChoiceCase{"CapitalDos", "DOS", "UTF-8", TextForm::Dos, "dos (ZELTO_TEXT=dos)"},
        ChoiceCase{"MixedCaseUnix", "Unix", "", TextForm::Unix, "unix (ZELTO_TEXT=unix)"},
        ChoiceCase{"UnknownValue", "utf8", "UTF-8", std::nullopt, ""},
        ChoiceCase{"ValueWithBlank", "dos ", "UTF-8", std::nullopt, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextFormTest, TheFormIsDosUntilTheEntrySetsIt) {
    EXPECT_EQ(textForm(), TextForm::Dos);
    {
        testing::ScopedTextForm unix(TextForm::Unix);
        EXPECT_TRUE(unixText());
    }
    // Leaving the block must have restored Dos.
    EXPECT_FALSE(unixText());
}

}  // namespace
}  // namespace zelto
