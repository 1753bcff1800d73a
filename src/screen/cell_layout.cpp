/*
 * Walks the text once, opening a cluster for a character that needs cells of its own and adding
 * joining characters to the cluster before. Cells are counted from the start of the text, so the
 * result stays valid wherever rows break.
 */
#include "screen/cell_layout.h"

#include "base/cell_width.h"
#include "screen/cells.h"

namespace zelto {

std::vector<PlacedCluster> layOutCells(std::u32string_view characters, int firstColumn,
                                       std::size_t fieldCells) {
    std::vector<PlacedCluster> clusters;
    std::size_t cell = 0;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        CellWidth width = cellWidthOf(characters[index]);
        // Tested before the field's end, so marks still join the last cluster of a full field.
        if (width == CellWidth::Joins && !clusters.empty()) {
            ++clusters.back().count;
            continue;
        }
        if (cell >= fieldCells) break;
        PlacedCluster cluster{index, 1, cell, 1, width == CellWidth::Joins};
        if (width == CellWidth::Two) {
            // From column 79, the second cell is (78 + 1) % 80 = 79, the row's last.
            auto column = (static_cast<std::size_t>(firstColumn - 1) + cell) % kColumns;
            bool crossesRowEnd = column == kColumns - 1;
            bool crossesFieldEnd = cell + 1 >= fieldCells;
            if (crossesRowEnd || crossesFieldEnd) {
                cluster.standIn = true;
            } else {
                cluster.cells = 2;
            }
        }
        clusters.push_back(cluster);
        cell += static_cast<std::size_t>(cluster.cells);
    }
    return clusters;
}

std::size_t cellsTaken(const std::vector<PlacedCluster>& clusters) {
    if (clusters.empty()) return 0;
    return clusters.back().cell + static_cast<std::size_t>(clusters.back().cells);
}

}  // namespace zelto
