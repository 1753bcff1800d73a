/*
 * Checks that a bounded table of line starts, filled while a file's lines are counted, leads back
 * to any line. A full read supplies the expected lines; then each line is reached by a seek to the
 * nearest recorded start and by skipping the rest. Further tests fill the table by hand to follow
 * its halving and clearing, and check that counting fails on a line that is too long.
 */
#include "files/line_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "files/text_input_file.h"
#include "support/file_fixture.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

constexpr int kIllegalFunctionCall = 5;

// A small table, so that a few dozen lines fill it: four starts, every fourth line at first.
constexpr std::size_t kCapacity = 4;
constexpr std::uint64_t kSpacing = 4;

// Line `number` of a test file. The line ends and the bytes around them vary from line to
// line: CR LF, a lone CR, an LF and a CR inside the line, NUL bytes (one at the line's start),
// an empty line; the last line has no line end and a SUB follows it, then bytes never read.
std::string lineBytes(std::size_t number, std::size_t lineCount) {
    // The last line is chosen before the switch, so it has no line end whatever its number. After
    // a lone CR the next line starts with a letter, so the two cannot join into a CR LF. The s
    // suffix keeps the NUL bytes, at which a plain literal would end.
    const std::string text = "line " + std::to_string(number);
    if (number == lineCount) return text + "\x1A" + "never read\r\n";
    switch (number % 5) {
        case 0:
            return text + "\r\n";
        case 1:
            return text + "\r";
        case 2:
            return text + "\n\rx\r\n";
        case 3:
            return "\0"s + text + "\0\r\n"s;
        default:
            return "\r";
    }
}

struct TableCase {
    std::string label;
    std::size_t lineCount;
    std::uint64_t spacingAfterCount;  // more than kSpacing once the table has halved
};

void PrintTo(const TableCase& test, std::ostream* out) {
    *out << test.label;
}

class LineTableTest : public testing::FileFixture, public ::testing::WithParamInterface<TableCase> {
  protected:
    // This override replaces the fixture's own SetUp, so that one has to be called first by hand.
    void SetUp() override {
        FileFixture::SetUp();
        std::string bytes;
        for (std::size_t number = 1; number <= GetParam().lineCount; ++number) {
            bytes += lineBytes(number, GetParam().lineCount);
        }
        testing::writeFile(path("DATA.ZL"), bytes);
    }

    void open() { TextInputFile::open(channels, path("DATA.ZL"), kTaglineChannel, folder()); }
    void close() { TextInputFile::close(channels, kTaglineChannel); }
};

TEST_P(LineTableTest, ASeekToTheNearestStartThenReadingOnGivesTheLineOfAFullRead) {
    open();
    Lines fullRead;
    while (!TextInputFile::atEnd(channels, kTaglineChannel)) {
        fullRead.push_back(TextInputFile::readLine(channels, kTaglineChannel));
    }
    close();
    // Confirms that lineBytes makes exactly one line for each number, so that the comparisons
    // below match line for line.
    ASSERT_EQ(fullRead.size(), GetParam().lineCount);

    LineTable starts(kCapacity, kSpacing);
    open();
    EXPECT_EQ(TextInputFile::countLines(channels, kTaglineChannel, starts), GetParam().lineCount);
    // Counting uses up the file, so the channel is closed and opened again before any seek.
    EXPECT_TRUE(TextInputFile::atEnd(channels, kTaglineChannel));
    close();
    EXPECT_EQ(starts.spacing(), GetParam().spacingAfterCount);

    for (std::uint64_t line = 1; line <= fullRead.size(); ++line) {
        const LineStart start = starts.startAtOrBefore(line);
        EXPECT_LE(start.line, line);
        EXPECT_LT(line - start.line, starts.spacing()) << "line " << line;
        // Opened afresh for each line, so the result rests on the recorded offset and not on where
        // an earlier read stopped.
        open();
        TextInputFile::seek(channels, kTaglineChannel, start.offset);
        for (std::uint64_t skipped = start.line; skipped < line; ++skipped) {
            TextInputFile::skipLine(channels, kTaglineChannel);
        }
        EXPECT_EQ(TextInputFile::readLine(channels, kTaglineChannel), fullRead[line - 1])
            << "line " << line;
        close();
    }
}

// Four starts serve 16, 32, 64 and 128 lines at spacings 4, 8, 16 and 32. The last case has 103
// lines and so ends at 32, eight times the first spacing.
INSTANTIATE_TEST_SUITE_P(
    Files, LineTableTest,
    ::testing::Values(TableCase{"OneLine", 1, kSpacing}, TableCase{"TwoLines", 2, kSpacing},
                      TableCase{"OneLineShortOfTheSpacing", kSpacing - 1, kSpacing},
                      TableCase{"AsManyLinesAsTheSpacing", kSpacing, kSpacing},
                      TableCase{"OneLinePastTheSpacing", kSpacing + 1, kSpacing},
                      TableCase{"TheTableJustFull", kCapacity* kSpacing, kSpacing},
                      TableCase{"HalvedAtTheLastLine", kCapacity* kSpacing + 1, 2 * kSpacing},
                      TableCase{"HalvedThreeTimes", 25 * kSpacing + 3, 8 * kSpacing}),
    [](const auto& test) { return test.param.label; });

TEST(LineTableStartTest, GivesTheFirstLineWhenNothingIsRecordedAndStartsAfresh) {
    LineTable starts(2, 1);
    EXPECT_EQ(starts.startAtOrBefore(7).offset, 0u);
    for (std::uint64_t line = 1; line <= 5; ++line) starts.noteLine(line, 10 * line);
    EXPECT_EQ(starts.spacing(), 4u);
    EXPECT_EQ(starts.startAtOrBefore(4).line, 1u);
    EXPECT_EQ(starts.startAtOrBefore(5).offset, 50u);
    EXPECT_EQ(starts.startAtOrBefore(1000).line, 5u);
    starts.clear();
    EXPECT_EQ(starts.spacing(), 1u);
    starts.noteLine(1, 0);
    starts.noteLine(2, 3);
    EXPECT_EQ(starts.startAtOrBefore(2).offset, 3u);
}

class LineCountTest : public testing::FileFixture {};

TEST_F(LineCountTest, FailsAsTheLineSkipOnALineOutgrowingTheLongestText) {
    // The LF and the CR after it belong to the line, as in lineBytes, so 32766 letters grow to
    // 32768 bytes before the CR LF ends it. The short first line shows that counting gets past a
    // good line before it fails.
    testing::writeFile(path("DATA.ZL"), "short\r\n" + std::string(32766, 't') + "\n\r\r\n");
    TextInputFile::open(channels, path("DATA.ZL"), kTaglineChannel, folder());
    LineTable starts;
    EXPECT_EQ(
        testing::failureOf([&] { TextInputFile::countLines(channels, kTaglineChannel, starts); }),
        kIllegalFunctionCall);
}

}  // namespace
}  // namespace zelto
