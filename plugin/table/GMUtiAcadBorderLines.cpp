// Border lines: every edge of the table once, the stronger of two competing
// borders, double strokes that meet cleanly, borders leaning with angled text.
#include "ExcelConstants.h"
#include "GMUtiAcad.h"
#include "GridmereSetup.h"

#include <ArxUtils.h>
#include <ExcelUtils.h>
#include <aced.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The pi of the stored angles.
constexpr double kPi = 3.1415926535897922;
constexpr int kNone = CGMUtiAcad::kBorderNone;
constexpr int kDouble = CGMUtiAcad::kBorderDouble;

int Kind(const CGridCell& cell, int nBorder) { return CGMUtiAcad::GetBorderKind(cell.GetBorders()[nBorder]); }

bool IsAngle(int nOrientation) {
  return nOrientation != xlUpward && nOrientation != xlDownward && nOrientation != xlVertical &&
         nOrientation != xlHorizontal;
}

// The text angle (degrees) that the border between a and its left neighbour b
// leans with, or 0.
double LeanAngle(const CGridCell& a, const CGridCell& b) {
  double dAngle = 0;
  if (IsAngle(a.GetOrientation()))
    dAngle = a.GetOrientation();
  else if (IsAngle(b.GetOrientation()))
    dAngle = b.GetOrientation();
  return dAngle != 0 && CGMUtiAcad::SlantsWith(a, b) ? dAngle : 0;
}

// How far right of its bottom the top of a leaning border of that height lies.
double LeanOffset(double dHeight, double dAngle) {
  if (dAngle == 0) return 0;
  const double dTan = std::tan(dAngle * kPi / 180);
  return dTan != 0 && std::isfinite(dTan) ? dHeight / dTan : 0;
}

// Across a hidden column or row both borders of an edge stand for it: a double
// border beats any other, then the wider one wins, then at equal width a
// continuous one; otherwise the cell keeps its own.
bool NeighbourBorderWins(const CGridBorder& neighbour, const CGridBorder& own) {
  if (neighbour.GetLineStyle() == xlDouble && own.GetLineStyle() != xlDouble) return true;
  if (neighbour.GetWidth() - own.GetWidth() > 1e-5) return true;
  if (isEqual(neighbour.GetWidth(), own.GetWidth()))
    return neighbour.GetLineStyle() == xlContinuous && own.GetLineStyle() != xlContinuous;
  return false;
}

// Row and column of both cells; false when either has no absolute address.
bool ParseBoth(const CGridCell& a, const CGridCell& b, int& ra, int& ca, int& rb, int& cb) {
  const CString& strA = a.GetAddress();
  const CString& strB = b.GetAddress();
  return !strA.IsEmpty() && !strB.IsEmpty() && ExcelUtils::ParseAbsoluteAddress(strA, ra, ca) &&
         ExcelUtils::ParseAbsoluteAddress(strB, rb, cb);
}

// A conditional format's border on the neighbour's side replaces the cell's plain
// border even between adjacent cells; otherwise the precedence rules decide.
// The cell's borders are changed (and so no longer shared) only where a neighbour wins.
void ApplyPrecedence(int j, int k, CGridCell& cell, const CGridCell& left, const CGridCell& upper) {
  const CGridCell& own = cell;
  if (k > 0) {
    const CGridBorder& neighbour = left.GetBorders()[CGridBorders::kRight];
    if ((neighbour.GetFromCondition() && !own.GetBorders()[CGridBorders::kLeft].GetFromCondition()) ||
        CGMUtiAcad::LeftNeighbourWins(cell, left))
      cell.GetBorders()[CGridBorders::kLeft] = neighbour;
  }
  if (j > 0) {
    const CGridBorder& neighbour = upper.GetBorders()[CGridBorders::kBottom];
    if ((neighbour.GetFromCondition() && !own.GetBorders()[CGridBorders::kTop].GetFromCondition()) ||
        CGMUtiAcad::UpperNeighbourWins(cell, upper))
      cell.GetBorders()[CGridBorders::kTop] = neighbour;
  }
}

