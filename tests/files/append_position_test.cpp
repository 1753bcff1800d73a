// Where additions go in a file that ends in Ctrl-Z padding, for the message (a mark that text
// follows is kept) and for a data file (such a mark is refused).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "files/text_append_file.h"

namespace zelto {
namespace {

// The tail is the last bytes of a file of size bytes and may be shorter than the file. In
// TailOfALargerFile the three bytes start at 997, so the mark at index 2 gives position 999.
struct AppendPositionCase {
    std::string name;
    std::string tail;
    std::uint64_t size;
    std::optional<std::uint64_t> kept;     // MarkBeforeText::Kept
    // Empty where the addition has to be refused; every case has a position under the other rule.
    std::optional<std::uint64_t> refused;  // MarkBeforeText::Refused
};

void PrintTo(const AppendPositionCase& test, std::ostream* out) {
    *out << test.name;
}

class AppendPositionTest : public ::testing::TestWithParam<AppendPositionCase> {};

// Both rules get the same tail and size, so a case whose two results differ shows the effect of
// the rule alone.
TEST_P(AppendPositionTest, GoesOverThePaddingAndRefusesOnlyWhenAsked) {
    const AppendPositionCase& test = GetParam();
    EXPECT_EQ(appendPosition(test.tail, test.size, MarkBeforeText::Kept), test.kept);
    EXPECT_EQ(appendPosition(test.tail, test.size, MarkBeforeText::Refused), test.refused);
}

// Literals with a b after the mark are split because "\x1Ab" would read b as another hex digit. In
// "a", mark, "b", mark, the closing padding starts at 3: Kept gives 3 and passes over the mark at
// 1, Refused gives nothing.
INSTANTIATE_TEST_SUITE_P(
    BothRules, AppendPositionTest,
    ::testing::Values(AppendPositionCase{"EmptyFile", "", 0, 0, 0},
                      AppendPositionCase{"NoMarkGoesAtTheEnd", "ab\r\n", 4, 4, 4},
                      AppendPositionCase{"OneSubAtTheEnd", "ab\x1A", 3, 2, 2},
                      AppendPositionCase{"PaddingOfSeveral", "ab\x1A\x1A\x1A", 5, 2, 2},
                      AppendPositionCase{"AllPadding", "\x1A\x1A", 2, 0, 0},
                      AppendPositionCase{"TailOfALargerFile", "xy\x1A", 1000, 999, 999},
                      AppendPositionCase{"MarkThatTextFollows",
                                         "a\x1A"
                                         "b",
                                         3, 3, std::nullopt},
                      AppendPositionCase{"MarkThatTextFollowsThenPadding",
                                         "a\x1A"
                                         "b\x1A",
                                         4, 3, std::nullopt}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
