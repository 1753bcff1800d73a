// Where the characters of a typed text stand in the screen's cells.
#include "screen/cell_layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace zelto {
namespace {

// A cluster as a test names it: "first+count@cell*cells", "?" for a stand-in.
std::string described(const std::vector<PlacedCluster>& clusters) {
    std::ostringstream out;
    for (const PlacedCluster& cluster : clusters) {
        out << cluster.first << '+' << cluster.count << '@' << cluster.cell << '*' << cluster.cells
            << (cluster.standIn ? "?" : "") << ' ';
    }
    return out.str();
}

constexpr std::size_t kNoField = std::numeric_limits<std::size_t>::max();

struct LayoutCase {
    std::string name;
    std::u32string text;
    int firstColumn;
    std::size_t fieldCells;
    std::string clusters;
    std::size_t cells;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class CellLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CellLayoutTest, PlacesEachCharacterInTheCellsItTakes) {
    auto clusters = layOutCells(GetParam().text, GetParam().firstColumn, GetParam().fieldCells);
    EXPECT_EQ(described(clusters), GetParam().clusters);
    EXPECT_EQ(cellsTaken(clusters), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellLayoutTest,
    ::testing::Values(
        LayoutCase{"WideLetterBeforeColumn80", U"a中b", 78, kNoField, "0+1@0*1 1+1@1*2 2+1@3*1 ",
                   4},
        LayoutCase{"WideLetterInColumn80", U"a中b", 79, kNoField, "0+1@0*1 1+1@1*1? 2+1@2*1 ", 3},
        LayoutCase{"WideLetterFillingTheField", U"ab中c", 10, 4, "0+1@0*1 1+1@1*1 2+1@2*2 ", 4},
        LayoutCase{"WideLetterAtTheFieldsEnd", U"ab中", 10, 3, "0+1@0*1 1+1@1*1 2+1@2*1? ", 3},
        LayoutCase{"PastTheFieldLeftOut", U"abc", 10, 2, "0+1@0*1 1+1@1*1 ", 2},
        LayoutCase{"MarkJoinsTheCharacterBefore", U"e\u0301x", 1, kNoField, "0+2@0*1 2+1@1*1 ", 2},
        LayoutCase{"LoneMarkIsAStandIn", U"\u0301x", 1, kNoField, "0+1@0*1? 1+1@1*1 ", 2}),
    [](const auto& test) { return test.param.name; });

// On the second row too the wide letter in column 80 is one stand-in cell, and the next
// character starts the third row.
TEST(CellLayoutRowsTest, AWideLetterInColumn80OfAnyRowIsAStandIn) {
    auto clusters = layOutCells(std::u32string(159, U'x') + U"中b", 1);
    ASSERT_EQ(clusters.size(), 161u);
    EXPECT_TRUE(clusters[159].standIn);
    EXPECT_EQ(clusters[159].cells, 1);
    EXPECT_EQ(clusters[160].cell, 160u);
}

}  // namespace
}  // namespace zelto
