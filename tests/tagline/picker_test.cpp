#include "tagline/picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "support/file_fixture.h"
#include "support/long_text.h"
#include "support/read_calls.h"
#include "support/zelto_process.h"
#include "tagline/random_source.h"

namespace zelto {
namespace {

using testing::repeatedText;

namespace fs = std::filesystem;

// Runs each test in a fresh directory with the generator seeded as at 12:00:00.00, whose first
// draws leave the states 9,236,419, 8,625,018 and 1,520,725 (lines 6, 6 and 1 of ten; line 2,
// 2 and 1 of two).
class PickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(directory_);
        picker.random.seed(43200.0);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(directory_);
    }

    static void writeTaglines(const std::string& bytes) {
        testing::writeFile(std::string(kTaglineFileName), bytes);
    }
    // Picks and checks that exactly one draw was taken.
    std::string pick() { return pickIn(channels); }
    std::string pickIn(ChannelTable& table) {
        RandomSource expected = picker.random;
        expected.next();
        const TextLine tagline = pickTagline(picker, table, inTestDirectory);
        EXPECT_EQ(picker.random.state(), expected.state()) << "one draw per pick";
        return tagline.bytes(table.textForm());
    }

  private:
    fs::path previous_;
    const fs::path directory_ = testing::makeTemporaryDirectory();

  protected:
    // Fresh for each test, as for each run.
    TaglinePicker picker;
    ChannelTable channels{TextForm::Dos};
    // The tagline file is taken in the test's directory.
    const DataFolder inTestDirectory = dataFolderAt(directory_.string());
};

TEST_F(PickerTest, TenLinesSeededAtNoonGiveLinesSixSixAndOne) {
    std::string file;
    for (int line = 1; line <= 10; ++line) file += "line " + std::to_string(line) + "\r\n";
    writeTaglines(file);
    EXPECT_EQ(pick(), "line 6");
    EXPECT_EQ(pick(), "line 6");
    EXPECT_EQ(pick(), "line 1");
}

TEST_F(PickerTest, EmptyFileStillTakesADrawAndGivesAnEmptyTagline) {
    writeTaglines("");
    EXPECT_EQ(pick(), "");
    EXPECT_EQ(picker.lastDrawnLine.bytes(TextForm::Dos), "");
    writeTaglines(
        "\x1A"
        "after the end mark\r\n");
    EXPECT_EQ(pick(), "");
}

TEST_F(PickerTest, OneLineFileGivesThatLineEveryTime) {
    writeTaglines("only\r\n");
    for (int picks = 0; picks < 3; ++picks) EXPECT_EQ(pick(), "only");
}

// Two picks with the file rewritten between them: what the second gives, and the line the
// picker then keeps as the last one drawn.
struct SecondPickCase {
    std::string name;
    std::string first;  // the file at the first pick
    std::string firstTagline;
    std::string second;  // the file at the second pick
    std::string secondTagline;
};

void PrintTo(const SecondPickCase& test, std::ostream* out) {
    *out << test.name;
}

class SecondPickTest : public PickerTest, public ::testing::WithParamInterface<SecondPickCase> {};

TEST_P(SecondPickTest, KeepsTheLineItDrewOrTheOneBefore) {
    const SecondPickCase& test = GetParam();
    writeTaglines(test.first);
    EXPECT_EQ(pick(), test.firstTagline);
    writeTaglines(test.second);
    EXPECT_EQ(pick(), test.secondTagline);
    EXPECT_EQ(picker.lastDrawnLine.bytes(TextForm::Dos), test.secondTagline);
}

INSTANTIATE_TEST_SUITE_P(Rewrites, SecondPickTest,
                         ::testing::Values(
                             // An empty file draws no line: the last one drawn comes back.
                             SecondPickCase{"FileEmptiedLaterBringsBackTheLastDrawnLine",
                                            "first\r\nsecond\r\n", "second", "", "second"},
                             // An empty line drawn is a line like any other.
                             SecondPickCase{"DrawnEmptyLineReplacesTheLastDrawnLine", "kept",
                                            "kept", "first\r\n\r\n", ""}),
                         [](const auto& test) { return test.param.name; });

