// Cell layout preparation: centre-across-selection runs and merge areas.
#include "GridFixture.h"

using namespace gridtest;

namespace {

class GridLayout : public GridTest {};

struct CenterAcrossCase {
  const char* name;
  // Per cell: text ("" empty) and whether it is centred across the selection.
  std::vector<std::pair<const char*, bool>> cells;
  std::vector<const char*> mergeAreas;
  std::vector<double> mergeWidths;
  std::vector<const char*> texts;
  std::vector<int> alignments;
};

const CenterAcrossCase kCenterAcrossCases[] = {
    {"a text cell and two empty cells become one area",
     {{"Title", true}, {"", true}, {"", true}},
     {"$A$1:$C$1", "$A$1:$C$1", "$A$1:$C$1"},
     {60, 60, 60},
     {"Title", "", ""},
     {-4108, 7, 7}},
    {"a text cell before another text cell is only centred",
     {{"One", true}, {"Two", true}},
     {"$A$1", "$B$1"},
     {20, 20},
     {"One", "Two"},
     {-4108, -4108}},
    {"the run ends at a cell of another alignment",
     {{"Head", true}, {"", true}, {"", false}, {"", true}},
     {"$A$1:$B$1", "$A$1:$B$1", "$C$1", "$D$1"},
     {40, 40, 20, 20},
     {"Head", "", "", ""},
     {-4108, 7, -4131, 7}},
    {"two runs in one row",
     {{"L", true}, {"", true}, {"R", true}, {"", true}, {"", true}},
     {"$A$1:$B$1", "$A$1:$B$1", "$C$1:$E$1", "$C$1:$E$1", "$C$1:$E$1"},
     {40, 40, 60, 60, 60},
     {"L", "", "R", "", ""},
     {-4108, 7, -4108, 7, 7}},
    {"an empty centre-across cell without text before it stays",
     {{"", true}, {"", true}},
     {"$A$1", "$B$1"},
     {20, 20},
     {"", ""},
     {7, 7}},
};

TEST_F(GridLayout, CenterAcrossSelectionFollowsTheRuns) {
  for (const CenterAcrossCase& c : kCenterAcrossCases) {
    CGridmere table;
    CGridmereRow& row = AddRow(table, 1, 1, static_cast<int>(c.cells.size()), 0);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      CGridCell& cell = row.GetAt(static_cast<INT_PTR>(i));
      cell.SetHorizontalAlignment(c.cells[i].second ? xlHAlignCenterAcrossSelection : xlHAlignLeft);
      cell.SetText(CString(gm::FromUtf8(c.cells[i].first).c_str()));
      cell.SetFormula(_T("=1"));
    }
    CGMUtiAcad::ApplyCenterAcrossSelection(table);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const CGridCell& cell = row.GetAt(static_cast<INT_PTR>(i));
      EXPECT_EQ(U8(cell.GetMergeArea()), c.mergeAreas[i]) << c.name << " cell " << i;
      EXPECT_DOUBLE_EQ(cell.GetMergeWidth(), c.mergeWidths[i]) << c.name << " cell " << i;
      EXPECT_EQ(U8(cell.GetText()), c.texts[i]) << c.name << " cell " << i;
      EXPECT_EQ(cell.GetHorizontalAlignment(), c.alignments[i]) << c.name << " cell " << i;
      // A cell that joined a run behind its first cell loses its formula with its text.
      const std::string area = c.mergeAreas[i];
      const bool bJoined = area.find(':') != std::string::npos && area.substr(0, area.find(':')) != U8(cell.GetAddress());
      EXPECT_EQ(U8(cell.GetFormula()), bJoined ? "" : "=1") << c.name << " cell " << i;
    }
  }
}

// The cells of $B$2:$D$4, all framed and with both diagonals and a text.
void MakeMergedBlock(CGridmere& table) {
  for (int j = 0; j < 3; ++j) {
    CGridmereRow& row = AddRow(table, 2 + j, 2, 3, j * kHeight);
    for (INT_PTR k = 0; k < 3; ++k) {
      CGridCell& cell = row.GetAt(k);
      cell.SetMergeArea(_T("$B$2:$D$4"));
      cell.SetText(_T("x"));
      SetFrame(cell, xlContinuous);
      SetBorder(cell, CGridBorders::kDiagonalDown, xlContinuous);
      SetBorder(cell, CGridBorders::kDiagonalUp, xlContinuous);
    }
  }
}

// Which of top, bottom, left, right, diagonal down, diagonal up keep a linetype.
std::string KeptBorders(const CGridCell& cell) {
  std::string kept;
  const char* names[] = {"D", "U", "T", "B", "L", "R"};
  for (int i : {CGridBorders::kTop, CGridBorders::kBottom, CGridBorders::kLeft, CGridBorders::kRight,
                CGridBorders::kDiagonalDown, CGridBorders::kDiagonalUp})
    if (!cell.GetBorders()[i].GetLinetype().IsEmpty()) kept += names[i];
  return kept;
}

