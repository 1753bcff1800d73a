/*
 * Checks how a text file is read through a channel: by lines, by fields, by skipping, by counting
 * and by seeking to a line start. Each test writes a file into the fixture's directory, opens it
 * on a channel and compares what comes back, or the number of the failure, with the expected
 * value. A channel holds one file at a time and keeps its position between calls, so tests that
 * use several files close the channel in between. Many cases are run against the edges of the
 * reader's block and against the longest line allowed, since both must leave the result unchanged
 * up to the bound.
 */
#include "files/text_input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_channels.h"
#include "support/file_fixture.h"
#include "support/long_text.h"
#include "support/read_calls.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::failureOf;
using testing::LongText;
using testing::repeatedText;
using testing::writeFile;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Expected where a line or field outgrows its bound and where a channel without a file is asked
// for its end.
constexpr int kIllegalFunctionCall = 5;
constexpr int kFileNotFound = 53;
constexpr int kFileAlreadyOpen = 55;
// Expected from a read, a skip or a field read that finds nothing left before the file's end or
// its SUB.
constexpr int kInputPastEnd = 62;
constexpr int kPathFileAccess = 75;

class InputFileTest : public testing::FileFixture {
  protected:
    // Writes the file before opening it, because opening a missing file fails. The channel must be
    // free, so a test that calls this in a loop closes the channel at the end of each round.
    void openWith(const std::string& bytes, int channel = kTaglineChannel) {
        writeFile(path("DATA.ZL"), bytes);
        TextInputFile::open(channels, path("DATA.ZL"), channel, folder());
    }

    Lines readAllLines(int channel = kTaglineChannel) {
        Lines lines;
        // Stops at the end test rather than at a failure; a readLine with nothing left would fail
        // with 62.
        while (!TextInputFile::atEnd(channels, channel))
            lines.push_back(TextInputFile::readLine(channels, channel));
        return lines;
    }
};

// A file's bytes and the lines read from it.
struct FileLines {
    std::string bytes;
    Lines lines;
};

// The file is made by the test that reads it: some are long, and a table that held them would be
// built and copied at every start of the test program.
struct LineCase {
    std::string label;
    // Called by each test that needs the file, so a long file exists only while its test runs.
    std::function<FileLines()> file;
};

// Captures by value, since the lambda outlives the parameters.
LineCase given(std::string label, std::string bytes, Lines lines) {
    return {std::move(label), [=] { return FileLines{bytes, lines}; }};
}

// GoogleTest calls this to show a case by its label in place of its raw bytes.
void PrintTo(const LineCase& test, std::ostream* out) {
    *out << test.label;
}

class LineReadTest : public InputFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineReadTest, ReadsTheLinesOfTheFile) {
    const FileLines file = GetParam().file();
    openWith(file.bytes);
    EXPECT_EQ(readAllLines(), file.lines);
    // With all lines read, one more read has to fail rather than return an empty line, which would
    // look like a real one.
    EXPECT_EQ(failureOf([this] { TextInputFile::readLine(channels, kTaglineChannel); }),
              kInputPastEnd);
}

// Skipping must find the same line ends as reading, down to the failure behind the last line.
TEST_P(LineReadTest, SkipsAsManyLines) {
    const FileLines file = GetParam().file();
    openWith(file.bytes);
    std::size_t count = 0;
    for (; !TextInputFile::atEnd(channels, kTaglineChannel); ++count)
        TextInputFile::skipLine(channels, kTaglineChannel);
    EXPECT_EQ(count, file.lines.size());
    EXPECT_EQ(failureOf([this] { TextInputFile::skipLine(channels, kTaglineChannel); }),
              kInputPastEnd);
}

std::string repeated(char byte, std::size_t count) {
    return std::string(count, byte);
}

// Lines of a thousand bytes or so, each ending in CR LF, that fill `size` bytes (2 or more).
FileLines fillerOf(std::size_t size) {
    FileLines filler;
    while (filler.bytes.size() < size) {
        std::size_t left = size - filler.bytes.size();
        // A line takes 1,000 bytes while more than 2,000 are left, and the last one takes all the
        // rest. For 5,000 bytes that makes three lines of 998 characters and one of 1,998. A
        // single byte, too small for a CR LF, can therefore never be left over.
        filler.lines.push_back(repeated('f', left > 2000 ? 998 : left - 2));
        filler.bytes += filler.lines.back() + "\r\n";
    }
    return filler;
}