TEST_F(PickerTest, MissingFileFailsWithFileNotFound) {
    try {
        pickTagline(picker, channels, inTestDirectory);
        FAIL() << "the pick returned";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.number(), static_cast<int>(FailureNumber::FileNotFound));
    }
}

std::string tenLines() {
    std::string file;
    for (int line = 1; line <= 10; ++line) file += "line " + std::to_string(line) + "\r\n";
    return file;
}

// What the picker's clock reads in a test that made the tagline file old.
std::int64_t agedClockNow = 0;
std::int64_t agedClock() {
    return agedClockNow;
}

// Gives the tagline file a time of last change an hour ago, as an old collection has, and the
// picker a clock two seconds past its last change of any kind (which no program can set back:
// setting the time is one), so that a pick may take what it counted as it is.
void ageTaglineFile(TaglinePicker& picker) {
    const fs::path file(kTaglineFileName);
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    agedClockNow = status.st_ctim.tv_sec + 2;
    picker.fileClock = agedClock;
}

// A count is kept for later picks only once the clock has gone two seconds past the file's last
// change of any kind.
TEST_F(PickerTest, ACountIsKeptOnlyForAFileChangedTwoSecondsBeforeTheClock) {
    writeTaglines(tenLines());
    struct stat status {};
    ASSERT_EQ(::stat(kTaglineFileName.data(), &status), 0);
    const std::int64_t lastChange = std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec);
    picker.fileClock = agedClock;
    agedClockNow = lastChange + 1;
    EXPECT_EQ(pick(), "line 6");
    EXPECT_FALSE(picker.lastCount.reusable) << "changed a second ago";
    agedClockNow = lastChange + 2;
    EXPECT_EQ(pick(), "line 6");
    EXPECT_TRUE(picker.lastCount.reusable) << "changed two seconds ago";
}

// The line that the draw just taken selects from the tagline file as it now is.
std::string lineTheDrawSelects(const TaglinePicker& picker) {
    const std::vector<std::string> lines =
        testing::crLfLinesOf(testing::readFile(std::string(kTaglineFileName)));
    const std::uint64_t number = drawnLineNumber(picker.random.state(), lines.size());
    return number == 0 ? std::string() : lines[number - 1];
}

TEST_F(PickerTest, ALaterPickOfTheUnchangedFileReadsOnlyFromTheDrawnLine) {
    writeTaglines(tenLines());
    ageTaglineFile(picker);
    std::uint64_t before = testing::hostReadCalls();
    EXPECT_EQ(pick(), "line 6");
    EXPECT_EQ(testing::hostReadCalls() - before, 3u) << "a block and the end, then a block";
    before = testing::hostReadCalls();
    EXPECT_EQ(pick(), "line 6");
    EXPECT_EQ(pick(), "line 1");
    EXPECT_EQ(testing::hostReadCalls() - before, 2u) << "one block for each line";
}

TEST_F(PickerTest, AFreshPickerCountsTheFileAgain) {
    writeTaglines(tenLines());
    ageTaglineFile(picker);
    EXPECT_EQ(pick(), "line 6");
    const RandomSource generator = picker.random;
    picker = TaglinePicker();
    picker.random = generator;  // the draws go on; only what the count learned is gone
    const std::uint64_t before = testing::hostReadCalls();
    EXPECT_EQ(pick(), "line 6");
    EXPECT_EQ(testing::hostReadCalls() - before, 3u) << "counted afresh: a block and the end, "
                                                        "then a block";
    EXPECT_EQ(picker.lastDrawnLine.bytes(TextForm::Dos), "line 6");
}

// What a pick costs on a large tagline file, against fixed targets: a change that reads in
// smaller blocks, reads the file twice or lets the line table grow with the file fails here.
//
// The host is asked for 128 KiB at a time, its own read-ahead window: smaller blocks cost more
// system calls for the same bytes, larger ones memory for no gain.
constexpr std::uint64_t kBytesPerReadCall = 128 * 1024;
// The drawn line is read from its block, and from the next one when it runs past that block's
// end.
constexpr std::uint64_t kMostReadCallsForTheDrawnLine = 2;
// What the count keeps of where lines start, whatever the file's length: 4,096 starts of eight
// bytes, so that a later pick skips at most a 4,096th of the file to reach its line.
constexpr std::size_t kMostLineTableBytes = 4096 * 8;
// 160,000 lines of 48 characters and CR LF: 8,000,000 bytes, 62 blocks, and many more lines
// than the line table has room for.
constexpr int kLargeFileLines = 160'000;

