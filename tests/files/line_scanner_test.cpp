#include "files/line_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace zelto {
namespace {

// The plain byte-at-a-time search that the scanner must agree with.
const char* referenceStop(const char* from, const char* end, const StopBytes& stops) {
    while (from != end && !stops.holds(*from)) ++from;
    return from;
}

// Where the scanner and the reference first disagree on the stops of [begin, end), each
// search starting just past the stop before; nullptr when they agree on all of them.
const char* firstDisagreement(const char* begin, const char* end, const StopBytes& stops) {
    StopScanner scanner(begin, end, stops);
    for (const char* from = begin;; from = referenceStop(from, end, stops) + 1) {
        const char* found = scanner.find(from);
        if (found != referenceStop(from, end, stops)) return from;
        if (found == end) return nullptr;
    }
}

struct StopSetCase {
    std::string label;
    StopBytes stops;
};

void PrintTo(const StopSetCase& test, std::ostream* out) {
    *out << test.label;
}

class ScannerTest : public ::testing::TestWithParam<StopSetCase> {};

// The offsets cover every alignment of a 16-byte load; the lengths a last window of every size,
// after none and after a whole one, so every split between the 16-byte pieces and the bytes.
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
                const char* begin = bytes.data() + offset;
                for (std::size_t place = offset - 1; place <= offset + length; ++place) {
                    bytes[place] = candidate;
                    const char* wrong = firstDisagreement(begin, begin + length, stops);
                    bytes[place] = 'x';
                    if (wrong != nullptr) {
                        FAIL() << "byte " << int{candidate} << " at " << place << " of the range "
                               << offset << "+" << length << ", searching from "
                               << wrong - bytes.data();
                    }
                }
            }
        }
    }
}

// Bytes drawn from the candidates and a few others, dense and sparse: every stop is found in
// turn, and a scanner started at any byte finds the next one.
TEST_P(ScannerTest, FindsEveryStopOfMixedBytesFromEveryPlace) {
    const StopBytes stops = GetParam().stops;
    const char mixed[] = {kCR, kLF, kNUL, kSUB, 'a', '\x8D', '\x1B', ' '};
    std::uint32_t state = 12345;
    for (unsigned sparseness : {1u, 8u, 40u, 200u}) {
        std::string bytes(700, 'y');
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            if ((state >> 16) % sparseness == 0) byte = mixed[(state >> 8) % sizeof mixed];
        }
        for (std::size_t offset = 0; offset < kOffsets; ++offset) {
            const char* begin = bytes.data() + offset;
            const char* end = bytes.data() + bytes.size() - offset % 3;
            ASSERT_EQ(firstDisagreement(begin, end, stops), nullptr)
                << "sparseness " << sparseness << ", offset " << offset;
            for (const char* from = begin; from != end; ++from) {
                ASSERT_EQ(StopScanner(from, end, stops).find(from), referenceStop(from, end, stops))
                    << "sparseness " << sparseness << ", from " << from - bytes.data();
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
    for (int byte = 0; byte < 256; ++byte) {
        const char value = static_cast<char>(byte);
        EXPECT_EQ(kDosLineStops.holds(value), value == kCR || value == kNUL || value == kSUB)
            << byte;
    }
}

}  // namespace
}  // namespace zelto
