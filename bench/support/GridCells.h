// The cells the table benchmarks fill their tables with: a regular grid of unmerged
// cells, continuous borders, and the fill of every other row.
#pragma once
#include <CGridmere.h>

namespace benchsupport {

// The cell at row j and column k (from 0) of a grid of dWidth x dHeight cells: its
// address, its own merge area and its geometry.
CGridCell MakeGridCell(int j, int k, double dWidth, double dHeight);
// A continuous black border of the weight on one side of the cell.
void SetContinuousBorder(CGridCell& cell, int nIndex, int nWeight);
// Rows 2, 4, 6... (j odd) filled light yellow; other rows left as they are.
void ShadeEveryOtherRow(CGridCell& cell, int j);

}  // namespace benchsupport
