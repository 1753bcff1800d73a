/*
 * Checks how the console puts text into a model of 25 rows by 80 cells, moves its cursor and
 * scrolls, and how the terminal console around it answers bells, key waits and signals. The
 * table-driven write tests mark every row, place the cursor, run one action and compare the cursor
 * and chosen rows; later tests look at single cells for colour and width. Rows 1 to 24 are the
 * text area that scrolls, while row 25 stays in place. The last tests feed scripted key events to
 * a terminal console and compare the calls a recording display received.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/run_end.h"
#include "base/text_line.h"
#include "screen/terminal_console.h"
#include "support/bell_counter.h"
#include "support/cp437_text.h"
#include "support/scripted_keys.h"

namespace zelto {
namespace {

using testing::cp437;

// Reads the row from the cell model, not from any terminal output. Each character is narrowed to
// one char, so the result is exact only where the characters fit a byte; tests with wider
// characters compare the cells directly.
std::string rowText(const Console& console, int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
        text += static_cast<char>(console.cells().at(row, column).character);
    }
    return text;
}

// The row as it should read: the given text, then blanks to column 80.
std::string padded(std::string text) {
    // Cell rows are full width, so the expected text needs its blanks before the two can be
    // compared. A text longer than 80 would be cut here.
    text.resize(kColumns, ' ');
    return text;
}

// Adding 100 and dropping the first digit gives two digits for each row: 5 becomes "105", then
// "05", so the marker is "R05" and all markers take three cells.
std::string marker(int row) {
    return "R" + std::to_string(100 + row).substr(1);
}

// Every row starts with its own marker ("R01" ... "R25"), so that scrolling shows.
void markRows(Console& console) {
    // The markers go out without a line end, since one on row 24 or 25 would scroll the rows
    // already marked. The cursor is left behind the last marker, so a test has to place it
    // afterwards.
    for (int row = 1; row <= kRows; ++row) {
        console.moveCursor(row, 1);
        console.printText(cp437(marker(row)));
    }
}

// The alphabet repeats every 26 letters, which does not divide 80, so neighbouring rows of a long
// text start with different letters: the second row starts with 'c', as 80 is 3 times 26 and 2
// more. A text put one row too high or too low therefore shows.
std::string letters(std::size_t count) {
    std::string text;
    for (std::size_t at = 0; at < count; ++at) text += static_cast<char>('a' + at % 26);
    return text;
}

// One row to compare after the action. A case lists only the rows that tell its outcome apart from
// the likely wrong ones, often the first row or row 25 to show whether anything scrolled.
struct RowExpectation {
    int row;
    std::string text;  // the whole row, padded with blanks
};

// One write and its outcome, starting from a fresh console with marked rows.
struct WriteCase {
    std::string name;
    int row, column;  // where the cursor is put before the action
    std::function<void(Console&)> action;
    // Where the cursor must stand after the action. Column 81 is not a cell: column 80 is written,
    // and the step to the next row waits for the next output.
    int endRow, endColumn;  // 81: wrap pending
    std::vector<RowExpectation> rows;
};

// GoogleTest finds this by its name and argument types and shows the case's name in its messages,
// rather than the raw bytes of the struct.
void PrintTo(const WriteCase& writeCase, std::ostream* out) {
    *out << writeCase.name;
}

// GoogleTest takes the result as part of the test's name, so case names must be unique within a
// suite and hold only letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<WriteCase>& param) {
    return param.param.name;
}

// Serves two suites, plain writing and control characters. In both, a text that starts beyond
// column 1 and is longer than the room left moves to the next row as a whole. Control characters
// count towards that length: "ab", three cursor moves and "cd" are seven characters, too many for
// the six cells from column 75, though only four of them are glyphs.
class WriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteTest, LandsInTheCellsAndMovesTheCursor) {
    const WriteCase& writeCase = GetParam();
    Console console;
    // Marking moves the cursor, so it has to come before the case's own position is set.
    markRows(console);
    console.moveCursor(writeCase.row, writeCase.column);
    writeCase.action(console);
    EXPECT_EQ(console.row(), writeCase.endRow);
    EXPECT_EQ(console.column(), writeCase.endColumn);
    for (const auto& expected : writeCase.rows) {
        // The row number is added to the message because one case checks several rows in a loop.
        EXPECT_EQ(rowText(console, expected.row), padded(expected.text)) << "row " << expected.row;
    }
}

// The text is captured by value, as the action is stored in the case and runs long after this call
// has returned.
auto print(std::string text) {
    return [text](Console& console) { console.printText(cp437(text)); };
}
// Like print, but with the line end that printLine adds, also after an empty text.
auto printLine(std::string text) {
    return [text](Console& console) { console.printLine(cp437(text)); };
}
// Each text is a printText call of its own, so the fit rule is applied to each anew, and a wait at
// column 81 has to survive from one call to the next.
auto printAll(std::vector<std::string> texts) {
    return [texts](Console& console) {
        for (const auto& text : texts) console.printText(cp437(text));
    };
}

// Fills exactly one row and leaves the cursor waiting at column 81.
const std::string k80 = letters(80);
// Takes one full row and 20 cells of the next, so the cursor ends in column 21.
const std::string k100 = letters(100);

// From column 75 six cells are left, so nine characters go to row 6 and end in column 10; from
// column 72 nine are left and the same text stays, ending at 81. From column 1 a long text is not
// moved but wraps: 100 characters fill row 5 and end in column 21 of row 6. Going on from row 24
// scrolls rows 1 to 24. Going on from row 25 scrolls them too and continues on row 24, while row
// 25 keeps its text.
INSTANTIATE_TEST_SUITE_P(
    Writing, WriteTest,
    ::
        testing::Values(WriteCase{"GlyphInColumn80OfRow24DoesNotScroll",
                                  24,
                                  80,
                                  print("x"),
                                  24,
                                  81,
                                  {{23, "R23"}, {24, "R24" + std::string(76, ' ') + "x"}}},
                        WriteCase{"NextGlyphAfterColumn80OfRow24Scrolls",
                                  24,
                                  80,
                                  printAll({"x", "y"}),
                                  24,
                                  2,
                                  {{1, "R02"},
                                   {23, "R24" + std::string(76, ' ') + "x"},
                                   {24, "y"},
                                   {25, "R25"}}},
                        WriteCase{"LineEndAfterColumn80OfRow24Scrolls",
                                  24,
                                  80,
                                  [](Console& console) {
                                      // The glyph in column 80 alone does not scroll; row 24 is
                                      // full and waiting.
                                      console.printText(cp437("x"));
                                      // The line end uses up the waiting step and scrolls once.
                                      // The marked row is then on row 23; a second scroll would
                                      // have put it on row 22.
                                      console.printLine(cp437(""));
                                  },
                                  24,
                                  1,
                                  {{23, "R24" + std::string(76, ' ') + "x"}, {24, ""}}},
                        WriteCase{"EightyCharactersFillRow23AndWait",
                                  23,
                                  1,
                                  print(k80),
                                  23,
                                  81,
                                  {{23, k80}, {24, "R24"}, {1, "R01"}}},
                        WriteCase{"TooLongForTheRoomGoesToTheNextRow",
                                  5,
                                  75,
                                  print("ninechars"),
                                  6,
                                  10,
                                  {{5, "R05"}, {6, "ninechars"}}},
                        WriteCase{"JustFittingStaysOnTheRow",
                                  5,
                                  72,
                                  print("ninechars"),
                                  5,
                                  81,
                                  {{5, "R05" + std::string(68, ' ') + "ninechars"}, {6, "R06"}}},
                        WriteCase{"LongTextFromColumn1IsNotMoved",
                                  5,
                                  1,
                                  print(k100),
                                  6,
                                  21,
                                  {{5, k100.substr(0, 80)}, {6, k100.substr(80)}}},
                        WriteCase{"LongTextFromRow24Scrolls",
                                  24,
                                  1,
                                  print(k100),
                                  24,
                                  21,
                                  {{22, "R23"},
                                   {23, k100.substr(0, 80)},
                                   {24, k100.substr(80)},
                                   {25, "R25"}}},
                        WriteCase{"LongTextOnRow25ContinuesOnRow24",
                                  25,
                                  1,
                                  print(k100),
                                  24,
                                  21,
                                  {{1, "R02"},
                                   {23, "R24"},
                                   {24, k100.substr(80)},
                                   {25, k100.substr(0, 80)}}},
                        WriteCase{
                            "FitRuleFromColumn2", 5, 2, print(k80), 6, 81, {{5, "R05"}, {6, k80}}},
                        WriteCase{"EmptyTextWritesNothing",
                                  5,
                                  10,
                                  print(""),
                                  5,
                                  10,
                                  {{5, "R05"}, {6, "R06"}}},
                        WriteCase{"EmptyTextWhileWrapPending",
                                  5,
                                  80,
                                  printAll({"x", ""}),
                                  5,
                                  81,
                                  {{5, "R05" + std::string(76, ' ') + "x"}, {6, "R06"}}},
                        WriteCase{"EmptyLineMakesOneLineEnd",
                                  5,
                                  10,
                                  printLine(""),
                                  6,
                                  1,
                                  {{5, "R05"}, {6, "R06"}}},
                        WriteCase{"LineEndWhileWrapPendingMovesOneRow",
                                  5,
                                  80,
                                  [](Console& console) {
                                      // Leaves the step to row 6 waiting, this time away from the
                                      // scrolling rows.
                                      console.printText(cp437("x"));
                                      // The waiting step and the line end make one move together:
                                      // the cursor ends on row 6, not on row 7.
                                      console.printLine(cp437(""));
                                  },
                                  6,
                                  1,
                                  {{6, "R06"}, {7, "R07"}}},
                        WriteCase{"PrintLineOnRow25ScrollsTheTextArea",
                                  25,
                                  5,
                                  printLine("abc"),
                                  24,
                                  1,
                                  {{1, "R02"}, {23, "R24"}, {24, ""}, {25, "R25 abc"}}},
                        WriteCase{"PrintLineOnRow24ScrollsTheTextArea",
                                  24,
                                  5,
                                  printLine("abc"),
                                  24,
                                  1,
                                  {{1, "R02"}, {23, "R24 abc"}, {24, ""}, {25, "R25"}}},
                        WriteCase{
                            "GlyphsOnRow25DoNotScroll",
                            25,
                            78,
                            print("abc"),
                            25,
                            81,
                            {{1, "R01"}, {24, "R24"}, {25, "R25" + std::string(74, ' ') + "abc"}}}),
    caseName);

// A control character of written text acts and writes no cell.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, WriteTest,
    ::testing::Values(
        WriteCase{"BellKeepsTheCursor", 5, 10, print("\x07"), 5, 10, {{5, "R05"}}},
        WriteCase{"TabFromColumn1", 5, 1, print("\tx"), 5, 10, {{5, "        x"}}},
        WriteCase{"TabFromColumn8WritesOneBlank", 5, 8, print("\t"), 5, 9, {{5, "R05"}}},
        WriteCase{"TabFromColumn9GoesToColumn17", 5, 9, print("\t"), 5, 17, {{5, "R05"}}},
        WriteCase{"TabOverWrittenCells", 5, 2, print("\t"), 5, 9, {{5, "R"}}},
        WriteCase{"TabFromColumn80LeavesWrapPending", 5, 80, print("\t"), 5, 81, {{6, "R06"}}},
        WriteCase{"TabWhileWrapPendingStartsTheNextRow",
                  5,
                  80,
                  printAll({"x", "\t"}),
                  6,
                  9,
                  {{6, "        "}}},
        WriteCase{"TabOnRow24Column80ThenGlyphScrolls",
                  24,
                  80,
                  printAll({"\t", "z"}),
                  24,
                  2,
                  {{23, "R24"}, {24, "z"}}},
        WriteCase{"LineFeedInText", 5, 1, print("ab\ncd"), 6, 3, {{5, "ab5"}, {6, "cd6"}}},
        WriteCase{"CarriageReturnInText", 5, 1, print("ab\rcd"), 6, 3, {{5, "ab5"}, {6, "cd6"}}},
        WriteCase{"LineFeedOnRow25", 25, 10, print("\n"), 24, 1, {{1, "R02"}, {25, "R25"}}},
        WriteCase{"HomeCode", 5, 10, print("\x0bz"), 1, 2, {{1, "z01"}, {5, "R05"}}},
        WriteCase{"FormFeedBlanksTheTextArea",
                  5,
                  1,
                  print("ab\x0c"
                        "cd"),
                  1,
                  3,
                  {{1, "cd"}, {5, ""}, {24, ""}, {25, "R25"}}},
        WriteCase{"RightMoves", 5, 10, print("\x1c"), 5, 11, {{5, "R05"}}},
        WriteCase{"RightFromColumn80GoesToTheNextRow", 5, 80, print("\x1c"), 6, 1, {{6, "R06"}}},
        WriteCase{"RightFromColumn80OfRow24Stays", 24, 80, print("\x1c"), 24, 80, {{1, "R01"}}},
        WriteCase{"RightFromColumn80OfRow25Stays", 25, 80, print("\x1c"), 25, 80, {{1, "R01"}}},
        WriteCase{"LeftMoves", 5, 10, print("\x1d"), 5, 9, {{5, "R05"}}},
        WriteCase{"LeftFromColumn1GoesToTheRowAbove", 5, 1, print("\x1d"), 4, 80, {{4, "R04"}}},
        WriteCase{"LeftFromColumn1OfRow1Stays", 1, 1, print("\x1d"), 1, 1, {{1, "R01"}}},
        WriteCase{"LeftFromColumn1OfRow25Stays", 25, 1, print("\x1d"), 25, 1, {{25, "R25"}}},
        WriteCase{"LeftOnRow25Moves", 25, 10, print("\x1d"), 25, 9, {{25, "R25"}}},
        WriteCase{"UpMoves", 5, 10, print("\x1e"), 4, 10, {{4, "R04"}}},
        WriteCase{"UpOnRow1Stays", 1, 10, print("\x1e"), 1, 10, {{1, "R01"}}},
        WriteCase{"UpOnRow25Stays", 25, 10, print("\x1e"), 25, 10, {{25, "R25"}}},
        WriteCase{"DownMoves", 5, 10, print("\x1f"), 6, 10, {{6, "R06"}}},
        WriteCase{"DownOnRow24Stays", 24, 10, print("\x1f"), 24, 10, {{24, "R24"}}},
        WriteCase{"DownOnRow25Stays", 25, 10, print("\x1f"), 25, 10, {{25, "R25"}}},
        WriteCase{"MovesThenGlyph",
                  5,
                  10,
                  print("\x1e\x1e\x1c\x1cX\x1f\x1d\x1dY"),
                  4,
                  12,
                  {{3, "R03" + std::string(8, ' ') + "X"}, {4, "R04" + std::string(7, ' ') + "Y"}}},
        WriteCase{"OtherLowBytesAreGlyphs",
                  5,
                  1,
                  print(std::string("\x00\x01\x06\x08\x0e\x1a\x1b", 7)),
                  5,
                  8,
                  {{5, std::string("\x00\x01\x06\x08\x0e\x1a\x1b", 7)}}},
        WriteCase{"TheFitRuleCountsControlCharacters",
                  5,
                  75,
                  print("ab\x1c\x1c\x1c"
                        "cd"),
                  6,
                  8,
                  {{5, "R05"}, {6, "ab6  cd"}}}),
    caseName);

// The bell bytes take no cell and do not move the cursor, so the column is 2 after the one letter.
// The counter runs on over the whole test: two bells from the text, then a third from the direct
// call, which must sound the same way. No keys are given, as nothing here waits for one.
TEST(ConsoleTest, BellCodeInTextSoundsOncePerByte) {
    testing::BellCounter bells;
    TerminalConsole terminal(&bells, nullptr);
    Console& console = terminal.console();
    console.printText(cp437("a\x07\x07"));
    EXPECT_EQ(console.column(), 2);
    EXPECT_EQ(bells.bellsRung(terminal), 2);
    console.bell();
    EXPECT_EQ(bells.bellsRung(terminal), 3);
}

TEST(ConsoleTest, TheLongestTextEndsWhereItsLengthSays) {
    Console console;
    std::string text = letters(kMaxTextLength);
    console.printText(cp437(text));
    // 32767 = 409 rows of 80 and 47 more; the last full row is on row 23.
    EXPECT_EQ(console.row(), 24);
    // The 47 characters of the last row stand in columns 1 to 47.
    EXPECT_EQ(console.column(), 48);
    EXPECT_EQ(rowText(console, 24), padded(text.substr(409 * 80)));
    EXPECT_EQ(rowText(console, 23), text.substr(408 * 80, 80));
    // Row 24 holds piece 409, counted from 0, so row 1, which is 23 rows higher, holds piece 386.
    // Everything before that has scrolled off.
    EXPECT_EQ(rowText(console, 1), text.substr(386 * 80, 80));
}

// A colour change acts on later writes only: the two letters already written keep 14 on 1 after
// the second setColour.
TEST(ConsoleTest, WrittenCellsTakeTheCurrentColour) {
    Console console;
    console.setColour(14, 1);
    console.printText(cp437("ab"));
    console.setColour(20, 9);  // 4 blinking, on 1
    console.printText(cp437("c"));
    EXPECT_EQ(console.cells().at(1, 1).colour, (Colour{14, 1, false}));
    EXPECT_EQ(console.cells().at(1, 2).colour, (Colour{14, 1, false}));
    EXPECT_EQ(console.cells().at(1, 3).colour, (Colour{4, 1, true}));
    EXPECT_EQ(console.cells().at(1, 4).colour, Colour{});  // untouched: 7 on 0
}

// A tab writes real blanks up to the next tab stop, here columns 1 to 8, so their colour has to
// change as it would for typed spaces.
TEST(ConsoleTest, TabBlanksTakeTheCurrentColour) {
    Console console;
    console.setColour(15, 4);
    console.printText(cp437("\t"));
    for (int column = 1; column <= 8; ++column) {
        EXPECT_EQ(console.cells().at(1, column), (Cell{' ', Colour{15, 4, false}}));
    }
}

TEST(ConsoleTest, ScrolledInRowTakesTheCurrentColour) {
    Console console;
    console.moveCursor(24, 1);
    console.printText(cp437("x"));
    // Set between the letter and the line end, so that the two rows can be told apart: the blank
    // row that scrolls in takes the new colour, while the letter moves up to row 23 with the
    // colour it was written in.
    console.setColour(10, 7);
    console.printLine(cp437(""));
    for (int column = 1; column <= kColumns; ++column) {
        EXPECT_EQ(console.cells().at(24, column), (Cell{' ', Colour{10, 7, false}}));
    }
    EXPECT_EQ(console.cells().at(23, 1), (Cell{'x', Colour{}}));
}

// The form feed clears the text area alone. Row 25 must keep its text and also its colour, which
// is why its first cell is checked for the default after the colour was changed.
TEST(ConsoleTest, FormFeedBlanksInTheCurrentColourAndKeepsRow25) {
    Console console;
    markRows(console);
    console.setColour(1, 7);
    console.printText(cp437("\x0c"));
    for (int row = 1; row <= kTextAreaRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            // An assertion that ends the test at the first wrong cell; otherwise a broken blanking
            // could report 1920 failures.
            ASSERT_EQ(console.cells().at(row, column), (Cell{' ', Colour{1, 7, false}}));
        }
    }
    EXPECT_EQ(rowText(console, 25), padded("R25"));
    EXPECT_EQ(console.cells().at(25, 1).colour, Colour{});
}

// Unlike the form feed, clearScreen also blanks row 25. The cursor starts on that row, away from
// the corner, so that its move to row 1, column 1 shows.
TEST(ConsoleTest, ClearScreenBlanksEveryRowInTheCurrentColour) {
    Console console;
    markRows(console);
    console.moveCursor(25, 40);
    console.setColour(15, 1);
    console.clearScreen();
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            ASSERT_EQ(console.cells().at(row, column), (Cell{' ', Colour{15, 1, false}}))
                << row << "," << column;
        }
    }
    EXPECT_EQ(console.row(), 1);
    EXPECT_EQ(console.column(), 1);
}

// The two numbers as setColour gets them, and the colour they must become: foreground, background
// and whether it blinks.
struct ColourCase {
    int foreground, background;
    Colour colour;
};

// A number as a test name can hold it: "Minus5" for -5.
std::string numberName(int value) {
    return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

// Both numbers go into the name, so that two cases sharing one of them still get different names.
// The minus sign is spelled out because a test name cannot hold it.
std::string colourName(int foreground, int background) {
    return "Foreground" + numberName(foreground) + "Background" + numberName(background);
}

class SetColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SetColourTest, AcceptsTheWholeRange) {
    Console console;
    console.setColour(GetParam().foreground, GetParam().background);
    EXPECT_EQ(console.screen().colour, GetParam().colour);
}

// Foregrounds from 16 up are the colours 0 to 15 blinking, and backgrounds from 8 up repeat 0 to
// 7. So 31 on 15 becomes 15 on 7 blinking, and 23 on 9 becomes 7 on 1 blinking, while 7 on 8 is
// plain 7 on 0.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SetColourTest,
    ::testing::Values(ColourCase{0, 0, {0, 0, false}}, ColourCase{15, 7, {15, 7, false}},
                      ColourCase{16, 0, {0, 0, true}}, ColourCase{31, 15, {15, 7, true}},
                      ColourCase{7, 8, {7, 0, false}}, ColourCase{23, 9, {7, 1, true}}),
    [](const auto& test) { return colourName(test.param.foreground, test.param.background); });

// Fails the test when the action raises nothing, and otherwise checks the failure's kind, number
// and text. An exception of another type is not caught here and reaches GoogleTest, which reports
// it as a failure.
void expectIllegalFunctionCall(const std::function<void()>& action) {
    try {
        action();
        ADD_FAILURE() << "no failure raised";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::Numbered);
        EXPECT_EQ(failure.number(), 5);
        EXPECT_EQ(failure.text(), "Illegal function call");
    }
}

// Two arguments whose meaning the suite decides: foreground and background for setColour, row and
// column for moveCursor.
struct PairCase {
    int first, second;
};

std::string colourPairName(const ::testing::TestParamInfo<PairCase>& test) {
    return colourName(test.param.first, test.param.second);
}

std::string cursorName(const ::testing::TestParamInfo<PairCase>& test) {
    return "Row" + numberName(test.param.first) + "Column" + numberName(test.param.second);
}

class SetColourOutOfRangeTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(SetColourOutOfRangeTest, FailsAndKeepsTheColour) {
    Console console;
    // A colour other than the default 7 on 0, so that a reset to the default would be noticed as
    // well as a wrong change.
    console.setColour(14, 1);
    expectIllegalFunctionCall([&] { console.setColour(GetParam().first, GetParam().second); });
    EXPECT_EQ(console.screen().colour, (Colour{14, 1, false}));
}

// One step beyond each end of 0 to 31 and 0 to 15. In most pairs one number is valid, so the test
// also shows that the valid half is not taken over when the other is refused.
INSTANTIATE_TEST_SUITE_P(Ranges, SetColourOutOfRangeTest,
                         ::testing::Values(PairCase{-1, 0}, PairCase{32, 0}, PairCase{0, -1},
                                           PairCase{0, 16}, PairCase{1000, 1000}),
                         colourPairName);

class MoveCursorTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(MoveCursorTest, AcceptsRows1To25AndColumns1To80) {
    Console console;
    console.moveCursor(GetParam().first, GetParam().second);
    EXPECT_EQ(console.row(), GetParam().first);
    EXPECT_EQ(console.column(), GetParam().second);
}

// The four corners and the middle. Row 25 can be reached this way although text does not flow onto
// it from row 24.
INSTANTIATE_TEST_SUITE_P(Ranges, MoveCursorTest,
                         ::testing::Values(PairCase{1, 1}, PairCase{25, 80}, PairCase{25, 1},
                                           PairCase{1, 80}, PairCase{13, 40}),
                         cursorName);

class MoveCursorOutOfRangeTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(MoveCursorOutOfRangeTest, FailsAndKeepsTheCursor) {
    Console console;
    // A position that none of the refused pairs shares, so that taking over even one half of a
    // pair would show.
    console.moveCursor(7, 9);
    expectIllegalFunctionCall([&] { console.moveCursor(GetParam().first, GetParam().second); });
    EXPECT_EQ(console.row(), 7);
    EXPECT_EQ(console.column(), 9);
}

// Column 81 is refused here although column() reports it while a step is waiting: that state comes
// only from writing, not from a move.
INSTANTIATE_TEST_SUITE_P(Ranges, MoveCursorOutOfRangeTest,
                         ::testing::Values(PairCase{0, 1}, PairCase{26, 1}, PairCase{1, 0},
                                           PairCase{1, 81}, PairCase{-5, -5}),
                         cursorName);

TEST(ConsoleStartTest, OnRow25TheFirstOutputScrollsAndStartsOnRow24) {
    Console console;
    markRows(console);
    // At the start the line end that row 25 calls for is put off until the first real output, so a
    // run that prints nothing leaves the screen as it found it.
    console.takeCursorPosition(25, 10, CursorTaken::AtStart);
    EXPECT_EQ(rowText(console, 1), padded("R01"));  // nothing scrolls before output
    console.printText(cp437(""));                   // the empty text is no output
    EXPECT_EQ(rowText(console, 1), padded("R01"));
    EXPECT_EQ(console.row(), 25);
    console.printLine(cp437("Loading"));
    // The text went on row 24 from column 10, then the line end scrolled once more.
    EXPECT_EQ(rowText(console, 1), padded("R03"));
    // The marker of row 24 moved twice: to row 23 for the first output, and to row 22 for the line
    // end after the text.
    EXPECT_EQ(rowText(console, 22), padded("R24"));
    EXPECT_EQ(rowText(console, 23), padded(std::string(9, ' ') + "Loading"));
    EXPECT_EQ(rowText(console, 24), padded(""));
    EXPECT_EQ(rowText(console, 25), padded("R25"));
    EXPECT_EQ(console.row(), 24);
    EXPECT_EQ(console.column(), 1);
}

// The fit rule works with the column kept from the terminal: 30 characters do not fit from column
// 60, so they go to a row of their own and end in column 31.
TEST(ConsoleStartTest, OnRow25ALongTextFitsFromTheSameColumn) {
    Console console;
    console.takeCursorPosition(25, 60, CursorTaken::AtStart);
    console.printText(cp437(letters(30)));  // room 21 on row 24: the text goes to the next row
    EXPECT_EQ(rowText(console, 23), padded(""));
    EXPECT_EQ(rowText(console, 24), padded(letters(30)));
    EXPECT_EQ(console.row(), 24);
    EXPECT_EQ(console.column(), 31);
}

TEST(ConsoleStartTest, ElsewhereTheCursorStartsWhereTheTerminalsStands) {
    Console console;
    markRows(console);
    console.takeCursorPosition(12, 30, CursorTaken::AtStart);
    console.printText(cp437("abc"));
    // The marker takes columns 1 to 3 and 26 blanks reach column 29, so the text starts in column
    // 30 with no line end before it.
    EXPECT_EQ(rowText(console, 12), padded("R12" + std::string(26, ' ') + "abc"));
    EXPECT_EQ(rowText(console, 1), padded("R01"));
}

// After a child the line end is not put off: the rows have scrolled once and the cursor stands on
// row 24, column 1, before anything is printed. Column 10 is not kept.
TEST(ConsoleStartTest, AfterAChildRow25MakesALineEndAtOnce) {
    Console console;
    markRows(console);
    console.takeCursorPosition(25, 10, CursorTaken::AfterChild);
    EXPECT_EQ(console.row(), 24);
    EXPECT_EQ(console.column(), 1);
    EXPECT_EQ(rowText(console, 1), padded("R02"));
    EXPECT_EQ(rowText(console, 25), padded("R25"));
}

// Where moveCursor raises a failure for column 120, a position taken from the terminal is brought
// back to the last column.
TEST(ConsoleStartTest, PositionsBeyondTheScreenAreKeptOnIt) {
    Console console;
    console.takeCursorPosition(12, 120, CursorTaken::AtStart);
    EXPECT_EQ(console.row(), 12);
    EXPECT_EQ(console.column(), 80);
}

// The key reads end the run where the input ends, and any key event ends it on a signal that
// asks for the end; a key behind that signal is not taken.
TEST(ConsoleEndingTest, TheEndOfTheInputEndsTheRunAtTheKeyWait) {
    // One key only: the first wait gets it, and the second finds the input at its end.
    testing::ScriptedKeys keys({Key::character(U'a')});
    TerminalConsole terminal(nullptr, &keys);
    EXPECT_EQ(terminal.waitKey(), Key::character(U'a'));
    EXPECT_THROW(terminal.waitKey(), RunEnd);
}

TEST(ConsoleEndingTest, ATerminatingSignalEndsTheRunAtTheNextKeyEvent) {
    testing::ScriptedKeys keys;
    TerminalConsole terminal(nullptr, &keys);
    // Queued ahead of the key, so the wait meets the signal first.
    keys.addTermination();
    keys.add(Key::character(U'a'));
    EXPECT_THROW(terminal.waitKey(), RunEnd);
    // The key is still in the script, so the wait did not read past the signal.
    EXPECT_EQ(keys.remaining(), 1u);
}

// In the Unix text form a character may take several bytes; on the screen it takes the cells a
// terminal gives it: two for a wide letter, none of its own for a combining mark.
TEST(ConsoleCharacterTest, EachCharacterTakesTheCellsItsWidthGives) {
    Console console;
    console.moveCursor(3, 5);
    console.printText(TextLine::fromFileBytes("Caf\xc3\xa9 5\xe2\x82\xac \xe4\xb8\xad!e\xcc\x81",
                                              TextForm::Unix));
    // The blank after the wide letter is not in the text; it is what the letter's right half
    // holds. The letter stands in columns 13 and 14, so the '!' comes in column 15.
    const std::u32string expected = U"Café 5€ 中 !e";
    for (std::size_t at = 0; at < expected.size(); ++at) {
        EXPECT_EQ(console.cells().at(3, 5 + static_cast<int>(at)).character, expected[at]) << at;
    }
    EXPECT_EQ(console.cells().at(3, 13).part, CellPart::WideLeft);
    EXPECT_EQ(console.cells().at(3, 14).part, CellPart::WideRight);
    // The mark is kept in the cell of the 'e' before it, and column 17 stays blank with the cursor
    // on it.
    EXPECT_EQ(console.cells().at(3, 16).joined[0], U'\u0301');
    EXPECT_EQ(console.cells().at(3, 17).character, U' ');
    EXPECT_EQ(console.column(), 17);
}

// Writing over one half of a wide character blanks the other half, as a terminal does.
TEST(ConsoleCharacterTest, WritingOverHalfAWideCharacterBlanksTheOtherHalf) {
    Console console;
    console.moveCursor(3, 5);
    console.printText(TextLine::fromFileBytes("\xe4\xb8\xad\xe6\x96\x87", TextForm::Unix));
    // The letters stand in columns 5 to 6 and 7 to 8, so column 6 is the right half of the first.
    console.moveCursor(3, 6);
    console.putCharacter(U'x');
    EXPECT_EQ(console.cells().at(3, 5), (Cell{U' ', Colour{}}));
    EXPECT_EQ(console.cells().at(3, 6), (Cell{U'x', Colour{}}));
    EXPECT_EQ(console.cells().at(3, 7).part, CellPart::WideLeft);
    // The cursor has moved on to column 7, the left half of the second letter, so this time the
    // right half in column 8 is blanked.
    console.putCharacter(U'y');
    EXPECT_EQ(console.cells().at(3, 8), (Cell{U' ', Colour{}}));
}

// A wide character that would cross the row's end shows as one stand-in cell; a mark with no
// character before it is a stand-in too.
TEST(ConsoleCharacterTest, AWideCharacterAtTheRowEndAndALoneMarkAreStandIns) {
    Console console;
    console.moveCursor(3, 80);
    console.putCharacter(U'中');
    EXPECT_EQ(console.cells().at(3, 80), (Cell{U'?', Colour{}}));
    EXPECT_TRUE(console.wrapPending());
    console.moveCursor(5, 1);
    console.putCharacter(U'\u0301');
    EXPECT_EQ(console.cells().at(5, 1), (Cell{U'?', Colour{}}));
    // Without a character to join, the mark takes a cell of its own and moves the cursor.
    EXPECT_EQ(console.column(), 2);
}

// The fit rule counts characters: nine of them, 27 bytes, still fit the nine cells from column
// 72; ten do not.
TEST(ConsoleCharacterTest, TheFitRuleCountsCharactersNotBytes) {
    // Each of these characters is three bytes long. Counted in bytes, even the nine would seem too
    // long for the room and would go to row 6.
    std::string nine;
    for (int at = 0; at < 9; ++at) nine += "\xe2\x82\xac";
    Console console;
    console.moveCursor(5, 72);
    console.printText(TextLine::fromFileBytes(nine, TextForm::Unix));
    EXPECT_EQ(console.row(), 5);
    EXPECT_EQ(console.column(), kWrapPendingColumn);
    EXPECT_EQ(console.cells().at(5, 80).character, U'€');
    console.moveCursor(5, 72);
    console.printText(TextLine::fromFileBytes(nine + "\xe2\x82\xac", TextForm::Unix));
    EXPECT_EQ(console.row(), 6);
    EXPECT_EQ(console.column(), 11);
}

// A display that records what the console asks of it.
class RecordingDisplay final : public Display {
  public:
    // Notes the character of the first cell too, so that the test can tell that the console's own
    // text was shown.
    void present(const ScreenModel& screen) override {
        calls.push_back("present " +
                        std::string(1, static_cast<char>(screen.cells.at(1, 1).character)));
    }
    void invalidate() override { calls.push_back("invalidate"); }
    // Only the placement is noted, as that is what differs between a console that holds the
    // terminal and a detached one.
    void suspend(const ScreenModel&, CursorPlacement placement) override {
        calls.push_back(placement == CursorPlacement::AtConsoleCursor ? "suspend at cursor"
                                                                      : "suspend where it stands");
    }
    void resume() override { calls.push_back("resume"); }

    // In the order they came. Tests compare the whole list, so an extra, missing or misplaced call
    // fails them.
    std::vector<std::string> calls;
};

// One event met during a key wait, and the display calls that must answer it.
struct TerminalEventCase {
    std::string name;
    KeyEvent::Kind kind;
    bool detached;
    std::vector<std::string> calls;  // after the one present before the wait
};

void PrintTo(const TerminalEventCase& test, std::ostream* out) {
    *out << test.name;
}

class TerminalEventTest : public ::testing::TestWithParam<TerminalEventCase> {};

// A stop, a continue and a resize are answered at the wait, and the model is shown again once
// the terminal is the console's; the key behind them is the one the wait gives.
TEST_P(TerminalEventTest, IsAnsweredAtTheWaitAndTheModelShownAgain) {
    RecordingDisplay display;
    testing::ScriptedKeys keys;
    TerminalConsole terminal(&display, &keys);
    terminal.console().printText(cp437("M"));
    // Detached before the wait, the terminal console must not show its model, neither at the start
    // of the wait nor after the event.
    if (GetParam().detached) terminal.detach();
    keys.addEvent(GetParam().kind);
    // Gives the wait something to return; with nothing behind the event, the end of the input
    // would end the run.
    keys.add(Key::character(U'k'));
    EXPECT_EQ(terminal.waitKey(), Key::character(U'k'));
    std::vector<std::string> expected;
    // A wait shows the model once before it reads any event, but only while attached.
    if (!GetParam().detached) expected.push_back("present M");
    expected.insert(expected.end(), GetParam().calls.begin(), GetParam().calls.end());
    EXPECT_EQ(display.calls, expected);
}

// A stop and a continue are separate events: the stop is answered by suspend and a new present,
// with no resume, and the continue by resume and a present. A repaint drops what the display knows
// before the model is shown. After a detach the stop leaves the cursor alone, and no present
// follows.
INSTANTIATE_TEST_SUITE_P(
    Events, TerminalEventTest,
    ::testing::Values(
        TerminalEventCase{
            "Suspend", KeyEvent::Kind::Suspend, false, {"suspend at cursor", "present M"}},
        TerminalEventCase{
            "SuspendAfterAReport", KeyEvent::Kind::Suspend, true, {"suspend where it stands"}},
        TerminalEventCase{"Continued", KeyEvent::Kind::Continued, false, {"resume", "present M"}},
        TerminalEventCase{"Repaint", KeyEvent::Kind::Repaint, false, {"invalidate", "present M"}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
