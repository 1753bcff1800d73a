// The main screen, the menu and the line entry in whole runs: at a terminal emulator fed through
// a pseudo-terminal, and with keys piped in and no terminal at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vterm.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "base/code_page_437.h"
#include "screen/glyphs.h"
#include "support/main_screen_layout.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

// 45 characters long, so it fills columns 20 to 64 of row 14. It serves twice:
// expectedMenuScreen() draws it and menuShown() looks for it.
const std::string kHint = "<E> To Enter Your Own Tagline (60 Chars max.)";
const std::string kMessageName = "msg.txt";
// What a run adds up to the menu, after the message's own line.
const std::string kMessageAfterTheSignature = "Hello\r\n\r\nA. User\r\nSomewhere\r\n";
// The space after each \xfe also ends the hex escape. The prefix ends in a space of its own, so a
// stamp with an empty tagline still has that space before its line end.
const std::string kStampPrefix = " \xfe ZELTO 2.0 \xfe ";

// Gives each test its own folder and removes it afterwards. A test calls runIn() before message(),
// and calls it once: a second call would replace the path, and only the folder named last is
// removed.
class ScreenRunTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The path is still empty when a test ends before runIn() has made a folder, and then
        // there is nothing to remove.
        if (!directory.empty()) std::filesystem::remove_all(directory);
    }

    // A working directory holding the three data files and a message.
    RunOptions runIn(const std::string& taglines, const std::string& editor = "true") {
        directory = makeTemporaryDirectory();
        // The default editor command, "true", exits at once and leaves the message alone, so
        // whatever a test finds added to it comes from the run.
        writeFile(directory + "/EDITOR.ZL", editor + "\r\n");
        // These two lines are the ones kMessageAfterTheSignature expects after "Hello" and the
        // blank line. Change them together, along with the copy that the slow signature test
        // writes to its pipe.
        writeFile(directory + "/SIGNTURE.ZL", "A. User\r\nSomewhere\r\n");
        writeFile(directory + "/TAGLINES.ZL", taglines);
        writeFile(directory + "/" + kMessageName, "Hello\r\n");
        RunOptions options;
        options.arguments = {kMessageName};
        options.directory = directory;
        options.environment = {"ZELTO_TEXT=dos"};  // the message holds the DOS form's bytes
        return options;
    }

    std::string message() const { return readFile(directory + "/" + kMessageName); }

    std::string directory;
};

// The characters of a row from one column to another, as code page 437 bytes.
std::string cellsText(const PtyTerminal& terminal, int row, int first, int last) {
    // Gives one byte for each column, so the result is last - first + 1 long and callers may index
    // it by column. A glyph without a code page 437 byte becomes '?', which keeps later columns in
    // place.
    std::string text;
    for (int column = first; column <= last; ++column) {
        std::optional<unsigned char> byte = toCodePage437(terminal.glyphAt(row, column));
        text += byte ? static_cast<char>(*byte) : '?';
    }
    return text;
}

// Also cuts: a text longer than the width loses its end, since resize() works both ways.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The main screen with the menu over it, showing an empty field.
CellGrid expectedMenuScreen() {
    // Starts from the main screen without a menu and paints three areas over it: the field, the
    // cells to its right and the hint. The field is blank, which fits a run whose tagline file is
    // empty.
    CellGrid grid = expectedMainScreen();
    for (int column = 10; column <= 69; ++column)
        grid.at(11, column) = Cell{' ', Colour{14, 1, false}};
    // Nine cells that are blank in the menu. During the line entry they hold "<=60 Chr.", which is
    // nine characters too.
    for (int column = 70; column <= 78; ++column)
        grid.at(11, column) = Cell{' ', Colour{7, 7, false}};
    for (std::size_t at = 0; at < kHint.size(); ++at) {
        grid.at(14, 20 + static_cast<int>(at)) =
            Cell{static_cast<unsigned char>(kHint[at]), Colour{4, 7, false}};
    }
    return grid;
}

