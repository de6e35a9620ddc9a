// Border lines: merging along a grid line, the collections of a table, the
// precedence of neighbour borders, double-stroke ends and leaning borders.
#include "GridFixture.h"

using namespace gridtest;

namespace {

// Writes the start and end point, and for a double line the second stroke behind a bar, as in
// "0,-10 0,-20 | 1,-10 1,-20". Linetype, width and colour are left out, so tests that care about
// them check the fields themselves.
std::string LineText(const CGridLine& line) {
  std::string text = Point(line.Start.x, line.Start.y) + " " + Point(line.End.x, line.End.y);
  if (line.IsDouble())
    text += " | " + Point(line.SecondStart.x, line.SecondStart.y) + " " + Point(line.SecondEnd.x, line.SecondEnd.y);
  return text;
}

// Keeps the stored order, so a comparison with the result also fixes the order in which lines were
// collected. An empty collection gives an empty list.
std::vector<std::string> CollectionTexts(const CGridLineCollection& collection) {
  std::vector<std::string> texts;
  for (INT_PTR i = 0; i < collection.GetSize(); ++i) texts.push_back(LineText(collection[i]));
  return texts;
}

// The defaults describe one plain style, so two lines built with them differ in position alone and
// a case names just the property it varies.
CGridLine Line(double x1, double y1, double x2, double y2, const TCHAR* linetype = _T("CONTINUOUS"),
               double width = 0, int color = 0) {
  CGridLine line;
  line.Start.set(x1, y1, 0);
  line.End.set(x2, y2, 0);
  line.Linetype = linetype;
  line.Width = width;
  line.Color = color;
  return line;
}

// Sets the second stroke one unit to the right, which suits the vertical lines it is used for:
// 0,-10 0,-20 gets 1,-10 1,-20 beside it. No flag is set; IsDouble has to recognise the line by
// its second points.
CGridLine DoubleLine(double x1, double y1, double x2, double y2) {
  CGridLine line = Line(x1, y1, x2, y2);
  line.SecondStart.set(x1 + 1, y1, 0);
  line.SecondEnd.set(x2 + 1, y2, 0);
  return line;
}

// The lines are added in the listed order, and expected holds the texts of what the collection
// then contains.
struct AddLineCase {
  const char* name;
  std::vector<CGridLine> lines;
  std::vector<std::string> expected;
};

// Two lines become one when the second starts at the end of the first, runs the same way and
// agrees in linetype, width and colour. Merging 0,0 0,-10 with 0,-10 0,-20 leaves 0,0 0,-20. Plain
// TEST is enough, since no drawing is involved.
TEST(GridLineCollection, AddLineMergesOnlyContinuations) {
  const AddLineCase cases[] = {
      {"a line without length is dropped", {Line(0, 0, 0, 0)}, {}},
      {"a continuation in one style lengthens the line", {Line(0, 0, 0, -10), Line(0, -10, 0, -20)}, {"0,0 0,-20"}},
      {"linetype names compare without case",
       {Line(0, 0, 10, 0, _T("DASHED")), Line(10, 0, 20, 0, _T("dashed"))},
       {"0,0 20,0"}},
      {"another width", {Line(0, 0, 0, -10), Line(0, -10, 0, -20, _T("CONTINUOUS"), 1.5)}, {"0,0 0,-10", "0,-10 0,-20"}},
      {"another linetype",
       {Line(0, 0, 0, -10), Line(0, -10, 0, -20, _T("DASHED"))},
       {"0,0 0,-10", "0,-10 0,-20"}},
      {"another colour",
       {Line(0, 0, 0, -10), Line(0, -10, 0, -20, _T("CONTINUOUS"), 0, 255)},
       {"0,0 0,-10", "0,-10 0,-20"}},
      {"a gap", {Line(0, 0, 0, -10), Line(0, -11, 0, -20)}, {"0,0 0,-10", "0,-11 0,-20"}},
      {"a double line is never merged",
       {Line(0, 0, 0, -10), DoubleLine(0, -10, 0, -20), Line(0, -20, 0, -30)},
       {"0,0 0,-10", "0,-10 0,-20 | 1,-10 1,-20", "0,-20 0,-30"}},
      {"a leaning line does not continue a straight one",
       {Line(0, 0, 0, -10), Line(0, -10, 5, -20)},
       {"0,0 0,-10", "0,-10 5,-20"}},
  };
  for (const AddLineCase& c : cases) {
    CGridLineCollection collection;
    // In the double-line case the third line starts at (0,-20), exactly where the double one ends,
    // and still stays separate: a double line neither extends another nor is extended.
    for (const CGridLine& line : c.lines) collection.AddLine(line);
    EXPECT_EQ(CollectionTexts(collection), c.expected) << c.name;
  }
}

// Adds nothing to GridTest; it groups the tests that run CollectBorders on a whole table.
class GridLines : public GridTest {};

TEST_F(GridLines, OneCellGivesTwoVerticalAndTwoHorizontalCollections) {
  CGridmere table;
  AddGrid(table, 1, 1);
  CGridLineCollections collections;
  CGMUtiAcad::CollectBorders(table, collections);
  // A table of n columns and m rows has n + 1 vertical and m + 1 horizontal grid lines, here 2 and
  // 2. The asserts stop the test before the indexing below could run past the end.
  ASSERT_EQ(collections.VerticalCount, 2);
  ASSERT_EQ(collections.HorizontalCount, 2);
  ASSERT_EQ(collections.GetSize(), 4);
  // The vertical collections come first, from left to right, then the horizontal ones from top to
  // bottom. The cell is 20 wide and 10 high, and y falls downwards from 0.
  EXPECT_EQ(CollectionTexts(*collections[0]), std::vector<std::string>{"0,0 0,-10"});
  EXPECT_EQ(CollectionTexts(*collections[1]), std::vector<std::string>{"20,0 20,-10"});
  EXPECT_EQ(CollectionTexts(*collections[2]), std::vector<std::string>{"0,0 20,0"});
  EXPECT_EQ(CollectionTexts(*collections[3]), std::vector<std::string>{"0,-10 20,-10"});
  // The edge column and row stay in the table and carry no address.
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(U8(CellAt(table, 1, 1).GetAddress()), "");
}

TEST_F(GridLines, EmptyTableCollectsNothing) {
  CGridmere table;
  CGridLineCollections collections;
  CGMUtiAcad::CollectBorders(table, collections);
  EXPECT_EQ(collections.GetSize(), 0);
  // A row without cells is the second kind of empty table.
  table.GetRows().Add(CGridmereRow());
  CGMUtiAcad::CollectBorders(table, collections);
  EXPECT_EQ(collections.GetSize(), 0);
  // The edge row that a filled table receives is not added here, so the count stays at the one row
  // put in.
  EXPECT_EQ(table.GetRowCount(), 1);
}

// What SetBorder needs to build one border; fromCondition marks a border that comes from
// conditional formatting.
struct BorderKindCase {
  int style;
  int weight;
  bool fromCondition;
};

// Two cells meeting at one edge, the border each brings to it, and which of the two is to be
// drawn. Indices 1 and 3 mean that the column or row between them is hidden; 1 and 2 are true
// neighbours in the sheet.
struct PrecedenceCase {
  const char* name;
  // Sheet columns (or rows) of the two cells; they lie side by side in the drawing.
  int neighbourIndex;
  int cellIndex;
  // True puts the neighbour above the cell, false puts it to the left.
  bool rows;
  BorderKindCase neighbour;  // the left cell's right border or the upper cell's bottom border
  BorderKindCase own;        // the other cell's left or top border
  bool neighbourWins;
};

constexpr BorderKindCase kThin{xlContinuous, xlThin, false};
constexpr BorderKindCase kMedium{xlContinuous, xlMedium, false};
constexpr BorderKindCase kThick{xlContinuous, xlThick, false};
constexpr BorderKindCase kDashedThin{xlDash, xlThin, false};
constexpr BorderKindCase kDottedThin{xlDot, xlThin, false};
constexpr BorderKindCase kDoubleThick{xlDouble, xlThick, false};
// Carries the weight of a thin border, so a weight alone must not be taken as a sign that there is
// a border to draw.
constexpr BorderKindCase kNoBorder{-4142, xlThin, false};
constexpr BorderKindCase kConditionThin{xlContinuous, xlThin, true};
constexpr BorderKindCase kConditionDashed{xlDash, xlThin, true};

// Across a hidden column or row the wider border wins, and at equal width a continuous one beats a
// dashed or dotted one; a full tie keeps the cell's own. Between true neighbours the cell's own
// border stands, even thin against thick, unless the neighbour's is conditional.
const PrecedenceCase kPrecedenceCases[] = {
    {"hidden column: medium beats thin", 1, 3, false, kMedium, kThin, true},
    {"hidden column: continuous beats dashed", 1, 3, false, kThin, kDashedThin, true},
    {"hidden column: the cell's continuous stays against dashed", 1, 3, false, kDashedThin, kThin, false},
    {"hidden column: equal borders keep the cell's", 1, 3, false, kThin, kThin, false},
    {"hidden column: double beats thick", 1, 3, false, kDoubleThick, kThick, true},
    {"adjacent columns: the cell's own border stands", 1, 2, false, kThick, kThin, false},
    {"adjacent columns: a conditional border wins", 1, 2, false, kConditionDashed, kThin, true},
    {"hidden row: continuous bottom beats dotted top", 1, 3, true, kThin, kDottedThin, true},
    {"adjacent rows: the cell's own top stands", 1, 2, true, kMedium, kThin, false},
    // The rules look at the neighbour's border against the cell's only: a double of
    // the cell's own, a conditional border of its own and no border of its own are
    // not favoured (they once were).
    {"hidden column: a continuous border beats the cell's double of equal width", 1, 3, false, kThick, kDoubleThick,
     true},
    {"hidden column: a dashed thin border does not replace none", 1, 3, false, kDashedThin, kNoBorder, false},
    {"hidden column: a continuous thin border replaces none", 1, 3, false, kThin, kNoBorder, true},
    {"hidden column: the cell's dashed border stays against none", 1, 3, false, kNoBorder, kDashedThin, false},
    {"hidden column: a wider border replaces the cell's conditional one", 1, 3, false, kMedium, kConditionThin, true},
    {"hidden row: a wider border replaces the cell's conditional one", 1, 3, true, kMedium, kConditionThin, true},
};

TEST_F(GridLines, NeighbourPrecedence) {
  // Two different colours show whose border was drawn even when style and weight agree, as in the
  // case of equal borders.
  constexpr int kNeighbourColor = 0x0000FF, kOwnColor = 0x00FF00;
  for (const PrecedenceCase& c : kPrecedenceCases) {
    CGridmere table;
    CGridCell neighbour, cell;
    if (c.rows) {
      neighbour = MakeCell(c.neighbourIndex, 1, 0, 0);
      // Placed one row height down, directly under the neighbour, although the sheet index may
      // skip a row. The drawing closes the gap that the hidden row leaves.
      cell = MakeCell(c.cellIndex, 1, 0, kHeight);
    } else {
      neighbour = MakeCell(1, c.neighbourIndex, 0, 0);
      cell = MakeCell(1, c.cellIndex, kWidth, 0);
    }
    SetBorder(neighbour, c.rows ? CGridBorders::kBottom : CGridBorders::kRight, c.neighbour.style, c.neighbour.weight,
              kNeighbourColor, c.neighbour.fromCondition);
    SetBorder(cell, c.rows ? CGridBorders::kTop : CGridBorders::kLeft, c.own.style, c.own.weight, kOwnColor,
              c.own.fromCondition);
    // Copied from the cells as they were set up, so the drawn line is compared with the border
    // that was put in.
    const CGridBorder winner = c.neighbourWins ? neighbour.GetBorders()[c.rows ? CGridBorders::kBottom : CGridBorders::kRight]
                                               : cell.GetBorders()[c.rows ? CGridBorders::kTop : CGridBorders::kLeft];
    if (c.rows) {
      // AddRow is asked for no cells, and the prepared one is added by hand so that its address,
      // position and border are kept.
      AddRow(table, c.neighbourIndex, 1, 0, 0).Add(neighbour);
      AddRow(table, c.cellIndex, 1, 0, kHeight).Add(cell);
    } else {
      AddRow(table, 1, 1, 0, 0).Add(neighbour);
      table.GetRows()[0].Add(cell);
    }
    if (!c.rows) {
      // LeftNeighbourWins covers width and style, not conditional formatting. For the conditional
      // case it has to answer false, although CollectBorders still lets the neighbour win.
      EXPECT_EQ(CGMUtiAcad::LeftNeighbourWins(cell, neighbour), c.neighbourWins && !c.neighbour.fromCondition)
          << c.name;
    }

    CGridLineCollections collections;
    CGMUtiAcad::CollectBorders(table, collections);
    const CGridLineCollection& edge = c.rows ? collections.Horizontal(1) : collections.Vertical(1);
    if (CGMUtiAcad::GetBorderKind(winner) == CGMUtiAcad::kBorderNone) {
      EXPECT_EQ(edge.GetSize(), 0) << c.name;
      // When the winner is no border there is no line, and the checks on edge[0] below would have
      // nothing to read.
      continue;
    }
    ASSERT_EQ(edge.GetSize(), 1) << c.name;
    // A double border becomes two continuous strokes without width.
    const bool bDouble = CGMUtiAcad::GetBorderKind(winner) == CGMUtiAcad::kBorderDouble;
    EXPECT_EQ(edge[0].IsDouble(), bDouble) << c.name;
    EXPECT_EQ(U8(edge[0].Linetype), bDouble ? "CONTINUOUS" : U8(winner.GetLinetype())) << c.name;
    EXPECT_EQ(edge[0].Width, bDouble ? 0 : winner.GetWidth()) << c.name;
    EXPECT_EQ(edge[0].Color, winner.GetColor()) << c.name;
  }
}

// With a stroke distance g of 1.5 the strokes lie 0.75 to either side of the cell edge. The outer
// strokes meet at (-0.75,0.75) and the inner ones at (0.75,-0.75). The far ends stay at -10 and
// 20, because the cell has no bottom or right border to meet.
TEST_F(GridLines, DoubleLeftMeetingDoubleTopFormsAFrameCorner) {
  CGridmere table;
  CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
  SetBorder(cell, CGridBorders::kLeft, xlDouble, xlThick);
  SetBorder(cell, CGridBorders::kTop, xlDouble, xlThick);
  CGridLineCollections collections;
  CGMUtiAcad::CollectBorders(table, collections);
  // The inner stroke of the left line starts g/2 below the top, the outer g/2 above.
  EXPECT_EQ(CollectionTexts(collections.Vertical(0)),
            std::vector<std::string>{"-0.75,0.75 -0.75,-10 | 0.75,-0.75 0.75,-10"});
  EXPECT_EQ(CollectionTexts(collections.Horizontal(0)),
            std::vector<std::string>{"-0.75,0.75 20,0.75 | 0.75,-0.75 20,-0.75"});
  // Double strokes are continuous and without width whatever the border's weight.
  EXPECT_EQ(collections.Vertical(0)[0].Width, 0);
  EXPECT_EQ(U8(collections.Vertical(0)[0].Linetype), "CONTINUOUS");
}

// The left line begins at y 0.75 instead of 0, so it crosses the lower stroke and ends on the
// upper one. Starting at 0 would leave it hanging between the two strokes.
TEST_F(GridLines, SingleLeftReachesTheOuterStrokeOfADoubleTop) {
  CGridmere table;
  CGridCell& cell = AddRow(table, 1, 1, 1, 0).GetAt(0);
  SetBorder(cell, CGridBorders::kLeft, xlContinuous);
  SetBorder(cell, CGridBorders::kTop, xlDouble, xlThick);
  CGridLineCollections collections;
  CGMUtiAcad::CollectBorders(table, collections);
  EXPECT_EQ(CollectionTexts(collections.Vertical(0)), std::vector<std::string>{"0,0.75 0,-10"});
}

// The top edge moves sideways by height / tan(angle) while the bottom edge stays. At 45 degrees
// that is 10 / 1 = 10, so the right border goes from (30,0) to (20,-10); at -45 the shift is -10.
// xlHorizontal is not an angle and gives no shift.
TEST_F(GridLines, BordersLeanWithAngledText) {
  const struct {
    int orientation;
    std::vector<std::string> lines;  // left, right, top, bottom
  } cases[] = {
      {45, {"10,0 0,-10", "30,0 20,-10", "10,0 30,0", "0,-10 20,-10"}},
      {-45, {"-10,0 0,-10", "10,0 20,-10", "-10,0 10,0", "0,-10 20,-10"}},
      {xlHorizontal, {"0,0 0,-10", "20,0 20,-10", "0,0 20,0", "0,-10 20,-10"}},
  };
  for (const auto& c : cases) {
    CGridmere table;
    AddGrid(table, 1, 1);
    CGridCell& cell = CellAt(table, 0, 0);
    cell.SetText(_T("Angled"));
    cell.SetOrientation(c.orientation);
    CGridLineCollections collections;
    CGMUtiAcad::CollectBorders(table, collections);
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i) {
      // Stops the test before element 0 of an empty collection is read.
      ASSERT_EQ(collections[i]->GetSize(), 1) << c.orientation;
      lines.push_back(LineText((*collections[i])[0]));
    }
    EXPECT_EQ(lines, c.lines) << c.orientation;
  }
}