// Where the reader's second block begins decides nothing: the bytes of each case, put after
// filler lines so that the block edge falls before each of their bytes in turn (before a few
// of them in a long case), read as the filler lines and then the case's own lines.
TEST_P(LineReadTest, ReadsTheSameLinesWhereverTheBlockEdgeFalls) {
    const FileLines ownLines = GetParam().file();
    const std::string& bytes = ownLines.bytes;
    std::vector<std::size_t> splits;
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        // Cases of up to 40 bytes are split at every place. A longer one is split at its first
        // three and last three places, with the middle added below, which keeps the number of
        // files small.
        if (bytes.size() <= 40 || split < 3 || bytes.size() - split < 3) splits.push_back(split);
    }
    splits.push_back(bytes.size() / 2);
    for (std::size_t split : splits) {
        // With this much filler, the first `split` bytes of the case still fall into the first
        // block and the rest into the second. The block has to be at least two bytes longer than
        // the longest case, which is 32,769 bytes.
        FileLines file = fillerOf(kReadBlockSize - split);
        file.lines.insert(file.lines.end(), ownLines.lines.begin(), ownLines.lines.end());
        openWith(file.bytes + bytes);
        EXPECT_EQ(readAllLines(), file.lines) << "split " << split;
        // Frees the channel for the next round; a second open on it would fail with 55.
        TextInputFile::close(channels, kTaglineChannel);
    }
}

// Lines of every length from 0 to 150, so that line ends fall on every offset of a buffer.
FileLines everyLength() {
    FileLines test;
    for (std::size_t length = 0; length <= 150; ++length) {
        test.lines.push_back(repeated(static_cast<char>('a' + length % 26), length));
        // Every third line ends in a lone CR. The line after it starts with a letter, never an LF,
        // so that CR stays a line end of one byte and shifts the offsets of all that follows.
        test.bytes += test.lines.back() + (length % 3 == 0 ? "\r" : "\r\n");
    }
    return test;
}

// A CR ends a line and takes an LF right behind it along. An LF inside a line stays, and so does
// one CR right after it: "A", LF, CR, CR, "B" gives "A", LF, CR and then "B". NULs are dropped
// before that rule applies, so a NUL between LF and CR changes nothing. A SUB ends the file, and
// text before it still counts as a line. With 511 bytes in front, a CR is byte 512 and its LF byte
// 513.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineReadTest,
    ::testing::Values(
        given("Empty", "", {}),
        given("OnlySub",
              "\x1A"
              "A\r\n",
              {}),
        given("CrLf", "A\r\nB\r\n", {"A", "B"}), given("LastLineWithoutEnd", "A\r\nB", {"A", "B"}),
        given("EmptySecondLine", "A\r\n\r\n", {"A", ""}), given("OnlyCrLf", "\r\n", {""}),
        given("LoneCr", "A\rB", {"A", "B"}), given("CrCrLf", "A\r\r\n", {"A", ""}),
        given("LineFeedsStayInTheLine", "A\nB\nC\n", {"A\nB\nC\n"}),
        given("CrAfterLfBelongsToTheLine", "A\n\rB\r\n", {"A\n\rB"}),
        given("SecondCrAfterLfEndsTheLine", "A\n\r\rB", {"A\n\r", "B"}),
        given("SubEndsTheFile",
              "A\r\n\x1A"
              "B\r\n",
              {"A"}),
        given("SubInsideALine",
              "AB\x1A"
              "CD\r\n",
              {"AB"}),
        given("SubAfterEndingCr",
              "A\r\x1A"
              "B",
              {"A"}),
        given("NulDropped", "A\0B\0\r\n"s, {"AB"}), given("OnlyNul", "\0"s, {""}),
        given("NulBetweenLfAndCr", "A\n\0\rB\r\n"s, {"A\n\rB"}),
        given("ControlAndHighBytesKept", "\x01\x1B\t\x7F\xFF\r\n", {"\x01\x1B\t\x7F\xFF"}),
        given("CrLfAcrossTheBuffer", repeated('x', 511) + "\r\nB", {repeated('x', 511), "B"}),
        given("LfCrAcrossTheBuffer", repeated('x', 511) + "\n\rB\r\n",
              {repeated('x', 511) + "\n\rB"}),
        given("CrEndingTheBuffer", repeated('x', 511) + "\r", {repeated('x', 511)}),
        given("LineOverSeveralBuffers", repeated('y', 1500) + "\r\nz", {repeated('y', 1500), "z"}),
        given("NulInALongLine", repeated('x', 40) + "\0"s + repeated('y', 40) + "\r\n",
              {repeated('x', 40) + repeated('y', 40)}),
        given("NulOnTheBufferEdge", repeated('x', 512) + "\0y\r\n"s, {repeated('x', 512) + "y"}),
        given("SubInTheSecondBuffer",
              repeated('x', 600) + "\x1A"
                                   "y",
              {repeated('x', 600)}),
        given("LongestText", repeated('t', 32767) + "\r\n", {repeated('t', 32767)}),
        LineCase{"EveryLengthAndOffset", everyLength}),
    [](const auto& test) { return test.param.label; });

