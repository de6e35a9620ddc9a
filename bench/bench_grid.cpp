// Drawing the grid of a table into a block and saving the drawing: thin borders,
// a medium outer frame that is joined into one polyline, and a fill on every
// other row, from 10 x 10 to 1000 x 50 cells.
#include <CGridmere.h>
#include <ExcelConstants.h>
#include <GMUtiAcad.h>
#include <UtiFunc.h>

#include "DrawAndSave.h"
#include "GridCells.h"
#include "ScratchPlatform.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// Adds nRows finished rows to the table. Each cell holds its four borders and shading before it is
// put into its row, and each row is complete before it goes into the table.
void FillTable(CGridmere& table, int nRows, int nCols, int nBorderObjOpt) {
  table.GetSetup().BorderObjOpt = nBorderObjOpt;
  for (int j = 0; j < nRows; ++j) {
    CGridmereRow row;
    for (int k = 0; k < nCols; ++k) {
      CGridCell cell = benchsupport::MakeGridCell(j, k, 20, 10);
      // Edges on the rim are medium, inner ones thin. With 10 x 10 cells, cell (0, 0) gets a
      // medium top and left, and cell (9, 9) a medium bottom and right. An inner edge is set from
      // both cells beside it, with the same weight from either side.
      benchsupport::SetContinuousBorder(cell, CGridBorders::kTop, j == 0 ? xlMedium : xlThin);
      benchsupport::SetContinuousBorder(cell, CGridBorders::kBottom, j == nRows - 1 ? xlMedium : xlThin);
      benchsupport::SetContinuousBorder(cell, CGridBorders::kLeft, k == 0 ? xlMedium : xlThin);
      benchsupport::SetContinuousBorder(cell, CGridBorders::kRight, k == nCols - 1 ? xlMedium : xlThin);
      benchsupport::ShadeEveryOtherRow(cell, j);
      row.Add(cell);
    }
    table.GetRows().Add(row);
  }
}

// The builder's grid steps: layout, block, fills, diagonals, borders.
AcDbObjectId DrawGrid(CGridmere& table) {
  CGMUtiAcad::ApplyCenterAcrossSelection(table);
  CArray<CGridmereRow, const CGridmereRow&>& rows = table.GetRows();
  for (INT_PTR j = 0; j < rows.GetSize(); ++j)
    for (INT_PTR k = 0; k < rows[j].GetCount(); ++k) CGMUtiAcad::PrepareMergeArea(rows[j].GetAt(k));
  AcDbObjectId blockId;
  // The block must exist before anything is drawn, as every later step takes its id. A failure
  // throws, so no drawing step runs with an empty id.
  if (CUtiFunc::CreateAnonymousBlock(blockId) != Acad::eOk) throw std::runtime_error("no block");
  // All fills go in before the first line. Entities added later are by default displayed on top,
  // so a fill added after the borders could cover them.
  for (int j = 0; j < rows.GetSize(); ++j)
    for (int k = 0; k < rows[j].GetCount(); ++k) CGMUtiAcad::DrawFill(table, j, k, blockId);
  for (int j = 0; j < rows.GetSize(); ++j) {
    for (int k = 0; k < rows[j].GetCount(); ++k) {
      CGMUtiAcad::DrawDiagonalUp(table, j, k, blockId);
      CGMUtiAcad::DrawDiagonalDown(table, j, k, blockId);
    }
  }
  CGMUtiAcad::DrawBorders(table, blockId);
  return blockId;
}

void DrawAndSaveGrid(benchmark::State& state) {
  const int nRows = static_cast<int>(state.range(0));
  const int nCols = static_cast<int>(state.range(1));
  const int nBorderObjOpt = static_cast<int>(state.range(2));
  // The cell count is widened to 64 bits before the multiplication; 1000 x 50 gives 50,000.
  benchsupport::TimeDrawAndSave(
      state, int64_t{nRows} * nCols, benchsupport::ScratchPlatformFolder() + "/grid.dxf",
      [&](CGridmere& table) { FillTable(table, nRows, nCols, nBorderObjOpt); },
      [](CGridmere& table) {
        // Linetypes come before the grid, since an entity can take only a linetype that its
        // drawing already has.
        CGMUtiAcad::LoadBorderLinetypes();
        benchmark::DoNotOptimize(DrawGrid(table));
      });
}
// Rows, columns, BorderObjOpt (0 polylines, 1 lines).
BENCHMARK(DrawAndSaveGrid)
    ->Args({10, 10, 0})
    ->Args({100, 20, 0})
    ->Args({1000, 50, 0})
    ->Args({1000, 50, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