// The longest row sets the number of vertical lines: 3 columns give 4, and 2 rows give 3
// horizontal lines. Where one row has no cell, the line covers the other row alone, such as 40,-10
// 40,-20 when the first is short.
TEST_F(GridLines, RaggedRowsKeepEveryBorder) {
  // The first row shorter than the second, then the other way round.
  for (bool bFirstShort : {true, false}) {
    CGridmere table;
    AddGrid(table, 1, bFirstShort ? 1 : 3);
    CGridmereRow& second = AddRow(table, 2, 1, bFirstShort ? 3 : 1, kHeight);
    // AddRow leaves the cells without borders, so the second row is framed here.
    for (INT_PTR k = 0; k < second.GetCount(); ++k) SetFrame(second.GetAt(k), xlContinuous);
    CGridLineCollections collections;
    CGMUtiAcad::CollectBorders(table, collections);
    ASSERT_EQ(collections.VerticalCount, 4);
    ASSERT_EQ(collections.HorizontalCount, 3);
    // Four vertical lines, then three horizontal ones. Borders of both rows on one grid line come
    // out merged: 0,0 0,-10 and 0,-10 0,-20 are expected as 0,0 0,-20.
    const std::vector<std::vector<std::string>> expected =
        bFirstShort ? std::vector<std::vector<std::string>>{{"0,0 0,-20"},
                                                            {"20,0 20,-20"},
                                                            {"40,-10 40,-20"},
                                                            {"60,-10 60,-20"},
                                                            {"0,0 20,0"},
                                                            {"0,-10 60,-10"},
                                                            {"0,-20 60,-20"}}
                    : std::vector<std::vector<std::string>>{{"0,0 0,-20"},
                                                            {"20,0 20,-20"},
                                                            {"40,0 40,-10"},
                                                            {"60,0 60,-10"},
                                                            {"0,0 60,0"},
                                                            {"0,-10 60,-10"},
                                                            {"0,-20 20,-20"}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CollectionTexts(*collections[i]), expected[static_cast<size_t>(i)]) << bFirstShort << " " << i;
  }
}

}  // namespace

