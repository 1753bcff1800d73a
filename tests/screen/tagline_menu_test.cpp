/*
 * Runs the tagline menu on scripted keys and compares the whole console with an expected grid. The
 * fixture draws the main screen and keeps a copy of its cells; each test then lays overlays on
 * that copy for what the menu should have changed, so a stray change elsewhere fails too. The
 * tagline goes into the menu from the fixture and comes back into it, which lets a test check the
 * choice, the text and the cells after one run.
 */
#include "screen/tagline_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "screen/console.h"
#include "screen/main_screen.h"
#include "screen/terminal_console.h"
#include "support/bell_counter.h"
#include "support/cell_compare.h"
#include "support/key_text.h"
#include "support/main_screen_layout.h"
#include "support/scripted_keys.h"
#include "tagline/picker.h"

namespace zelto::testing {
namespace {

using Keys = std::vector<Key>;

const std::string kHint = "<E> To Enter Your Own Tagline (60 Chars max.)";
// Six groups of ten characters, the last of them a blank, so a cut at 60 that also trimmed the end
// would be noticed.
const std::string kSixty = "123456789 abcdefghi ABCDEFGHI 123456789 abcdefghi ABCDEFGHI ";

// Text written from a cell on, in one colour.
struct Overlay {
    // Rows and columns count from 1, as on the console. An overlay stays on its row: text that
    // wraps on the screen needs a second overlay for the next row.
    int row, column;
    std::string text;
    int foreground, background;
};

// Works on its own copy of the grid, so the saved main screen stays as it was. Overlays are laid
// in order and a later one wins where two meet.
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

// Fills with blanks up to the width and cuts what is longer: "Hello" in a field of 60 gets 55
// blanks.
std::string padded(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

// The menu as paintMenu leaves it over the main screen, with the field showing the text given.
std::vector<Overlay> menuShowing(const std::string& field) {
    // The field covers columns 10 to 69. The nine grey cells from column 70 are where the mark
    // "<=60 Chr." stands while a tagline is typed.
    return {{11, 10, padded(field, 60), 14, 1}, {11, 70, "         ", 7, 7}, {14, 20, kHint, 4, 7}};
}

// The right-hand overlays are added after the left, so they are drawn over them.
std::vector<Overlay> operator+(std::vector<Overlay> overlays, const std::vector<Overlay>& more) {
    overlays.insert(overlays.end(), more.begin(), more.end());
    return overlays;
}

std::vector<Overlay> textAreaBlank(int foreground, int background) {
    std::vector<Overlay> rows;
    // Stops at row 24, so row 25 is still expected as the main screen left it.
    for (int row = 1; row <= 24; ++row)
        rows.push_back({row, 1, padded("", 80), foreground, background});
    return rows;
}

class TaglineMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        keyboard.watch(&screen);
        drawMainScreen(screen);
        // Copied before the menu paints anything; taken later, it would hold the very changes the
        // tests look for.
        mainScreen = screen.cells();
    }

    // Runs the menu over the tagline on offer; the tagline it ended with is left in `tagline`.
    MenuChoice runMenu(const Keys& script) {
        keyboard.add(script);
        MenuOutcome outcome = runTaglineMenu(terminal, tagline, TextForm::Dos);
        // Keys left over would mean that the menu ended before the script did.
        EXPECT_EQ(keyboard.remaining(), 0u);
        tagline = outcome.tagline;
        return outcome.choice;
    }

    void expectMenuPollState() {
        EXPECT_EQ(screen.row(), 15);
        EXPECT_EQ(screen.column(), 1);
        EXPECT_EQ(screen.screen().colour, (Colour{7, 0, false}));
        EXPECT_EQ(screen.screen().cursorShape, CursorShape::Hidden);
    }

