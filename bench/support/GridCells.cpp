/*
 * Computes a cell's place directly from its zero-based row and column, so cells can be made in any
 * order; borders and fill then change that same cell in place.
 */
#include "GridCells.h"

#include <ExcelConstants.h>
#include <UtiFunc.h>

namespace benchsupport {

CGridCell MakeGridCell(int j, int k, double dWidth, double dHeight) {
  CGridCell cell;
  const CString strAddress = CUtiFunc::FormatCellAddress(j + 1, k + 1, true);
  cell.SetAddress(strAddress);
  cell.SetMergeArea(strAddress);
  cell.SetLeft(k * dWidth);
  cell.SetTop(j * dHeight);
  cell.SetWidth(dWidth);
  cell.SetHeight(dHeight);
  cell.SetMergeWidth(dWidth);
  cell.SetMergeHeight(dHeight);
  return cell;
}

void SetContinuousBorder(CGridCell& cell, int nIndex, int nWeight) {
  CGridBorder& border = cell.GetBorders()[nIndex];
  border.SetLineStyle(xlContinuous);
  border.SetWeight(nWeight);
  border.SetColor(0);
  border.UpdateWidthAndLinetype();
}

void ShadeEveryOtherRow(CGridCell& cell, int j) {
  if (j % 2 == 0) return;
  // Read as a COLORREF, whose low byte is red, this is red 255, green 255, blue 204.
  cell.GetInterior().SetColor(0xCCFFFF);
  cell.GetInterior().SetColorIndex(36);
}

}  // namespace benchsupport
