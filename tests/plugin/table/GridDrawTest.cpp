// Drawing tables into a block: borders as polylines or lines, joins, diagonals,
// fills and patterns; every drawing is saved, checked and read back.
#include "GridFixture.h"

#include <functional>

using namespace gridtest;

namespace {

// One table and the entities it must leave in its block. TablesDrawAsExpected hands fill a table
// without rows, then draws, saves and reads back; the texts are compared sorted, so their order is
// free, but a stroke drawn twice still fails. Switches are set inside fill, in that table's own
// setup.
struct DrawCase {
  const char* name;
  std::function<void(CGridmere&)> fill;
  // The block's entities as read back from the saved drawing, in any order.
  std::vector<std::string> entities;
};

// A merge area of n x n cells from sheet cell B2, every cell framed in the style,
// with the diagonal down and the fill colour; the layout step empties its inside.
void AddFramedMergeArea(CGridmere& table, int n, int nStyle, int nWeight, int nFill) {
  // The area starts at sheet row and column 2, so its last cell is 1 + n: n = 3 gives $B$2:$D$4, n
  // = 2 gives $B$2:$C$3.
  const CString strArea = _T("$B$2:") + CUtiFunc::FormatCellAddress(1 + n, 1 + n, true);
  for (int j = 0; j < n; ++j) {
    // Address and position are independent: sheet row 2 + j is placed at j * kHeight and its first
    // cell at x = 0, so B2 is drawn from 0,0.
    CGridmereRow& row = AddRow(table, 2 + j, 2, n, j * kHeight);
    for (INT_PTR k = 0; k < n; ++k) {
      CGridCell& cell = row.GetAt(k);
      cell.SetMergeArea(strArea);
      cell.SetMergeWidth(n * kWidth);
      cell.SetMergeHeight(n * kHeight);
      // Frame, diagonal and fill go on all n x n cells, while the expected lists hold the outline,
      // one diagonal and one fill: inner borders and repeats have to be dropped on the way.
      SetFrame(cell, nStyle, nWeight);
      SetBorder(cell, CGridBorders::kDiagonalDown, xlContinuous);
      SetFill(cell, nFill);
    }
  }
}

// In the expected texts y points upwards, so a cell's top of 10 appears as y = -10. The strokes of
// a double border lie half the gap of 1.5 to either side of the edge: a left edge at x = 0 gives
// -0.75 and 0.75. A single border keeps to the edge and shows its width after the w, 0 for thin
// and 1.5 for medium.
std::vector<DrawCase> DrawCases() {
  return {
      {"one cell with thin borders",
       [](CGridmere& table) { AddGrid(table, 1, 1); },
       {"PLINE w0 0,0 0,-10", "PLINE w0 20,0 20,-10", "PLINE w0 0,0 20,0", "PLINE w0 0,-10 20,-10"}},
      {"stacked cells sharing a left border give one line",
       [](CGridmere& table) {
         // Three borders of height 10 at tops 0, 10 and 20 touch end to end on x = 0 and agree in
         // style, so they merge.
         for (int j = 0; j < 3; ++j) SetBorder(AddRow(table, j + 1, 1, 1, j * kHeight).GetAt(0), CGridBorders::kLeft, xlContinuous);
       },
       {"PLINE w0 0,0 0,-30"}},
      {"double left meeting double top",
       [](CGridmere& table) {
         // The strokes meet in one corner, outer with outer at -0.75,0.75 and inner with inner at
         // 0.75,-0.75. Their other ends have no border to meet and stop at the cell's own edge, y
         // = -10 and x = 20.
         CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
         SetBorder(cell, CGridBorders::kLeft, xlDouble, xlThick);
         SetBorder(cell, CGridBorders::kTop, xlDouble, xlThick);
       },
       {"PLINE w0 -0.75,0.75 -0.75,-10", "PLINE w0 0.75,-0.75 0.75,-10", "PLINE w0 -0.75,0.75 20,0.75",
        "PLINE w0 0.75,-0.75 20,-0.75"}},
      {"four medium borders join into one closed polyline",
       [](CGridmere& table) { AddGrid(table, 1, 1, xlContinuous, xlMedium); },
       {"PLINE w1.5 20,0 0,0 0,-10 20,-10 closed"}},
      {"a double frame stays eight strokes",
       [](CGridmere& table) { AddGrid(table, 1, 1, xlDouble, xlThick); },
       {"PLINE w0 -0.75,0.75 -0.75,-10.75", "PLINE w0 0.75,-0.75 0.75,-9.25", "PLINE w0 19.25,-0.75 19.25,-9.25",
        "PLINE w0 20.75,0.75 20.75,-10.75", "PLINE w0 -0.75,0.75 20.75,0.75", "PLINE w0 0.75,-0.75 19.25,-0.75",
        "PLINE w0 0.75,-9.25 19.25,-9.25", "PLINE w0 -0.75,-10.75 20.75,-10.75"}},
      {"merge area $B$2:$D$4 draws its outline, one fill and one diagonal",
       [](CGridmere& table) { AddFramedMergeArea(table, 3, xlContinuous, xlThin, 0x0000FF); },
       {"SOLID 0,0 60,0 0,-30 60,-30", "PLINE w0 0,0 60,-30", "PLINE w0 0,0 0,-30", "PLINE w0 60,0 60,-30",
        "PLINE w0 0,0 60,0", "PLINE w0 0,-30 60,-30"}},
      // The area's right and bottom borders lie in its last cell: the fill and the
      // pattern used to stop halfway across the double gap there, and the diagonal
      // to cross the inner stroke.
      {"merge area $B$2:$C$3 in a double frame: fill, pattern and diagonal meet its strokes",
       [](CGridmere& table) {
         // The area measures 40 by 20. Fill and pattern reach the outer strokes, 40 + 0.75 = 40.75
         // and -20 - 0.75 = -20.75, while the diagonal ends at the inner ones, 39.25 and -19.25.
         // Double strokes stay split per cell, so each side gives two outer and two inner pieces,
         // sixteen in all.
         AddFramedMergeArea(table, 2, xlDouble, xlThick, 0x00FFFF);
         for (int j = 0; j < 2; ++j)
           for (int k = 0; k < 2; ++k) CellAt(table, j, k).GetInterior().SetPattern(xlPatternCrissCross, 0x0000FF);
       },
       {"SOLID -0.75,0.75 40.75,0.75 -0.75,-20.75 40.75,-20.75",
        "HATCH NET -0.75,0.75 40.75,0.75 40.75,-20.75 -0.75,-20.75", "PLINE w0 0.75,-0.75 39.25,-19.25",
        "PLINE w0 -0.75,0.75 -0.75,-10", "PLINE w0 0.75,-0.75 0.75,-10", "PLINE w0 -0.75,-10 -0.75,-20.75",
        "PLINE w0 0.75,-10 0.75,-19.25", "PLINE w0 39.25,-0.75 39.25,-10", "PLINE w0 40.75,0.75 40.75,-10",
        "PLINE w0 39.25,-10 39.25,-19.25", "PLINE w0 40.75,-10 40.75,-20.75", "PLINE w0 -0.75,0.75 20,0.75",
        "PLINE w0 0.75,-0.75 20,-0.75", "PLINE w0 20,0.75 40.75,0.75", "PLINE w0 20,-0.75 39.25,-0.75",
        "PLINE w0 0.75,-19.25 20,-19.25", "PLINE w0 -0.75,-20.75 20,-20.75", "PLINE w0 20,-19.25 39.25,-19.25",
        "PLINE w0 20,-20.75 40.75,-20.75"}},
      {"a single line meeting two double lines stops at the inner stroke",
       [](CGridmere& table) {
         // With style -4142 the grid has no drawn frame: its outer edges appear nowhere in the
         // expected list, which leaves the inner edges set below.
         AddGrid(table, 2, 2, -4142);
         for (int k = 0; k < 2; ++k) {
           SetBorder(CellAt(table, 0, k), CGridBorders::kBottom, xlDouble, xlThick);
           SetBorder(CellAt(table, 1, k), CGridBorders::kTop, xlDouble, xlThick);
         }
         SetBorder(CellAt(table, 0, 0), CGridBorders::kRight, xlDouble, xlThick);
         SetBorder(CellAt(table, 0, 1), CGridBorders::kLeft, xlDouble, xlThick);
         // Below the double line at y = -10 the middle edge is single. It starts at the lower
         // stroke, -10 - 0.75 = -10.75, and so does not show in the gap.
         SetBorder(CellAt(table, 1, 0), CGridBorders::kRight, xlContinuous);
         SetBorder(CellAt(table, 1, 1), CGridBorders::kLeft, xlContinuous);
       },
       {"PLINE w0 19.25,0 19.25,-9.25", "PLINE w0 20.75,0 20.75,-9.25", "PLINE w0 20,-10.75 20,-20",
        "PLINE w0 0,-9.25 19.25,-9.25", "PLINE w0 0,-10.75 20,-10.75", "PLINE w0 20.75,-9.25 40,-9.25",
        "PLINE w0 20,-10.75 40,-10.75"}},
      // Row 2 hidden: A1's double bottom wins over A3's thin top. Settled cell by cell
      // as the lines are added, A3's left strokes were fitted to the thin top and
      // their inner stroke stuck up across the inner stroke of the double line.
      {"double frames across a hidden row stay clean",
       [](CGridmere& table) {
         // Sheet rows 1 and 3 sit at tops 0 and 10, so the cells touch although their addresses
         // skip row 2, and both have a border on the edge y = -10.
         SetFrame(AddRow(table, 1, 1, 1, 0).GetAt(0), xlDouble, xlThick);
         CGridCell& cell = AddRow(table, 3, 1, 1, kHeight).GetAt(0);
         SetFrame(cell, xlDouble, xlThick);
         // Replaces the double top that SetFrame just gave the cell, so it has to come after it.
         // The shared edge still shows the upper cell's strokes, at -9.25 and -10.75.
         SetBorder(cell, CGridBorders::kTop, xlContinuous);
       },
       {"PLINE w0 -0.75,0.75 -0.75,-10", "PLINE w0 0.75,-0.75 0.75,-9.25", "PLINE w0 -0.75,-10 -0.75,-20.75",
        "PLINE w0 0.75,-10.75 0.75,-19.25", "PLINE w0 19.25,-0.75 19.25,-9.25", "PLINE w0 20.75,0.75 20.75,-10",
        "PLINE w0 19.25,-10.75 19.25,-19.25", "PLINE w0 20.75,-10 20.75,-20.75", "PLINE w0 -0.75,0.75 20.75,0.75",
        "PLINE w0 0.75,-0.75 19.25,-0.75", "PLINE w0 0.75,-9.25 19.25,-9.25", "PLINE w0 0.75,-10.75 19.25,-10.75",
        "PLINE w0 0.75,-19.25 19.25,-19.25", "PLINE w0 -0.75,-20.75 20.75,-20.75"}},
      {"fill and pattern grow to the outer strokes of double borders",
       [](CGridmere& table) {
         // Each side grows by itself: left and top are double and move the fill out by 0.75, while
         // right and bottom have no border and stay at 20 and -10.
         CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
         SetBorder(cell, CGridBorders::kLeft, xlDouble, xlThick);
         SetBorder(cell, CGridBorders::kTop, xlDouble, xlThick);
         SetFill(cell, 0x00FFFF);
         cell.GetInterior().SetPattern(xlPatternCrissCross, 0x0000FF);
       },
       {"SOLID -0.75,0.75 20,0.75 -0.75,-10 20,-10", "HATCH NET -0.75,0.75 20,0.75 20,-10 -0.75,-10",
        "PLINE w0 -0.75,0.75 -0.75,-10", "PLINE w0 0.75,-0.75 0.75,-10", "PLINE w0 -0.75,0.75 20,0.75",
        "PLINE w0 0.75,-0.75 20,-0.75"}},
      {"a white fill is left out without the white-fill switch",
       [](CGridmere& table) {
         AddRow(table, 1, 1, 2, 0);
         SetFill(CellAt(table, 0, 0), 0xFFFFFF, 2);
         SetFill(CellAt(table, 0, 1), 0x000000, 1);
       },
       {"SOLID 20,0 40,0 20,-10 40,-10"}},
      {"a white fill is drawn with the white-fill switch",
       [](CGridmere& table) {
         // Added with |= because ImportObj also holds other switches, among them the one DrawGrid
         // asks before it draws borders.
         table.GetSetup().ImportObj |= GridmereSetup::kDrawWhiteFills;
         AddRow(table, 1, 1, 1, 0);
         SetFill(CellAt(table, 0, 0), 0xFFFFFF, 2);
       },
       {"SOLID 0,0 20,0 0,-10 20,-10"}},
      {"white borders only with the white-border switch",
       [](CGridmere& table) {
         AddRow(table, 1, 1, 2, 0);
         SetBorder(CellAt(table, 0, 0), CGridBorders::kTop, xlContinuous, xlThin, 0xFFFFFF);
         SetBorder(CellAt(table, 0, 1), CGridBorders::kTop, xlContinuous, xlThin, 0x000000);
       },
       {"PLINE w0 20,0 40,0"}},
      {"a dashed medium border is not joined into a continuous one",
       [](CGridmere& table) {
         // The two continuous sides touch the dashed top but not each other, so three separate
         // polylines of width 1.5 remain.
         CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
         SetBorder(cell, CGridBorders::kLeft, xlContinuous, xlMedium);
         SetBorder(cell, CGridBorders::kTop, xlDash, xlMedium);
         SetBorder(cell, CGridBorders::kRight, xlContinuous, xlMedium);
       },
       {"PLINE w1.5 0,0 0,-10", "PLINE w1.5 20,0 20,-10", "PLINE w1.5 0,0 20,0"}},
      {"a ragged table keeps every border",
       [](CGridmere& table) {
         // The first row ends at x = 20, the second at x = 60. Their common edge at y = -10 is one
         // line over the full 60, although only its first 20 have a cell above.
         AddGrid(table, 1, 1);
         CGridmereRow& second = AddRow(table, 2, 1, 3, kHeight);
         for (INT_PTR k = 0; k < second.GetCount(); ++k) SetFrame(second.GetAt(k), xlContinuous);
       },
       {"PLINE w0 0,0 0,-20", "PLINE w0 20,0 20,-20", "PLINE w0 40,-10 40,-20", "PLINE w0 60,-10 60,-20",
        "PLINE w0 0,0 20,0", "PLINE w0 0,-10 60,-10", "PLINE w0 0,-20 60,-20"}},
      {"an empty table draws nothing", [](CGridmere&) {}, {}},
  };
}

class GridDraw : public GridTest {};

// Captured messages are cleared in SetUp, not between the cases, so after one message the cases
// that follow fail the last check too; the first trace names the source.
TEST_F(GridDraw, TablesDrawAsExpected) {
  for (const DrawCase& c : DrawCases()) {
    SCOPED_TRACE(c.name);
    CGridmere table;
    c.fill(table);
    const AcDbObjectId blockId = DrawGrid(table);
    AcDbDatabase read(false, true);
    const AcDbObjectId readId = SaveAndReadBack(blockId, read);
    EXPECT_EQ(Sorted(Texts(BlockEntities(readId))), Sorted(c.entities));
    EXPECT_EQ(CommandLine(), "");
  }
}

TEST_F(GridDraw, JoinedBordersComeToTheTopOfTheDrawOrder) {
  CGridmere table;
  AddGrid(table, 1, 2, xlContinuous, xlMedium);
  // SetFrame gave each cell its own medium border on the shared edge. Both copies become thin,
  // which keeps the line at x = 20 out of the joined outline.
  SetBorder(CellAt(table, 0, 0), CGridBorders::kRight, xlContinuous);
  SetBorder(CellAt(table, 0, 1), CGridBorders::kLeft, xlContinuous);
  SetFill(CellAt(table, 0, 0), 0x0000FF);
  const AcDbObjectId blockId = DrawGrid(table);
  AcDbDatabase read(false, true);
  const AcDbObjectId readId = SaveAndReadBack(blockId, read);
  // The outline is one closed polyline above the thin middle line and the fill.
  EXPECT_EQ(DrawOrder(readId), (std::vector<std::string>{"SOLID 0,0 20,0 0,-10 20,-10", "PLINE w0 20,0 20,-10",
                                                         "PLINE w1.5 40,0 0,0 0,-10 40,-10 closed"}));
}

// Neither table gives the join anything to do: the strokes of a double border have width 0, and a
// lone thick top has no neighbour. The block must then have no draw order table, which DrawOrder
// reports as an empty list.
TEST_F(GridDraw, DoubleStrokesAndSingleWidthBordersLeaveTheDrawOrderAlone) {
  for (bool bDouble : {true, false}) {
    CGridmere table;
    if (bDouble) {
      AddGrid(table, 1, 1, xlDouble, xlThick);
    } else {
      AddRow(table, 1, 1, 1, 0);
      SetBorder(CellAt(table, 0, 0), CGridBorders::kTop, xlContinuous, xlThick);
    }
    const AcDbObjectId blockId = DrawGrid(table);
    EXPECT_TRUE(DrawOrder(blockId).empty()) << bDouble;
  }
}

// Lineweights count in hundredths of a millimetre: the thick border comes out as 50, the medium
// one as 30. The thin line and both strokes of the double border get -1, which is ByLayer.
TEST_F(GridDraw, LineModeShowsWidthsAsLineweights) {
  CGridmere table;
  table.GetSetup().BorderObjOpt = 1;
  CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
  SetBorder(cell, CGridBorders::kTop, xlContinuous, xlThick);
  SetBorder(cell, CGridBorders::kLeft, xlDash, xlMedium);
  SetBorder(cell, CGridBorders::kBottom, xlContinuous, xlThin);
  SetBorder(cell, CGridBorders::kRight, xlDouble, xlThick);
  const AcDbObjectId blockId = DrawGrid(table);
  AcDbDatabase read(false, true);
  std::vector<Drawn> entities = BlockEntities(SaveAndReadBack(blockId, read));
  std::vector<std::string> seen;
  for (const Drawn& drawn : entities)
    seen.push_back(drawn.text + " lw" + std::to_string(static_cast<int>(drawn.lineWeight)) + " " + drawn.linetype);
  // The single top and bottom reach the outer stroke of the double right border.
  EXPECT_EQ(Sorted(seen), Sorted({"LINE 0,0 0,-10 lw30 DASHED", "LINE 0,0 20.75,0 lw50 Continuous",
                                  "LINE 0,-10 20.75,-10 lw-1 Continuous", "LINE 19.25,0 19.25,-10 lw-1 Continuous",
                                  "LINE 20.75,0 20.75,-10 lw-1 Continuous"}));
  for (const Drawn& drawn : entities) EXPECT_EQ(drawn.linetypeScale, 20) << drawn.text;
  // No width polylines in LINE mode, so nothing to join or reorder.
  EXPECT_TRUE(DrawOrder(blockId).empty());
}

// A thin border has width 0, so with a medium width of 0 a comparison of widths cannot tell the
// two apart. The thin top must still come out ByLayer.
TEST_F(GridDraw, LineModeGivesThinLinesNoLineweightEvenWithAMediumWidthOfZero) {
  CGridmere table;
  table.GetSetup().BorderObjOpt = 1;
  table.GetSetup().MediumLineWidth = 0;
  SetBorder(AddRow(table, 1, 1, 1, 0).GetAt(0), CGridBorders::kTop, xlContinuous, xlThin);
  const std::vector<Drawn> entities = BlockEntities(DrawGrid(table));
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0].lineWeight, AcDb::kLnWtByLayer);
}

