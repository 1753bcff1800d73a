/*
 * Pins the tagline random generator, and the time value that seeds it, to exact numbers.
 * Parameterized suites compare the 24-bit state after seeding and after successive draws, one long
 * walk covers the full period, and another suite shows which state bits a seed replaces. Each of
 * these tests builds its own RandomSource, because a seed leaves the low byte alone and the result
 * depends on the draws made before it. The last suite checks the float made from a time of day.
 */
#include "tagline/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace zelto {
namespace {

// The entries of states and approximateDraws belong together by index and must be equally many,
// because the loop runs over states and indexes both. When seeded is false, seedValue is ignored
// and seededState is the starting state.
struct SequenceCase {
    const char* name;
    bool seeded;
    double seedValue;
    std::uint32_t seededState;
    std::vector<std::uint32_t> states;
    std::vector<double> approximateDraws;
};

void PrintTo(const SequenceCase& sequence, std::ostream* out) {
    *out << sequence.name;
}

class RandomSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(RandomSequenceTest, GivesTheKnownStatesAndDraws) {
    const SequenceCase& sequence = GetParam();
    RandomSource generator;
    // 327680 is 0x050000, so the low byte that a seed keeps is zero here and a seeded case's state
    // comes from the seed alone.
    ASSERT_EQ(generator.state(), 327680u);
    if (sequence.seeded) generator.seed(sequence.seedValue);
    EXPECT_EQ(generator.state(), sequence.seededState);
    for (std::size_t index = 0; index < sequence.states.size(); ++index) {
        const float draw = generator.next();
        EXPECT_EQ(generator.state(), sequence.states[index]) << "draw " << index + 1;
        // A 24-bit integer fits a float's significand and ldexp changes just the exponent, so
        // exact equality holds.
        EXPECT_EQ(draw, std::ldexp(static_cast<float>(sequence.states[index]), -24));
        // The expected draws are written to seven decimals, which can be off by half a unit of the
        // last one, 5e-8.
        EXPECT_NEAR(draw, sequence.approximateDraws[index], 5e-8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RandomSequenceTest,
    ::testing::Values(SequenceCase{"Noon",
                                   true,
                                   43200.0,
                                   5825792u,
                                   {9236419u, 8625018u, 1520725u},
                                   {0.5505335, 0.5140911, 0.0906423}},
                      SequenceCase{"Unseeded",
                                   false,
                                   0.0,
                                   327680u,
                                   {11837123u, 8949370u, 9722709u},
                                   {0.7055475, 0.5334240, 0.5795186}},
                      SequenceCase{"Midnight", true, 0.0, 0u, {12820163u}, {0.7641413}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A walk from state 0 that first returns there at step 2^24 has passed through 2^24 different
// states, since a repeat on the way would have closed a shorter loop.
TEST(RandomSourceTest, CyclesThroughEveryStateWithOneZeroDraw) {
    RandomSource generator;
    generator.seed(0.0);
    std::uint32_t zeroDraws = 0;
    std::uint32_t drawsOfOneOrMore = 0;
    std::uint32_t zeroDrawsOffState0 = 0;
    for (std::uint32_t step = 1; step <= (1u << 24); ++step) {
        const float draw = generator.next();
        if (draw >= 1.0f) ++drawsOfOneOrMore;
        if (draw == 0.0f) ++zeroDraws;
        // Counts a mismatch either way: a zero draw from another state, or state 0 with a draw
        // other than zero.
        if ((draw == 0.0f) != (generator.state() == 0)) ++zeroDrawsOffState0;
        if (generator.state() == 0 && step < (1u << 24)) FAIL() << "period ended at " << step;
    }
    EXPECT_EQ(generator.state(), 0u);
    EXPECT_EQ(zeroDraws, 1u);
    EXPECT_EQ(zeroDrawsOffState0, 0u);
    EXPECT_EQ(drawsOfOneOrMore, 0u);
}

struct KeptBitsCase {
    std::uint32_t before;
    double seedValue;
    std::uint32_t after;
};

void PrintTo(const KeptBitsCase& kept, std::ostream* out) {
    *out << "low_byte_" << kept.before << "_seed_" << kept.seedValue;
}

class SeedKeepsLowBitsTest : public ::testing::TestWithParam<KeptBitsCase> {};

// Takes the lowest four bits first and puts each digit in front, without padding, so 0x00007A
// gives "7A". The do loop runs once even for 0, which gives "0" instead of an empty string.
std::string hexName(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

// "LowByteC3ToState58E5C3".
std::string keptBitsName(const ::testing::TestParamInfo<KeptBitsCase>& test) {
    return "LowByte" + hexName(test.param.before) + "ToState" + hexName(test.param.after);
}

// Low byte 0 is already there at the start, so that case seeds without a draw. For the others the
// walk ends because the generator's full period includes every low byte.
TEST_P(SeedKeepsLowBitsTest, SetsOnlyBits8To23) {
    RandomSource generator;
    // Walk to a state whose low byte is the wanted one.
    while ((generator.state() & 0xFF) != (GetParam().before & 0xFF)) generator.next();
    const std::uint32_t upper = generator.state() & 0xFFFF00;
    generator.seed(GetParam().seedValue);
    EXPECT_EQ(generator.state(), GetParam().after) << "upper bits before were " << upper;
}

// 43200.0 is 0x40E51800_00000000: 0x1800 ^ 0x40E5 = 0x58E5 goes into bits 8 to 23, and a low byte
// of C3 stays, giving 0x58E5C3.
INSTANTIATE_TEST_SUITE_P(
    LowBytes, SeedKeepsLowBitsTest,
    ::testing::Values(KeptBitsCase{0x00, 43200.0, 0x58E500}, KeptBitsCase{0xC3, 43200.0, 0x58E5C3},
                      KeptBitsCase{0xFF, 43200.0, 0x58E5FF}, KeptBitsCase{0x7A, 0.0, 0x00007A},
                      // The four low bytes of the double take no part.
                      KeptBitsCase{0x01, std::nextafter(43200.0, 1e9), 0x58E501},
                      // 86399.9921875 is 0x40F517FF_E0000000: 0x17FF ^ 0x40F5.
                      KeptBitsCase{0x10, 86399.9921875, 0x570A10}),
    keptBitsName);

struct TimeValueCase {
    platform::TimeOfDay time;
    float seconds;
};

void PrintTo(const TimeValueCase& value, std::ostream* out) {
    *out << value.time.hours << "h" << value.time.minutes << "m" << value.time.seconds << "s"
         << value.time.hundredths;
}

class TimeValueTest : public ::testing::TestWithParam<TimeValueCase> {};

// "At09h30m15s27" for 9:30:15.27.
std::string timeName(const ::testing::TestParamInfo<TimeValueCase>& test) {
    // Adding 100 and dropping the first digit pads to two places: 9 becomes "109", then "09". This
    // holds for 0 to 99.
    const auto twoDigits = [](int value) { return std::to_string(100 + value).substr(1); };
    const platform::TimeOfDay& time = test.param.time;
    return "At" + twoDigits(time.hours) + "h" + twoDigits(time.minutes) + "m" +
           twoDigits(time.seconds) + "s" + twoDigits(time.hundredths);
}

// The comparison is exact because the rounding is what is tested. Near 86400 floats lie 1/128
// apart, so 86399.99 becomes 86399.9921875.
TEST_P(TimeValueTest, RoundsToTheNearestFloat) {
    EXPECT_EQ(secondsSinceMidnight(GetParam().time), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Times, TimeValueTest,
                         ::testing::Values(TimeValueCase{{12, 0, 0, 0}, 43200.0f},
                                           TimeValueCase{{9, 30, 15, 27}, 34215.26953125f},
                                           TimeValueCase{{23, 59, 59, 99}, 86399.9921875f},
                                           TimeValueCase{{0, 0, 0, 0}, 0.0f},
                                           TimeValueCase{{0, 0, 0, 1}, 0.00999999977648258f}),
                         timeName);

}  // namespace
}  // namespace zelto