std::string largeTaglineFile() {
    std::string file;
    file.reserve(kLargeFileLines * 50);
    for (int line = 1; line <= kLargeFileLines; ++line) {
        std::string text = std::to_string(line);
        file += text + std::string(48 - text.size(), 'x') + "\r\n";
    }
    return file;
}

TEST_F(PickerTest, APickOfALargeFileReadsEachBlockOnceAndKeepsABoundedTable) {
    const std::string file = largeTaglineFile();
    writeTaglines(file);
    ageTaglineFile(picker);
    const std::uint64_t blocks = (file.size() + kBytesPerReadCall - 1) / kBytesPerReadCall;
    // One call per block and the one that finds the end, then the drawn line.
    const std::uint64_t mostForTheFirstPick = blocks + 1 + kMostReadCallsForTheDrawnLine;
    std::uint64_t before = testing::hostReadCalls();
    const std::string first = pick();
    EXPECT_LE(testing::hostReadCalls() - before, mostForTheFirstPick)
        << "the pick that counts " << file.size() << " bytes";
    EXPECT_LE(picker.lastCount.starts.heldBytes(), kMostLineTableBytes)
        << "the line table after counting " << kLargeFileLines << " lines";
    before = testing::hostReadCalls();
    const std::string second = pick();
    EXPECT_LE(testing::hostReadCalls() - before, kMostReadCallsForTheDrawnLine)
        << "a later pick of the unchanged file";
    // The states 9,236,419 and 8,625,018 draw lines 88,086 and 82,255.
    EXPECT_EQ(first, "88086" + std::string(43, 'x'));
    EXPECT_EQ(second, "82255" + std::string(43, 'x'));
}

TEST_F(PickerTest, AFileGoneAfterAPickFailsTheNextPick) {
    writeTaglines(tenLines());
    ageTaglineFile(picker);
    EXPECT_EQ(pick(), "line 6");
    fs::remove(std::string(kTaglineFileName));
    EXPECT_EQ(testing::failureOf([this] { pickTagline(picker, channels, inTestDirectory); }),
              static_cast<int>(FailureNumber::FileNotFound));
}

// A change to the tagline file after a pick of its ten lines, and what the next pick, drawing
// the state 8,625,018, gives when it counts the file afresh.
struct ChangeCase {
    std::string label;
    bool aged;  // whether the ten-line file was old when it was first picked
    void (*change)();
    std::string tagline;
};

void PrintTo(const ChangeCase& change, std::ostream* out) {
    *out << change.label;
}

class ChangedFileTest : public PickerTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedFileTest, IsCountedAfreshByTheNextPick) {
    writeTaglines(tenLines());
    if (GetParam().aged) ageTaglineFile(picker);
    EXPECT_EQ(pick(), "line 6");
    GetParam().change();
    EXPECT_EQ(pick(), GetParam().tagline);
    EXPECT_EQ(picker.lastDrawnLine.bytes(TextForm::Dos), lineTheDrawSelects(picker))
        << "a whole line of the file as it is now";
}

// 81 bytes, as many as the ten lines, in one line.
const std::string kOneLongLine = std::string(79, 'x') + "\r\n";

// Writes the bytes in place of the tagline file, leaving its time of last change as it was
// or a nanosecond later.
void rewriteKeepingTheTime(const std::string& bytes, std::chrono::nanoseconds later) {
    const fs::path file(kTaglineFileName);
    const fs::file_time_type time = fs::last_write_time(file);
    testing::writeFile(file.string(), bytes);
    fs::last_write_time(file, time + later);
}

// 81 bytes in three lines, none of which begins where a line of the ten began: a pick that went
// by the ten lines' starts would offer a piece of a line.
const std::string kThreeOtherLines =
    "new line one is longer\r\n"
    "new line two is longer still, yes\r\n"
    "new line three ends!\r\n";