// Colour mode 2 drops the widths and tells borders apart by colour. The thick colour index of 300
// lies outside the palette and falls back to ByLayer. With width 0 the sides are not joined: four
// entities instead of one closed polyline.
TEST_F(GridDraw, ColourModeTwoDrawsWithoutWidth) {
  CGridmere table;
  table.GetSetup().LineClrOpt = 2;
  table.GetSetup().ThickColorIndex = 300;
  AddGrid(table, 1, 1, xlContinuous, xlThick);
  const AcDbObjectId blockId = DrawGrid(table);
  const std::vector<Drawn> entities = BlockEntities(blockId);
  ASSERT_EQ(entities.size(), 4u);
  for (const Drawn& drawn : entities) {
    EXPECT_EQ(drawn.text.substr(0, 8), "PLINE w0") << drawn.text;
    EXPECT_TRUE(drawn.color.isByLayer()) << drawn.text;
  }
  EXPECT_TRUE(DrawOrder(blockId).empty());
}

TEST_F(GridDraw, BordersTakeColourLinetypeScaleAndLayer) {
  CGridmere table;
  ASSERT_TRUE(CUtiFunc::CreateLayer(_T("Grid")));
  table.GetSetup().BorderLayer = _T("Grid");
  CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
  SetBorder(cell, CGridBorders::kTop, xlDashDot, xlThin, 0x0000FF);
  SetBorder(cell, CGridBorders::kLeft, xlContinuous, xlThin, 0x000000);
  AcDbDatabase read(false, true);
  const std::vector<Drawn> entities = BlockEntities(SaveAndReadBack(DrawGrid(table), read));
  ASSERT_EQ(entities.size(), 2u);
  for (const Drawn& drawn : entities) {
    EXPECT_EQ(drawn.layer, "Grid");
    EXPECT_EQ(drawn.linetypeScale, 20);
    if (drawn.text == "PLINE w0 0,0 20,0") {
      EXPECT_EQ(drawn.linetype, "DASHDOT");
      EXPECT_TRUE(drawn.color.isByColor());
      // Colour values hold red in the lowest byte, so 0x0000FF means 255 red; the default setup
      // keeps it as a true colour.
      EXPECT_EQ(drawn.color.red(), 255);
    } else {
      EXPECT_EQ(drawn.linetype, "Continuous");
      EXPECT_EQ(drawn.color.colorIndex(), 7);
    }
  }
}

