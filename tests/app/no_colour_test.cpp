// NO_COLOR at the pseudo-terminal: the same screen without a colour sent, what the colours told
// kept in reverse video.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/menu_run.h"

namespace zelto::testing {
namespace {

// The parameters of every SGR sequence (ESC [ ... m) in the output that set a colour: the
// foregrounds 30-39 and 90-97, the backgrounds 40-49 and 100-107, and 38 and 48 with theirs.
std::vector<std::string> colourParameters(const std::string& output) {
    std::vector<std::string> found;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos;
         at = output.find("\x1b[", at + 2)) {
        std::size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || output[end] != 'm') continue;
        std::istringstream parameters(output.substr(at + 2, end - at - 2));
        for (std::string parameter; std::getline(parameters, parameter, ';');) {
            if (parameter.empty()) continue;
            int number = std::stoi(parameter);
            if ((number >= 30 && number <= 49) || (number >= 90 && number <= 107)) {
                found.push_back(parameter);
            }
        }
    }
    return found;
}

// The cells of the menu that show in reverse video: the title bar, the field and the bottom bar.
bool reversedInTheMenu(int row, int column) {
    return row == 1 || row == 23 || (row == 11 && column >= 9 && column <= 69);
}

std::string cellsOtherThanExpected(const PtyTerminal& terminal) {
    std::ostringstream wrong;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            bool reversed = terminal.screen().reverseAt(row, column);
            bool coloured = terminal.foregroundAt(row, column) != -1 ||
                            terminal.backgroundAt(row, column) != -1;
            if (reversed != reversedInTheMenu(row, column) || coloured) {
                wrong << row << "," << column << (reversed ? " reversed" : "")
                      << (coloured ? " coloured" : "") << "; ";
            }
        }
    }
    return wrong.str();
}

TEST(NoColourTest, TheMenuIsInDefaultColoursWithTheFieldAndTheBarsInReverseVideo) {
    MenuRun run;
    run.start({}, {"NO_COLOR=1"});
    EXPECT_EQ(colourParameters(run.terminal.output()), std::vector<std::string>{});
    EXPECT_EQ(cellsOtherThanExpected(run.terminal), "");
    EXPECT_NE(run.terminal.rowText(13).find("<Enter> To Accept"), std::string::npos);
    // What is typed into the field shows in reverse video too.
    run.terminal.send("Eab");
    ASSERT_TRUE(run.terminal.waitUntil([&] {
        return run.terminal.glyphAt(11, 10) == U'a' && run.terminal.glyphAt(11, 11) == U'b';
    }));
    EXPECT_TRUE(run.terminal.screen().reverseAt(11, 10));
    EXPECT_TRUE(run.terminal.screen().reverseAt(11, 11));
    run.terminal.send("\r\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(colourParameters(run.terminal.output()), std::vector<std::string>{});
    EXPECT_TRUE(terminalGivenBack(run.terminal));
}

// Set but empty, NO_COLOR asks for nothing: the colours stay.
TEST(NoColourTest, AnEmptyValueKeepsTheColours) {
    MenuRun run;
    run.start({}, {"NO_COLOR="});
    EXPECT_NE(colourParameters(run.terminal.output()), std::vector<std::string>{});
    EXPECT_EQ(run.terminal.backgroundAt(11, 10), 1);
    EXPECT_FALSE(run.terminal.screen().reverseAt(11, 10));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
}

}  // namespace
}  // namespace zelto::testing