TEST_F(InputFileTest, ALineOutgrowingTheLongestTextFails) {
    // One byte more than the 32,767 that a line may hold.
    openWith(std::string(32768, 't') + "\r\n");
    EXPECT_EQ(failureOf([this] { TextInputFile::readLine(channels, kTaglineChannel); }),
              kIllegalFunctionCall);
    TextInputFile::close(channels, kTaglineChannel);
    // 32,766 letters and the LF make 32,767 bytes; the CR after the LF belongs to the line too and
    // is one too many. Skipping has to apply the same bound as reading, although it returns no
    // text.
    openWith(std::string(32766, 't') + "\n\r\r\n");
    EXPECT_EQ(failureOf([this] { TextInputFile::skipLine(channels, kTaglineChannel); }),
              kIllegalFunctionCall);
}

TEST_F(InputFileTest, AsksTheHostOncePerBlockAndNotForTheEndTest) {
    constexpr std::size_t kBlock = kReadBlockSize;
    // One byte, a part of a block, then one byte less than a block, a full block, one byte more,
    // and a file that reaches into a third block.
    const std::size_t sizes[] = {1, 5000, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 700};
    for (std::size_t size : sizes) {
        // Lines of 1,000 bytes at most, so that no line outgrows the longest text.
        std::string bytes(size - 1, 'x');
        // Every thousandth byte becomes a CR, and the last byte of the file is the CR added below.
        // A file of 5,000 bytes thus has five lines, and in general the size divided by 1,000 and
        // rounded up.
        for (std::size_t end = 999; end < bytes.size(); end += 1000) bytes[end] = '\r';
        openWith(bytes + "\r");
        // The counter keeps running through the whole program, so only differences from this value
        // are compared.
        std::uint64_t before = testing::hostReadCalls();
        EXPECT_FALSE(TextInputFile::atEnd(channels, kTaglineChannel));
        // The first end test has to look into the file and fills the block; the five repeated
        // below are answered from it without another call.
        EXPECT_EQ(testing::hostReadCalls() - before, 1u);
        for (int test = 0; test < 5; ++test) TextInputFile::atEnd(channels, kTaglineChannel);
        EXPECT_EQ(readAllLines().size(), (size + 999) / 1000);
        // The number of blocks, rounded up. One more call is expected on top, the one that returns
        // no bytes and so shows the end: a full block needs two calls, a block and one byte three.
        std::uint64_t fills = (size + kBlock - 1) / kBlock;
        EXPECT_EQ(testing::hostReadCalls() - before, fills + 1) << size;
        TextInputFile::close(channels, kTaglineChannel);
    }
}

TEST_F(InputFileTest, NothingBehindTheFirstSubIsRead) {
    // All 5,004 bytes fit into one block. The SUB already tells the end, so the extra call that
    // otherwise finds the file's end is not made.
    openWith("A\r\n\x1A" + std::string(5000, 'x'));
    std::uint64_t before = testing::hostReadCalls();
    readAllLines();
    EXPECT_TRUE(TextInputFile::atEnd(channels, kTaglineChannel));
    EXPECT_EQ(testing::hostReadCalls() - before, 1u);
}

struct FieldCase {
    std::string label;
    std::string bytes;
    std::string field;
    Lines rest;  // the lines after the field
};

class FieldReadTest : public InputFileTest, public ::testing::WithParamInterface<FieldCase> {};

// Reading the lines behind the field shows that the comma or line end closing it was taken along
// and nothing more.
TEST_P(FieldReadTest, ReadsTheFirstFieldAndLeavesTheRest) {
    openWith(GetParam().bytes, kEditorChannel);
    EXPECT_EQ(TextInputFile::readField(channels, kEditorChannel), GetParam().field);
    EXPECT_EQ(readAllLines(kEditorChannel), GetParam().rest);
}