struct DiagonalCase {
  const char* name;
  int borderObjOpt;
  std::vector<std::string> diagonals;
};

// The draw calls are made directly, without PrepareLayout or DrawBorders, so the block holds
// nothing but the diagonals. In polyline mode each end moves in by what the border there takes up:
// left and top 1.5 / 2 = 0.75, right 0, bottom 2.25 / 2 = 1.125. Going down, the line runs from
// 0.75,-0.75 to 20,-8.875.
TEST_F(GridDraw, DiagonalsArePulledInOnlyInPolylineMode) {
  const DiagonalCase cases[] = {
      // Left double: g/2; top medium: half its width; right none; bottom thick.
      {"polylines", 0, {"PLINE w0 0.75,-0.75 20,-8.875", "PLINE w0 0.75,-8.875 20,-0.75"}},
      {"lines", 1, {"PLINE w0 0,0 20,-10", "PLINE w0 0,-10 20,0"}},
      // Any mode but 0 draws borders as lines, and the diagonals agree.
      {"another line mode", 2, {"PLINE w0 0,0 20,-10", "PLINE w0 0,-10 20,0"}},
  };
  for (const DiagonalCase& c : cases) {
    CGridmere table;
    table.GetSetup().BorderObjOpt = c.borderObjOpt;
    CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
    SetBorder(cell, CGridBorders::kLeft, xlDouble, xlThick);
    SetBorder(cell, CGridBorders::kTop, xlContinuous, xlMedium);
    SetBorder(cell, CGridBorders::kBottom, xlContinuous, xlThick);
    SetBorder(cell, CGridBorders::kDiagonalDown, xlContinuous);
    SetBorder(cell, CGridBorders::kDiagonalUp, xlContinuous);
    const AcDbObjectId blockId = NewBlock();
    EXPECT_TRUE(CGMUtiAcad::DrawDiagonalDown(table, 0, 0, blockId)) << c.name;
    EXPECT_TRUE(CGMUtiAcad::DrawDiagonalUp(table, 0, 0, blockId)) << c.name;
    EXPECT_EQ(Sorted(Texts(BlockEntities(blockId))), Sorted(c.diagonals)) << c.name;
  }
  // A diagonal without a line draws nothing.
  CGridmere table;
  AddRow(table, 1, 1, 1, 0);
  EXPECT_FALSE(CGMUtiAcad::DrawDiagonalDown(table, 0, 0, NewBlock()));
}

