// Readable differences between two screens of cells.
#pragma once

#include <string>

#include "screen/cells.h"

namespace zelto::testing {

// The empty text when the grids are equal, else the cells that differ (the first few of them).
std::string cellDifferences(const CellGrid& expected, const CellGrid& actual);

}  // namespace zelto::testing