// A plain field ends at a comma, a CR or the file's end. Leading blanks and tabs go, but at its
// end only blanks do, so a trailing tab stays. LF, and a CR right after it, are dropped without
// ending the field. A quoted field keeps commas, blanks and line ends and ends at the closing
// quote; blanks and one comma behind it are taken too, while other text stays for the next read:
// "A" in quotes followed by B leaves "B".
INSTANTIATE_TEST_SUITE_P(
    Bytes, FieldReadTest,
    ::testing::Values(
        FieldCase{"BlanksAroundTrimmed", "  EDIT /N  \r\nnext\r\n", "EDIT /N", {"next"}},
        FieldCase{"CommaEndsThePlainField", "EDIT /N,more\r\n", "EDIT /N", {"more"}},
        FieldCase{"LoneCrEndsIt", "EDIT\rnext", "EDIT", {"next"}},
        FieldCase{"EndOfFileEndsIt", "EDIT", "EDIT", {}},
        FieldCase{"SubEndsIt", "EDIT\x1A/N\r\n", "EDIT", {}},
        FieldCase{"FirstByteCr", "\r\nnext", "", {"next"}}, FieldCase{"OnlyLineFeed", "\n", "", {}},
        FieldCase{"LineFeedDropped", "EDIT\n/N\r\n", "EDIT/N", {}},
        FieldCase{"CrAfterLineFeedDropped", "EDIT\n\r/N\r\nnext", "EDIT/N", {"next"}},
        FieldCase{"NulDropped", "ED\0IT\r\n"s, "EDIT", {}},
        FieldCase{"LeadingTabsGoTrailingTabsStay", "\t \tEDIT\t \r\n", "EDIT\t", {}},
        FieldCase{"QuotedKeepsCommasAndBlanks", "\"  A,B  \"\r\nnext", "  A,B  ", {"next"}},
        FieldCase{"QuotedKeepsLineEnds", "\"A\r\nB\"\r\n", "A\r\nB", {}},
        FieldCase{"QuotedDropsNul", "\"A\0B\""s, "AB", {}},
        FieldCase{"QuotedThenBlanksAndComma", "\"A\"   ,B\r\n", "A", {"B"}},
        FieldCase{"QuotedThenOtherText", "\"A\"B\r\n", "A", {"B"}},
        FieldCase{"QuotedEndedByTheFile", "  \"AB", "AB", {}},
        FieldCase{"LongestField", std::string(32767, 'f'), std::string(32767, 'f'), {}}),
    [](const auto& test) { return test.param.label; });

TEST_F(InputFileTest, AFieldWithoutAnyByteFails) {
    // Skipped blanks do not count as part of a field, so a file with only blanks before its end or
    // its SUB fails. A line end does count: a file that starts with CR LF gives an empty field and
    // no failure.
    const std::string files[] = {"", "    ",
                                 "\x1A"
                                 "EDIT",
                                 "  \x1A"};
    for (const std::string& bytes : files) {
        openWith(bytes, kEditorChannel);
        EXPECT_EQ(failureOf([this] { TextInputFile::readField(channels, kEditorChannel); }),
                  kInputPastEnd)
            << bytes.size();
        // The size printed with a mismatch differs for each of these files and so tells which one
        // it was.
        TextInputFile::close(channels, kEditorChannel);
    }
}

TEST_F(InputFileTest, AFieldOutgrowingTheLongestTextFails) {
    // The second file never closes its quote, so the bound alone stops that read, not a closing
    // mark.
    const std::string files[] = {std::string(32768, 'f'), "\"" + std::string(32768, 'f')};
    for (const std::string& bytes : files) {
        openWith(bytes, kEditorChannel);
        EXPECT_EQ(failureOf([this] { TextInputFile::readField(channels, kEditorChannel); }),
                  kIllegalFunctionCall);
        TextInputFile::close(channels, kEditorChannel);
    }
}

TEST_F(InputFileTest, ABusyChannelRefusesASecondFile) {
    openWith("A\r\n", kSignatureChannel);
    EXPECT_EQ(failureOf([this] {
                  TextInputFile::open(channels, path("DATA.ZL"), kSignatureChannel, folder());
              }),
              kFileAlreadyOpen);
    // The refused open must not disturb the file already on the channel: its first line is still
    // there to be read.
    EXPECT_EQ(TextInputFile::readLine(channels, kSignatureChannel), "A");
}

TEST_F(InputFileTest, ClosingAChannelWithoutAFileDoesNothing) {
    openWith("A\r\n", kSignatureChannel);
    TextInputFile::close(channels, 4);
    TextInputFile::close(channels, kEditorChannel);
    TextInputFile::close(channels, kSignatureChannel);
    // The file is gone after the first close, so this second one has nothing to do and must not
    // fail.
    TextInputFile::close(channels, kSignatureChannel);
    // Asking for the end differs from closing: without a file on the channel it fails with 5.
    EXPECT_EQ(failureOf([this] { TextInputFile::atEnd(channels, kSignatureChannel); }),
              kIllegalFunctionCall);
}

