/*
 * Checks how a setting's text selects the text form and how the choice is described to the user.
 * An empty setting gives the Unix form with its own description, dos and unix match in any mix of
 * case, and other text gives no choice at all.
 */
#include "base/text_form.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace {

struct ChoiceCase {
    const char* name;
    std::string setting;
    std::optional<TextForm> form;
    std::string description;
};

class TextFormChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TextFormChoiceTest, ChoosesByTheSettingElseTheUnixForm) {
    const ChoiceCase& choice = GetParam();
    std::optional<TextFormChoice> got = chooseTextForm(choice.setting);
    // Stops the test here on a mismatch, so that neither optional is read below while empty.
    ASSERT_EQ(got.has_value(), choice.form.has_value());
    if (!got) return;
    EXPECT_EQ(got->form, *choice.form);
    EXPECT_EQ(describeTextForm(*got), choice.description);
}

constexpr const char* kDefaultDescription =
    "unix (the default, whatever the locale; ZELTO_TEXT=dos gives the DOS form)";

// Blanks are not trimmed: "dos " is refused just as "utf8" is.
INSTANTIATE_TEST_SUITE_P(
    Settings, TextFormChoiceTest,
    ::testing::Values(ChoiceCase{"Unset", "", TextForm::Unix, kDefaultDescription},
                      ChoiceCase{"Dos", "dos", TextForm::Dos, "dos (ZELTO_TEXT=dos)"},
                      ChoiceCase{"Unix", "unix", TextForm::Unix, "unix (ZELTO_TEXT=unix)"},
                      ChoiceCase{"CapitalDos", "DOS", TextForm::Dos, "dos (ZELTO_TEXT=dos)"},
                      ChoiceCase{"MixedCaseUnix", "Unix", TextForm::Unix, "unix (ZELTO_TEXT=unix)"},
                      ChoiceCase{"UnknownValue", "utf8", std::nullopt, ""},
                      ChoiceCase{"ValueWithBlank", "dos ", std::nullopt, ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zelto
