#include "support/cell_compare.h"

namespace zelto::testing {
namespace {

constexpr int kMostReported = 12;

std::string describe(const Cell& cell) {
    return std::to_string(cell.character) + " in " + std::to_string(cell.colour.foreground) +
           " on " + std::to_string(cell.colour.background);
}

}  // namespace

std::string cellDifferences(const CellGrid& expected, const CellGrid& actual) {
    std::string out;
    int differences = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& want = expected.at(row, column);
            const Cell& got = actual.at(row, column);
            if (want == got) continue;
            if (++differences <= kMostReported) {
                out += "(" + std::to_string(row) + "," + std::to_string(column) + ") expected " +
                       describe(want) + ", got " + describe(got) + "\n";
            }
        }
    }
    if (differences > kMostReported) {
        out += std::to_string(differences - kMostReported) + " more cells differ\n";
    }
    return out;
}

}  // namespace zelto::testing
