// Building a styled table model into a linked block and saving the drawing: 20,000
// cells (1000 x 20) with borders, fills every other row, a text and a mapped font in
// every cell, through BuildTableBlock and WriteTableLink, then dxfOut.
#include <CGridmere.h>
#include <ExcelConstants.h>
#include <GMUtiAcad.h>
#include <GMUtiAcadBuild.h>
#include <GMUtiAcadLink.h>
#include <GridmereState.h>
#include <dbapserv.h>

#include "DrawAndSave.h"
#include "GridCells.h"
#include "ScratchPlatform.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void FillTable(CGridmere& table, int nRows, int nCols) {
  table.GetSetup().UseFontOpt = 0;
  // Registers the same name that every cell's font is given below, so the two strings have to stay
  // equal for the cells to use a mapped font.
  table.GetSetup().FontMap.AddFont(_T("Arial"), FALSE, FALSE);
  for (int j = 0; j < nRows; ++j) {
    CGridmereRow row;
    for (int k = 0; k < nCols; ++k) {
      CGridCell cell = benchsupport::MakeGridCell(j, k, 20, 10);
      // Neighbours each set their shared edge: the right border of column 0 is also the left
      // border of column 1.
      for (int nIndex : {CGridBorders::kTop, CGridBorders::kBottom, CGridBorders::kLeft, CGridBorders::kRight})
        benchsupport::SetContinuousBorder(cell, nIndex, xlThin);
      benchsupport::ShadeEveryOtherRow(cell, j);
      CString strText;
      // Numbering is one-based, so j = 0, k = 0 gives R1C1 and a 1000 x 20 table ends at R1000C20;
      // no two cells share a text.
      strText.Format(_T("R%dC%d"), j + 1, k + 1);
      cell.SetText(strText);
      cell.GetFont().SetName(_T("Arial"));
      cell.GetFont().SetSize(2);
      row.Add(cell);
    }
    table.GetRows().Add(row);
  }
}

void BuildAndSave(benchmark::State& state) {
  const int nRows = static_cast<int>(state.range(0));
  const int nCols = static_cast<int>(state.range(1));
  CGridmereState::FuncState = CGridmereState::kUpdate;  // no reference, no prompt
  benchsupport::TimeDrawAndSave(
      state, int64_t{nRows} * nCols, benchsupport::ScratchPlatformFolder() + "/table.dxf",
      [&](CGridmere& table) { FillTable(table, nRows, nCols); },
      [&](CGridmere& table) {
        CGMUtiAcad::LoadBorderLinetypes();
        const AcDbObjectId blockId = BuildTableBlock(table, AcGePoint3d::kOrigin, false);
        // Starts null so that the close below can tell a failed open from a block that is open.
        AcDbObject* pBlock = nullptr;
        xlslinkinfo link;
        link.WorkbookPath = _T("/books/t.xlsx");
        link.Worksheet = _T("Sheet1");
        // The link is written only if the open succeeded, because || stops at the first failure.
        if (acdbOpenObject(pBlock, blockId, AcDb::kForWrite) != Acad::eOk || !WriteTableLink(pBlock, link))
          state.SkipWithError("the link was not written");
        // Also runs when the link failed, since a block left open for write would refuse later
        // opens.
        if (pBlock) pBlock->close();
      });
}

}  // namespace

// Arguments are rows, then columns: 100 cells, then 20,000. Real time includes waiting for the
// disk, which CPU time would miss.
BENCHMARK(BuildAndSave)->Args({10, 10})->Args({1000, 20})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
