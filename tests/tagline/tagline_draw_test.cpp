#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tagline/picker.h"

namespace zelto {
namespace {

constexpr std::uint32_t kStates = 1u << 24;

class DrawFairnessTest : public ::testing::TestWithParam<std::uint64_t> {};

// Walks every generator state in order. The drawn line must start at 1, never fall, rise by at
// most one per state and end at n, and each line's run of states must be floor(2^24 / n) or one
// more long; the integer formula must agree with floor(draw * n + 1) in double precision.
TEST_P(DrawFairnessTest, EveryLineTakesItsShareOfStates) {
    const std::uint64_t lineCount = GetParam();
    const std::uint64_t share = kStates / lineCount;
    std::uint64_t line = 1;
    std::uint64_t runLength = 0;
    std::uint64_t badSteps = 0;
    std::uint64_t badRuns = 0;
    std::uint64_t disagreements = 0;
    for (std::uint32_t state = 0; state < kStates; ++state) {
        const std::uint64_t drawn = drawnLineNumber(state, lineCount);
        const double draw = std::ldexp(static_cast<float>(state), -24);
        if (static_cast<std::uint64_t>(std::floor(draw * static_cast<double>(lineCount) + 1)) !=
            drawn) {
            ++disagreements;
        }
        if (drawn == line + 1) {
            if (runLength != share && runLength != share + 1) ++badRuns;
            line = drawn;
            runLength = 0;
        } else if (drawn != line) {
            ++badSteps;
        }
        ++runLength;
    }
    if (runLength != share && runLength != share + 1) ++badRuns;
    EXPECT_EQ(line, lineCount);
    EXPECT_EQ(badSteps, 0u);
    EXPECT_EQ(badRuns, 0u);
    EXPECT_EQ(disagreements, 0u);
}

INSTANTIATE_TEST_SUITE_P(LineCounts, DrawFairnessTest,
                         ::testing::Values(1, 2, 3, 10, 1000, kStates - 1),
                         [](const auto& test) { return "Lines" + std::to_string(test.param); });

TEST(DrawnLineNumberTest, EmptyFileGivesLineZero) {
    EXPECT_EQ(drawnLineNumber(0, 0), 0u);
    EXPECT_EQ(drawnLineNumber(kStates - 1, 0), 0u);
}

}  // namespace
}  // namespace zelto