namespace {

// Precedence has to be settled before line ends are worked out. Judged by A3's own thin top, its
// left border would start at -10; against the double line that replaced it, it starts at -10 +
// 0.75 = -9.25.
TEST_F(GridLines, LineEndsSeeTheBordersThatWonPrecedence) {
  // Row 2 hidden: A1's double bottom replaces A3's thin top, and A3's thin left
  // border then reaches the outer stroke of that double line.
  CGridmere table;
  SetBorder(AddRow(table, 1, 1, 1, 0).GetAt(0), CGridBorders::kBottom, xlDouble, xlThick);
  // Sheet row 3 is drawn directly below row 1, so its top edge and A1's bottom edge are both at y
  // -10.
  CGridCell& cell = AddRow(table, 3, 1, 1, kHeight).GetAt(0);
  SetBorder(cell, CGridBorders::kTop, xlContinuous);
  SetBorder(cell, CGridBorders::kLeft, xlContinuous);
  CGridLineCollections collections;
  CGMUtiAcad::CollectBorders(table, collections);
  EXPECT_EQ(CollectionTexts(collections.Vertical(0)), std::vector<std::string>{"0,-9.25 0,-20"});
  // The winning double border is drawn as two strokes, 0.75 above and below y -10.
  EXPECT_EQ(CollectionTexts(collections.Horizontal(1)),
            std::vector<std::string>{"0,-9.25 20,-9.25 | 0,-10.75 20,-10.75"});
}

// The cell is 20 wide and 10 high. The double top ends at 20 + 10 / tan 45 = 30 on both strokes;
// the single top ends at 20 + 10 / tan 60 = 25.7735, where B1's leaning left edge begins.
TEST_F(GridLines, DoubleTopLineLeansWithItsOwnCell) {
  // A1 leans at 45 degrees, B1 at 60: every end of A1's double top moves by
  // Height / tan 45; a single top's right end follows B1's lean (Height / tan 60).
  for (int nStyle : {xlDouble, xlContinuous}) {
    CGridmere table;
    CGridmereRow& row = AddRow(table, 1, 1, 2, 0);
    row.GetAt(0).SetText(_T("A"));
    row.GetAt(0).SetOrientation(45);
    row.GetAt(1).SetText(_T("B"));
    row.GetAt(1).SetOrientation(60);
    // B1 gets no top border, so the collected line ends at the corner the two cells share and
    // shows which lean was used there.
    SetBorder(row.GetAt(0), CGridBorders::kTop, nStyle, xlThick);
    CGridLineCollections collections;
    CGMUtiAcad::CollectBorders(table, collections);
    EXPECT_EQ(CollectionTexts(collections.Horizontal(0)),
              nStyle == xlDouble ? std::vector<std::string>{"10,0.75 30,0.75 | 10,-0.75 30,-0.75"}
                                 : std::vector<std::string>{"10,0 25.7735,0"});
  }
}

}  // namespace
