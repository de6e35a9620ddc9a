// The kind of a cell's border asked for by Excel's border index.
#include "GridFixture.h"

using namespace gridtest;

namespace {

const struct {
  int excelIndex;
  int border;
} kIndexes[] = {{xlDiagonalDown, CGridBorders::kDiagonalDown}, {xlDiagonalUp, CGridBorders::kDiagonalUp},
                {xlEdgeLeft, CGridBorders::kLeft},                 {xlEdgeTop, CGridBorders::kTop},
                {xlEdgeBottom, CGridBorders::kBottom},             {xlEdgeRight, CGridBorders::kRight}};

// One border double and the five others dashed: only the index of the double border
// may answer double.
TEST(BorderKindByIndex, EachIndexAsksItsOwnBorder) {
  for (const auto& doubled : kIndexes) {
    CGridCell cell = MakeCell(1, 1, 0, 0);
    for (const auto& other : kIndexes) SetBorder(cell, other.border, xlDash);
    SetBorder(cell, doubled.border, xlDouble);
    for (const auto& asked : kIndexes)
      EXPECT_EQ(CGMUtiAcad::GetBorderKind(cell, asked.excelIndex),
                asked.border == doubled.border ? CGMUtiAcad::kBorderDouble : CGMUtiAcad::kBorderSingle)
          << "double " << doubled.excelIndex << ", asked " << asked.excelIndex;
  }
}

TEST(BorderKindByIndex, EmptyBordersAndOtherIndexesAreNone) {
  CGridCell cell = MakeCell(1, 1, 0, 0);
  for (const auto& index : kIndexes) EXPECT_EQ(CGMUtiAcad::GetBorderKind(cell, index.excelIndex), 0);
  for (const auto& index : kIndexes) SetBorder(cell, index.border, xlDouble);
  // The inside borders (11, 12) and values around the range name no border of a cell.
  for (int nIndex : {-1, 0, 1, 4, 11, 12, 5000})
    EXPECT_EQ(CGMUtiAcad::GetBorderKind(cell, nIndex), CGMUtiAcad::kBorderNone) << nIndex;
}

}  // namespace
