#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/console.h"
#include "screen/tagline_menu.h"
#include "support/cell_compare.h"
#include "support/cp437_text.h"
#include "support/main_screen_layout.h"

namespace zelto::testing {
namespace {

struct Before {
    std::string name;
    std::function<void(Console&)> setUp;
};

void PrintTo(const Before& before, std::ostream* out) {
    *out << before.name;
}

class MainScreenTest : public ::testing::TestWithParam<Before> {
  protected:
    Console console;
};

// Whatever the screen and the data held, the main screen comes out the same.
TEST_P(MainScreenTest, PaintsEveryCellOfTheLayout) {
    GetParam().setUp(console);
    drawMainScreen(console);
    EXPECT_EQ(cellDifferences(expectedMainScreen(), console.cells()), "");
    EXPECT_EQ(console.row(), 23);
    EXPECT_TRUE(console.wrapPending());
    EXPECT_EQ(console.screen().colour, (Colour{7, 0, false}));
    EXPECT_EQ(console.screen().cursorShape, CursorShape::Hidden);
}

void fillEveryRow(Console& console) {
    console.setColour(12, 5);
    for (int row = 1; row <= 25; ++row) {
        console.moveCursor(row, 1);
        console.printText(cp437(Text(80, static_cast<char>('A' + row))));
    }
    console.setColour(7, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MainScreenTest,
    ::testing::Values(Before{"FreshConsole", [](Console&) {}},
                      Before{"AfterTheLoadingLine",
                             [](Console& console) {
                                 console.moveCursor(25, 1);
                                 console.printLine(cp437("Loading, Please Wait . . ."));
                             }},
                      Before{"AfterAnEditorFilledTheScreen", fillEveryRow},
                      Before{"AfterTheMenuShowedATagline",
                             [](Console& console) {
                                 paintMenu(console, TextLine::fromCp437(
                                                        Cp437Text("A tagline\nwith a line feed")));
                             }}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace zelto::testing