// Returns one line for each cell whose glyph or colours differ, and an empty string when the
// screens match. Comparing the result with "" therefore makes a failing test print the cells at
// fault.
std::string screenDifferences(const PtyTerminal& terminal, const CellGrid& expected) {
    std::ostringstream out;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = expected.at(row, column);
            char32_t glyph = terminal.glyphAt(row, column);
            int foreground = terminal.foregroundAt(row, column);
            int background = terminal.backgroundAt(row, column);
            // The grid's character goes through shownCharacter() first, because the terminal holds
            // the glyph that was drawn for it.
            if (glyph == shownCharacter(cell.character) && foreground == cell.colour.foreground &&
                background == cell.colour.background) {
                continue;
            }
            out << "(" << row << "," << column << ") U+" << std::hex
                << static_cast<std::uint32_t>(glyph) << std::dec << " " << foreground << " on "
                << background << ", expected U+" << std::hex
                << static_cast<std::uint32_t>(cell.character) << std::dec << " "
                << int{cell.colour.foreground} << " on " << int{cell.colour.background} << "\n";
        }
    }
    return out.str();
}

// The hint alone is not enough: the line entry shows the cursor, so a hidden cursor is what tells
// the menu apart from it. This says nothing about whether the run is waiting for a key yet, so
// tests that go on to check the whole screen call waitForKeyWait() as well.
bool menuShown(const PtyTerminal& terminal) {
    return terminal.rowText(14).find(kHint) != std::string::npos && !terminal.cursorVisible();
}

TEST_F(ScreenRunTest, PaintsTheMainScreenAndClearsItOnAcceptance) {
    PtyTerminal terminal;
    // Puts a shell's line on the screen before the run, so the comparison also shows that the
    // run's own screen replaced it.
    terminal.feedScreen("$ zelto msg.txt\r\n");
    terminal.start(runIn(""));
    ASSERT_TRUE(terminal.waitUntil([&] { return menuShown(terminal); }));
    ASSERT_TRUE(terminal.waitForKeyWait());
    EXPECT_EQ(screenDifferences(terminal, expectedMenuScreen()), "");
    EXPECT_FALSE(terminal.cursorVisible());

    terminal.send("\r");
    ASSERT_EQ(terminal.waitForExit(), 0);
    // The last clear leaves the terminal's own default colours, not white on black.
    int otherCells = 0;
    // Counts the cells that differ instead of checking each one, so a failure gives one number and
    // not up to 2000 messages.
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (terminal.glyphAt(row, column) != U' ' || terminal.foregroundAt(row, column) != -1 ||
                terminal.backgroundAt(row, column) != -1) {
                ++otherCells;
            }
        }
    }
    EXPECT_EQ(otherCells, 0);
    EXPECT_EQ(terminal.cursorRow(), 1);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    EXPECT_TRUE(terminalGivenBack(terminal));
    // The empty tagline file leaves nothing after the stamp's prefix, but the separator and the
    // stamp are still written.
    EXPECT_EQ(message(), kMessageAfterTheSignature + "---\r\n" + kStampPrefix + "\r\n");
}