// The thick right border is 2.25 wide and would pull the diagonal's end in by 1.125, to x =
// 18.875. As it is not drawn, the end stays in the corner.
TEST_F(GridDraw, DiagonalIgnoresABorderThatIsNotDrawn) {
  CGridmere table;
  CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
  SetBorder(cell, CGridBorders::kRight, xlContinuous, xlThick);
  cell.GetBorders()[CGridBorders::kRight].SetLinetype(_T(""));
  SetBorder(cell, CGridBorders::kDiagonalDown, xlContinuous, xlMedium);
  const AcDbObjectId blockId = NewBlock();
  ASSERT_TRUE(CGMUtiAcad::DrawDiagonalDown(table, 0, 0, blockId));
  EXPECT_EQ(Texts(BlockEntities(blockId)), std::vector<std::string>{"PLINE w1.5 0,0 20,-10"});
}

// The hatch has to follow the block's plane, not the user's coordinate system: taken from that
// system, its normal would point along -Y and its loop would be shifted by the origin.
TEST_F(GridDraw, PatternLiesInTheBlockPlaneUnderARotatedUcs) {
  // A UCS whose Z axis is the world's -Y.
  ASSERT_EQ(Db()->setUcs(AcGePoint3d(5, 5, 5), AcGeVector3d::kXAxis, AcGeVector3d::kZAxis), Acad::eOk);
  CGridmere table;
  CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
  cell.GetInterior().SetPattern(xlPatternLightUp, 0);
  const AcDbObjectId blockId = NewBlock();
  ASSERT_TRUE(CGMUtiAcad::DrawPattern(table, 0, 0, blockId));
  AcDbDatabase read(false, true);
  const std::vector<Drawn> entities = BlockEntities(SaveAndReadBack(blockId, read));
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0].text, "HATCH LINE 0,0 20,0 20,-10 0,-10");
  EXPECT_TRUE(entities[0].normal.isEqualTo(AcGeVector3d::kZAxis));
  EXPECT_NEAR(entities[0].patternAngle, 3.14159265358979 / 4, 1e-9);
  EXPECT_NEAR(entities[0].patternScale, table.GetSetup().GetUnitFactor() * 15, 1e-9);
  EXPECT_EQ(entities[0].color.colorIndex(), 7);
}

