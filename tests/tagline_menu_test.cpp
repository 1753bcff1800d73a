/*
 * Drives the tagline menu with scripted keys and compares the whole console, cell by cell, with an
 * expected picture. The fixture draws the main screen and keeps a copy of it; a test lays overlays
 * on that copy to describe what the menu should have changed, so a stray write anywhere else shows
 * up as a difference. Some tests only paint the menu, others run it to a choice, and the last ones
 * look at the screen during an entry and after one that is too long for the field.
 */
#include "screen/tagline_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "screen/console.h"
#include "screen/main_screen.h"
#include "support/bell_counter.h"
#include "support/cell_compare.h"
#include "support/main_screen_layout.h"
#include "support/scripted_keys.h"
#include "tagline/picker.h"

namespace zelto::testing {
namespace {

using Keys = std::vector<Key>;
using testing::operator+;

const std::string kHint = "<E> To Enter Your Own Tagline (60 Chars max.)";
// Exactly 60 characters, the width of the field, with a blank at the end, so that losing a
// trailing blank would show.
const std::string kSixty = "123456789 abcdefghi ABCDEFGHI 123456789 abcdefghi ABCDEFGHI ";

// Text written from a cell on, in one colour.
struct Overlay {
    int row, column;
    std::string text;
    int foreground, background;
};

// Works on its own copy of the grid, so mainScreen stays as it was. Rows and columns count from 1,
// each byte is one code page 437 cell, and nothing wraps: text that goes on to another row needs a
// second overlay. Where overlays overlap, the later one wins.
CellGrid withOverlays(CellGrid grid, const std::vector<Overlay>& overlays) {
    for (const Overlay& overlay : overlays) {
        for (std::size_t at = 0; at < overlay.text.size(); ++at) {
            grid.at(overlay.row, overlay.column + static_cast<int>(at)) =
                Cell{fromCodePage437(static_cast<unsigned char>(overlay.text[at])),
                     Colour{static_cast<std::uint8_t>(overlay.foreground),
                            static_cast<std::uint8_t>(overlay.background), false}};
        }
    }
    return grid;
}

// Fills up with blanks to the width, but also cuts text that is longer.
std::string padded(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

// The menu as paintMenu leaves it over the main screen, with the field showing the text given.
std::vector<Overlay> menuShowing(const std::string& field) {
    // The field takes columns 10 to 69 of row 11. The nine blanks from column 70 to 78 cover the
    // place where the entry mark "<=60 Chr." stands while a tagline is typed.
    return {{11, 10, padded(field, 60), 14, 1}, {11, 70, "         ", 7, 7}, {14, 20, kHint, 4, 7}};
}

// Keeps the order, so the overlays on the right are drawn over those on the left.
std::vector<Overlay> operator+(std::vector<Overlay> overlays, const std::vector<Overlay>& more) {
    overlays.insert(overlays.end(), more.begin(), more.end());
    return overlays;
}

// Rows 1 to 24 only; the last row of the screen keeps what the main screen put there.
std::vector<Overlay> textAreaBlank(int foreground, int background) {
    std::vector<Overlay> rows;
    for (int row = 1; row <= 24; ++row)
        rows.push_back({row, 1, padded("", 80), foreground, background});
    return rows;
}

class TaglineMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests share one console, so each starts by replacing it and inherits no cells,
        // colour or cursor from the test before.
        console() = Console();
        console().attach(&bells, &keys);
        keys.watch(&console());
        drawMainScreen();
        // Taken before the menu paints anything, as the background for every expected picture.
        mainScreen = console().cells();
    }
    // The console outlives the fixture, so it must let go of keys and bells before they are
    // destroyed.
    void TearDown() override { console().attach(nullptr, nullptr); }

    // Runs the menu over the tagline on offer; the tagline it ended with is left in `tagline`.
    MenuChoice runMenu(const Keys& script) {
        keys.add(script);
        MenuOutcome outcome = runTaglineMenu(tagline, TextForm::Dos);
        // The script must be used up exactly; keys left over mean that the menu ended too early.
        EXPECT_EQ(keys.remaining(), 0u);
        tagline = outcome.tagline;
        return outcome.choice;
    }