// The end of a single line at a corner, from the sum of the kinds of the other three
// edges there and the kind of the edge that continues the line: where two double
// lines meet it stops at their inner strokes, at one crossing double line it reaches
// the outer stroke. dOutward is the direction in which the line leaves the cell.
double SingleEnd(double at, int nSum, int nContinuing, double dHalfGap, double dOutward) {
  if (nSum >= 8) return at - dOutward * dHalfGap;
  if ((nSum == 4 || nSum == 5) && nContinuing != kDouble) return at + dOutward * dHalfGap;
  return at;
}

// Padding: a short row gets empty cells up to the longest row, so that the bottom
// borders of the longer row above and the right border of its own last cell are
// still drawn. A padding cell takes its column's position from the rows that have
// the column, and the bottom border of the cell above as its top border.
void PadShortRows(CArray<CGridmereRow, const CGridmereRow&>& rows, INT_PTR nLongest) {
  std::vector<const CGridCell*> columns(static_cast<size_t>(nLongest), nullptr);
  for (INT_PTR j = 0; j < rows.GetSize(); ++j)
    for (INT_PTR k = 0; k < rows[j].GetCount(); ++k)
      if (!columns[static_cast<size_t>(k)]) columns[static_cast<size_t>(k)] = &rows[j].GetAt(k);
  std::vector<double> lefts, widths;
  for (const CGridCell* pCell : columns) {
    lefts.push_back(pCell->GetLeft());
    widths.push_back(pCell->GetWidth());
  }

  for (INT_PTR j = 0; j < rows.GetSize(); ++j) {
    CGridmereRow& row = rows[j];
    const INT_PTR nCount = row.GetCount();
    if (nCount == nLongest) continue;
    double dTop = 0, dHeight = 0;
    if (nCount > 0) {
      dTop = row.GetAt(nCount - 1).GetTop();
      dHeight = row.GetAt(nCount - 1).GetHeight();
    } else if (j > 0) {
      const CGridCell& above = rows[j - 1].GetAt(0);
      dTop = above.GetTop() + above.GetHeight();
    }
    for (INT_PTR k = nCount; k < nLongest; ++k) {
      CGridCell pad;
      pad.SetLeft(lefts[static_cast<size_t>(k)]);
      pad.SetWidth(widths[static_cast<size_t>(k)]);
      pad.SetTop(dTop);
      pad.SetHeight(dHeight);
      if (k == nCount && nCount > 0) {
        const CGridCell& last = row.GetAt(nCount - 1);
        pad.SetLeft(last.GetLeft() + last.GetWidth());
        pad.GetBorders()[CGridBorders::kLeft] = last.GetBorders()[CGridBorders::kRight];
      }
      if (j > 0) pad.GetBorders()[CGridBorders::kTop] = rows[j - 1].GetAt(k).GetBorders()[CGridBorders::kBottom];
      row.Add(pad);
    }
  }
}

// The edge column carries the right borders of the last column as its left borders.
void AppendEdgeColumn(CArray<CGridmereRow, const CGridmereRow&>& rows) {
  for (INT_PTR j = 0; j < rows.GetSize(); ++j) {
    CGridmereRow& row = rows[j];
    const CGridCell& last = row.GetAt(row.GetCount() - 1);
    CGridCell edge;
    edge.GetBorders()[CGridBorders::kLeft] = last.GetBorders()[CGridBorders::kRight];
    edge.SetLeft(last.GetLeft() + last.GetWidth());
    edge.SetTop(last.GetTop());
    edge.SetHeight(last.GetHeight());
    row.Add(edge);
  }
}

// The edge row carries the bottom borders of the last row as its top borders.
void AppendEdgeRow(CArray<CGridmereRow, const CGridmereRow&>& rows) {
  const CGridmereRow& last = rows[rows.GetUpperBound()];
  CGridmereRow edgeRow;
  for (INT_PTR k = 0; k < last.GetCount(); ++k) {
    const CGridCell& above = last.GetAt(k);
    CGridCell edge;
    edge.GetBorders()[CGridBorders::kTop] = above.GetBorders()[CGridBorders::kBottom];
    edge.SetLeft(above.GetLeft());
    edge.SetWidth(above.GetWidth());
    edge.SetTop(above.GetTop() + above.GetHeight());
    edgeRow.Add(edge);
  }
  rows.Add(edgeRow);
}

}  // namespace