// A pattern that cannot be found ends in failure: DrawPattern returns false, leaves no hatch
// behind in the block and reports on the command line, where the fixture catches the text.
TEST_F(GridDraw, UnknownPatternDrawsNoSolidHatch) {
  CGridmere table;
  CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
  cell.GetInterior().SetHatchPattern(_T("NO_SUCH_PATTERN"));
  const AcDbObjectId blockId = NewBlock();
  EXPECT_FALSE(CGMUtiAcad::DrawPattern(table, 0, 0, blockId));
  EXPECT_TRUE(BlockEntities(blockId).empty());
  EXPECT_NE(CommandLine().find("GMUtiAcad("), std::string::npos) << CommandLine();
  EXPECT_NE(CommandLine().find("ARX ERROR"), std::string::npos) << CommandLine();
}

// DrawFill applies the merge rule itself, since PrepareLayout is not run here. Cell 0,0 is B2, the
// first of the area, and gets a solid of the merged size; cell 0,1 is C2 and returns false
// although it carries the same fill.
TEST_F(GridDraw, FillsOnlyFromTheFirstCellOfAMergeArea) {
  CGridmere table;
  CGridmereRow& row = AddRow(table, 2, 2, 2, 0);
  for (INT_PTR k = 0; k < 2; ++k) {
    row.GetAt(k).SetMergeArea(_T("$B$2:$C$3"));
    row.GetAt(k).SetMergeWidth(40);
    row.GetAt(k).SetMergeHeight(20);
    SetFill(row.GetAt(k), 0x0000FF);
  }
  const AcDbObjectId blockId = NewBlock();
  EXPECT_TRUE(CGMUtiAcad::DrawFill(table, 0, 0, blockId));
  EXPECT_FALSE(CGMUtiAcad::DrawFill(table, 0, 1, blockId));
  EXPECT_EQ(Texts(BlockEntities(blockId)), std::vector<std::string>{"SOLID 0,0 40,0 0,-20 40,-20"});
  // No fill, automatic: nothing.
  SetFill(row.GetAt(0), 0x0000FF, xlColorIndexNone);
  // The colour is still red here and in the next call; the colour index alone suppresses the fill.
  EXPECT_FALSE(CGMUtiAcad::DrawFill(table, 0, 0, blockId));
  SetFill(row.GetAt(0), 0x0000FF, xlColorIndexAutomatic);
  EXPECT_FALSE(CGMUtiAcad::DrawFill(table, 0, 0, blockId));
}

}  // namespace