// The signature file is a pipe that the test feeds: the run waits on it first while it opens the
// file and then while it copies it. Each time, what the run has already shown must be on the
// terminal, not held back until the run next waits for a key.
TEST_F(ScreenRunTest, ShowsTheLoadingLineAndTheMainScreenWhileTheSignatureIsSlow) {
    RunOptions options = runIn("Only tagline\r\n");
    std::string signature = directory + "/SIGNTURE.ZL";
    // runIn() has written an ordinary file under this name, and mkfifo() fails if the name is
    // taken.
    std::filesystem::remove(signature);
    ASSERT_EQ(::mkfifo(signature.c_str(), 0600), 0);
    PtyTerminal terminal;
    terminal.start(options);
    // Opening a pipe for reading blocks until a writer opens it, and there is none yet. The line
    // can appear here only if it was sent before that open.
    EXPECT_TRUE(terminal.waitForText(1, "Loading, Please Wait . . .", 2000));
    EXPECT_EQ(terminal.bells(), 1);

    // The run prints nothing while it waits for the pipe's writer: an open that does not wait
    // succeeds once the run has opened the pipe for reading.
    int writer = -1;
    // While no reader has the pipe open, a non-blocking open for writing fails and the wait tries
    // again. The descriptor then stays open, so the run finds no end of file and blocks in its
    // copy.
    ASSERT_TRUE(terminal.waitUntil([&] {
        writer = ::open(signature.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0;
    }));
    // The screen expected is the one without the menu, since the signature is still being copied.
    EXPECT_TRUE(terminal.waitUntil(
        [&] { return screenDifferences(terminal, expectedMainScreen()).empty(); }, 2000))
        << screenDifferences(terminal, expectedMainScreen());
    std::string lines = "A. User\r\nSomewhere\r\n";
    // These 20 bytes fit in the pipe at once, so the write cannot come up short. The close that
    // follows gives the run its end of file; without it the menu would never come.
    EXPECT_EQ(::write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::close(writer);
    ASSERT_TRUE(terminal.waitUntil([&] { return menuShown(terminal); }));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
    EXPECT_EQ(message(), kMessageAfterTheSignature + "---\r\n" + kStampPrefix + "Only tagline\r\n");
}

// Whatever the editor left on the screen and whatever the data, the screen around the field is
// the same.
TEST_F(ScreenRunTest, TheMainScreenShowsNoData) {
    PtyTerminal terminal;
    // Fills all 25 rows with coloured text, so a cell the run failed to repaint would show up as a
    // difference.
    for (int row = 1; row <= 25; ++row)
        terminal.feedScreen("\x1b[33;44mleft over by the shell\r\n");
    terminal.start(
        runIn("First tagline\r\nSecond tagline\r\n", "printf 'editor junk\\n\\n\\n'; true"));
    ASSERT_TRUE(terminal.waitUntil([&] { return menuShown(terminal); }));
    ASSERT_TRUE(terminal.waitForKeyWait());
    // Either of the two taglines may be on offer, so the field's characters are taken from the
    // terminal: column 10 from field[0], column 69 from field[59]. Those 60 cells are in effect
    // checked for colour, the rest of the screen for both.
    CellGrid expected = expectedMenuScreen();
    std::string field = cellsText(terminal, 11, 10, 69);
    for (int column = 10; column <= 69; ++column) {
        expected.at(11, column).character =
            fromCodePage437(static_cast<unsigned char>(field[column - 10]));
    }
    EXPECT_EQ(screenDifferences(terminal, expected), "");
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
}

// The field is given without its trailing blanks; the test pads it to 60.
struct TypedCase {
    std::string name;
    std::string keys;  // as the terminal sends them, after E and before Enter
    std::string field;
    int bells = 0;  // besides the one at start
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const TypedCase& typed, std::ostream* out) {
    *out << typed.name;
}

class TypedTaglineTest : public ScreenRunTest, public ::testing::WithParamInterface<TypedCase> {};

// The first Enter ends the entry and returns to the menu with the typed text in the field; the
// second accepts it and ends the run.
TEST_P(TypedTaglineTest, TakesTheTerminalsKeySequences) {
    PtyTerminal terminal;
    terminal.start(runIn(""));
    ASSERT_TRUE(terminal.waitUntil([&] { return menuShown(terminal); }));
    terminal.send("E");
    // Waits until the entry is open, so that the case's keys go to the entry and not to the menu.
    ASSERT_TRUE(terminal.waitForText(11, "<=60 Chr."));
    EXPECT_TRUE(terminal.cursorVisible());
    terminal.send(GetParam().keys);
    terminal.send("\r");
    // Both conditions are needed: the menu must be back, and the length note beside the field must
    // be blank again.
    ASSERT_TRUE(terminal.waitUntil(
        [&] { return menuShown(terminal) && cellsText(terminal, 11, 70, 78) == padded("", 9); }));
    ASSERT_TRUE(terminal.waitForKeyWait());
    EXPECT_EQ(cellsText(terminal, 11, 10, 69), padded(GetParam().field, 60));
    EXPECT_EQ(terminal.bells(), 1 + GetParam().bells);
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
}

// The entry starts by overwriting: after "abc" two Lefts put the cursor on b, and X replaces it,
// giving "aXc". Ins switches to inserting, so XY typed at the start of "abc" gives "XYabc".
// Ctrl-End cuts from the cursor on: in "abcdef", Home and Right put it on b, which leaves "a".
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedTaglineTest,
    ::testing::Values(TypedCase{"Arrows", "abc\x1b[D\x1b[DX", "aXc"},
                      TypedCase{"ArrowsInApplicationMode", "abc\x1bOD\x1bODX\x1bOCY", "aXcY"},
                      TypedCase{"HomeAndEnd", "abc\x1b[HX\x1b[FY", "XbcY"},
                      TypedCase{"HomeAndEndOfAVt220", "abc\x1b[1~X\x1b[4~Y", "XbcY"},
                      TypedCase{"Del", "abc\x1b[H\x1b[3~", "bc"},
                      TypedCase{"Ins", "abc\x1b[H\x1b[2~XY", "XYabc"},
                      TypedCase{"CtrlLeft", "one two\x1b[1;5DX", "one Xwo"},
                      TypedCase{"CtrlRight", "one two\x1b[H\x1b[1;5CX", "one Xwo"},
                      TypedCase{"CtrlEnd", "abcdef\x1b[H\x1b[C\x1b[1;5F", "a"},
                      TypedCase{"Backspace", "abc\x7f", "ab"},
                      TypedCase{"UpRingsTheBell", "ab\x1b[Ac", "abc", 1},
                      TypedCase{"FunctionKeysDoNothing", "a\x1bOP\x1b[15~\x1b[24~b", "ab"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(ScreenRunTest, TheCursorShowsTheModeOnlyDuringTheEntry) {
    PtyTerminal terminal;
    terminal.start(runIn(""));
    ASSERT_TRUE(terminal.waitUntil([&] { return menuShown(terminal); }));
    terminal.send("E");
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.cursorVisible(); }));
    // An underline stands for overwriting, the mode an entry starts in. The Ins key sent below
    // turns it into a block for inserting.
    EXPECT_EQ(terminal.cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
    EXPECT_EQ(terminal.cursorRow(), 11);
    EXPECT_EQ(terminal.cursorColumn(), 10);
    terminal.send("\x1b[2~");
    ASSERT_TRUE(
        terminal.waitUntil([&] { return terminal.cursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK; }));
    EXPECT_TRUE(terminal.cursorVisible());
    terminal.send("\r");
    ASSERT_TRUE(terminal.waitUntil([&] { return menuShown(terminal); }));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
}

// With bySignal the process gets SIGINT; otherwise the byte 3 is sent as a typed key. Both must
// end the same way.
struct BreakCase {
    std::string name;
    bool bySignal;
};

void PrintTo(const BreakCase& breakCase, std::ostream* out) {
    *out << breakCase.name;
}

class BreakDuringEntryTest : public ScreenRunTest,
                             public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakDuringEntryTest, ShowsBreakAfterTheTypedTextThenTheKeyPrompt) {
    PtyTerminal terminal;
    terminal.start(runIn(""));
    ASSERT_TRUE(terminal.waitUntil([&] { return menuShown(terminal); }));
    terminal.send("Eabc\x1b[D\x1b[D");
    // After "abc" the cursor is in column 13, and two Lefts bring it to 11. Waiting for that makes
    // sure the keys have been taken, as a signal could otherwise arrive ahead of them.
    ASSERT_TRUE(terminal.waitUntil(
        [&] { return cellsText(terminal, 11, 10, 12) == "abc" && terminal.cursorColumn() == 11; }));
    if (GetParam().bySignal) {
        terminal.signal(SIGINT);
    } else {
        terminal.send("\x03");
    }
    ASSERT_TRUE(terminal.waitForText(12, "Hit any key to return to system"));
    // "*Break*" starts in column 13, behind the text, and not in column 11 where the cursor stood.
    EXPECT_EQ(cellsText(terminal, 11, 10, 19), "abc*Break*");
    EXPECT_EQ(cellsText(terminal, 12, 1, 31), "Hit any key to return to system");
    // Every file is closed, and the message written out, before the prompt waits.
    EXPECT_EQ(message(), kMessageAfterTheSignature);
    ASSERT_TRUE(terminal.waitForKeyWait());  // past the prompt's pause, which drops keys
    terminal.send("x");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
    // The key that answers the prompt adds nothing: the signature is there, but no separator and
    // no stamp.
    EXPECT_EQ(message(), kMessageAfterTheSignature);
}

INSTANTIATE_TEST_SUITE_P(Breaks, BreakDuringEntryTest,
                         ::testing::Values(BreakCase{"CtrlC", false}, BreakCase{"CtrlBreak", true}),
                         [](const auto& testCase) { return testCase.param.name; });

// The output stays empty unless a case sets it, because a piped run is expected to print nothing
// of its screens.
struct WholeRunCase {
    std::string name;
    std::string input;
    std::string message;  // what follows the signature
    std::string output = {};
};

void PrintTo(const WholeRunCase& run, std::ostream* out) {
    *out << run.name;
}

class PipedWholeRunTest : public ScreenRunTest,
                          public ::testing::WithParamInterface<WholeRunCase> {};

// The tagline file has one line, so every pick offers it.
TEST_P(PipedWholeRunTest, AppendsOneSignatureAndTheStampOfTheAcceptedTagline) {
    RunOptions options = runIn("Only tagline\r\n");
    options.input = GetParam().input;
    PipedRun run = runPiped(options);
    // Holds for every case, including those whose input ends early and the one that reports an
    // error.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, GetParam().output);
    // However many picks a case makes, the signature must appear once.
    EXPECT_EQ(message(), kMessageAfterTheSignature + GetParam().message);
}

// Five groups of ten and "1234567890" make 60 characters, so the X is the 61st and the first to be
// cut.
const std::string kSixtyOne = "123456789 123456789 123456789 123456789 123456789 1234567890X";

// The stamp is added only when Enter is read in the menu, so input that ends earlier leaves the
// signature alone. "E\r\r" accepts an empty tagline, and Esc after "Emine\r" drops the typed one
// for a new pick. Some literals are split because a hex digit would extend the escape before it:
// "\x1bE" would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PipedWholeRunTest,
    ::testing::Values(
        WholeRunCase{"AcceptAtOnce", "\r", "---\r\n" + kStampPrefix + "Only tagline\r\n"},
        WholeRunCase{"EscManyTimes", std::string(12, '\x1b') + "\r",
                     "---\r\n" + kStampPrefix + "Only tagline\r\n"},
        WholeRunCase{"TypedTaglineCutTo60", "E" + kSixtyOne + "\r\r",
                     "---\r\n" + kStampPrefix + kSixtyOne.substr(0, 60) + "\r\n"},
        WholeRunCase{"EThenEnterAtOnce", "E\r\r", "---\r\n" + kStampPrefix + "\r\n"},
        WholeRunCase{"TypedThenAnotherPick", "Emine\r\x1b\r",
                     "---\r\n" + kStampPrefix + "Only tagline\r\n"},
        WholeRunCase{"InputEndsAtOnce", "", ""},
        WholeRunCase{"InputEndsInTheMenu",
                     "\x1b\x1bx\x03\x7f\x08"
                     "5",
                     ""},
        WholeRunCase{"InputEndsAfterATypedTagline", "Etyped\r", ""},
        WholeRunCase{"InputEndsDuringTheEntry",
                     "\x1b"
                     "Etyped",
                     "", "\r\nInput past end of file in module ZELTO    at address 000D:0001\r\n"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace zelto::testing