bool CGMUtiAcad::SlantsWith(const CGridCell& a, const CGridCell& b) {
  if (!a.GetAddress().IsEmpty()) return !IsMerged(a) && (!a.GetText().IsEmpty() || !b.GetText().IsEmpty());
  return !IsMerged(b) && !b.GetText().IsEmpty();
}

// The borders are compared before the addresses are parsed: most neighbour borders
// lose whatever the addresses say.
bool CGMUtiAcad::LeftNeighbourWins(const CGridCell& cell, const CGridCell& left) {
  if (!NeighbourBorderWins(left.GetBorders()[CGridBorders::kRight], cell.GetBorders()[CGridBorders::kLeft]))
    return false;
  int nRow = 0, nCol = 0, nLeftRow = 0, nLeftCol = 0;
  if (!ParseBoth(cell, left, nRow, nCol, nLeftRow, nLeftCol)) return false;
  // Between neighbours in the worksheet the cell's own border always stands.
  return nCol > nLeftCol + 1;
}

bool CGMUtiAcad::UpperNeighbourWins(const CGridCell& cell, const CGridCell& upper) {
  if (!NeighbourBorderWins(upper.GetBorders()[CGridBorders::kBottom], cell.GetBorders()[CGridBorders::kTop]))
    return false;
  int nRow = 0, nCol = 0, nUpperRow = 0, nUpperCol = 0;
  if (!ParseBoth(cell, upper, nRow, nCol, nUpperRow, nUpperCol)) return false;
  return nRow > nUpperRow + 1;
}

bool CGMUtiAcad::AddCellBorders(CGridLineCollections& collections, int j, int k, CGridCell& cell,
                                const CGridCell& left, const CGridCell& right, const CGridCell& upper,
                                const CGridCell& lower) {
  ApplyPrecedence(j, k, cell, left, upper);

  const double x = cell.GetLeft(), y0 = -cell.GetTop(), yb = y0 - cell.GetHeight(), xr = x + cell.GetWidth();
  const double h = GridmereSetup::Active().DoubleLineGap / 2;
  const int KLT = Kind(left, CGridBorders::kTop), KLB = Kind(left, CGridBorders::kBottom);
  const int KUL = Kind(upper, CGridBorders::kLeft), KUR = Kind(upper, CGridBorders::kRight);
  const int KDL = Kind(lower, CGridBorders::kLeft), KRT = Kind(right, CGridBorders::kTop);
  const int KCL = Kind(cell, CGridBorders::kLeft), KCR = Kind(cell, CGridBorders::kRight);
  const int KCT = Kind(cell, CGridBorders::kTop), KCB = Kind(cell, CGridBorders::kBottom);
  const double dLeftAngle = LeanAngle(cell, left);
  const double dRightAngle = LeanAngle(right, cell);
  const CGridBorders& own = std::as_const(cell).GetBorders();

  // Left edge: the top of each stroke leans with the text.
  const CGridBorder& leftBorder = own[CGridBorders::kLeft];
  CGridLine leftLine;
  leftLine.Color = leftBorder.GetColor();
  if (KCL == kDouble) {
    const double t1 = KLT == kDouble ? y0 - h : KUL == kDouble ? y0 : KCT == kDouble ? y0 + h : y0;
    const double b1 = KLB == kDouble ? yb + h : (KDL != kDouble && KCB == kDouble) ? yb - h : yb;
    const double t2 = KCT == kDouble ? y0 - h : (KLT == kDouble && KUL != kDouble) ? y0 + h : y0;
    const double b2 = KCB == kDouble ? yb + h : (KLB == kDouble && KDL != kDouble) ? yb - h : yb;
    leftLine.Start.set(x - h + LeanOffset(t1 - b1, dLeftAngle), t1, 0);
    leftLine.End.set(x - h, b1, 0);
    leftLine.SecondStart.set(x + h + LeanOffset(t2 - b2, dLeftAngle), t2, 0);
    leftLine.SecondEnd.set(x + h, b2, 0);
    collections.Vertical(k).AddLine(leftLine);
  } else if (KCL != kNone) {
    const double t = SingleEnd(y0, KUL + KCT + KLT, KUL, h, 1);
    const double b = SingleEnd(yb, KCB + KDL + KLB, KDL, h, -1);
    leftLine.Start.set(x + LeanOffset(t - b, dLeftAngle), t, 0);
    leftLine.End.set(x, b, 0);
    leftLine.Linetype = leftBorder.GetLinetype();
    leftLine.Width = leftBorder.GetWidth();
    collections.Vertical(k).AddLine(leftLine);
  }

  // Top edge: a double line moves as a whole with the cell's own lean; a single
  // line's right end follows the lean of the right edge.
  const CGridBorder& topBorder = own[CGridBorders::kTop];
  const double dLeftShift = LeanOffset(cell.GetHeight(), dLeftAngle);
  const double dRightShift = LeanOffset(cell.GetHeight(), dRightAngle);
  CGridLine topLine;
  topLine.Color = topBorder.GetColor();
  if (KCT == kDouble) {
    const double l1 = KUL == kDouble ? x + h : (KLT != kDouble && KCL == kDouble) ? x - h : x;
    const double r1 = KUR == kDouble ? xr - h : KRT == kDouble ? xr : KCR == kDouble ? xr + h : xr;
    const double l2 = KCL == kDouble ? x + h : (KLT != kDouble && KUL == kDouble) ? x - h : x;
    const double r2 = KCR == kDouble ? xr - h : (KRT != kDouble && KUR == kDouble) ? xr + h : xr;
    topLine.Start.set(l1 + dLeftShift, y0 + h, 0);
    topLine.End.set(r1 + dLeftShift, y0 + h, 0);
    topLine.SecondStart.set(l2 + dLeftShift, y0 - h, 0);
    topLine.SecondEnd.set(r2 + dLeftShift, y0 - h, 0);
    collections.Horizontal(j).AddLine(topLine);
  } else if (KCT != kNone) {
    const double l = SingleEnd(x, KCL + KUL + KLT, KLT, h, -1);
    const double r = SingleEnd(xr, KCR + KRT + KUR, KRT, h, 1);
    topLine.Start.set(l + dLeftShift, y0, 0);
    topLine.End.set(r + dRightShift, y0, 0);
    topLine.Linetype = topBorder.GetLinetype();
    topLine.Width = topBorder.GetWidth();
    collections.Horizontal(j).AddLine(topLine);
  }
  return true;
}

