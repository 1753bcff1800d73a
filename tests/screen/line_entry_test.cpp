#include "screen/line_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "base/failure.h"
#include "screen/terminal_console.h"
#include "support/bell_counter.h"
#include "support/cp437_text.h"
#include "support/key_text.h"
#include "support/scripted_keys.h"

namespace zelto::testing {
namespace {

using Keys = std::vector<Key>;
Keys chars(const std::string& text) {
    return characters(text);
}

constexpr Colour kEcho{14, 1, false};
constexpr Colour kUntouched{7, 0, false};

class LineEntryTest : public ::testing::Test {
  protected:
    void SetUp() override { keyboard.watch(&screen); }

    void mark(int row, int column, char character) {
        screen.setColour(15, 0);
        screen.moveCursor(row, column);
        screen.printText(cp437(Text(1, character)));
    }

    // The form the entry is given.
    TextForm form = TextForm::Dos;

    Text enter(int row, int column, const Keys& script) {
        screen.moveCursor(row, column);
        screen.setColour(14, 1);
        keyboard.add(script);
        return readLine(terminal, form).bytes(form);
    }

    // What the entry runs into when the run ends during it.
    RunFailure enterUntilFailure(int row, int column, const Keys& script) {
        try {
            enter(row, column, script);
        } catch (const RunFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the entry returned";
        return RunFailure::numbered(0);
    }

    const WaitSnapshot& lastWait() const { return keyboard.waits().back(); }

    ScriptedKeys keyboard;
    BellCounter bells;
    TerminalConsole terminal{&bells, &keyboard};
    Console& screen = terminal.console();
};

struct EntryCase {
    std::string name;
    Keys keys;  // Enter follows
    Text result;
    Text echo;  // the cells from the entry start on, in the entry's colour
    std::size_t position;
    CursorShape shape = CursorShape::Underline;  // while the Enter was awaited
    int bells = 0;
};

void PrintTo(const EntryCase& entry, std::ostream* out) {
    *out << entry.name;
}

class LineEntryKeysTest : public LineEntryTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LineEntryKeysTest, EditsTheEntry) {
    const EntryCase& entry = GetParam();
    EXPECT_EQ(enter(11, 10, entry.keys + kEnter), entry.result);
    EXPECT_EQ(lastWait().row, 11);
    EXPECT_EQ(lastWait().column, 10 + static_cast<int>(entry.position));
    EXPECT_EQ(lastWait().shape, entry.shape);
    EXPECT_EQ(bells.bellsRung(terminal), entry.bells);
    for (std::size_t at = 0; at < entry.echo.size(); ++at) {
        const Cell& cell = screen.cells().at(11, 10 + static_cast<int>(at));
        EXPECT_EQ(cell.character, fromCodePage437(static_cast<unsigned char>(entry.echo[at])))
            << "offset " << at;
        EXPECT_EQ(cell.colour, kEcho) << "offset " << at;
    }
    EXPECT_EQ(screen.cells().at(11, 10 + static_cast<int>(entry.echo.size())).colour, kUntouched);
    EXPECT_EQ(screen.screen().cursorShape, CursorShape::Hidden);
    EXPECT_EQ(screen.row(), 12);
    EXPECT_EQ(screen.column(), 1);
}

const CursorShape kInsert = CursorShape::HalfBlock;

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEntryKeysTest,
    ::testing::Values(
        EntryCase{"Typed", keys("abc"), "abc", "abc", 3}, EntryCase{"EnterAtOnce", {}, "", "", 0},
        EntryCase{"EnterInTheMiddle", keys("hello<left><left>"), "hello", "hello", 3},
        EntryCase{"Overwrite", keys("abc<home>X"), "Xbc", "Xbc", 1},
        EntryCase{"Insert", keys("abc<home><ins>XY"), "XYabc", "XYabc", 2, kInsert},
        EntryCase{"InsertByCtrlR", keys("abc<home><c-r>X"), "Xabc", "Xabc", 1, kInsert},
        EntryCase{"InsTwice", keys("abc<home><ins><ins>X"), "Xbc", "Xbc", 1},
        EntryCase{"LeftEndsInsert", keys("abc<ins><left>X"), "abX", "abX", 3},
        EntryCase{"RightEndsInsert", keys("abc<home><ins><right>X"), "aXc", "aXc", 2},
        EntryCase{"HomeEndsInsert", keys("abc<ins><home>X"), "Xbc", "Xbc", 1},
        // Ins after End switches insert on again only if End had switched it off.
        EntryCase{"EndEndsInsert", keys("abc<home><ins><end><ins>"), "abc", "abc", 3, kInsert},
        EntryCase{"CtrlJEndsInsert", keys("abc<home><ins><c-j>X"), "Xbc", "Xbc", 1},
        EntryCase{"EscEndsInsert", keys("ab<ins><esc>"), "", "  ", 0},
        EntryCase{"CtrlLeftEndsInsert", keys("ab cd<ins><c-left>X"), "ab Xd", "ab Xd", 4},
        EntryCase{"CtrlRightEndsInsert", keys("ab cd<home><ins><c-right>X"), "ab Xd", "ab Xd", 4},
        EntryCase{"CtrlEndEndsInsert", keys("abc<left><ins><c-end>"), "ab", "ab ", 2},
        EntryCase{"CtrlTKeepsInsert", keys("abc<home><ins><c-t>X"), "Xabc", "Xabc", 1, kInsert},
        EntryCase{"Backspace", keys("abc<backspace>"), "ab", "ab ", 2},
        EntryCase{"BackspaceInTheMiddle", keys("abc<left><backspace>"), "ac", "ac ", 1},
        EntryCase{"BackspaceAtTheStart", keys("abc<home><backspace>"), "bc", "bc ", 0},
        EntryCase{"BackspaceOnNothing", keys("<backspace>"), "", "", 0},
        EntryCase{"Del", keys("abc<home><del>"), "bc", "bc ", 0},
        EntryCase{"DelAtTheEnd", keys("abc<del>"), "abc", "abc", 3},
        EntryCase{"LeftAtTheStart", keys("<left>a"), "a", "a", 1},
        EntryCase{"RightAtTheEndTypesABlank", keys("ab<right>c"), "ab c", "ab c", 4},
        EntryCase{"CtrlBackslashIsRight", keys("ab<home>\x1cX"), "aX", "aX", 2},
        EntryCase{"CtrlBracketIsLeft", keys("ab\x1dX"), "aX", "aX", 2},
        EntryCase{"CtrlKIsHomeCtrlNIsEnd", keys("ab<c-k>X<c-n>Y"), "XbY", "XbY", 3},
        EntryCase{"CtrlLeft", keys("one two  three<c-left>X"), "one two  Xhree", "one two  Xhree",
                  10},
        EntryCase{"CtrlLeftOverSeparators", keys("one two  <c-left>X"), "one Xwo  ", "one Xwo  ",
                  5},
        EntryCase{"CtrlB", keys("ab cd<c-b><c-b>X"), "Xb cd", "Xb cd", 1},
        EntryCase{"CtrlRight", keys("one two<home><c-right>X"), "one Xwo", "one Xwo", 5},
        EntryCase{"CtrlRightToTheEnd", keys("a, b<home><c-right><c-right>X"), "a, bX", "a, bX", 5},
        EntryCase{"CtrlF", keys("ab-cd<home><c-f>X"), "ab-Xd", "ab-Xd", 4},
        // Digits belong to a word; a byte of 128 or more (here é, 0x82) is a separator.
        EntryCase{"WordsOfLettersAndDigitsOnly", keys("ab 12écd<c-left><c-left>Z<c-right>Y"),
                  "ab Z2\x82Yd", "ab Z2\x82Yd", 7},
        EntryCase{"CtrlEnd", keys("abcdef<home><right><right><c-end>"), "ab", "ab    ", 2},
        EntryCase{"CtrlE", keys("abcdef<left><c-e>"), "abcde", "abcde ", 5},
        EntryCase{"Esc", keys("abc<esc>d"), "d", "d  ", 1},
        EntryCase{"CtrlU", keys("abc<c-u>"), "", "   ", 0},
        EntryCase{"Tab", keys("ab<tab>c"), "ab      c", "ab      c", 9},
        EntryCase{"TabAtAStop", keys("abcdefgh<tab>"), "abcdefgh        ", "abcdefgh        ", 16},
        EntryCase{"TabInserts", keys("ab<home><ins><tab>"), "        ab", "        ab", 8, kInsert},
        EntryCase{"ControlsTypedAsGlyphs",
                  keys("<c-a><c-d><c-o><c-p><c-q><c-s><c-v><c-w><c-x><c-y><c-z>"),
                  "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a",
                  "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a", 11},
        // DEL, the light shade and the no-break blank: bytes 0x7F, 0xB0 and 0xFF.
        EntryCase{"HighBytes", keys("\x7f░\u00a0"), "\x7f\xb0\xff", "\x7f\xb0\xff", 3},
        EntryCase{"RefusedWithTheBell",
                  keys("<up><down><pageup><c-g><c-l>\x1e\x1f<scan:45><s-tab><c-home><scan:84>"), "",
                  "", 0, CursorShape::Underline, 11},
        EntryCase{"RefusedKeysChangeNothing", keys("ab<up>c"), "abc", "abc", 3,
                  CursorShape::Underline, 1},
        EntryCase{"IgnoredWithoutASound",
                  keys("<f1><f10><f11><f12><c-j><c-t>") + charKey(0) + keys("a"), "a", "a", 1}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(LineEntryTest, ShowsTheModeWhileAKeyIsAwaitedAndHidesTheCursorAtTheEnd) {
    enter(11, 10, Keys{kIns, kIns, kEnter});
    ASSERT_EQ(keyboard.waits().size(), 3u);
    EXPECT_EQ(keyboard.waits()[0].shape, CursorShape::Underline);
    EXPECT_EQ(keyboard.waits()[0].row, 11);
    EXPECT_EQ(keyboard.waits()[0].column, 10);
    EXPECT_EQ(keyboard.waits()[1].shape, CursorShape::HalfBlock);
    EXPECT_EQ(keyboard.waits()[2].shape, CursorShape::Underline);
    EXPECT_EQ(screen.screen().cursorShape, CursorShape::Hidden);
}

TEST_F(LineEntryTest, EveryEntryStartsInOverwriteMode) {
    enter(11, 10, Keys{kIns, kEnter});
    keyboard.add(chars("ab") + kEnter);
    screen.moveCursor(11, 10);
    readLine(terminal, TextForm::Dos);
    EXPECT_EQ(keyboard.waits()[2].shape, CursorShape::Underline);
}

TEST_F(LineEntryTest, RefusesThe256thCharacter) {
    Text full(255, 'a');
    EXPECT_EQ(enter(11, 10, chars(full) + chars("b") + kHome + kIns + chars("c") + kEnter), full);
    EXPECT_EQ(bells.bellsRung(terminal), 2);
    // A full entry can still be overwritten.
    keyboard.add(chars(full) + kHome + chars("c") + kEnter);
    screen.moveCursor(5, 1);
    EXPECT_EQ(readLine(terminal, TextForm::Dos).bytes(TextForm::Dos),
              Text(1, 'c').append(254, 'a'));
}

// A paste is typed as its characters until the entry is full; the rest of it is dropped with
// one bell, whether the entry filled during the paste or was full before it.
struct PasteCase {
    std::string name;
    std::size_t typedBefore;
};

void PrintTo(const PasteCase& paste, std::ostream* out) {
    *out << paste.name;
}

class LinePasteTest : public LineEntryTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(LinePasteTest, ALongPasteFillsTheEntryAndRingsOnce) {
    keyboard.add(chars(Text(GetParam().typedBefore, 'a')));
    keyboard.addPaste(TextLine(std::u32string(300, U'p')));
    Text typed = enter(11, 10, {kEnter});
    EXPECT_EQ(typed, Text(GetParam().typedBefore, 'a').append(255 - GetParam().typedBefore, 'p'));
    EXPECT_EQ(bells.bellsRung(terminal), 1);
}

INSTANTIATE_TEST_SUITE_P(Pastes, LinePasteTest,
                         ::testing::Values(PasteCase{"IntoAnEmptyEntry", 0},
                                           PasteCase{"IntoAFullEntry", 255}),
                         [](const auto& test) { return test.param.name; });

TEST_F(LineEntryTest, APasteIsTypedAtTheCursorAsItsCharacters) {
    keyboard.add(chars("ab") + kLeft);
    keyboard.addPaste(TextLine(std::u32string(U"xyz")));
    EXPECT_EQ(enter(11, 10, {kEnter}), "axyz");
    EXPECT_EQ(screen.cells().at(11, 13), (Cell{'z', kEcho}));
    EXPECT_EQ(bells.bellsRung(terminal), 0);
}

TEST_F(LineEntryTest, TabStopsAtTheLastCharacterThatFits) {
    Text nearlyFull(250, 'a');
    EXPECT_EQ(enter(5, 1, chars(nearlyFull) + kTab + kEnter), Text(nearlyFull).append(5, ' '));
    EXPECT_EQ(bells.bellsRung(terminal), 1);
}

TEST_F(LineEntryTest, The71stCharacterFillsColumn80AndTheCursorMovesToABlankedCell) {
    mark(12, 1, 'Z');
    enter(11, 10, chars(Text(70, 'x')) + chars("yz") + kEnter);
    const WaitSnapshot& after70 = keyboard.waits()[70];
    EXPECT_EQ(after70.row, 11);
    EXPECT_EQ(after70.column, 80);
    const WaitSnapshot& after71 = keyboard.waits()[71];
    EXPECT_EQ(after71.cells.at(11, 80).character, 'y');
    EXPECT_EQ(after71.row, 12);
    EXPECT_EQ(after71.column, 1);
    EXPECT_EQ(after71.cells.at(12, 1), (Cell{' ', kEcho}));
    EXPECT_EQ(screen.cells().at(12, 1), (Cell{'z', kEcho}));
    EXPECT_EQ(screen.row(), 13);
}

Text hundredCharacters() {
    Text text;
    for (int at = 0; at < 100; ++at) text += static_cast<char>('!' + at % 90);
    return text;
}

TEST_F(LineEntryTest, ALongEntryRunsOnToTheNextRowWithoutScrolling) {
    mark(1, 1, 'A');
    mark(24, 1, 'B');
    mark(25, 1, 'C');
    Text typed = hundredCharacters();
    EXPECT_EQ(enter(11, 10, chars(typed) + kEnter), typed);
    for (int at = 0; at < 100; ++at) {
        int row = at < 71 ? 11 : 12;
        int column = at < 71 ? 10 + at : at - 70;
        EXPECT_EQ(screen.cells().at(row, column),
                  (Cell{static_cast<unsigned char>(typed[at]), kEcho}))
            << "character " << at;
    }
    EXPECT_EQ(screen.cells().at(12, 30).colour, kUntouched);
    EXPECT_EQ(screen.cells().at(1, 1).character, 'A');
    EXPECT_EQ(screen.cells().at(24, 1).character, 'B');
    EXPECT_EQ(screen.cells().at(25, 1).character, 'C');
    EXPECT_EQ(screen.row(), 13);
    EXPECT_EQ(screen.column(), 1);
}

TEST_F(LineEntryTest, EscBlanksEveryCellTheEntryCoveredAndGoesBackToTheStart) {
    enter(11, 10, chars(hundredCharacters()) + kEsc + kEnter);
    EXPECT_EQ(lastWait().row, 11);
    EXPECT_EQ(lastWait().column, 10);
    for (int column = 10; column <= 80; ++column) {
        EXPECT_EQ(screen.cells().at(11, column), (Cell{' ', kEcho})) << column;
    }
    for (int column = 1; column <= 29; ++column) {
        EXPECT_EQ(screen.cells().at(12, column), (Cell{' ', kEcho})) << column;
    }
    EXPECT_EQ(screen.cells().at(12, 30).colour, kUntouched);
}

TEST_F(LineEntryTest, DeletingShowsTheRestAgainAcrossRows) {
    Text typed = hundredCharacters();
    EXPECT_EQ(enter(11, 10, chars(typed) + kHome + kDel + kEnter), typed.substr(1));
    EXPECT_EQ(screen.cells().at(11, 80).character, static_cast<unsigned char>(typed[71]));
    EXPECT_EQ(screen.cells().at(12, 28).character, static_cast<unsigned char>(typed[99]));
    EXPECT_EQ(screen.cells().at(12, 29), (Cell{' ', kEcho}));
    EXPECT_EQ(lastWait().column, 10);
    EXPECT_EQ(screen.row(), 12);  // the line end came from row 11
}

TEST_F(LineEntryTest, AtTheBottomTheEchoScrollsTheTextAreaOnlyAndTheEntryMovesUpWithIt) {
    mark(1, 1, 'A');
    mark(2, 1, 'B');
    mark(25, 1, 'C');
    Text typed = hundredCharacters();
    EXPECT_EQ(enter(24, 1, chars(typed) + kHome + chars("#") + kEnter),
              Text(1, '#').append(typed, 1));
    const WaitSnapshot& afterHome = lastWait();
    EXPECT_EQ(afterHome.row, 23);
    EXPECT_EQ(afterHome.column, 2);
    EXPECT_EQ(screen.cells().at(23, 1).character, '#');
    EXPECT_EQ(screen.cells().at(23, 80).character, static_cast<unsigned char>(typed[79]));
    EXPECT_EQ(screen.cells().at(24, 20).character, static_cast<unsigned char>(typed[99]));
    EXPECT_EQ(screen.cells().at(1, 1).character, 'B');  // one scroll only
    EXPECT_EQ(screen.cells().at(25, 1).character, 'C');
    EXPECT_EQ(screen.row(), 24);
}

TEST_F(LineEntryTest, AWrapPendingCursorStartsTheEntryOnTheNextRow) {
    screen.moveCursor(5, 80);
    screen.printText(cp437("x"));
    keyboard.add(chars("ab") + kEnter);
    EXPECT_EQ(readLine(terminal, TextForm::Dos).bytes(TextForm::Dos), "ab");
    EXPECT_EQ(screen.cells().at(6, 1).character, 'a');
}

struct BreakCase {
    std::string name;
    Keys keys;
    bool breakEvent;
    int row, column;
};

void PrintTo(const BreakCase& entry, std::ostream* out) {
    *out << entry.name;
}

class LineEntryBreakTest : public LineEntryTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineEntryBreakTest, EndsTheRunWithTheCursorAfterTheTypedText) {
    const BreakCase& entry = GetParam();
    keyboard.add(entry.keys);
    if (entry.breakEvent) keyboard.addBreak();
    RunFailure failure = enterUntilFailure(11, 10, {});
    EXPECT_EQ(failure.kind(), FailureKind::Break);
    EXPECT_EQ(screen.row(), entry.row);
    EXPECT_EQ(screen.column(), entry.column);
    EXPECT_EQ(screen.screen().cursorShape, CursorShape::Hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, LineEntryBreakTest,
    ::testing::Values(BreakCase{"CtrlC", chars("abc") + kHome + kCtrlC, false, 11, 13},
                      BreakCase{"CtrlBreak", chars("abc") + kHome, true, 11, 13},
                      BreakCase{"AtOnce", {}, true, 11, 10},
                      BreakCase{"AfterColumn80", chars(Text(71, 'x')) + kHome + kCtrlC, false, 12,
                                1}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(LineEntryTest, InputEndingDuringTheEntryIsInputPastEndOfFile) {
    RunFailure failure = enterUntilFailure(11, 10, chars("abc"));
    EXPECT_EQ(failure.kind(), FailureKind::Numbered);
    EXPECT_EQ(failure.number(), static_cast<int>(FailureNumber::InputPastEndOfFile));
    EXPECT_EQ(screen.screen().cursorShape, CursorShape::Hidden);
}

// In the Unix text form a key may be one character in UTF-8; the entry holds characters.
class UnixLineEntryTest : public LineEntryTest {
  protected:
    UnixLineEntryTest() { form = TextForm::Unix; }
};

constexpr Key kEuro = charKey(U'€'), kSmallE = charKey(U'é'), kFace = charKey(U'😀');

TEST_F(UnixLineEntryTest, ACharacterOfSeveralBytesIsOneCharacter) {
    Keys typed = chars("Caf") + kSmallE + chars(" 5") + kEuro + kFace;
    EXPECT_EQ(enter(11, 10, typed + kEnter), "Caf\xc3\xa9 5\xe2\x82\xac\xf0\x9f\x98\x80");
    const std::u32string shown = U"Café 5€";
    for (std::size_t at = 0; at < shown.size(); ++at) {
        EXPECT_EQ(screen.cells().at(11, 10 + static_cast<int>(at)), (Cell{shown[at], kEcho})) << at;
    }
    // The emoji takes two cells; the cursor stands after them.
    EXPECT_EQ(screen.cells().at(11, 17), (Cell{U'😀', kEcho, CellPart::WideLeft}));
    EXPECT_EQ(screen.cells().at(11, 18), (Cell{U' ', kEcho, CellPart::WideRight}));
    EXPECT_EQ(lastWait().column, 19);
}

// The cursor moves by characters and stands on a character's first cell: on a wide letter's
// left half, and on the letter that a combining mark joins.
TEST_F(UnixLineEntryTest, TheCursorMovesByCharactersOverWideLettersAndMarks) {
    constexpr Key kHan = charKey(U'中'), kAcute = charKey(U'\u0301');
    Keys typed = Keys{kHan} + chars("e") + kAcute + chars("x");
    EXPECT_EQ(enter(11, 10, typed + kLeft + kLeft + kLeft + kEnter),
              "\xe4\xb8\xad"
              "e\xcc\x81"
              "x");
    EXPECT_EQ(screen.cells().at(11, 10).part, CellPart::WideLeft);
    EXPECT_EQ(screen.cells().at(11, 12), (Cell{U'e', kEcho, CellPart::Whole, {U'\u0301'}}));
    EXPECT_EQ(screen.cells().at(11, 13), (Cell{U'x', kEcho}));
    // Left from the end: onto x, onto the mark (the cell of its e), onto the e.
    std::vector<int> columns;
    for (const auto& wait : keyboard.waits()) columns.push_back(wait.column);
    ASSERT_GE(columns.size(), 4u);
    EXPECT_EQ(std::vector<int>(columns.end() - 4, columns.end()),
              (std::vector<int>{14, 13, 12, 12}));
}

// Control keys that the entry's table gives no task ring the bell and type nothing, so no
// control character reaches a message; Ctrl-W (a readline habit) among them.
TEST_F(UnixLineEntryTest, ControlKeysWithoutATaskRingAndTypeNothing) {
    Keys typed = chars("ab") + charKey(0x17) + charKey(0x01) + charKey(0x16) + chars("c");
    EXPECT_EQ(enter(11, 10, typed + kEnter), "abc");
    EXPECT_EQ(bells.bellsRung(terminal), 3);
}

// Words are runs of letters and digits of any script: Ctrl-Right over "café über" stops once per
// word, also with the accent written as a combining mark.
TEST_F(UnixLineEntryTest, WordsAreLettersAndDigitsOfAnyScript) {
    constexpr Key kAcute = charKey(U'\u0301');
    Keys typed = chars("caf") + kSmallE + chars(" ") + charKey(U'ü') + chars("ber cafe") + kAcute;
    Keys moves = Keys{kHome, kCtrlRight, kCtrlRight, kCtrlRight};
    enter(11, 10, typed + moves + kEnter);
    std::vector<int> columns;
    for (const auto& wait : keyboard.waits()) columns.push_back(wait.column);
    ASSERT_GE(columns.size(), 4u);
    EXPECT_EQ(std::vector<int>(columns.end() - 4, columns.end()),
              (std::vector<int>{10, 15, 20, 24}));
}

TEST_F(UnixLineEntryTest, EditingMovesAndDeletesWholeCharacters) {
    Keys script = Keys{kEuro} + chars("ab") + kFace + kBackspace + kHome + kDel + kRight + kIns +
                  kSmallE + kEnd + kLeft + kEuro;
    EXPECT_EQ(enter(11, 10, script + kEnter), "a\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(screen.cells().at(11, 12).character, U'€');
    EXPECT_EQ(screen.cells().at(11, 13), (Cell{U' ', kEcho}));
}

// A wide letter that would reach column 80 and the next row's first column shows as one stand-in
// cell in column 80; what follows starts the next row.
TEST_F(UnixLineEntryTest, AWideLetterInColumn80IsAStandInAndTheNextCharacterStartsTheNextRow) {
    EXPECT_EQ(enter(11, 79, chars("a") + charKey(U'中') + chars("b") + kEnter),
              "a\xe4\xb8\xad"
              "b");
    EXPECT_EQ(screen.cells().at(11, 79), (Cell{U'a', kEcho}));
    EXPECT_EQ(screen.cells().at(11, 80), (Cell{U'?', kEcho}));
    EXPECT_EQ(screen.cells().at(12, 1), (Cell{U'b', kEcho}));
    EXPECT_EQ(lastWait().row, 12);
    EXPECT_EQ(lastWait().column, 2);
}

TEST_F(UnixLineEntryTest, TheLimitOf255CountsCharacters) {
    Keys full;
    for (int at = 0; at < 255; ++at) full = full + kEuro;
    Text result = enter(11, 10, full + kSmallE + kEnter);
    EXPECT_EQ(result.size(), 255u * 3);
    EXPECT_EQ(result.substr(result.size() - 3), "\xe2\x82\xac");
    EXPECT_EQ(bells.bellsRung(terminal), 1);
}

}  // namespace
}  // namespace zelto::testing
