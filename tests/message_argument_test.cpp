/*
 * Checks the text taken from the command line: commandTail joins the words after the program name,
 * and two functions form an argument from a tail, one in capitals, one with the letter case kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_control.h"

namespace zelto {
namespace {

struct ArgumentCase {
    std::string tail;
    std::string argument;
};

class MessageArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(MessageArgumentTest, FormsTheArgumentFromTheTail) {
    EXPECT_EQ(formMessageArgument(GetParam().tail), GetParam().argument);
}

// Leading blanks go, but a leading tab and trailing blanks stay. A carriage return or NUL ends the
// argument; the explicit length 5 carries the NUL past the string constructor. Bytes above 0x7f
// pass unchanged.
INSTANTIATE_TEST_SUITE_P(Tails, MessageArgumentTest,
                         ::testing::Values(ArgumentCase{"", ""}, ArgumentCase{"   ", ""},
                                           ArgumentCase{"  msg.txt  ", "MSG.TXT  "},
                                           ArgumentCase{"\tmsg", "\tMSG"},
                                           ArgumentCase{"msg\rtail", "MSG"},
                                           ArgumentCase{std::string("ab\0cd", 5), "AB"},
                                           ArgumentCase{"caf\xe9 \x82x", "CAF\xe9 \x82X"},
                                           ArgumentCase{"two words", "TWO WORDS"},
                                           ArgumentCase{"\r", ""},
                                           ArgumentCase{"a-z{}~", "A-Z{}~"}));

TEST(CommandTailTest, JoinsArgumentsWithOneBlank) {
    const char* arguments[] = {"zelto", "  a b  ", "c"};
    // Blanks inside an argument survive: two after "b" plus the joining one make three.
    EXPECT_EQ(commandTail(3, arguments), "  a b   c");
    EXPECT_EQ(commandTail(1, arguments), "");
}

TEST(TypedArgumentTest, KeepsTheLetterCase) {
    EXPECT_EQ(formTypedArgument("  /tmp/mutt-Host-1  "), "/tmp/mutt-Host-1  ");
}

}  // namespace
}  // namespace zelto