void CGMUtiAcad::CollectBorders(CGridmere& table, CGridLineCollections& collections) {
  CArray<CGridmereRow, const CGridmereRow&>& rows = table.GetRows();
  INT_PTR nLongest = 0;
  for (INT_PTR j = 0; j < rows.GetSize(); ++j) nLongest = std::max(nLongest, rows[j].GetCount());
  if (nLongest == 0) return;

  PadShortRows(rows, nLongest);
  AppendEdgeColumn(rows);
  AppendEdgeRow(rows);
  const int nRows = static_cast<int>(rows.GetSize());
  const int nColumns = static_cast<int>(nLongest + 1);
  collections.Reset(nColumns, nRows);

  // Missing neighbours outside the table are an empty cell; only neighbours are
  // read through it.
  CGridCell empty;
  auto cellAt = [&rows, &empty, nRows, nColumns](int j, int k) -> CGridCell& {
    if (j < 0 || j >= nRows || k < 0 || k >= nColumns) return empty;
    return rows[j].GetAt(k);
  };
  // Precedence is settled for every cell before any line is added, so that the ends
  // at each corner see the borders that are drawn there: a cell's own line and its
  // neighbours' lines would otherwise be fitted to a border that a hidden row or
  // column later replaces, and a stroke would cross the inner stroke of a double line.
  for (int j = 0; j < nRows; ++j)
    for (int k = 0; k < nColumns; ++k) ApplyPrecedence(j, k, cellAt(j, k), cellAt(j, k - 1), cellAt(j - 1, k));

  acedSetStatusBarProgressMeter(_T("Drawing the borders:"), 0, nRows * nColumns);
  int nPos = 0;
  for (int j = 0; j < nRows; ++j) {
    for (int k = 0; k < nColumns; ++k) {
      AddCellBorders(collections, j, k, cellAt(j, k), cellAt(j, k - 1), cellAt(j, k + 1), cellAt(j - 1, k),
                     cellAt(j + 1, k));
      acedSetStatusBarProgressMeterPos(++nPos);
    }
  }
  acedRestoreStatusBar();
}
