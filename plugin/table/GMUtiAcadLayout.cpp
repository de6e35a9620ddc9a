// Cell layout preparation: centre-across-selection runs and merge areas.
#include "ExcelConstants.h"
#include "GMUtiAcad.h"

#include <ExcelUtils.h>
#include <UtiFunc.h>

#include <string>

namespace {

// Codes of the cells of a row: 'A' a centre-across cell with text, 'B' an empty
// centre-across cell, 'C' any other cell.
std::u16string CenterAcrossCodes(const CGridmereRow& row) {
  std::u16string codes;
  for (INT_PTR i = 0; i < row.GetCount(); ++i) {
    const CGridCell& cell = row.GetAt(i);
    // Cells that are already merged get C, so a centre-across run stops before them and their
    // areas stay as they are.
    if (CGMUtiAcad::IsMerged(cell) || cell.GetHorizontalAlignment() != xlHAlignCenterAcrossSelection)
      codes += u'C';
    else
      codes += cell.GetText().IsEmpty() ? u'B' : u'A';
  }
  return codes;
}

void ApplyCenterAcrossRow(CGridmereRow& row) {
  // The codes are taken before the next loop changes the alignment, which would otherwise turn
  // every A into C.
  std::u16string codes = CenterAcrossCodes(row);
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == u'A') row.GetAt(static_cast<INT_PTR>(i)).SetHorizontalAlignment(xlHAlignCenter);

  INT_PTR nRunStart = 0;
  // Each hit turns its B into A, so the search from pos + 1 can pair that cell with the next one:
  // ABB becomes AAB after the pair at 0, then AAA after the pair at 1. Empty cells with no text
  // cell to their left stay single.
  for (size_t pos = codes.find(u"AB"); pos != std::u16string::npos; pos = codes.find(u"AB", pos + 1)) {
    const INT_PTR u = static_cast<INT_PTR>(pos);
    CGridCell& text = row.GetAt(u);
    CGridCell& empty = row.GetAt(u + 1);
    // Cells merged beforehand were coded C, so a merged cell here got its area from the preceding
    // pair of the same run.
    if (!CGMUtiAcad::IsMerged(text)) {
      // The first pair of a run.
      nRunStart = u;
      const CString strArea = text.GetAddress() + _T(":") + empty.GetAddress();
      const double dWidth = text.GetWidth() + empty.GetWidth();
      text.SetMergeArea(strArea);
      empty.SetMergeArea(strArea);
      text.SetMergeWidth(dWidth);
      empty.SetMergeWidth(dWidth);
    } else {
      // A later pair: the run's area grows by one cell.
      const CString strArea = ExcelUtils::RangeStart(text.GetMergeArea()) + _T(":") + empty.GetAddress();
      // The merge width already holds the sum so far: widths 10, 20 and 30 give 30 after the first
      // pair and 60 after the second.
      const double dWidth = empty.GetWidth() + text.GetMergeWidth();
      for (INT_PTR i = nRunStart; i <= u + 1; ++i) {
        row.GetAt(i).SetMergeArea(strArea);
        row.GetAt(i).SetMergeWidth(dWidth);
      }
    }
    empty.SetText(_T(""));
    empty.SetFieldText(_T(""));
    empty.SetFormula(_T(""));
    // The emptied cell continues the run when another empty centre-across cell follows.
    codes[pos + 1] = u'A';
  }
}

}  // namespace

void CGMUtiAcad::ApplyCenterAcrossSelection(CGridmere& table) {
  CArray<CGridmereRow, const CGridmereRow&>& rows = table.GetRows();
  for (INT_PTR j = 0; j < rows.GetSize(); ++j) ApplyCenterAcrossRow(rows[j]);
}

void CGMUtiAcad::PrepareLayout(CGridmere& table) {
  // Runs must become merge areas first, so that the pass below also clears the borders between
  // their cells.
  ApplyCenterAcrossSelection(table);
  if (table.GetRowCount() == 0 || table.GetColumnCount() == 0) return;
  PrepareMergeAreas(table);
}

void CGMUtiAcad::PrepareMergeAreas(CGridmere& table) {
  CArray<CGridmereRow, const CGridmereRow&>& rows = table.GetRows();
  for (INT_PTR j = 0; j < rows.GetSize(); ++j)
    for (INT_PTR k = 0; k < rows[j].GetCount(); ++k) PrepareMergeArea(rows[j].GetAt(k));
}

void CGMUtiAcad::PrepareMergeArea(CGridCell& cell) {
  const CString strArea = cell.GetMergeArea();
  const CString strAddress = cell.GetAddress();
  if (strArea.IsEmpty() || strAddress.IsEmpty() || !IsMerged(cell)) return;
  if (!IsDrawingCell(cell)) cell.SetText(_T(""));

  int r1 = 0, c1 = 0, r2 = 0, c2 = 0, r = 0, c = 0;
  // If an address cannot be parsed, the cell keeps all its borders.
  if (!CUtiFunc::ParseRangeStart(strArea, r1, c1) || !CUtiFunc::ParseRangeEnd(strArea, r2, c2) ||
      !CUtiFunc::ParseAbsoluteAddress(strAddress, r, c))
    return;
  CGridBorders& borders = cell.GetBorders();
  // Only borders on the area's outline survive: in B2:C3, cell B2 keeps top and left, C3 keeps
  // bottom and right.
  if (r != r1) borders[CGridBorders::kTop].SetLinetype(_T(""));
  if (r != r2) borders[CGridBorders::kBottom].SetLinetype(_T(""));
  if (c != c1) borders[CGridBorders::kLeft].SetLinetype(_T(""));
  if (c != c2) borders[CGridBorders::kRight].SetLinetype(_T(""));
  // Diagonals stay on the area's first cell alone.
  if (r != r1 || c != c1) {
    borders[CGridBorders::kDiagonalDown].SetLinetype(_T(""));
    borders[CGridBorders::kDiagonalUp].SetLinetype(_T(""));
  }
}