// Runs a command of the host's tools in the test's directory.
void runTool(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The tagline file's times, both put on the other file.
void copyTimes(const std::string& from, const std::string& to) {
    runTool("touch -r '" + from + "' '" + to + "'");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedFileTest,
    ::testing::Values(
        ChangeCase{"Appended", true,
                   [] {
                       std::string more;
                       for (int line = 11; line <= 20; ++line) {
                           more += "line " + std::to_string(line) + "\r\n";
                       }
                       testing::writeFile(std::string(kTaglineFileName), tenLines() + more);
                   },
                   "line 11"},
        ChangeCase{"Truncated", true, [] { fs::resize_file(std::string(kTaglineFileName), 5 * 8); },
                   "line 3"},
        ChangeCase{"RewrittenWithTheSameSizeANanosecondLater", true,
                   [] { rewriteKeepingTheTime(kOneLongLine, std::chrono::nanoseconds(1)); },
                   std::string(60, 'x')},
        ChangeCase{"RewrittenWithTheSameSizeAndTimeRightAfterItsLastChange", false,
                   [] { rewriteKeepingTheTime(kOneLongLine, std::chrono::nanoseconds(0)); },
                   std::string(60, 'x')},
        ChangeCase{"ReplacedByAnotherFileOfTheSameSizeAndTime", true,
                   [] {
                       const fs::path file(kTaglineFileName);
                       testing::writeFile("OTHER.ZL", kOneLongLine);
                       fs::last_write_time("OTHER.ZL", fs::last_write_time(file));
                       fs::rename("OTHER.ZL", file);
                   },
                   std::string(60, 'x')},
        // The other file is made with the tagline file's times; cp -p writes it over the
        // tagline file (the same inode) and gives it those times.
        ChangeCase{"CopiedOverWithCpPFromAFileOfTheSameSizeAndTime", true,
                   [] {
                       testing::writeFile("OTHER.ZL", kThreeOtherLines);
                       copyTimes(std::string(kTaglineFileName), "OTHER.ZL");
                       runTool("cp -p OTHER.ZL '" + std::string(kTaglineFileName) + "'");
                   },
                   "new line two is longer still, yes"},
        ChangeCase{"EditedInPlaceThenGivenItsTimesBackWithTouchR", true,
                   [] {
                       testing::writeFile("TIMES.ZL", "");
                       copyTimes(std::string(kTaglineFileName), "TIMES.ZL");
                       testing::writeFile(std::string(kTaglineFileName), kThreeOtherLines);
                       copyTimes("TIMES.ZL", std::string(kTaglineFileName));
                   },
                   "new line two is longer still, yes"},
        // The host may hand the new file the inode the old one had.
        ChangeCase{"DeletedAndMadeAgainWithTheSameSizeAndTime", true,
                   [] {
                       const fs::path file(kTaglineFileName);
                       const fs::file_time_type time = fs::last_write_time(file);
                       fs::remove(file);
                       testing::writeFile(file.string(), kThreeOtherLines);
                       fs::last_write_time(file, time);
                   },
                   "new line two is longer still, yes"},
        ChangeCase{"RewrittenInPlaceWithItsTimePutBack", true,
                   [] { rewriteKeepingTheTime(kThreeOtherLines, std::chrono::nanoseconds(0)); },
                   "new line two is longer still, yes"}),
    [](const auto& test) { return test.param.label; });

// What the count remembers may be wrong for the file as it is while its version says nothing
// changed (two writes within one tick of a coarse clock): the starts are then checked where the
// pick reads, and a start where no line begins makes the pick count the file afresh.
TEST_F(PickerTest, ARememberedStartWhereNoLineBeginsIsNotReadFrom) {
    writeTaglines(tenLines());
    ageTaglineFile(picker);
    EXPECT_EQ(pick(), "line 6");
    ASSERT_TRUE(picker.lastCount.reusable);
    LineTable wrong;
    for (std::uint64_t line = 1; line <= 10; ++line) wrong.noteLine(line, (line - 1) * 8 + 2);
    picker.lastCount.starts = wrong;  // each start two bytes into its line
    EXPECT_EQ(pick(), "line 6");
    EXPECT_EQ(pick(), "line 1");
}

std::string patternOf(std::size_t length) {
    std::string text;
    for (std::size_t index = 0; index < length; ++index) {
        text += static_cast<char>('A' + index % 26);
    }
    return text;
}

struct CutCase {
    std::string name;
    std::string line;
    std::string tagline;
};

void PrintTo(const CutCase& cut, std::ostream* out) {
    *out << "line_of_" << cut.line.size();
}

class PickedLineCutTest : public PickerTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PickedLineCutTest, KeepsTheFirstSixtyBytesUnchanged) {
    writeTaglines(GetParam().line + "\r\n");
    EXPECT_EQ(pick(), GetParam().tagline);
    EXPECT_EQ(picker.lastDrawnLine.bytes(TextForm::Dos), GetParam().line);
    EXPECT_EQ(
        cutTagline(TextLine::fromFileBytes(GetParam().line, TextForm::Dos)).bytes(TextForm::Dos),
        GetParam().tagline);
}

