/*
 * Drives a console through an emulated terminal and checks that the terminal shows what the
 * console's cell model holds. Text goes into the console, flush hands the screen model to the
 * display, the renderer turns it into bytes, and the emulated screen reads those bytes back as
 * cells, so a comparison has to come after a flush. The bytes are also kept whole, which lets
 * tests weigh them against a floor and scan them for controls that came from the text. Further
 * tests check the code page 437 glyph table and the cells that wide, combining and control
 * characters take.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "base/text_line.h"
#include "base/utf8.h"
#include "screen/console.h"
#include "screen/glyphs.h"
#include "screen/main_screen.h"
#include "screen/renderer.h"
#include "screen/tagline_menu.h"
#include "screen/terminal_console.h"
#include "screen/terminal_sequences.h"
#include "support/cp437_text.h"
#include "support/emulated_screen.h"
#include "support/frame_floor.h"

namespace zelto {
namespace {

using testing::cp437;
using testing::floorBytes;
using testing::paintVariedCells;

using testing::EmulatedScreen;

// The console's display: the renderer's bytes go into an emulated terminal.
class EmulatedDisplay final : public Display {
  public:
    explicit EmulatedDisplay(TerminalGeometry geometry)
        : geometry_(geometry), renderer_(geometry), screen_(geometry.rows, geometry.columns) {}

    void present(const ScreenModel& shown) override {
        // The reset comes before the addition, so a frame that both clears and scrolls keeps its
        // own scrolls in the count. With the order swapped the count would be zero, and
        // expectShellFollowsTheScrolls would look for the shell's rows in the wrong place.
        if (shown.effects.cleared) scrolls_ = 0;
        scrolls_ += shown.effects.scrolls;
        std::string bytes = renderer_.update(shown);
        // Bytes are kept in the order sent, across frames. What a test feeds straight into
        // screen() does not pass here, so it counts neither in the size nor in the scan.
        output_ += bytes;
        screen_.feed(bytes);
    }
    // Only the renderer is told; the emulated screen keeps whatever it shows. The next present has
    // to repaint it, which is what the repaint step relies on.
    void invalidate() override { renderer_.invalidate(geometry_); }

    const TerminalGeometry& geometry() const { return geometry_; }
    EmulatedScreen& screen() { return screen_; }
    const std::string& output() const { return output_; }
    // The rows the text area scrolled since the start or the last clear.
    int scrolls() const { return scrolls_; }

  private:
    int scrolls_ = 0;
    TerminalGeometry geometry_;
    Renderer renderer_;
    EmulatedScreen screen_;
    std::string output_;
};

// The expected glyph depends on the terminal as well as on the cell: a UTF-8 terminal gets the
// character as it is shown, another one the single ASCII character that stands in for it.
char32_t expectedGlyph(char32_t character, bool utf8) {
    return utf8 ? shownCharacter(character) : static_cast<char32_t>(asciiStandIn(character));
}

// Every cell the console wrote and the terminal has, compared: glyph, foreground, background;
// and the cursor, hidden, where the console's stands.
void expectScreenMatches(const Console& console, EmulatedDisplay& display) {
    const TerminalGeometry& geometry = display.geometry();
    EmulatedScreen& screen = display.screen();
    std::ostringstream mismatches;
    int count = 0;
    for (int row = 1; row <= std::min(kRows, geometry.rows); ++row) {
        for (int column = 1; column <= std::min(kColumns, geometry.columns); ++column) {
            // An unwritten cell still belongs to whatever was on the terminal before the console
            // started, so the model has nothing to compare; expectShellFollowsTheScrolls looks at
            // those cells.
            if (!console.screen().isWritten(row, column)) continue;
            const Cell& cell = console.cells().at(row, column);
            char32_t glyph = expectedGlyph(cell.character, geometry.utf8);
            if (screen.glyphAt(row, column) != glyph ||
                screen.foregroundAt(row, column) != cell.colour.foreground ||
                screen.backgroundAt(row, column) != cell.colour.background) {
                // Each mismatch is counted but only the first five are described, so a screen that
                // is wrong throughout still gives a readable message.
                if (++count <= 5) {
                    mismatches << " (" << row << "," << column << "): shows U+" << std::hex
                               << static_cast<unsigned>(screen.glyphAt(row, column)) << std::dec
                               << " " << screen.foregroundAt(row, column) << "/"
                               << screen.backgroundAt(row, column) << ", holds U+" << std::hex
                               << static_cast<unsigned>(glyph) << std::dec << " "
                               << int(cell.colour.foreground) << "/" << int(cell.colour.background)
                               << ";";
                }
            }
        }
    }
    EXPECT_EQ(count, 0) << "cells differ:" << mismatches.str();
    // The console's column is cut to the last one the terminal has: with 60 columns, a console
    // cursor at column 75 is expected at 60.
    int column = std::min({console.column(), kColumns, geometry.columns});
    // A console on row 25 has no matching row on a terminal of 24, so the cursor's place is left
    // unchecked there.
    if (console.row() <= geometry.rows) {
        EXPECT_EQ(screen.cursorRow(), console.row());
        EXPECT_EQ(screen.cursorColumn(), column);
    }
    EXPECT_FALSE(screen.cursorVisible());
    EXPECT_EQ(screen.unrecognised(), 0);
    // gtest evaluates the streamed message only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(screen.otherProperties().empty()) << screen.otherProperties().front();
}

// The alphabet starts over after 26 letters: letters(80, 'A') is three whole alphabets followed by
// "AB".
std::string letters(std::size_t count, char first = 'a') {
    std::string text;
    for (std::size_t at = 0; at < count; ++at) text += static_cast<char>(first + at % 26);
    return text;
}

// The name is more than a label. The fidelity test stops checking the shell's lines at a step
// whose name starts with "repaint", and checks the terminal's far corner after one that starts
// with "clear", so renaming a step can switch a check on or off.
struct Step {
    std::string name;
    std::function<void(Console&, EmulatedDisplay&)> action;
};

// Lines from first up to last, each in its colours, scrolling the text area once it is full.
std::function<void(Console&, EmulatedDisplay&)> scrollingLines(int first, int last) {
    // Both bounds are captured by value because the returned function runs after this call has
    // ended.
    return [first, last](Console& console, EmulatedDisplay&) {
        for (int line = first; line < last; ++line) {
            console.setColour(line % 16, (line / 2) % 8);
            console.printLine(cp437("line " + std::to_string(line) + "\tafter a tab\t|"));
        }
    };
}

// The steps run in order on one console, each starting from the cursor, colours and cells the one
// before it left. The line end that must spare row 25, for instance, needs the cursor still on the
// row that the previous step filled, so steps cannot be reordered or dropped freely.
const std::vector<Step>& varietySteps() {
    static const std::vector<Step> steps = {
        {"loading line at the prompt",
         [](Console& console, EmulatedDisplay&) {
             // One of the two bells counted at the end of the test; the other is the \x07 in the
             // control characters step.
             console.bell();
             console.printLine(cp437("Loading, Please Wait . . ."));
         }},
        {"colours on one row",
         [](Console& console, EmulatedDisplay&) {
             console.setColour(14, 1);
             console.printText(cp437("yellow on blue"));
             console.setColour(15, 4);
             console.printText(cp437(" white on red "));
             console.setColour(20, 2);  // blinking red on green: blink is not shown
             console.printLine(cp437("blink"));
         }},
        {"scrolling in steps, lines 0-6", scrollingLines(0, 7)},
        {"scrolling in steps, lines 7-13", scrollingLines(7, 14)},
        {"scrolling in steps, lines 14-20", scrollingLines(14, 21)},
        {"scrolling in steps, lines 21-27", scrollingLines(21, 28)},
        {"scrolling in steps, lines 28-29", scrollingLines(28, 30)},
        {"row 25 filled",
         [](Console& console, EmulatedDisplay&) {
             console.moveCursor(25, 1);
             console.setColour(0, 7);
             console.printText(cp437(letters(80, 'A')));
         }},
        {"line end on row 25 scrolls the text area only",
         [](Console& console, EmulatedDisplay&) { console.printLine(cp437("")); }},
        {"control characters",
         [](Console& console, EmulatedDisplay&) {
             console.setColour(11, 0);
             // The literal is broken before "down" because d is a hexadecimal digit: in one piece,
             // \x1cd would be read as a single escape.
             console.printText(
                 cp437("\x0bhome\x1f\x1f\x1c\x1c"
                       "down\x1e"
                       "up\x1d\x1dleft\x07"));
             // Columns 75 to 80 take the six characters "wrappe"; the other six have to go on past
             // the end of the text area's last row.
             console.moveCursor(24, 75);
             console.printText(cp437("wrapped text"));
         }},
        {"blank runs in colours",
         [](Console& console, EmulatedDisplay&) {
             // The runs fill the row exactly: 30 blanks, then 7 + 1 + 5 cells around an x, then 37
             // blanks make 80. A blank shows nothing but its background, so a run that is cut
             // short can be noticed by that colour alone.
             console.moveCursor(5, 1);
             console.setColour(2, 4);
             console.printText(cp437(std::string(30, ' ')));
             console.setColour(2, 1);
             console.printText(cp437(std::string(7, ' ') + "x" + std::string(5, ' ')));
             console.setColour(7, 0);
             console.printText(cp437(std::string(37, ' ')));
         }},
        {"many scrolls in one frame",
         [](Console& console, EmulatedDisplay&) {
             // Forty lines are more than the text area has rows, and no flush comes between them,
             // so the renderer receives one frame in which the first lines have already scrolled
             // away.
             for (int line = 0; line < 40; ++line) {
                 console.setColour(15 - line % 16, line % 8);
                 console.printLine(cp437(letters(static_cast<std::size_t>(line * 3 % 81), 'a')));
             }
         }},
        {"form feed in the current colour",
         [](Console& console, EmulatedDisplay&) {
             console.setColour(12, 7);
             console.printText(cp437("gone\x0cstays"));
         }},
        {"repaint after the terminal lost its content",
         [](Console& console, EmulatedDisplay& display) {
             // Fed directly into the terminal, past the renderer, which still believes in the
             // screen it last drew.
             for (int row = 1; row <= kRows; ++row) {
                 display.screen().feed("\x1b[" + std::to_string(row) + "H\x1b[44m" +
                                       std::string(kColumns, '#') + "\x1b[0m");
             }
             // Without this call the renderer would send only the new text, and the # cells would
             // stay on the screen.
             display.invalidate();
             console.printText(cp437(" more"));
         }},
        {"clear screen in a colour",
         [](Console& console, EmulatedDisplay&) {
             console.setColour(7, 1);
             console.clearScreen();
             console.moveCursor(12, 30);
             console.setColour(10, 0);
             console.printText(cp437("centre"));
         }},
        {"last cell of the screen",
         [](Console& console, EmulatedDisplay&) {
             // A glyph in the bottom right corner is where a terminal's automatic wrap could
             // scroll the whole screen; that would show here as cells displaced by a row.
             console.moveCursor(25, 80);
             console.setColour(14, 4);
             console.printText(cp437("Z"));
             console.moveCursor(24, 80);
             console.printText(cp437("Y"));
         }},
    };
    return steps;
}

}  // namespace

// Stands between the two unnamed namespaces because gtest finds it by argument-dependent lookup,
// which does not search unnamed namespaces nested in the type's own.
void PrintTo(const TerminalGeometry& geometry, std::ostream* out) {
    *out << geometry.rows << "x" << geometry.columns << (geometry.utf8 ? " UTF-8" : " ASCII");
}

namespace {

class RenderFidelityTest : public ::testing::TestWithParam<TerminalGeometry> {};

// A shell's screen: every row full of its own letter, and a prompt on row 10.
constexpr int kPromptRow = 10;

// Neighbouring rows differ, so a row that moved can be told from one that stayed. Row 1 is all a,
// row 11 all k, and on a terminal of 30 rows the letters start over with a on row 27. The prompt
// row is a $ followed by blanks.
char32_t shellGlyph(int row, int column) {
    if (row == kPromptRow) return column == 1 ? U'$' : U' ';
    return static_cast<char32_t>(U'a' + (row - 1) % 26);
}

void drawShell(EmulatedScreen& screen, int rows, int columns) {
    for (int row = 1; row <= rows; ++row) {
        std::string line;
        for (int column = 1; column <= columns; ++column) {
            line += static_cast<char>(shellGlyph(row, column));
        }
        screen.feed("\x1b[" + std::to_string(row) + "H" + line);
    }
    // Leaves the cursor after the prompt, at the same row and column the test then reports to the
    // console through takeCursorPosition.
    screen.feed("\x1b[" + std::to_string(kPromptRow) + ";3H");
}

// The cells the console never wrote still show the shell's lines, moved up as far as the text
// area scrolled; row 25 and the cells beyond the 80 x 25 never move.
void expectShellFollowsTheScrolls(const Console& console, EmulatedDisplay& display) {
    const TerminalGeometry& geometry = display.geometry();
    // On a terminal shorter than the text area the scrolling rows end at the terminal's last row:
    // 20 for a terminal of 20 rows, 24 for one of 25 or more.
    int bottom = std::min(kTextAreaRows, geometry.rows);
    int wrong = 0;
    for (int row = 1; row <= geometry.rows; ++row) {
        for (int column = 1; column <= geometry.columns; ++column) {
            bool model = row <= kRows && column <= kColumns;
            if (model && console.screen().isWritten(row, column)) continue;
            // After 3 scrolls, row 5 has to show what the shell drew on row 8, an h. Rows below
            // the text area keep their own letter.
            int from = row <= bottom ? row + display.scrolls() : row;
            // A source row below the text area means a line that scrolled in empty: with 24 rows
            // and 3 scrolls, row 22 would come from row 25, so a blank is expected instead.
            char32_t expected = row > bottom || from <= bottom ? shellGlyph(from, column) : U' ';
            if (row <= bottom && column > kColumns) continue;  // the region's full width scrolls
            // All wrong cells are passed over after the first, which is enough to find the fault
            // and keeps one bad scroll from filling the log.
            if (display.screen().glyphAt(row, column) != expected && ++wrong == 1) {
                ADD_FAILURE() << "unwritten cell (" << row << "," << column << ") after "
                              << display.scrolls() << " scrolls";
            }
        }
    }
}

// Checks after each step rather than once at the end, so that a failure names the step that caused
// it and covers the renderer's changes from one frame to the next. The shell is drawn first to
// give the terminal content the console knows nothing about.
TEST_P(RenderFidelityTest, TheTerminalShowsTheCellModelAfterEveryStep) {
    TerminalGeometry geometry = GetParam();
    EmulatedDisplay display(geometry);
    drawShell(display.screen(), geometry.rows, geometry.columns);
    TerminalConsole terminal(&display, nullptr);
    Console& console = terminal.console();
    console.takeCursorPosition(kPromptRow, 3, CursorTaken::AtStart);
    bool shellKnown = true;
    for (const auto& step : varietySteps()) {
        SCOPED_TRACE(step.name);
        // The repaint step overwrites the shell's lines with # cells, so from here on there is
        // nothing left to follow, and the flag is not set again.
        if (step.name.starts_with("repaint")) shellKnown = false;
        step.action(console, display);
        terminal.flush();
        expectScreenMatches(console, display);
        if (shellKnown) expectShellFollowsTheScrolls(console, display);
        // Only a terminal with more rows than the model has cells below it. At 30 x 100 the corner
        // (30,100) held a shell letter until the clear, which has to blank it although it lies
        // outside the model.
        if (step.name.starts_with("clear") && geometry.rows > kRows) {
            EXPECT_EQ(display.screen().glyphAt(geometry.rows, geometry.columns), U' ');
        }
    }
    EXPECT_EQ(display.screen().bells(), 2);
}

// gtest accepts only letters, digits and underscores in a test name, so this gives "25x80Utf8"
// where PrintTo may write "25x80 UTF-8".
std::string geometryName(const ::testing::TestParamInfo<TerminalGeometry>& info) {
    return std::to_string(info.param.rows) + "x" + std::to_string(info.param.columns) +
           (info.param.utf8 ? "Utf8" : "Ascii");
}

// The model's own size is run with both kinds of glyphs. The larger terminal has cells outside the
// model, the one of 24 rows lacks only row 25, and the smallest cuts the model on both sides.
INSTANTIATE_TEST_SUITE_P(Terminals, RenderFidelityTest,
                         ::testing::Values(TerminalGeometry{25, 80, true},
                                           TerminalGeometry{25, 80, false},
                                           TerminalGeometry{30, 100, true},
                                           TerminalGeometry{24, 80, true},
                                           TerminalGeometry{20, 60, true}),
                         geometryName);

TEST(RenderTest, ACleanFrameAfterAFrameSendsOnlyTheCursor) {
    EmulatedDisplay display(TerminalGeometry{});
    TerminalConsole terminal(&display, nullptr);
    Console& console = terminal.console();
    console.printText(cp437("some text"));
    terminal.flush();
    // The second flush must add no byte at all. The "!" then costs exactly one, because the cursor
    // already stands in its place and the colour is the one last sent.
    std::size_t before = display.output().size();
    terminal.flush();
    EXPECT_EQ(display.output().size(), before);
    console.printText(cp437("!"));
    terminal.flush();
    EXPECT_EQ(display.output().substr(before), "!");
}

// A whole frame against the least any renderer must send for it: each cell's glyph, the part
// of the colour that changes between runs of one colour, one cursor move to the start of each
// row and one to where the cursor rests. Bytes beyond that are the renderer's overhead.
//
// At most 15% over: a cursor move at a row's start and a colour change per run are needed
// anyway, so what a careful renderer adds is the odd colour sent whole; a renderer that moves
// the cursor or sets the colour for every cell sends twice the floor and more.
constexpr double kMostFrameBytesOverFloor = 1.15;

// The menu goes over the main screen, so the order of the two calls decides what the frame holds.
void paintMainScreenAndMenu(Console& console) {
    drawMainScreen(console);
    paintMenu(console, TextLine::fromCp437(Cp437Text(
                           "A tagline of exactly sixty characters, to fill the field...")));
}

// The painter is a plain function pointer, so a case can name a free function that takes the
// console but not a lambda with captures.
struct FrameCase {
    std::string name;
    void (*paint)(Console&);
};

void PrintTo(const FrameCase& frame, std::ostream* out) {
    *out << frame.name;
}

class FrameBytesTest : public ::testing::TestWithParam<FrameCase> {};

// Painted on a fresh console into a terminal that knows nothing yet: the first frame is the whole
// screen, in one present.
TEST_P(FrameBytesTest, AWholeScreenCostsAtMostFifteenPercentOverTheFloor) {
    EmulatedDisplay display(TerminalGeometry{});
    TerminalConsole terminal(&display, nullptr);
    Console& console = terminal.console();
    GetParam().paint(console);
    terminal.flush();
    // Comes before the byte count, so that a frame cannot pass as cheap by leaving cells out.
    expectScreenMatches(console, display);
    // Worked out from the cells just painted, so the limit follows the screen: a floor of 2000
    // bytes allows 2300.
    const std::size_t floor = floorBytes(console);
    EXPECT_LE(static_cast<double>(display.output().size()),
              kMostFrameBytesOverFloor * static_cast<double>(floor))
        << display.output().size() << " bytes where the floor is " << floor;
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameBytesTest,
                         ::testing::Values(FrameCase{"VariedCells", paintVariedCells},
                                           FrameCase{"MainScreenAndMenu", paintMainScreenAndMenu}),
                         [](const auto& test) { return test.param.name; });

// Known glyphs of code page 437, for a check of the table behind the comparisons above.
struct GlyphCase {
    // Has to lie between 0 and 0xFF: glyphByteName uses its upper half as an index into sixteen
    // digits, and a larger value would read past them.
    int byte;
    char32_t glyph;
};

class GlyphTableTest : public ::testing::TestWithParam<GlyphCase> {};

// "ByteB0" for the byte 0xB0.
std::string glyphByteName(const ::testing::TestParamInfo<GlyphCase>& test) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("Byte") + kDigits[test.param.byte >> 4] + kDigits[test.param.byte & 0xF];
}

TEST_P(GlyphTableTest, ShowsTheCodePageGlyph) {
    EXPECT_EQ(codePage437Glyph(static_cast<unsigned char>(GetParam().byte)), GetParam().glyph);
}

// The cases take in bytes that act as controls in a text, such as 0x07 and 0x0A, which have glyphs
// of their own. 0x00 gives a plain space and 0xFF a no-break space, so the two blanks stay apart.
INSTANTIATE_TEST_SUITE_P(
    CodePage437, GlyphTableTest,
    ::testing::Values(GlyphCase{0x00, U' '}, GlyphCase{0x01, U'☺'}, GlyphCase{0x07, U'•'},
                      GlyphCase{0x0A, U'◙'}, GlyphCase{0x1A, U'→'}, GlyphCase{0x1B, U'←'},
                      GlyphCase{0x1F, U'▼'}, GlyphCase{0x41, U'A'}, GlyphCase{0x7F, U'⌂'},
                      GlyphCase{0x80, U'Ç'}, GlyphCase{0x9B, U'¢'}, GlyphCase{0x9F, U'ƒ'},
                      GlyphCase{0xA8, U'¿'}, GlyphCase{0xB0, U'░'}, GlyphCase{0xC5, U'┼'},
                      GlyphCase{0xCD, U'═'}, GlyphCase{0xDB, U'█'}, GlyphCase{0xE1, U'ß'},
                      GlyphCase{0xE6, U'µ'}, GlyphCase{0xF9, U'∙'}, GlyphCase{0xFA, U'·'},
                      GlyphCase{0xFE, U'■'}, GlyphCase{0xFF, U'\u00A0'}),
    glyphByteName);

TEST(GlyphTableTest, TypedCharactersMapBackToTheirBytes) {
    // The way back is checked for the upper half only, where each glyph has to lead to the byte it
    // came from.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        EXPECT_EQ(toCodePage437(codePage437Glyph(static_cast<unsigned char>(byte))), byte);
    }
    for (int byte = 0; byte <= 0xFF; ++byte) {
        char stand = asciiStandIn(fromCodePage437(static_cast<unsigned char>(byte)));
        // The range is printable ASCII. Where char is signed, a byte from 0x80 up is negative and
        // fails the lower bound, so it cannot slip through.
        EXPECT_TRUE(stand >= 0x20 && stand < 0x7F) << byte;
    }
}

// What reaches the terminal that is not a glyph: the renderer's own sequences, bells and the
// line feeds that scroll. Anything else is a fault.
struct OutputScan {
    std::vector<std::string> faults;
    // The closing letter of each control sequence, in the order met; a test compares them with the
    // letters it allows.
    std::string csiFinals;
};

// Walks the output one element at a time: an escape sequence, a control, an ASCII character or a
// whole UTF-8 character. After a fault it moves on and keeps scanning, so one call gathers all the
// faults it meets.
OutputScan scanOutput(const std::string& bytes, bool utf8) {
    OutputScan scan;
    std::size_t at = 0;
    // Takes the position by reference and reports where it stands at the call, so a fault has to
    // be recorded before the position moves on.
    auto fault = [&](const std::string& what) {
        scan.faults.push_back(what + " at byte " + std::to_string(at));
    };
    while (at < bytes.size()) {
        auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == 0x1B) {
            // The two-byte sequences that save and restore the cursor have no bracket and no final
            // letter to collect, so they are accepted here.
            if (at + 1 < bytes.size() && (bytes[at + 1] == '7' || bytes[at + 1] == '8')) {
                at += 2;
                continue;
            }
            if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
                fault("ESC outside a control sequence");
                ++at;
                continue;
            }
            // Parameter and intermediate bytes run from 0x20 to 0x3F, and the byte that ends a
            // sequence from 0x40 to 0x7E. For ESC [ 3 1 m the loop stops at the m, which is the
            // final byte.
            std::size_t end = at + 2;
            while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] < 0x40) ++end;
            if (end >= bytes.size() || bytes[end] < 0x40 || bytes[end] > 0x7E) {
                fault("unterminated control sequence");
                // Goes on at the byte that broke the sequence, so that byte is judged on its own
                // as well.
                at = end;
                continue;
            }
            scan.csiFinals += bytes[end];
            at = end + 1;
        } else if (byte == 0x07 || byte == 0x0A) {
            ++at;
        } else if (byte < 0x20 || byte == 0x7F) {
            fault("control byte " + std::to_string(byte));
            ++at;
        } else if (byte < 0x80) {
            ++at;
        } else if (!utf8) {
            fault("high byte " + std::to_string(byte));
            ++at;
        } else {
            // The lead byte gives the length. A byte from 0x80 to 0xBF can only follow a lead, so
            // meeting one here gives 0 and counts as broken.
            std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
            if (length == 0 || at + length > bytes.size()) {
                fault("broken UTF-8");
                ++at;
                continue;
            }
            char32_t code = byte & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
            for (std::size_t follow = 1; follow < length; ++follow) {
                code = (code << 6) | (static_cast<unsigned char>(bytes[at + follow]) & 0x3Fu);
            }
            // A C1 control arrives as two bytes that look harmless one by one: 0xC2 0x85 gives 2
            // << 6 | 5, which is 0x85, so only the decoded value reveals it.
            if (code >= 0x80 && code <= 0x9F) fault("C1 control");
            at += length;
        }
    }
    return scan;
}

// Built by appending, because the first byte is zero and would end a string made from a C literal.
std::string allBytes() {
    std::string text;
    for (int byte = 0; byte < 256; ++byte) text += static_cast<char>(byte);
    return text;
}

struct HostileCase {
    std::string name;
    std::string text;
    bool utf8;
};

std::string hostileName(const ::testing::TestParamInfo<HostileCase>& param) {
    return param.param.name;
}

void PrintTo(const HostileCase& hostileCase, std::ostream* out) {
    *out << hostileCase.name;
}

class HostileTextTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTextTest, ReachesTheTerminalOnlyAsGlyphs) {
    TerminalGeometry geometry{25, 80, GetParam().utf8};
    EmulatedDisplay display(geometry);
    TerminalConsole terminal(&display, nullptr);
    Console& console = terminal.console();
    console.moveCursor(3, 1);
    console.printText(cp437(GetParam().text));
    terminal.flush();
    expectScreenMatches(console, display);
    OutputScan scan = scanOutput(display.output(), geometry.utf8);
    EXPECT_TRUE(scan.faults.empty()) << scan.faults.front();
    // These are the final letters the renderer may use. The n that ends \x1b[6n in one of the
    // texts is not among them, so that sequence would show here if it were passed through.
    EXPECT_EQ(scan.csiFinals.find_first_not_of("HmXJrlhq"), std::string::npos) << scan.csiFinals;
    const std::string& text = GetParam().text;
    // Each 0x07 in the text rings once and nothing else may ring: the text of all bytes has to
    // give exactly one bell.
    EXPECT_EQ(display.screen().bells(), std::count(text.begin(), text.end(), '\x07'));
}

// The literals are broken after \x9b and after the last \x1b because the next characters, 2 and c,
// are hexadecimal digits and would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileTextTest,
    ::testing::Values(HostileCase{"EveryByteUtf8", allBytes(), true},
                      HostileCase{"EveryByteAscii", allBytes(), false},
                      HostileCase{"SequencesInData",
                                  "\x1b]0;title\x1b\\\x1b[?1049h\x1b[31m\x1b[6n\x9b"
                                  "2J\x90q\x9c\x1b"
                                  "c",
                                  true},
                      HostileCase{"C1Bytes",
                                  std::string("\x80\x85\x8d\x8e\x8f\x90\x9b\x9d\x9e\x9f"), true}),
    hostileName);

TEST(RenderTest, EveryByteWrittenAsAGlyphShowsItsGlyph) {
    EmulatedDisplay display(TerminalGeometry{});
    TerminalConsole terminal(&display, nullptr);
    Console& console = terminal.console();
    console.moveCursor(2, 1);
    for (int byte = 0; byte < 256; ++byte) {
        // putCharacter stores a glyph where printText would obey a control: byte 0x07 has to
        // appear as a bullet, and the bell count below has to stay at zero.
        console.putCharacter(fromCodePage437(static_cast<unsigned char>(byte)));
    }
    terminal.flush();
    for (int byte = 0; byte < 256; ++byte) {
        // Bytes fill the rows from row 2 on: byte 80 stands at (3,1) and byte 255 at (5,16).
        int row = 2 + byte / kColumns, column = 1 + byte % kColumns;
        EXPECT_EQ(display.screen().glyphAt(row, column),
                  codePage437Glyph(static_cast<unsigned char>(byte)))
            << "byte " << byte;
    }
    EXPECT_EQ(display.screen().bells(), 0);
    EXPECT_TRUE(scanOutput(display.output(), true).faults.empty());
}

// Characters of the Unix text form: each is shown in the cells a terminal gives it (two for a
// wide one, a mark or joiner in the cell of the character before it), never as a control, and
// what follows them stands where the console put it.
struct ShownCase {
    std::string name;
    std::u32string characters;
    std::u32string onUtf8;  // what a UTF-8 terminal shows in the cells, one after the other
    std::string onAscii;    // what another terminal shows
    int cells;              // the cells they take
};

class ShownCharacterTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownCharacterTest, TakesTheCellsOfItsWidth) {
    for (bool utf8 : {true, false}) {
        EmulatedDisplay display(TerminalGeometry{kRows, kColumns, utf8});
        TerminalConsole terminal(&display, nullptr);
        Console& console = terminal.console();
        console.moveCursor(4, 1);
        // The bar marks where the text ends. If the console and the terminal disagreed on a width,
        // it would not stand in the cell just after the expected ones.
        console.printText(TextLine(GetParam().characters + U"|"));
        terminal.flush();
        std::u32string shown;
        for (int column = 1; column <= GetParam().cells; ++column) {
            // A cell can give more than one character or none: a letter comes with its combining
            // mark, and the second half of a wide character adds nothing on UTF-8. So "a中文b" fills
            // six cells and reads back as four characters.
            shown += display.screen().charactersAt(4, column);
        }
        std::u32string expected = GetParam().onUtf8;
        // Copies char by char into 32-bit characters, which is exact because these strings hold
        // only ASCII.
        if (!utf8) expected = std::u32string(GetParam().onAscii.begin(), GetParam().onAscii.end());
        EXPECT_EQ(shown, expected) << (utf8 ? "UTF-8" : "ASCII");
        EXPECT_EQ(display.screen().glyphAt(4, GetParam().cells + 1), U'|');
        EXPECT_TRUE(scanOutput(display.output(), utf8).faults.empty());
    }
}

// In ASCII a wide character becomes a question mark and a blank, which keeps its two cells: "ok
// 😀!" takes 3 + 2 + 1 = 6 either way. A mark at the start of a row has no character to join, so it
// takes a cell of its own as a question mark.
INSTANTIATE_TEST_SUITE_P(
    Characters, ShownCharacterTest,
    ::testing::Values(ShownCase{"Latin", U"Café über", U"Café über", "Cafe uber", 9},
                      ShownCase{"NotInCodePage437", U"5€ À", U"5€ À", "5? ?", 4},
                      ShownCase{"BoxDrawing", U"░■", U"░■", "#?", 2},
                      ShownCase{"WideLetters", U"a中文b", U"a中文b", "a? ? b", 6},
                      ShownCase{"Emoji", U"ok 😀!", U"ok 😀!", "ok ? !", 6},
                      ShownCase{"CombiningMark", U"e\u0301x", U"e\u0301x", "ex", 2},
                      // Drawn apart, the joiner not sent: terminals disagree on the width of
                      // the joined glyph.
                      ShownCase{"ZeroWidthJoinerSequence", U"\U0001F469\u200D\U0001F4BB!",
                                U"\U0001F469\U0001F4BB!", "? ? !", 5},
                      ShownCase{"MarkWithoutALetter", U"\u0301a", U"?a", "?a", 2},
                      ShownCase{"ZeroWidthSpaceAndBidiControls", U"a\u200Bb\u202Ec", U"a?b?c",
                                "a?b?c", 5},
                      ShownCase{"C1Controls", U"\u0085\u009B2J", U"??2J", "??2J", 4},
                      ShownCase{"EscAndDeleteAsPictures", U"\x1b[1m\x7f", U"←[1m⌂", "?[1m?", 5}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