TEST_F(InputFileTest, ReopeningStartsAtTheFirstByte) {
    openWith("A\r\nB\r\n");
    EXPECT_EQ(TextInputFile::readLine(channels, kTaglineChannel), "A");
    TextInputFile::close(channels, kTaglineChannel);
    // The file is replaced between the two opens. Line "B" was still unread, so bytes kept from
    // the first open would show up in the result.
    writeFile(path("DATA.ZL"), "C\r\n");
    TextInputFile::open(channels, path("DATA.ZL"), kTaglineChannel, folder());
    EXPECT_EQ(readAllLines(), Lines{"C"});
}

TEST_F(InputFileTest, CloseAllFilesFreesEveryChannel) {
    openWith("A\r\n", kEditorChannel);
    // One file may be open on two channels at once as long as both only read it.
    TextInputFile::open(channels, path("DATA.ZL"), kSignatureChannel, folder());
    channels.closeAll();
    // An open on a channel still in use would fail with 55, so these two succeed only if closeAll
    // freed both.
    TextInputFile::open(channels, path("DATA.ZL"), kEditorChannel, folder());
    TextInputFile::open(channels, path("DATA.ZL"), kSignatureChannel, folder());
    EXPECT_EQ(TextInputFile::readLine(channels, kSignatureChannel), "A");
}

// A missing file gives 53 and a directory 75. In both cases the failed open must not keep the
// channel, which the last open on that channel shows.
TEST_F(InputFileTest, OpeningWhatIsNoReadableFileFails) {
    std::filesystem::create_directory(path("DIR.ZL"));
    EXPECT_EQ(failureOf([this] {
                  TextInputFile::open(channels, path("NONE.ZL"), kEditorChannel, folder());
              }),
              kFileNotFound);
    EXPECT_EQ(failureOf([this] {
                  TextInputFile::open(channels, path("DIR.ZL"), kEditorChannel, folder());
              }),
              kPathFileAccess);
    openWith("A\r\n", kEditorChannel);  // the channel stayed free
    EXPECT_EQ(TextInputFile::readField(channels, kEditorChannel), "A");
}

// A seek to an offset as a noted line start: taken only where the bytes before it show that a
// line begins there, and then the next read gives that line.
struct LineStartCase {
    std::string label;
    TextForm form;
    std::string bytes;
    // Counted from 0 at the file's first byte: in "A", CR, LF, "B" the line "B" begins at 3.
    std::uint64_t offset;
    std::optional<std::string> line;  // the line read from there; none when no line begins there
};

void PrintTo(const LineStartCase& test, std::ostream* out) {
    *out << test.label;
}

class LineStartSeekTest : public testing::FileFixture,
                          public ::testing::WithParamInterface<LineStartCase> {};

TEST_P(LineStartSeekTest, GoesOnlyWhereALineBegins) {
    ChannelTable table(GetParam().form);
    writeFile(path("DATA.ZL"), GetParam().bytes);
    TextInputFile::open(table, path("DATA.ZL"), kTaglineChannel, folder());
    // A refused offset is reported by the return value and not by a failure, so no failureOf is
    // needed here.
    const bool taken = TextInputFile::seekLineStart(table, kTaglineChannel, GetParam().offset);
    EXPECT_EQ(taken, GetParam().line.has_value());
    // Both are asked because the expectation above lets the test go on after a mismatch, and the
    // line may be read only if there is one to compare with.
    if (taken && GetParam().line) {
        EXPECT_EQ(TextInputFile::readLine(table, kTaglineChannel), *GetParam().line);
    }
    TextInputFile::close(table, kTaglineChannel);
}

constexpr TextForm kDos = TextForm::Dos;
constexpr TextForm kUnix = TextForm::Unix;

// An empty line ended by CR LF, again and again: 3,000 of them before the line "B".
std::string longRunOfEmptyLines() {
    std::string bytes = "A";
    // The first pair ends the line "A", the other 2,999 each end an empty line. With one byte for
    // "A" and 6,000 for the pairs, "B" stands at offset 6,001.
    for (int line = 0; line < 3000; ++line) bytes += "\r\n";
    return bytes + "B\r\n";
}