    // The cursor and colour the menu leaves behind, the same after painting alone as after a
    // choice.
    void expectMenuPollState() {
        EXPECT_EQ(console().row(), 15);
        EXPECT_EQ(console().column(), 1);
        EXPECT_EQ(console().colour(), (Colour{7, 0, false}));
        EXPECT_EQ(console().cursorShape(), CursorShape::Hidden);
    }

    ScriptedKeys keys;
    BellCounter bells;
    CellGrid mainScreen;
    TextLine tagline;
};

struct PaintCase {
    std::string name;
    Text tagline;
    std::vector<Overlay> overlays;
};

void PrintTo(const PaintCase& paint, std::ostream* out) {
    *out << paint.name;
}

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from Test
// and a second Test base would be ambiguous.
class MenuPaintTest : public TaglineMenuTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(MenuPaintTest, PaintsTheFieldAndTheHintOverTheMainScreen) {
    paintMenu(TextLine::fromCp437(Cp437Text(GetParam().tagline)));
    EXPECT_EQ(cellDifferences(withOverlays(mainScreen, GetParam().overlays), console().cells()),
              "");
    expectMenuPollState();
}

// A line feed and a carriage return both go on at column 1 of the next row, so "ab" stays in the
// field and "cd" starts row 12. A form feed blanks the text area and starts again at row 1, which
// wipes "ab"; the hint is painted afterwards and survives. The form feed literal is split because
// \x0c followed directly by cd would be read as one longer hex number.
INSTANTIATE_TEST_SUITE_P(
    Taglines, MenuPaintTest,
    ::testing::Values(PaintCase{"SixtyCharacters", kSixty, menuShowing(kSixty)},
                      PaintCase{"Short", "Hello", menuShowing("Hello")},
                      PaintCase{"Empty", "", menuShowing("")},
                      PaintCase{"LineFeed", "ab\ncd",
                                menuShowing("ab") + std::vector<Overlay>{{12, 1, "cd", 14, 1}}},
                      PaintCase{"CarriageReturn", "ab\rcd",
                                menuShowing("ab") + std::vector<Overlay>{{12, 1, "cd", 14, 1}}},
                      PaintCase{
                          "FormFeed",
                          "ab\x0c"
                          "cd",
                          textAreaBlank(14, 1) +
                              std::vector<Overlay>{{1, 1, "cd", 14, 1}, {14, 20, kHint, 4, 7}}}),
    [](const auto& testCase) { return testCase.param.name; });

struct ChoiceCase {
    std::string name;
    Keys keys;
    MenuChoice choice;
    Text tagline;
};

void PrintTo(const ChoiceCase& choice, std::ostream* out) {
    *out << choice.name;
}

class MenuChoiceTest : public TaglineMenuTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The tagline starts as "on offer", so a case that expects that text proves that its keys changed
// nothing. The screen is compared with the tagline the menu returned, which ties the field to the
// result.
TEST_P(MenuChoiceTest, GivesTheChoiceAndTakesATypedTagline) {
    tagline = TextLine::fromCp437(Cp437Text("on offer"));
    EXPECT_EQ(runMenu(GetParam().keys), GetParam().choice);
    EXPECT_EQ(tagline.bytes(TextForm::Dos), GetParam().tagline);
    EXPECT_EQ(bells.bellsRung(console()), 0);
    EXPECT_EQ(cellDifferences(withOverlays(mainScreen, menuShowing(tagline.bytes(TextForm::Dos))),
                              console().cells()),
              "");
    expectMenuPollState();
}

// After E or e the first Enter ends the entry and the next key answers the menu, hence the two
// Enters in many scripts. Esc inside an entry erases what was typed, while Esc at the menu asks
// for another tagline. In CutTo60 the 61st character is echoed at column 70 and covered again by
// the nine blanks.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoiceTest,
    ::testing::Values(
        ChoiceCase{"Enter", {kEnter}, MenuChoice::Accept, "on offer"},
        ChoiceCase{"Esc", {kEsc}, MenuChoice::AnotherTagline, "on offer"},
        ChoiceCase{"OtherKeysIgnored",
                   {kUp, kF1, scanKey(45), kCtrlC, kBackspace, charKey('5'), charKey('x'),
                    charKey('\n'), kTab, charKey(0x05), kEsc},
                   MenuChoice::AnotherTagline,
                   "on offer"},
        ChoiceCase{"CapitalE", characters("E") + characters("typed") + kEnter + kEnter,
                   MenuChoice::Accept, "typed"},
        ChoiceCase{"SmallE", characters("e") + characters("typed") + kEnter + kEsc,
                   MenuChoice::AnotherTagline, "typed"},
        ChoiceCase{"EThenEnterAtOnce", Keys{charKey('E'), kEnter, kEnter}, MenuChoice::Accept, ""},
        ChoiceCase{
            "EscInsideTheEntryErases",
            Keys{charKey('E')} + characters("ab") + kEsc + characters("cd") + kEnter + kEnter,
            MenuChoice::Accept, "cd"},
        ChoiceCase{"BlanksAtBothEndsKept",
                   Keys{charKey('E')} + characters("  x  ") + kEnter + kEnter, MenuChoice::Accept,
                   "  x  "},
        ChoiceCase{"TypedTwice",
                   Keys{charKey('E')} + characters("one") + kEnter + charKey('e') +
                       characters("two") + kEnter + kEnter,
                   MenuChoice::Accept, "two"},
        ChoiceCase{"CutTo60", Keys{charKey('E')} + characters(kSixty + "X") + kEnter + kEnter,
                   MenuChoice::Accept, kSixty}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(TaglineMenuTest, ABreakWhileTheMenuWaitsIsIgnored) {
    // Queued ahead of the Enter, so the menu meets the break first and must go on waiting.
    keys.addBreak();
    EXPECT_EQ(runMenu({kEnter}), MenuChoice::Accept);
}

TEST_F(TaglineMenuTest, ShowsTheEntryMarkWhileATaglineIsTyped) {
    tagline = TextLine::fromCp437(Cp437Text("on offer"));
    runMenu(Keys{charKey('E'), charKey('H'), charKey('i'), kEnter, kEnter});
    // Wait 0 is the menu waiting for the E; wait 1 is the entry waiting for its first character,
    // with "on offer" already gone from the field.
    const WaitSnapshot& entering = keys.waits()[1];
    CellGrid expected = withOverlays(
        mainScreen,
        {{11, 10, padded("", 60), 14, 1}, {11, 70, "<=60 Chr.", 4, 7}, {14, 20, kHint, 4, 7}});
    EXPECT_EQ(cellDifferences(expected, entering.cells), "");
    EXPECT_EQ(entering.row, 11);
    EXPECT_EQ(entering.column, 10);
    EXPECT_EQ(entering.shape, CursorShape::Underline);
    EXPECT_EQ(tagline.bytes(TextForm::Dos), "Hi");
}

std::string hundredCharacters() {
    std::string text;
    for (int at = 0; at < 100; ++at) text += static_cast<char>('0' + at % 10);
    return text;
}

// The field starts at column 10, so characters 0 to 59 fill it and 60 to 68 fall on columns 70 to
// 78, which are blanked afterwards. Characters 69 and 70 stay at columns 79 and 80, and the other
// 29 run on from column 1 of row 12.
TEST_F(TaglineMenuTest, TheEchoOfALongTaglineStaysOverTheBox) {
    std::string typed = hundredCharacters();
    runMenu(Keys{charKey('E')} + characters(typed) + kEnter + kEnter);
    EXPECT_EQ(tagline.bytes(TextForm::Dos), typed.substr(0, 60));
    CellGrid expected =
        withOverlays(mainScreen, menuShowing(typed.substr(0, 60)) +
                                     std::vector<Overlay>{{11, 79, typed.substr(69, 2), 14, 1},
                                                          {12, 1, typed.substr(71), 14, 1}});
    EXPECT_EQ(cellDifferences(expected, console().cells()), "");
}

// The same cells as in the test above, now blank but still in the entry's colours: two at the end
// of row 11 and 100 - 71 = 29 on row 12.
TEST_F(TaglineMenuTest, ErasedCharactersLeaveYellowOnBlueBlanks) {
    runMenu(Keys{charKey('E')} + characters(hundredCharacters()) + kEsc + kEnter + kEnter);
    EXPECT_EQ(tagline.bytes(TextForm::Dos), "");
    CellGrid expected = withOverlays(
        mainScreen, menuShowing("") + std::vector<Overlay>{{11, 79, "  ", 14, 1},
                                                           {12, 1, padded("", 29), 14, 1}});
    EXPECT_EQ(cellDifferences(expected, console().cells()), "");
}

}  // namespace
}  // namespace zelto::testing