INSTANTIATE_TEST_SUITE_P(Lines, PickedLineCutTest,
                         ::testing::Values(CutCase{"Sixty", patternOf(60), patternOf(60)},
                                           CutCase{"SixtyOne", patternOf(61), patternOf(60)},
                                           CutCase{"TwoHundred", patternOf(200), patternOf(60)},
                                           CutCase{"BlanksAtBothEnds", "  blanks at both ends\t ",
                                                   "  blanks at both ends\t "},
                                           CutCase{"ControlAndHighBytes",
                                                   "\x1B\x01\xFE"
                                                   "controls and "
                                                   "\x82",
                                                   "\x1B\x01\xFE"
                                                   "controls and "
                                                   "\x82"},
                                           CutCase{"BlankAtTheCut", "  " + patternOf(57) + "  x",
                                                   "  " + patternOf(57) + " "}),
                         [](const auto& test) { return test.param.name; });

// The cut of lines whose characters take several bytes: 60 bytes in the DOS form, 60 characters
// in the Unix form, never a part of one.
struct FormCutCase {
    std::string name;
    std::string line;
    std::string dos;
    std::string unix;  // in the bytes the Unix form writes
};

class FormCutTest : public PickerTest, public ::testing::WithParamInterface<FormCutCase> {};

TEST_P(FormCutTest, CutsSixtyCharactersOfTheForm) {
    writeTaglines(GetParam().line + "\r\n");
    EXPECT_EQ(pick(), GetParam().dos);
    ChannelTable unixChannels(TextForm::Unix);
    EXPECT_EQ(pickIn(unixChannels), GetParam().unix);
    EXPECT_EQ(picker.lastDrawnLine.length(),
              TextLine::fromFileBytes(GetParam().line, TextForm::Unix).length());
}

const std::string kE = "\xc3\xa9", kEuro = "\xe2\x82\xac", kFace = "\xf0\x9f\x98\x80";
const std::string kAcute = "\xcc\x81";

INSTANTIATE_TEST_SUITE_P(
    Lines, FormCutTest,
    ::testing::Values(FormCutCase{"SixtyOneTwoByteCharacters", repeatedText(kE, 61),
                                  repeatedText(kE, 30), repeatedText(kE, 60)},
                      FormCutCase{"SixtyThreeByteCharacters", repeatedText(kEuro, 60),
                                  repeatedText(kEuro, 20), repeatedText(kEuro, 60)},
                      FormCutCase{"FourByteCharacterAtTheCut", patternOf(59) + kFace + "x",
                                  patternOf(59) + kFace.substr(0, 1), patternOf(59) + kFace},
                      FormCutCase{"CutAcrossACharacterInDosBytes", "a" + repeatedText(kEuro, 30),
                                  "a" + repeatedText(kEuro, 19) + kEuro.substr(0, 2),
                                  "a" + repeatedText(kEuro, 30)},
                      FormCutCase{"CombiningMarksCountAsCharacters", repeatedText("e" + kAcute, 31),
                                  repeatedText("e" + kAcute, 20), repeatedText("e" + kAcute, 30)},
                      FormCutCase{"MarkAfterTheCutIsLeftOut", patternOf(59) + "e" + kAcute,
                                  patternOf(59) + "e", patternOf(59) + "e"},
                      FormCutCase{"CodePage437LineInTheUnixForm", patternOf(58) + "\x82\xfe\xb0",
                                  patternOf(58) + "\x82\xfe", patternOf(58) + kE + "\xe2\x96\xa0"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
