// Keys written as text, as the menu, entry and decoder tests write them.
#include "support/key_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/key_printing.h"

namespace zelto::testing {
namespace {

struct KeyTextCase {
    std::string name;
    std::string text;
    std::vector<Key> keys;
};

void PrintTo(const KeyTextCase& test, std::ostream* out) {
    *out << test.name;
}

class KeyText : public ::testing::TestWithParam<KeyTextCase> {};

TEST_P(KeyText, GivesTheKeysPressed) {
    EXPECT_EQ(keys(GetParam().text), GetParam().keys);
}

constexpr Key character(char32_t c) {
    return Key::character(c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyText,
    ::testing::Values(
        KeyTextCase{"Empty", "", {}},
        KeyTextCase{"PlainCharacters",
                    "aB1 ",
                    {character('a'), character('B'), character('1'), character(' ')}},
        KeyTextCase{"Utf8Character", "é€", {character(U'\u00e9'), character(U'\u20ac')}},
        KeyTextCase{"NamedBetweenCharacters",
                    "a<esc>b<ret>",
                    {character('a'), kEscKey, character('b'), kEnterKey}},
        KeyTextCase{"EnterAndReturnAlike", "<enter><ret>", {kEnterKey, kEnterKey}},
        KeyTextCase{"AngleBrackets", "<lt>x<gt>", {character('<'), character('x'), character('>')}},
        KeyTextCase{"CtrlLetters", "<c-a><c-c><c-z>", {character(1), character(3), character(26)}},
        KeyTextCase{"EditingKeys",
                    "<left><right><home><end><ins><del><backspace><tab>",
                    {Key::named(PcKey::Left), Key::named(PcKey::Right), Key::named(PcKey::Home),
                     Key::named(PcKey::End), Key::named(PcKey::Ins), Key::named(PcKey::Del),
                     kBackspaceKey, character('\t')}},
        KeyTextCase{"CtrlPcKeys",
                    "<c-left><c-right><c-end><s-tab>",
                    {Key::named(PcKey::CtrlLeft), Key::named(PcKey::CtrlRight),
                     Key::named(PcKey::CtrlEnd), Key::named(PcKey::ShiftTab)}},
        KeyTextCase{"FunctionKeys",
                    "<f1><f10><f11><f12>",
                    {Key::named(PcKey::F1), Key::named(PcKey::F10), Key::named(PcKey::F11),
                     Key::named(PcKey::F12)}},
        KeyTextCase{"ScanCode", "<scan:45>", {Key::named(pcKeyOfScanCode(45))}},
        KeyTextCase{"SuspendAndNothing", "<suspend><nothing>", {Key::suspend(), Key::nothing()}}),
    [](const auto& test) { return test.param.name; });

TEST(KeyText, RefusesWhatNamesNoKey) {
    for (const char* text : {"<escape>", "<c-1>", "<f13>", "<scan:256>", "<esc", "<>"}) {
        EXPECT_THROW(keys(text), std::invalid_argument) << text;
    }
}

}  // namespace
}  // namespace zelto::testing
