/*
 * Walks two grids in step and writes a line of text for each differing cell up to a limit, then a
 * count of the rest.
 */
#include "support/cell_compare.h"

#include <cstdint>
#include <sstream>

namespace zelto::testing {
namespace {

constexpr int kMostReported = 12;

void describe(std::ostream& out, const Cell& cell) {
    out << static_cast<std::uint32_t>(cell.character) << " in " << int{cell.colour.foreground}
        << " on " << int{cell.colour.background};
}

}  // namespace

std::string cellDifferences(const CellGrid& expected, const CellGrid& actual) {
    std::ostringstream out;
    int differences = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& want = expected.at(row, column);
            const Cell& got = actual.at(row, column);
            if (want == got) continue;
            // Counting goes on past the limit so that the closing line can give the remainder: of
            // 15 differences, 12 are listed and 3 are summed up.
            if (++differences > kMostReported) continue;
            out << "(" << row << "," << column << ") expected ";
            describe(out, want);
            out << ", got ";
            describe(out, got);
            out << "\n";
        }
    }
    if (differences > kMostReported) out << differences - kMostReported << " more cells differ\n";
    return out.str();
}

}  // namespace zelto::testing