TEST_F(GridLayout, MergeAreaKeepsItsOutlineAndTheFirstCellsContent) {
  CGridmere table;
  MakeMergedBlock(table);
  for (INT_PTR j = 0; j < 3; ++j)
    for (INT_PTR k = 0; k < 3; ++k) CGMUtiAcad::PrepareMergeArea(CellAt(table, j, k));
  const char* kept[3][3] = {{"TLDU", "T", "TR"}, {"L", "", "R"}, {"BL", "B", "BR"}};
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 3; ++k) {
      const CGridCell& cell = CellAt(table, j, k);
      EXPECT_EQ(KeptBorders(cell), kept[j][k]) << U8(cell.GetAddress());
      EXPECT_EQ(U8(cell.GetText()), j == 0 && k == 0 ? "x" : "") << U8(cell.GetAddress());
    }
  }
}

// The table-wide step reaches every cell of every row, rows of unequal length too, and
// is the merge-area step only: centre-across cells are left to their own step.
TEST_F(GridLayout, PrepareMergeAreasTreatsEveryCellOfTheTable) {
  CGridmere table;
  AddRow(table, 1, 1, 3, 0);
  AddRow(table, 2, 1, 2, kHeight);
  for (INT_PTR j = 0; j < 2; ++j) {
    CGridmereRow* row = &table.GetRows()[j];
    for (INT_PTR k = 0; k < row->GetCount(); ++k) {
      CGridCell& cell = row->GetAt(k);
      if (k < 2) cell.SetMergeArea(_T("$A$1:$B$2"));
      cell.SetText(_T("x"));
      SetFrame(cell, xlContinuous);
      SetBorder(cell, CGridBorders::kDiagonalDown, xlContinuous);
      SetBorder(cell, CGridBorders::kDiagonalUp, xlContinuous);
    }
  }
  // C1 lies outside the area and is centred across the selection with B1 before it.
  CellAt(table, 0, 2).SetHorizontalAlignment(xlHAlignCenterAcrossSelection);
  CGMUtiAcad::PrepareMergeAreas(table);
  const struct {
    int j, k;
    const char* kept;
    const char* text;
  } cases[] = {{0, 0, "TLDU", "x"}, {0, 1, "TR", ""}, {0, 2, "TBLRDU", "x"}, {1, 0, "BL", ""}, {1, 1, "BR", ""}};
  for (const auto& c : cases) {
    const CGridCell& cell = CellAt(table, c.j, c.k);
    EXPECT_EQ(KeptBorders(cell), c.kept) << U8(cell.GetAddress());
    EXPECT_EQ(U8(cell.GetText()), c.text) << U8(cell.GetAddress());
    EXPECT_EQ(U8(cell.GetMergeArea()), c.k < 2 ? "$A$1:$B$2" : "$C$1") << U8(cell.GetAddress());
  }
  EXPECT_EQ(CellAt(table, 0, 2).GetHorizontalAlignment(), xlHAlignCenterAcrossSelection);
}

TEST_F(GridLayout, SingleRowMergeAreaLosesOnlyTheInnerEdge) {
  CGridmere table;
  CGridmereRow& row = AddRow(table, 1, 1, 2, 0);
  for (INT_PTR k = 0; k < 2; ++k) {
    CGridCell& cell = row.GetAt(k);
    cell.SetMergeArea(_T("$A$1:$B$1"));
    cell.SetText(_T("x"));
    SetFrame(cell, xlContinuous);
    SetBorder(cell, CGridBorders::kDiagonalDown, xlContinuous);
    SetBorder(cell, CGridBorders::kDiagonalUp, xlContinuous);
    CGMUtiAcad::PrepareMergeArea(cell);
  }
  EXPECT_EQ(KeptBorders(row.GetAt(0)), "TBLDU");
  EXPECT_EQ(U8(row.GetAt(0).GetText()), "x");
  EXPECT_EQ(KeptBorders(row.GetAt(1)), "TBR");
  EXPECT_EQ(U8(row.GetAt(1).GetText()), "");
}

TEST_F(GridLayout, MergeAreaEdgeCases) {
  // Its own address in another letter case: not merged, nothing changes.
  CGridCell same = MakeCell(1, 1, 0, 0);
  same.SetMergeArea(_T("$a$1"));
  same.SetText(_T("x"));
  SetFrame(same, xlContinuous);
  CGMUtiAcad::PrepareMergeArea(same);
  EXPECT_FALSE(CGMUtiAcad::IsMerged(same));
  EXPECT_EQ(KeptBorders(same), "TBLR");
  EXPECT_EQ(U8(same.GetText()), "x");

  // An area that does not parse keeps the borders; only the first cell keeps its text.
  CGridCell odd = MakeCell(1, 2, 0, 0);
  odd.SetMergeArea(_T("$A$1:B1"));
  odd.SetText(_T("x"));
  SetFrame(odd, xlContinuous);
  CGMUtiAcad::PrepareMergeArea(odd);
  EXPECT_EQ(KeptBorders(odd), "TBLR");
  EXPECT_EQ(U8(odd.GetText()), "");

  // The first cell is the whole part before the colon: $A$1 is not the first
  // cell of $A$10:$B$11.
  CGridCell prefix = MakeCell(1, 1, 0, 0);
  prefix.SetMergeArea(_T("$A$10:$B$11"));
  EXPECT_FALSE(CGMUtiAcad::IsDrawingCell(prefix));
  // A cell without an area counts as unmerged.
  CGridCell bare;
  bare.SetAddress(_T("$C$3"));
  EXPECT_FALSE(CGMUtiAcad::IsMerged(bare));
  EXPECT_TRUE(CGMUtiAcad::IsDrawingCell(bare));
}

}  // namespace