// The byte before the offset is not enough to decide. In the DOS form an LF begins a new line only
// if it belongs to a CR, and a CR after an LF inside a line ends nothing. In the Unix form the
// offset must not split a pair: in "A", CR, LF, CR, LF, "B" the offsets 3 and 5 are taken, 4 is
// not. After the 3,000 pairs, 5,001 is refused because the pairing cannot be told there, while
// 6,001 is taken since "B" is no line-end byte and so begins a line however they pair.
INSTANTIATE_TEST_SUITE_P(
    Offsets, LineStartSeekTest,
    ::testing::Values(
        LineStartCase{"DosAfterCrLf", kDos, "A\r\nB\r\n", 3, "B"},
        LineStartCase{"DosAfterALoneCr", kDos, "A\rB\r\n", 2, "B"},
        LineStartCase{"DosInsideALine", kDos, "AB\r\n", 1, std::nullopt},
        LineStartCase{"DosBetweenCrAndLf", kDos, "A\r\nB\r\n", 2, std::nullopt},
        LineStartCase{"DosAfterAnLfThatIsPartOfTheLine", kDos, "A\nB\r\n", 2, std::nullopt},
        LineStartCase{"DosAfterACrThatFollowsAnLfInTheLine", kDos, "A\n\rB\r\n", 3, std::nullopt},
        LineStartCase{"DosAfterACrAfterAnLfBetweenLines", kDos, "A\r\n\rB\r\n", 4, "B"},
        LineStartCase{"DosAtANulAfterALineEnd", kDos, "A\r\0B\r\n"s, 2, "B"},
        LineStartCase{"UnixAfterAnLf", kUnix, "A\nB\n", 2, "B"},
        LineStartCase{"UnixAfterALoneCr", kUnix, "A\rB", 2, "B"},
        LineStartCase{"UnixBetweenCrAndLf", kUnix, "A\r\nB", 2, std::nullopt},
        LineStartCase{"UnixBetweenLfAndCr", kUnix, "A\n\rB", 2, std::nullopt},
        LineStartCase{"UnixAnEmptyLineBetweenTwoCrs", kUnix, "A\r\rB", 2, ""},
        LineStartCase{"UnixAnEmptyLineAfterAPair", kUnix, "A\r\n\r\nB", 3, ""},
        LineStartCase{"UnixTheSecondByteOfTheNextPair", kUnix, "A\r\n\r\nB", 4, std::nullopt},
        LineStartCase{"UnixAfterTwoPairs", kUnix, "A\r\n\r\nB", 5, "B"},
        LineStartCase{"UnixAtANulThatBreaksAPair", kUnix, "A\r\0\nB"s, 2, ""},
        LineStartCase{"UnixTheLineAfterAByteOrderMark", kUnix,
                      "\xEF\xBB\xBF"
                      "A\n",
                      3, "A"},
        LineStartCase{"UnixInsideAByteOrderMark", kUnix,
                      "\xEF\xBB\xBF"
                      "A\n",
                      1, std::nullopt},
        LineStartCase{"AfterTheEndMark", kDos, "A\r\n\x1A\r\nB\r\n", 6, std::nullopt},
        LineStartCase{"AtTheEndMark", kDos, "A\r\n\x1A", 3, std::nullopt},
        // The mark lies before the last byte of a line that the start follows: the line ends
        // are known from that byte on, the mark still ends the file before them.
        LineStartCase{"DosAfterAnEndMarkInsideAnEarlierLine", kDos,
                      "A\x1A"
                      "B\r\nC\r\n",
                      5, std::nullopt},
        LineStartCase{"UnixAfterAnEndMarkInsideAnEarlierLine", kUnix,
                      "A\x1A"
                      "B\nC\n",
                      4, std::nullopt},
        LineStartCase{"AtTheFileEnd", kUnix, "A\n", 2, std::nullopt},
        LineStartCase{"PastTheFileEnd", kUnix, "A\n", 9, std::nullopt},
        LineStartCase{"FarIntoTheFileAfterALineEnd", kDos, repeated('x', 9000) + "\r\nB\r\n", 9002,
                      "B"},
        LineStartCase{"FarIntoTheFileInsideALine", kDos, repeated('x', 9000) + "\r\n", 8000,
                      std::nullopt},
        // Where a line ended so many line ends back that none of them tells how they pair.
        LineStartCase{"AnEmptyLineAfterThousandsOfEmptyLines", kUnix, longRunOfEmptyLines(), 5001,
                      std::nullopt},
        LineStartCase{"TheLineAfterThousandsOfEmptyLines", kUnix, longRunOfEmptyLines(), 6001,
                      "B"}),
    [](const auto& test) { return test.param.label; });

