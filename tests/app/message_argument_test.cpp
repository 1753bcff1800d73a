/*
 * Checks how command-line words are joined into one tail and how a tail becomes the message
 * argument, by calling the two functions directly with literal input.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_control.h"

namespace zelto {
namespace {

struct ArgumentCase {
    std::string name;
    std::string tail;
    std::string argument;
};

class MessageArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(MessageArgumentTest, FormsTheArgumentFromTheTail) {
    EXPECT_EQ(formMessageArgument(GetParam().tail), GetParam().argument);
}

// Leading blanks go but trailing ones stay: "  msg.txt  " gives "MSG.TXT  ". A leading tab is
// kept, a CR or NUL ends the argument, and only a to z are folded, so byte E9 is unchanged.
// NulEndsIt passes the length 5, or the string itself would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Tails, MessageArgumentTest,
    ::testing::Values(ArgumentCase{"Empty", "", ""}, ArgumentCase{"OnlyBlanks", "   ", ""},
                      ArgumentCase{"BlanksAround", "  msg.txt  ", "MSG.TXT  "},
                      ArgumentCase{"LeadingTab", "\tmsg", "\tMSG"},
                      ArgumentCase{"CrEndsIt", "msg\rtail", "MSG"},
                      ArgumentCase{"NulEndsIt", std::string("ab\0cd", 5), "AB"},
                      ArgumentCase{"HighBytes", "caf\xe9 \x82x", "CAF\xe9 \x82X"},
                      ArgumentCase{"TwoWords", "two words", "TWO WORDS"},
                      ArgumentCase{"OnlyCr", "\r", ""},
                      ArgumentCase{"Punctuation", "a-z{}~", "A-Z{}~"}),
    [](const auto& test) { return test.param.name; });

TEST(CommandTailTest, JoinsArgumentsWithOneBlank) {
    const char* arguments[] = {"zelto", "  a b  ", "c"};
    // The program's name is skipped and blanks inside a word are kept: two trailing blanks plus
    // the joining one make three before the c.
    EXPECT_EQ(commandTail(3, arguments), "  a b   c");
    EXPECT_EQ(commandTail(1, arguments), "");
}

}  // namespace
}  // namespace zelto