    ScriptedKeys keyboard;
    BellCounter bells;
    // Declared after the display and the keys it points to, and before the reference taken from
    // it, because members are built in this order and destroyed in reverse.
    TerminalConsole terminal{&bells, &keyboard};
    Console& screen = terminal.console();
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

// Adds only the parameter interface, since TestWithParam would bring in a second Test base beside
// the fixture's.
class MenuPaintTest : public TaglineMenuTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(MenuPaintTest, PaintsTheFieldAndTheHintOverTheMainScreen) {
    paintMenu(screen, TextLine::fromCp437(Cp437Text(GetParam().tagline)));
    EXPECT_EQ(cellDifferences(withOverlays(mainScreen, GetParam().overlays), screen.cells()), "");
    expectMenuPollState();
}

// A line feed and a carriage return both send the rest of the tagline to (12,1) in the field's
// colours. A form feed blanks rows 1 to 24; the hint is still expected after it but the grey cells
// at column 70 are not, so the hint must be painted after the tagline and those cells before it.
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

TEST_P(MenuChoiceTest, GivesTheChoiceAndTakesATypedTagline) {
    tagline = TextLine::fromCp437(Cp437Text("on offer"));
    EXPECT_EQ(runMenu(GetParam().keys), GetParam().choice);
    EXPECT_EQ(tagline.bytes(TextForm::Dos), GetParam().tagline);
    EXPECT_EQ(bells.bellsRung(terminal), 0);
    // The expected field is made from the tagline the menu returned, so the screen and the result
    // have to agree.
    EXPECT_EQ(cellDifferences(withOverlays(mainScreen, menuShowing(tagline.bytes(TextForm::Dos))),
                              screen.cells()),
              "");
    expectMenuPollState();
}

// The first <ret> after E ends the entry and the next key answers the menu, so "E<ret><ret>"
// accepts an empty tagline. With "etyped<ret><esc>" the typed text stays although another tagline
// is asked for.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoiceTest,
    ::testing::Values(
        ChoiceCase{"Enter", keys("<ret>"), MenuChoice::Accept, "on offer"},
        ChoiceCase{"Esc", keys("<esc>"), MenuChoice::AnotherTagline, "on offer"},
        ChoiceCase{"OtherKeysIgnored",
                   keys("<up><f1><scan:45><c-c><backspace>5x<c-j><tab><c-e><esc>"),
                   MenuChoice::AnotherTagline, "on offer"},
        ChoiceCase{"CapitalE", keys("Etyped<ret><ret>"), MenuChoice::Accept, "typed"},
        ChoiceCase{"SmallE", keys("etyped<ret><esc>"), MenuChoice::AnotherTagline, "typed"},
        ChoiceCase{"EThenEnterAtOnce", keys("E<ret><ret>"), MenuChoice::Accept, ""},
        ChoiceCase{"EscInsideTheEntryErases", keys("Eab<esc>cd<ret><ret>"), MenuChoice::Accept,
                   "cd"},
        ChoiceCase{"BlanksAtBothEndsKept", keys("E  x  <ret><ret>"), MenuChoice::Accept, "  x  "},
        ChoiceCase{"TypedTwice", keys("Eone<ret>etwo<ret><ret>"), MenuChoice::Accept, "two"},
        ChoiceCase{"CutTo60", keys("E" + kSixty + "X<ret><ret>"), MenuChoice::Accept, kSixty}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(TaglineMenuTest, ABreakWhileTheMenuWaitsIsIgnored) {
    keyboard.addBreak();
    EXPECT_EQ(runMenu(keys("<ret>")), MenuChoice::Accept);
}

TEST_F(TaglineMenuTest, ShowsTheEntryMarkWhileATaglineIsTyped) {
    tagline = TextLine::fromCp437(Cp437Text("on offer"));
    runMenu(keys("EHi<ret><ret>"));
    // Wait 0 is the menu's own; wait 1 follows the E, before any letter is echoed, so the field is
    // empty and the cursor stands at its first cell.
    const WaitSnapshot& entering = keyboard.waits()[1];
    CellGrid expected = withOverlays(
        mainScreen,
        {{11, 10, padded("", 60), 14, 1}, {11, 70, "<=60 Chr.", 4, 7}, {14, 20, kHint, 4, 7}});
    EXPECT_EQ(cellDifferences(expected, entering.cells), "");
    EXPECT_EQ(entering.row, 11);
    EXPECT_EQ(entering.column, 10);
    EXPECT_EQ(entering.shape, CursorShape::Underline);
    EXPECT_EQ(tagline.bytes(TextForm::Dos), "Hi");
}

// Each character is the last digit of its position, so an echo that is shifted shows up unless it
// is off by a multiple of ten.
std::string hundredCharacters() {
    std::string text;
    for (int at = 0; at < 100; ++at) text += static_cast<char>('0' + at % 10);
    return text;
}

TEST_F(TaglineMenuTest, TheEchoOfALongTaglineStaysOverTheBox) {
    std::string typed = hundredCharacters();
    runMenu(keys("E" + typed + "<ret><ret>"));
    EXPECT_EQ(tagline.bytes(TextForm::Dos), typed.substr(0, 60));
    // The echo starts at column 10, so characters 0 to 59 fill the field and 60 to 68 lie under
    // the cells that are grey again at the end. Characters 69 and 70 remain at columns 79 and 80,
    // and the 29 from 71 on stand on row 12.
    CellGrid expected =
        withOverlays(mainScreen, menuShowing(typed.substr(0, 60)) +
                                     std::vector<Overlay>{{11, 79, typed.substr(69, 2), 14, 1},
                                                          {12, 1, typed.substr(71), 14, 1}});
    EXPECT_EQ(cellDifferences(expected, screen.cells()), "");
}

TEST_F(TaglineMenuTest, ErasedCharactersLeaveYellowOnBlueBlanks) {
    runMenu(keys("E" + hundredCharacters() + "<esc><ret><ret>"));
    EXPECT_EQ(tagline.bytes(TextForm::Dos), "");
    // The same cells as for the long echo, 2 on row 11 and 29 on row 12: erasing blanks them in
    // the entry's colours and does not bring the main screen back.
    CellGrid expected = withOverlays(
        mainScreen, menuShowing("") + std::vector<Overlay>{{11, 79, "  ", 14, 1},
                                                           {12, 1, padded("", 29), 14, 1}});
    EXPECT_EQ(cellDifferences(expected, screen.cells()), "");
}

}  // namespace
}  // namespace zelto::testing