// The bound of a line: 32,767 bytes in the DOS form, 32,767 characters in the Unix form, where a
// character takes up to four bytes and a line that is not UTF-8 is one byte a character. A line
// is read, skipped and counted alike: each takes it or each fails.
struct LongLineCase {
    std::string label;
    TextForm form;
    std::size_t start;  // where the long line begins, after lines in front of 101 bytes each
    LongText line;      // the long line's bytes
    // Differs from the bytes of the line where NULs are dropped on the way.
    std::optional<LongText> read;  // the long line as read; none when the reads fail
};

void PrintTo(const LongLineCase& test, std::ostream* out) {
    *out << test.label;
}

class LongLineTest : public testing::FileFixture,
                     public ::testing::WithParamInterface<LongLineCase> {
  protected:
    // The table's channel holds the file, at its start.
    void open(ChannelTable& table) {
        // The closing CR LF is one line end in both forms and does not count towards the bound.
        writeFile(path("DATA.ZL"), linesUpTo(GetParam().start) + GetParam().line.text() + "\r\n");
        TextInputFile::open(table, path("DATA.ZL"), kTaglineChannel, folder());
    }
    // Reads through the lines in front, if any.
    void skipLinesBefore(ChannelTable& table) {
        for (std::size_t line = 0; line < linesBefore(); ++line) {
            TextInputFile::skipLine(table, kTaglineChannel);
        }
    }
    // Matches linesUpTo, whose last line takes the remainder of the division instead of adding a
    // line.
    std::size_t linesBefore() const { return GetParam().start / 101; }
    bool fails() const { return !GetParam().read; }

    // Lines in front, 101 bytes each but the last, that end where the long line is to begin.
    static std::string linesUpTo(std::size_t start) {
        // Without this, start / 101 - 1 would wrap to a huge count. For the same reason any other
        // start has to be at least 101.
        if (start == 0) return "";
        // For a start of 250 this gives one line of 101 bytes and a last one of 48 + 99 + 2 = 149,
        // together 250. The last line takes the remainder, so the long line begins exactly at the
        // wanted offset.
        return repeatedText(std::string(99, 'x') + "\r\n", start / 101 - 1) +
               std::string(start % 101 + 99, 'x') + "\r\n";
    }
};

// Reading, skipping and counting each get a table of their own, because each uses up the file. The
// failure of the read is the measure for the other two, so the three ways cannot drift apart.
TEST_P(LongLineTest, IsReadSkippedAndCountedWithinTheBoundOfItsForm) {
    ChannelTable reading(GetParam().form);
    open(reading);
    skipLinesBefore(reading);
    Text line;
    const int failure =
        failureOf([&] { line = TextInputFile::readLine(reading, kTaglineChannel); });
    // failureOf gives 0 when the call goes through.
    EXPECT_EQ(failure, fails() ? kIllegalFunctionCall : 0);
    if (!fails()) {
        EXPECT_EQ(line, GetParam().read->text());
    }

    ChannelTable skipping(GetParam().form);
    open(skipping);
    skipLinesBefore(skipping);
    EXPECT_EQ(failureOf([&] { TextInputFile::skipLine(skipping, kTaglineChannel); }), failure);

    ChannelTable counting(GetParam().form);
    open(counting);
    LineTable starts;
    std::uint64_t count = 0;
    // Counting starts at the first byte, with the lines in front included, so they are not skipped
    // here as they are above.
    EXPECT_EQ(
        failureOf([&] { count = TextInputFile::countLines(counting, kTaglineChannel, starts); }),
        failure);
    if (!fails()) {
        // The lines in front and the long line itself.
        EXPECT_EQ(count, linesBefore() + 1);
    }
}

const std::string kEuroSign = "\xE2\x82\xAC";      // three bytes
const std::string kGrinning = "\xF0\x9F\x98\x80";  // four bytes

// The long line crosses the edge of the first block one byte into its 10,001st euro sign.
constexpr std::size_t kSplitsACharacter = kReadBlockSize - 30001;
// The long line has 20,000 euro signs in the first block.
constexpr std::size_t kHalfInEachBlock = kReadBlockSize - 60000;

