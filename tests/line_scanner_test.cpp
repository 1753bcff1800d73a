#include "files/line_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelto {
namespace {

// The plain byte-at-a-time search that the scanner must agree with.
const char* referenceStop(const char* from, const char* end, const StopBytes& stops) {
    while (from != end && !stops.holds(*from)) ++from;
    return from;
}

struct StopSetCase {
    std::string label;
    StopBytes stops;
};

class ScannerTest : public ::testing::TestWithParam<StopSetCase> {};

// The offsets cover every alignment of a 16-byte load; the lengths every split between the
// 64-byte rounds, the 16-byte rounds and the byte loop.
constexpr std::size_t kOffsets = 16;
constexpr std::size_t kLengths = 100;
const char kCandidates[] = {kCR, kLF, kNUL, kSUB};

// One candidate byte at every place of every range and just outside it, the other bytes plain.
TEST_P(ScannerTest, FindsASingleStopAtEveryPlace) {
    const StopBytes stops = GetParam().stops;
    std::string bytes(1 + kOffsets + kLengths + 1, 'x');
    for (char candidate : kCandidates) {
        for (std::size_t offset = 1; offset <= kOffsets; ++offset) {
            for (std::size_t length = 0; length < kLengths; ++length) {
                const char* from = bytes.data() + offset;
                for (std::size_t place = offset - 1; place <= offset + length; ++place) {
                    bytes[place] = candidate;
                    const char* found = findStop(from, from + length, stops);
                    const char* expected = referenceStop(from, from + length, stops);
                    bytes[place] = 'x';
                    if (found != expected) {
                        FAIL() << "byte " << int{candidate} << " at " << place << " of the range "
                               << offset << "+" << length << " found at " << found - bytes.data();
                    }
                }
            }
        }
    }
}

// Bytes drawn from the candidates and a few others: the first stop of several wins.
TEST_P(ScannerTest, FindsTheFirstOfSeveralStops) {
    const StopBytes stops = GetParam().stops;
    const char mixed[] = {kCR, kLF, kNUL, kSUB, 'a', '\x8D', '\x1B', ' '};
    std::uint32_t state = 12345;
    for (int sparseness : {1, 8, 40, 200}) {
        std::string bytes(400, 'y');
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            if ((state >> 16) % sparseness == 0) byte = mixed[(state >> 8) % sizeof mixed];
        }
        for (std::size_t offset = 0; offset < kOffsets; ++offset) {
            const char* from = bytes.data() + offset;
            const char* end = bytes.data() + bytes.size();
            for (const char* at = from; at != end; at = findStop(at, end, stops) + 1) {
                ASSERT_EQ(findStop(at, end, stops), referenceStop(at, end, stops))
                    << "sparseness " << sparseness << ", from " << at - bytes.data();
                if (findStop(at, end, stops) == end) break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StopSets, ScannerTest,
                         ::testing::Values(StopSetCase{"DosLineStops", kDosLineStops},
                                           StopSetCase{"LineFeedToo", {kCR, kLF, kNUL, kSUB}},
                                           StopSetCase{"OneByte", {kLF}}),
                         [](const auto& test) { return test.param.label; });

TEST(StopBytesTest, HoldsWhatItWasGivenAndNothingElse) {
    EXPECT_TRUE(kDosLineStops.holds(kCR));
    EXPECT_TRUE(kDosLineStops.holds(kNUL));
    EXPECT_TRUE(kDosLineStops.holds(kSUB));
    for (int byte = 0; byte < 256; ++byte) {
        const char value = static_cast<char>(byte);
        EXPECT_EQ(kDosLineStops.holds(value), value == kCR || value == kNUL || value == kSUB)
            << byte;
    }
}

}  // namespace
}  // namespace zelto
