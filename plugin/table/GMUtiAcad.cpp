/*
 * Answers the basic questions about a cell that drawing depends on: whether it is merged, whether
 * it draws for its area, where that area ends and what kind of border it has. The merge tests
 * compare address strings without regard to case.
 */
#include "GMUtiAcad.h"

#include "ExcelConstants.h"

#include <ExcelUtils.h>

CGMUtiAcad::~CGMUtiAcad() = default;

bool CGMUtiAcad::IsMerged(const CGridCell& cell) {
  const CString& strArea = cell.GetMergeArea();
  return !strArea.IsEmpty() && strArea.CompareNoCase(cell.GetAddress()) != 0;
}

bool CGMUtiAcad::IsDrawingCell(const CGridCell& cell) {
  if (!IsMerged(cell)) return true;
  // The first cell is the part of the area before the colon, the whole address:
  // "$A$1" must not pass for the first cell of "$A$10:$B$11".
  const CString strFirst = ExcelUtils::RangeStart(cell.GetMergeArea());
  return !strFirst.IsEmpty() && strFirst.CompareNoCase(cell.GetAddress()) == 0;
}

const CGridCell& CGMUtiAcad::MergeAreaLastCell(const CGridmere& table, int j, int k) {
  const CArray<CGridmereRow, const CGridmereRow&>& rows = table.GetRows();
  const CGridCell& cell = rows[j].GetAt(k);
  if (!IsMerged(cell)) return cell;
  auto inArea = [&cell](const CGridmereRow& row, INT_PTR nColumn) {
    return nColumn < row.GetCount() && row.GetAt(nColumn).GetMergeArea().CompareNoCase(cell.GetMergeArea()) == 0;
  };
  // The walk goes right along the starting row, then down the starting column, and stops where the
  // imported cells end. For "$A$1:$C$3" with only two rows imported, the result is C2. The corner
  // is checked again because a lower row may be shorter.
  INT_PTR nLastRow = j, nLastColumn = k;
  while (inArea(rows[j], nLastColumn + 1)) ++nLastColumn;
  while (nLastRow + 1 < rows.GetSize() && inArea(rows[nLastRow + 1], k)) ++nLastRow;
  return inArea(rows[nLastRow], nLastColumn) ? rows[nLastRow].GetAt(nLastColumn) : cell;
}

int CGMUtiAcad::GetBorderKind(const CGridBorder& border) {
  const CString& strLinetype = border.GetLinetype();
  // Single is 1 and double is 4, so three single borders add up to only 3 and a sum of 4 or more
  // shows a double one.
  if (strLinetype.IsEmpty()) return kBorderNone;
  return strLinetype.CompareNoCase(_T("Double")) == 0 ? kBorderDouble : kBorderSingle;
}

int CGMUtiAcad::GetBorderKind(const CGridCell& cell, int nExcelBorder) {
  int nBorder = 0;
  // Excel's border indices are translated to the positions used by CGridBorders; an unknown index
  // returns before the array is touched.
  switch (nExcelBorder) {
    case xlDiagonalDown: nBorder = CGridBorders::kDiagonalDown; break;
    case xlDiagonalUp: nBorder = CGridBorders::kDiagonalUp; break;
    case xlEdgeLeft: nBorder = CGridBorders::kLeft; break;
    case xlEdgeTop: nBorder = CGridBorders::kTop; break;
    case xlEdgeBottom: nBorder = CGridBorders::kBottom; break;
    case xlEdgeRight: nBorder = CGridBorders::kRight; break;
    default: return kBorderNone;
  }
  return GetBorderKind(cell.GetBorders()[nBorder]);
}