// 11,000 euro signs are 33,000 bytes: too many for the DOS form, far from the bound in characters
// for the Unix form. The longest Unix line has 32,767 characters of four bytes, 131,068 bytes in
// all. A line that is no UTF-8 counts byte by byte, so FF and 10,923 euro signs make 1 + 32,769 =
// 32,770 characters. With 20,000 signs in each of two blocks, neither part is over the bound; only
// a count carried across the edge finds the 40,000. NULs inside a character are dropped before it
// is decoded.
INSTANTIATE_TEST_SUITE_P(
    Lines, LongLineTest,
    ::testing::Values(
        LongLineCase{"UnixElevenThousandEuroSigns",
                     kUnix,
                     0,
                     {kEuroSign, 11000},
                     LongText{kEuroSign, 11000}},
        LongLineCase{"UnixTheLongestLineOfFourByteCharacters",
                     kUnix,
                     0,
                     {kGrinning, 32767},
                     LongText{kGrinning, 32767}},
        LongLineCase{"UnixOneCharacterTooMany", kUnix, 0, {kEuroSign, 32768}, std::nullopt},
        LongLineCase{"UnixOneAsciiCharacterTooMany", kUnix, 0, {"t", 32768}, std::nullopt},
        LongLineCase{
            "UnixOneByteOverTheMostBytes", kUnix, 0, {"x", kGrinning, 32767}, std::nullopt},
        // Not UTF-8 (the first byte begins no character), so code page 437: 32,770 characters.
        LongLineCase{"UnixCodePage437LineOfTooManyBytes",
                     kUnix,
                     0,
                     {"\xFF", kEuroSign, 10923},
                     std::nullopt},
        LongLineCase{"UnixEuroSignsSplitAtABlockEdge",
                     kUnix,
                     kSplitsACharacter,
                     {kEuroSign, 32000},
                     LongText{kEuroSign, 32000}},
        LongLineCase{"UnixTooManyEuroSignsHalfInEachBlock",
                     kUnix,
                     kHalfInEachBlock,
                     {kEuroSign, 40000},
                     std::nullopt},
        LongLineCase{"UnixEuroSignsWithANulInsideEach",
                     kUnix,
                     0,
                     {"\xE2\0\x82\xAC"s, 11000},
                     LongText{kEuroSign, 11000}},
        LongLineCase{
            "DosElevenThousandEuroSignsAreTooManyBytes", kDos, 0, {kEuroSign, 11000}, std::nullopt},
        LongLineCase{"DosTheLongestLine", kDos, 0, {"t", 32767}, LongText{"t", 32767}}),
    [](const auto& test) { return test.param.label; });

// A field of the editor file has the same bound as a line.
struct LongFieldCase {
    std::string label;
    TextForm form;
    // Includes the quotes of a quoted field; the test takes them off before it compares.
    LongText bytes;
    bool taken;
};

void PrintTo(const LongFieldCase& test, std::ostream* out) {
    *out << test.label;
}

class LongFieldTest : public testing::FileFixture,
                      public ::testing::WithParamInterface<LongFieldCase> {};

TEST_P(LongFieldTest, IsTakenWithinTheBoundOfItsForm) {
    ChannelTable table(GetParam().form);
    const std::string bytes = GetParam().bytes.text();
    // The LF ends the field in the Unix form; in the DOS form it would only be dropped and the
    // field would run to the file's end.
    writeFile(path("EDITOR.ZL"), bytes + "\n");
    TextInputFile::open(table, path("EDITOR.ZL"), kEditorChannel, folder());
    Text field;
    const int failure = failureOf([&] { field = TextInputFile::readField(table, kEditorChannel); });
    // A field over the bound fails as a whole; it is not cut to the longest text.
    EXPECT_EQ(failure, GetParam().taken ? 0 : kIllegalFunctionCall);
    if (GetParam().taken) {
        const bool quoted = bytes.starts_with('"');
        // Two bytes less than the file's text, because the quotes on both sides are not part of
        // the field.
        EXPECT_EQ(field, quoted ? bytes.substr(1, bytes.size() - 2) : bytes);
    }
}

// The quotes do not count: 11,000 euro signs between them are taken, 32,768 are refused with or
// without them. FF in front makes the field code page 437, so its 32,770 bytes are as many
// characters and too many.
INSTANTIATE_TEST_SUITE_P(
    Fields, LongFieldTest,
    ::testing::Values(
        LongFieldCase{"UnixElevenThousandEuroSigns", kUnix, {kEuroSign, 11000}, true},
        LongFieldCase{
            "UnixQuotedElevenThousandEuroSigns", kUnix, {"\"", kEuroSign, 11000, "\""}, true},
        LongFieldCase{"UnixOneCharacterTooMany", kUnix, {kEuroSign, 32768}, false},
        LongFieldCase{
            "UnixQuotedOneCharacterTooMany", kUnix, {"\"", kEuroSign, 32768, "\""}, false},
        LongFieldCase{
            "UnixCodePage437FieldOfTooManyBytes", kUnix, {"\xFF", kEuroSign, 10923}, false},
        LongFieldCase{
            "DosElevenThousandEuroSignsAreTooManyBytes", kDos, {kEuroSign, 11000}, false}),
    [](const auto& test) { return test.param.label; });

}  // namespace
}  // namespace zelto
