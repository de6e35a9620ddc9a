// Drawing objects drawn into a table block: lines with their arrowheads,
// connectors, preset polygons, ovals, arcs, form controls and pictures. Every
// drawing is saved, checked (our invariants and ezdxf's audit) and read back.
#include "GridFixture.h"

#include <AutoShape.h>
#include <imgdef.h>

#include "../../platform/cad/ImageFiles.h"
#include "../../platform/cad/MetafileFiles.h"

#include <acedads.h>
#include <adscodes.h>
#include <gm/CadHost.h>
#include <gm/Metafile.h>
#include <shlwapi.h>

#include <cmath>
#include <functional>

using namespace gridtest;

namespace {

// The arrowhead builders take their direction in radians, as in kPi / 2 for a head pointing up,
// while the shape constructors take their rotation in degrees. The turning test converts with 30 *
// kPi / 180.
constexpr double kPi = 3.14159265358979323846;

// Common ground for the drawing tests: a live table whose settings the tests change, and two ways
// to draw a shape. DrawShape goes through a saved file and so also covers what the drawing format
// keeps, while DrawOnly looks at the block in memory.
class ShapeTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // Created after the base fixture is up and released before it goes down, so the table never
    // outlives the surroundings it was made in. Each test gets a fresh table, and so its changes
    // to the settings do not reach the next one.
    m_table = std::make_unique<CGridmere>();
    // One point is one drawing unit, so the geometry reads as in points.
    Settings().CellExcelPoints = 1;
    Settings().CellDrawingUnits = 1;
    // Sets the seven low bits, so that every import switch used in these tests is on. A test that
    // wants a kind of object left out clears that one bit again.
    Settings().ImportObj = 0x7F;
  }
  void TearDown() override {
    m_table.reset();
    GridTest::TearDown();
  }

  // Returns a reference, so an assignment through it changes the table itself. Change settings
  // before calling Draw: the tests rely on Draw seeing the values held at that moment.
  GridmereSetup& Settings() { return m_table->GetSetup(); }

  // Draws the object into a new block and returns the block's entities as read back
  // from the saved drawing; the draw result goes to *pResult.
  std::vector<std::string> DrawShape(CGridShape& shape, int* pResult = nullptr) {
    // Each call draws into a block of its own, so the result holds the entities of this one shape
    // even when a test calls it in a loop.
    const AcDbObjectId blockId = NewBlock();
    const int nResult = shape.Draw(blockId);
    if (pResult) *pResult = nResult;
    // An empty database without a document, ready to be filled from the saved file. It is local to
    // this call, which is why texts are returned and not object ids: the ids would point into a
    // database that is gone on return.
    AcDbDatabase read(false, true);
    return Texts(BlockEntities(SaveAndReadBack(blockId, read)));
  }

  // The same without saving: for objects that draw nothing.
  std::vector<std::string> DrawOnly(CGridShape& shape, int* pResult) {
    // Here the block is read from the working database, with no file in between. The result code
    // still matters, because an empty block can mean either a shape skipped on purpose (1) or one
    // that could not be drawn (0).
    const AcDbObjectId blockId = NewBlock();
    *pResult = shape.Draw(blockId);
    return Texts(BlockEntities(blockId));
  }

  std::unique_ptr<CGridmere> m_table;
};

// ---- Lines, arrowheads and connectors ----

struct LineCase {
  const char* name;
  // A function and not a finished shape, because the case list is evaluated before a fixture
  // exists. The shape is thus made inside the test, after SetUp. The caller owns the pointer it
  // gets.
  std::function<CGridShape*()> make;
  std::vector<std::string> entities;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the structure.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Makes a level line from 0,0 to 100,0, so that a head's length can be read straight off the x
// values. The size goes to both the length and the width of the end head. The begin head keeps the
// size it has from the constructor. The caller owns the result.
CLineShape* Line(int nBeginStyle, int nEndStyle, double dWeight = 0, int nSize = CLineShape::kArrowMedium) {
  auto* pLine = new CLineShape(0, 0, 100, 0, 0, 0, 0);
  pLine->SetBeginArrowheadStyle(nBeginStyle);
  pLine->SetEndArrowheadStyle(nEndStyle);
  pLine->SetEndArrowheadLength(nSize);
  pLine->SetEndArrowheadWidth(nSize);
  pLine->SetLineWeight(dWeight);
  return pLine;
}

class LineDraw : public ShapeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineDraw, DrawsTheHeadsAndStopsTheLineAtThem) {
  // Takes over the raw pointer from the case's function, so the shape is deleted even when an
  // expectation fails.
  std::unique_ptr<CGridShape> pShape(GetParam().make());
  // Starts at a value that is neither of the two results used in these tests, so a result that was
  // not written shows up as a failure.
  int nResult = -1;
  // Both sides are sorted, because a head and its line may come in either order. What counts is
  // that exactly these entities are there, with none extra.
  EXPECT_EQ(Sorted(DrawShape(*pShape, &nResult)), Sorted(GetParam().entities));
  EXPECT_EQ(nResult, 1);
}

// Sheet positions count downwards, so a top of 20 becomes y = -20. A medium head at weight 0 is
// 7.5 long and 7.5 wide, hence the wings at 92.5 and 3.75 to each side; weight 2 adds 4 to both,
// giving 88.5 and 5.75. Triangle and stealth heads shorten the line to their back. Open heads,
// diamonds and ovals leave it at its full length, the last two being centred on its end.
INSTANTIATE_TEST_SUITE_P(
    Heads, LineDraw,
    ::testing::Values(
        LineCase{"plain", [] { return Line(1, 1); }, {"PLINE w0 0,0 100,0"}},
        LineCase{"triangle", [] { return Line(1, 2); }, {"HATCH SOLID 100,0 92.5,3.75 92.5,-3.75", "PLINE w0 0,0 92.5,0"}},
        LineCase{"open", [] { return Line(1, 3); }, {"PLINE w0 92.5,3.75 100,0 92.5,-3.75", "PLINE w0 0,0 100,0"}},
        LineCase{"stealth",
                 [] { return Line(1, 4); },
                 {"HATCH SOLID 100,0 92.5,3.75 95,0 92.5,-3.75", "PLINE w0 0,0 95,0"}},
        LineCase{"diamond",
                 [] { return Line(1, 5); },
                 {"HATCH SOLID 103.75,0 100,3.75 96.25,0 100,-3.75", "PLINE w0 0,0 100,0"}},
        LineCase{"oval", [] { return Line(1, 6); }, {"HATCH SOLID arc 100,0 3.75", "PLINE w0 0,0 100,0"}},
        LineCase{"long and wide", [] { return Line(1, 2, 0, 3); },
                 {"HATCH SOLID 100,0 88.75,5.625 88.75,-5.625", "PLINE w0 0,0 88.75,0"}},
        LineCase{"short and narrow", [] { return Line(1, 2, 0, 1); },
                 {"HATCH SOLID 100,0 94.75,2.625 94.75,-2.625", "PLINE w0 0,0 94.75,0"}},
        LineCase{"weight 2 widens the line and the head",
                 [] { return Line(1, 2, 2); },
                 {"HATCH SOLID 100,0 88.5,5.75 88.5,-5.75", "PLINE w2 0,0 88.5,0"}},
        LineCase{"weight 2 grows the oval", [] { return Line(1, 6, 2); },
                 {"HATCH SOLID arc 100,0 5.75", "PLINE w2 0,0 100,0"}},
        LineCase{"begin head points back to the start",
                 [] { return Line(2, 1); },
                 {"HATCH SOLID 0,0 7.5,-3.75 7.5,3.75", "PLINE w0 7.5,0 100,0"}},
        LineCase{"mixed begin style draws no head", [] { return Line(-2, 1); }, {"PLINE w0 0,0 100,0"}},
        LineCase{"hidden line keeps its head",
                 [] {
                   CLineShape* pLine = Line(2, 1);
                   pLine->SetLineVisible(0);
                   return pLine;
                 },
                 {"HATCH SOLID 0,0 7.5,-3.75 7.5,3.75"}},
        LineCase{"weight below 1 gives no width",
                 [] { return Line(1, 1, 0.75); },
                 {"PLINE w0 0,0 100,0"}},
        LineCase{"flipped both ways runs from the bottom right",
                 [] { return new CLineShape(10, 20, 40, 30, 0, 1, 1); },
                 {"PLINE w0 50,-50 10,-20"}},
        LineCase{"vertical flip runs from the bottom left",
                 [] { return new CLineShape(10, 20, 40, 30, 0, 1, 0); },
                 {"PLINE w0 10,-50 50,-20"}},
        LineCase{"elbow connector flipped: middle 25 left of its start, end head",
                 [] {
                   // The horizontal flip puts the start at 100,0 and the end at 0,-50. The
                   // adjustment 0.25 is taken of the width 100 and measured from the start, so the
                   // middle leg stands at 100 - 25 = 75. The last leg runs to the left, so its
                   // head points left and the line stops at 7.5.
                   auto* pConnector = new CConnectorShape(0, 0, 100, 50, 0, 0, 1, CConnectorShape::kElbow, 0.25);
                   pConnector->SetEndArrowheadStyle(CLineShape::kArrowTriangle);
                   return pConnector;
                 },
                 {"HATCH SOLID 0,-50 7.5,-53.75 7.5,-46.25", "PLINE w0 100,0 75,0 75,-50 7.5,-50"}},
        LineCase{"curved connector draws as an elbow",
                 [] { return new CConnectorShape(0, 0, 100, 50, 0, 0, 0, CConnectorShape::kCurved, 0.5); },
                 {"PLINE w0 0,0 50,0 50,-50 100,-50"}},
        LineCase{"straight connector draws as a line",
                 [] { return new CConnectorShape(0, 0, 100, 50, 0, 0, 0, CConnectorShape::kStraight, 0.5); },
                 {"PLINE w0 0,0 100,-50"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must
      // differ within a suite. Two case names that differ only in punctuation would become the
      // same name here.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// The outline routines of the arrowheads, one style each, whatever the head held before.
struct HeadOutlineCase {
  const char* name;
  // Calls one builder on a head that already holds another outline. The lambdas capture the tip
  // points by reference, so they must not be used after the test that declares those points.
  std::function<void(CArrowShape&)> build;
  double weight;
  int style;
  std::string vertices;
  // The point where the line belonging to the head has to stop. It is the middle of the back edge
  // for a triangle, the notch position for a stealth head and the tip itself for diamonds and
  // ovals.
  std::string base;
  double radius;
};

// Writes each stored vertex, including the repeated first point that closes an outline. The texts
// expected from a drawn hatch do not repeat that point, so the two forms cannot be compared
// directly.
std::string Vertices(const AcGePoint2dArray& points) {
  std::string text;
  for (int i = 0; i < points.length(); ++i) text += (i ? " " : "") + Point(points[i].x, points[i].y);
  return text;
}

// At weight 0 the sizes 1, 2 and 3 measure 5.25, 7.5 and 11.25, and weight 2 adds 4 to each. In
// the builders' arguments the width comes before the length: 1, 3 at weight 2 gives a half width
// of 9.25 / 2 = 4.625 and a length of 15.25, so the back lies at 84.75.
TEST_F(ShapeTest, ArrowheadOutlinesOfEachStyle) {
  const AcGePoint3d tip(100, 0, 0), up(0, 0, 0);
  const HeadOutlineCase cases[] = {
      {"triangle", [&](CArrowShape& h) { h.BuildTriangle(tip, 0, 2, 2); }, 0, 2,
       "100,0 92.5,3.75 92.5,-3.75 100,0", "92.5,0", 0},
      {"triangle, weight 2, long and narrow", [&](CArrowShape& h) { h.BuildTriangle(tip, 0, 1, 3); }, 2, 2,
       "100,0 84.75,4.625 84.75,-4.625 100,0", "84.75,0", 0},
      {"triangle pointing up has its left wing on the left", [&](CArrowShape& h) { h.BuildTriangle(up, kPi / 2, 2, 2); },
       0, 2, "0,0 -3.75,-7.5 3.75,-7.5 0,0", "0,-7.5", 0},
      {"stealth without a notch ends the line two thirds back", [&](CArrowShape& h) { h.BuildStealth(tip, 0, 2, 2); },
       0, 4, "100,0 92.5,3.75 92.5,-3.75 100,0", "95,0", 0},
      {"stealth, weight 2", [&](CArrowShape& h) { h.BuildStealth(tip, 0, 2, 2); }, 2, 4,
       "100,0 88.5,5.75 88.5,-5.75 100,0", "92.3333,0", 0},
      {"diamond", [&](CArrowShape& h) { h.BuildDiamond(tip, 0); }, 0, 5,
       "103.75,0 100,3.75 96.25,0 100,-3.75 103.75,0", "100,0", 0},
      {"diamond, weight 2, pointing up", [&](CArrowShape& h) { h.BuildDiamond(up, kPi / 2); }, 2, 5,
       "0,5.75 -5.75,0 0,-5.75 5.75,0 0,5.75", "0,0", 0},
      {"oval", [&](CArrowShape& h) { h.BuildOval(tip); }, 0, 6, "", "100,0", 3.75},
      {"oval, weight 2", [&](CArrowShape& h) { h.BuildOval(tip); }, 2, 6, "", "100,0", 5.75},
  };
  for (const HeadOutlineCase& c : cases) {
    // A head built as another style first: the routine replaces all of it.
    CArrowShape head(AcGePoint3d(7, 7, 0), 1, CLineShape::kArrowOval, 2, 2, 0, 0, AcGePoint3d::kOrigin);
    // Leaves vertices, a base point and a style of a different head behind. A builder that
    // appended its points, or left one of these values alone, would be noticed in the checks
    // below.
    head.BuildDiamond(AcGePoint3d(-7, 3, 0), 2);
    // Comes before the builder, because the expected outline already includes the growth from the
    // line weight.
    head.SetLineWeight(c.weight);
    c.build(head);
    EXPECT_EQ(head.GetStyle(), c.style) << c.name;
    EXPECT_EQ(Vertices(head.GetVertices()), c.vertices) << c.name;
    EXPECT_EQ(Point(head.GetBasePoint().x, head.GetBasePoint().y), c.base) << c.name;
    // Zero for the styles made of vertices, so the radius left over from an earlier oval must be
    // cleared as well. For an oval it is the other way round: the vertex list has to be empty.
    EXPECT_DOUBLE_EQ(head.GetRadius(), c.radius) << c.name;
  }
}

// BuildStealth alone stores three corners and only moves the base point to 95,0. The stealth case
// of the line tests has a fourth corner there, so the notch is not part of what this builder
// makes.
TEST_F(ShapeTest, ANotchlessStealthHeadIsFilledAsATriangle) {
  CArrowShape head;
  head.BuildStealth(AcGePoint3d(100, 0, 0), 0, 2, 2);
  EXPECT_EQ(DrawShape(head), std::vector<std::string>{"HATCH SOLID 100,0 92.5,3.75 92.5,-3.75"});
}

// The second entry of a line draws what the line draws, and nothing without the
// import bit of drawing objects.
TEST_F(ShapeTest, TheSecondLineEntryDrawsTheLine) {
  // A triangle at the start and a stealth head at the end, both at weight 2 and so 11.5 long. The
  // line begins at 11.5 and ends two thirds of a head back from the tip: 100 - 11.5 * 2 / 3 =
  // 92.3333.
  std::unique_ptr<CLineShape> pLine(Line(2, 4, 2));
  const AcDbObjectId blockId = NewBlock();
  EXPECT_EQ(pLine->DrawLine(blockId), 1);
  AcDbDatabase read(false, true);
  EXPECT_EQ(Sorted(Texts(BlockEntities(SaveAndReadBack(blockId, read)))),
            Sorted({"HATCH SOLID 0,0 11.5,-5.75 11.5,5.75", "HATCH SOLID 100,0 88.5,5.75 92.3333,0 88.5,-5.75",
                    "PLINE w2 11.5,0 92.3333,0"}));
  // Clears only bit 0x10, so the empty block below is owed to this one switch. The result stays 1,
  // since leaving out an object on request counts as success.
  Settings().ImportObj = 0x7F & ~0x10;
  const AcDbObjectId emptyId = NewBlock();
  EXPECT_EQ(pLine->DrawLine(emptyId), 1);
  EXPECT_TRUE(BlockEntities(emptyId).empty());
}

// The base operation outlines the object's rectangle on the object's layer, scaled by
// the unit factor like every entity of a drawing object.
TEST_F(ShapeTest, TheRectangleIsAClosedPolylineOnTheObjectsLayerInDrawingUnits) {
  // The layer has to exist before an entity can be put on it, so it is created ahead of the
  // drawing.
  CUtiFunc::CreateLayer(_T("Shapes"));
  Settings().AutoShapeLayer = _T("Shapes");
  // Two points to one drawing unit halve all lengths: left 10 and right 10 + 40 = 50 become 5 and
  // 25, and top 20 and bottom 50 become -10 and -25.
  Settings().CellExcelPoints = 2;
  COvalShape oval(10, 20, 40, 30, 0);
  const AcDbObjectId blockId = NewBlock();
  EXPECT_TRUE(oval.DrawRectangle(blockId));
  const std::vector<Drawn> drawn = BlockEntities(blockId);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "PLINE w0 5,-10 25,-10 25,-25 5,-25 closed");
  EXPECT_EQ(drawn[0].layer, "Shapes");
}

// The head's size is given in points and the line's end depends on it, so scaling one without the
// other would open a gap or an overlap. At factor 1 such a mistake would not show, which is why 72
// is tried too. The rotation of 30 degrees also checks that both parts turn about the same centre.
TEST_F(ShapeTest, ATurnedLineStaysJoinedToItsHeadAtAnyUnitFactor) {
  for (double dPoints : {1.0, 72.0}) {
    Settings().CellExcelPoints = dPoints;
    CLineShape line(0, 0, 100, 40, 30, 0, 0);
    line.SetEndArrowheadStyle(CLineShape::kArrowTriangle);
    line.SetLineWeight(1.5);
    const AcDbObjectId blockId = NewBlock();
    ASSERT_EQ(line.Draw(blockId), 1);
    AcDbPolyline* pLine = nullptr;
    AcDbHatch* pHead = nullptr;
    AcDbBlockTableRecord* pBlock = nullptr;
    ASSERT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pBlock->newIterator(pIterator);
    // The line and the hatch stay open for reading, because their geometry is examined after the
    // loop. Anything else is closed at once.
    for (; !pIterator->done(); pIterator->step()) {
      AcDbEntity* pEntity = nullptr;
      pIterator->getEntity(pEntity, AcDb::kForRead);
      if (AcDbPolyline::cast(pEntity)) pLine = AcDbPolyline::cast(pEntity);
      else if (AcDbHatch::cast(pEntity)) pHead = AcDbHatch::cast(pEntity);
      else pEntity->close();
    }
    // newIterator hands the iterator to the caller, who has to delete it. The two entities remain
    // valid after this, since they are open on their own.
    delete pIterator;
    pBlock->close();
    ASSERT_TRUE(pLine && pHead);
    AcGePoint2d end;
    pLine->getPointAt(1, end);
    Adesk::Int32 type = 0;
    AcGePoint2dArray wings;
    AcGeDoubleArray bulges;
    // The loop starts with the tip, so entries 1 and 2 are the two wings. This order is the one
    // the builder tests expect.
    pHead->getLoopAt(0, type, wings, bulges);
    // The line ends in the middle of the head's back edge.
    const AcGePoint2d back((wings[1].x + wings[2].x) / 2, (wings[1].y + wings[2].y) / 2);
    EXPECT_NEAR(end.x, back.x, 1e-9) << dPoints;
    EXPECT_NEAR(end.y, back.y, 1e-9) << dPoints;
    double width = 0;
    pLine->getConstantWidth(width);
    // The width is a length in the drawing and scales with the rest: 1.5 points at 72 points to
    // the unit are about 0.0208 units.
    EXPECT_NEAR(width, 1.5 / dPoints, 1e-9);
    pLine->close();
    pHead->close();
  }
}

// Several dash styles share a linetype, and a style outside the known ones, such as 9 or the mixed
// value -2, selects none. The entity then keeps BYLAYER, and its linetype scale is left unchecked.
TEST_F(ShapeTest, DashStylesChooseLinetypes) {
  const struct {
    int style;
    const char* linetype;
  } cases[] = {{1, "CONTINUOUS"}, {2, "DOT"}, {3, "DOT"}, {4, "DASHED"}, {7, "DASHED"}, {5, "DASHDOT"},
               {8, "DASHDOT"}, {6, "DIVIDE"}, {9, ""}, {-2, ""}};
  for (const auto& c : cases) {
    CLineShape line(0, 0, 50, 0, 0, 0, 0);
    line.SetDashStyle(c.style);
    EXPECT_EQ(U8(line.GetLinetype()), c.linetype) << c.style;
    const AcDbObjectId blockId = NewBlock();
    line.Draw(blockId);
    const std::vector<Drawn> drawn = BlockEntities(blockId);
    ASSERT_EQ(drawn.size(), 1u);
    std::string linetype = drawn[0].linetype;
    // The drawing may hold a linetype's name in another case than the shape does, so the
    // comparison is made in capitals.
    for (char& ch : linetype) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(linetype, *c.linetype ? c.linetype : "BYLAYER") << c.style;
    if (*c.linetype) {
      EXPECT_EQ(drawn[0].linetypeScale, Settings().LinetypeScale);
    }
  }
  // An unknown style or a linetype that cannot be found must not leave a message for the user
  // either.
  EXPECT_EQ(CommandLine(), "");
}

// All three kinds obey the same switch, and each still returns 1. Compare the polygon without a
// preset, which returns 0: there the drawing was wanted but not possible.
TEST_F(ShapeTest, ShapesAreLeftOutWithoutTheirImportBit) {
  Settings().ImportObj = 0x7F & ~GridmereSetup::kDrawShapes;
  CLineShape line(0, 0, 50, 0, 0, 0, 0);
  CPolygonShape rectangle(0, 0, 50, 20, 0, 0, 0, CPolygonShape::kRectangle);
  COvalShape oval(0, 0, 50, 20, 0);
  const AcDbObjectId blockId = NewBlock();
  EXPECT_EQ(line.Draw(blockId), 1);
  EXPECT_EQ(rectangle.Draw(blockId), 1);
  EXPECT_EQ(oval.Draw(blockId), 1);
  EXPECT_TRUE(BlockEntities(blockId).empty());
}

TEST_F(ShapeTest, ColoursComeFromThePalette) {
  CLineShape line(0, 0, 50, 0, 0, 0, 0);
  // Both lines go into the same block. Draw adds to what is there, so the entries below follow the
  // order of the two calls.
  const AcDbObjectId blockId = NewBlock();
  line.Draw(blockId);
  // Colours hold red in the lowest byte, so 0x0000FF is pure red and comes out as index 1. The
  // first line was drawn with the colour it had from its constructor and gave 7.
  line.SetLineColor(0x0000FF);
  line.Draw(blockId);
  const std::vector<Drawn> drawn = BlockEntities(blockId);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].color.colorIndex(), 7);
  EXPECT_EQ(drawn[1].color.colorIndex(), 1);
}

// ---- Polygons ----

struct PolygonCase {
  const char* name;
  // The adjustments are fractions, not lengths. Which side they refer to depends on the preset
  // and, for the arrows, on the Excel version as well.
  double width, height, rotation, adjustment1, adjustment2;
  int type;
  int excelVersion;
  std::string outline;
};

void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PolygonDraw : public ShapeTest, public ::testing::WithParamInterface<PolygonCase> {};

// Each case hides the fill, so the outline has to be the only entity in the block.
TEST_P(PolygonDraw, BuildsThePresetOutline) {
  const PolygonCase& c = GetParam();
  // This is a static value shared by the whole program, and it has to be set before the polygon is
  // made: the turning test reads vertices from polygons that were never drawn, so outlines can be
  // built as early as the constructor.
  CGridmereState::ExcelMajorVersion = c.excelVersion;
  CPolygonShape polygon(0, 0, c.width, c.height, c.rotation, c.adjustment1, c.adjustment2, c.type);
  polygon.SetFillVisible(0);
  EXPECT_EQ(DrawShape(polygon), std::vector<std::string>{c.outline});
}

// With adjustments 0.3 and 0.4 on a 100 by 40 right arrow, version 16 takes both of the height: a
// shaft 12 thick, from -14 to -26, and a head 16 long, from 84. Version 11 puts the head's back at
// 0.3 of the width, x = 30, and insets the shaft by 0.4 of the height, 16 from each side. Rounded
// corners have the radius 0.1667 * 60 = 10.002, and the bulge -0.4142 is a clockwise quarter
// circle, -tan(90 / 4 degrees).
INSTANTIATE_TEST_SUITE_P(
    Presets, PolygonDraw,
    ::testing::Values(
        PolygonCase{"rectangle", 100, 50, 0, 0, 0, 1, 16, "PLINE w0 0,0 100,0 100,-50 0,-50 closed"},
        PolygonCase{"rectangle turned 90", 100, 50, 90, 0, 0, 1, 16, "PLINE w0 25,-75 25,25 75,25 75,-75 closed"},
        PolygonCase{"rounded rectangle", 120, 60, 0, 0.1667, 0, 5, 16,
                    "PLINE w0 10.002,0 109.998,0(b-0.4142) 120,-10.002 120,-49.998(b-0.4142) 109.998,-60 10.002,-60(b-0.4142) "
                    "0,-49.998 0,-10.002(b-0.4142) closed"},
        PolygonCase{"hexagon", 100, 40, 0, 0.25, 0, 10, 16, "PLINE w0 0,-20 10,0 90,0 100,-20 90,-40 10,-40 closed"},
        PolygonCase{"isosceles triangle", 100, 40, 0, 0.25, 0, 7, 16, "PLINE w0 25,0 100,-40 0,-40 closed"},
        PolygonCase{"triangle ignores its adjustment", 100, 40, 0, 0.25, 0, 81, 16, "PLINE w0 50,0 100,-40 0,-40 closed"},
        PolygonCase{"right arrow Excel 16", 100, 40, 0, 0.3, 0.4, 33, 16,
                    "PLINE w0 0,-14 84,-14 84,0 100,-20 84,-40 84,-26 0,-26 closed"},
        PolygonCase{"left arrow Excel 16", 100, 40, 0, 0.3, 0.4, 34, 16,
                    "PLINE w0 100,-34 16,-34 16,-40 0,-20 16,0 16,-6 100,-6 closed"},
        PolygonCase{"up arrow Excel 16", 40, 100, 0, 0.3, 0.4, 35, 16,
                    "PLINE w0 6,-100 6,-16 0,-16 20,0 40,-16 34,-16 34,-100 closed"},
        PolygonCase{"down arrow Excel 16", 40, 100, 0, 0.3, 0.4, 36, 16,
                    "PLINE w0 26,0 26,-84 40,-84 20,-100 0,-84 14,-84 14,0 closed"},
        PolygonCase{"right arrow Excel 11", 100, 40, 0, 0.3, 0.4, 33, 11,
                    "PLINE w0 0,-16 30,-16 30,0 100,-20 30,-40 30,-24 0,-24 closed"},
        PolygonCase{"left arrow Excel 11", 100, 40, 0, 0.3, 0.4, 34, 11,
                    "PLINE w0 100,-24 30,-24 30,-40 0,-20 30,0 30,-16 100,-16 closed"},
        PolygonCase{"up arrow Excel 11", 40, 100, 0, 0.3, 0.4, 35, 11,
                    "PLINE w0 16,-100 16,-30 0,-30 20,0 40,-30 24,-30 24,-100 closed"},
        PolygonCase{"down arrow Excel 11", 40, 100, 0, 0.3, 0.4, 36, 11,
                    "PLINE w0 24,0 24,-30 40,-30 20,-100 0,-30 16,-30 16,0 closed"},
        PolygonCase{"up arrow Excel 16 halves", 40, 100, 0, 0.5, 0.5, 35, 16,
                    "PLINE w0 10,-100 10,-20 0,-20 20,0 40,-20 30,-20 30,-100 closed"}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// Turned outlines, checked against the unturned ones turned about the centre.
TEST_F(ShapeTest, OctagonsHexagonsAndTrianglesTurnLikeTheRectangle) {
  // The rounded rectangle is not in this list. It has a test of its own, which looks at the drawn
  // entities and not at the stored vertices.
  for (int nType : {CPolygonShape::kOctagon, CPolygonShape::kHexagon, CPolygonShape::kIsoscelesTriangle,
                    CPolygonShape::kRectangle, CPolygonShape::kTriangle}) {
    // Nothing is drawn here: GetVertices gives the outline, already turned, straight after
    // construction.
    const CPolygonShape upright(0, 0, 60, 40, 0, 0.25, 0, nType);
    const CPolygonShape turned(0, 0, 60, 40, 30, 0.25, 0, nType);
    ASSERT_EQ(upright.GetVertices().length(), turned.GetVertices().length());
    for (int i = 0; i < upright.GetVertices().length(); ++i) {
      const AcGePoint2d p = upright.GetVertices()[i];
      // Offsets from the centre of the 60 by 40 rectangle, which is 30,-20 because y runs
      // downwards from 0. A positive rotation turns counterclockwise in the drawing.
      const double dx = p.x - 30, dy = p.y + 20, a = 30 * kPi / 180;
      EXPECT_NEAR(turned.GetVertices()[i].x, 30 + dx * std::cos(a) - dy * std::sin(a), 1e-9) << nType << " " << i;
      EXPECT_NEAR(turned.GetVertices()[i].y, -20 + dx * std::sin(a) + dy * std::cos(a), 1e-9) << nType << " " << i;
    }
  }
}

TEST_F(ShapeTest, AnOctagonTurned30DegreesIsDrawnTurned) {
  CPolygonShape octagon(0, 0, 60, 60, 30, 0.25, 0, CPolygonShape::kOctagon);
  octagon.SetFillVisible(0);
  const std::vector<std::string> drawn = DrawShape(octagon);
  ASSERT_EQ(drawn.size(), 1u);
  // (15, 0) turned by 30 degrees about (30, -30).
  EXPECT_EQ(drawn[0].substr(0, 25), "PLINE w0 2.0096,-11.5192 ");
}

// A fill needs all three: visible, fully opaque and not white. White counts as no fill, and a half
// transparent fill is left out, not drawn solid. The results are not sorted, so the hatch must
// also come before the outline, which would otherwise lie beneath it.
TEST_F(ShapeTest, FillsFollowColourTransparencyAndVisibility) {
  const struct {
    int color, visible;
    double transparency;
    bool filled;
  } cases[] = {{0x0000FF, 1, 0, true}, {0xFFFFFF, 1, 0, false}, {0x0000FF, 0, 0, false}, {0x0000FF, 1, 0.5, false}};
  for (const auto& c : cases) {
    CPolygonShape rectangle(0, 0, 20, 10, 0, 0, 0, CPolygonShape::kRectangle);
    rectangle.SetFillColor(c.color);
    rectangle.SetFillVisible(c.visible);
    rectangle.SetFillTransparency(c.transparency);
    const std::vector<std::string> drawn = DrawShape(rectangle);
    if (c.filled)
      EXPECT_EQ(drawn, (std::vector<std::string>{"HATCH SOLID 0,0 20,0 20,-10 0,-10", "PLINE w0 0,0 20,0 20,-10 0,-10 closed"}));
    else
      EXPECT_EQ(drawn, std::vector<std::string>{"PLINE w0 0,0 20,0 20,-10 0,-10 closed"});
  }
}

// The corner radius is 0.25 * 20 = 5, so the outline starts at 5,0. Both entities must begin at
// the same turned point; if only one of them were turned, the fill would lie across its outline.
TEST_F(ShapeTest, ARoundedRectangleTurnsItsFillAndOutlineWhenDrawn) {
  CPolygonShape rounded(0, 0, 40, 20, 90, 0.25, 0, CPolygonShape::kRoundedRectangle);
  rounded.SetFillColor(0x00FF00);
  const std::vector<std::string> drawn = DrawShape(rounded);
  ASSERT_EQ(drawn.size(), 2u);
  // (5, 0) turned by 90 degrees about (20, -10).
  EXPECT_EQ(drawn[0].substr(0, 19), "HATCH SOLID 10,-25 ");
  EXPECT_EQ(drawn[1].substr(0, 16), "PLINE w0 10,-25 ");
}

TEST_F(ShapeTest, APolygonWithoutPresetDrawsNothing) {
  // The type 92 has no outline of its own in this class. The result 0 tells the caller that the
  // object is missing from the drawing.
  CPolygonShape star(0, 0, 20, 10, 0, 0, 0, 92);
  int nResult = -1;
  EXPECT_TRUE(DrawOnly(star, &nResult).empty());
  EXPECT_EQ(nResult, 0);
}

// ---- Ovals and arcs ----

TEST_F(ShapeTest, OvalAxesFollowTheLongerSide) {
  const COvalShape wide(0, 0, 100, 40, 0), tall(0, 0, 40, 100, 0), round(0, 0, 30, 30, 45);
  EXPECT_NEAR(wide.GetAxes().AxisRatio, 0.4, 1e-12);
  EXPECT_TRUE(wide.GetAxes().MajorAxis.isEqualTo(AcGeVector3d(50, 0, 0)));
  EXPECT_NEAR(tall.GetAxes().AxisRatio, 0.4, 1e-12);
  EXPECT_TRUE(tall.GetAxes().MajorAxis.isEqualTo(AcGeVector3d(0, 50, 0)));
  EXPECT_EQ(round.GetAxes().AxisRatio, 1);
  // Only the length is checked, because on a circle the direction of the axis makes no visible
  // difference.
  EXPECT_NEAR(round.GetAxes().MajorAxis.length(), 15, 1e-12);
}

TEST_F(ShapeTest, OvalsDrawAnEllipseOverTheirFill) {
  COvalShape oval(0, 0, 100, 40, 0);
  oval.SetFillColor(0x00FF00);
  oval.SetLineWeight(0.75);
  AcDbDatabase read(false, true);
  const AcDbObjectId blockId = NewBlock();
  ASSERT_EQ(oval.Draw(blockId), 1);
  const std::vector<Drawn> drawn = BlockEntities(SaveAndReadBack(blockId, read));
  ASSERT_EQ(drawn.size(), 2u);
  // The fill comes first, so the ellipse is drawn over it. Centre 50,-20 and half axes 50 and 20
  // follow from the 100 by 40 rectangle.
  EXPECT_EQ(drawn[0].text, "HATCH SOLID ellipse 50,-20 50 20");
  EXPECT_EQ(drawn[1].text, "ELLIPSE 50,-20 major 50,0 ratio 0.4 0..6.2832");
  EXPECT_EQ(drawn[1].lineWeight, AcDb::kLnWt015);
  // Built in the block's plane whatever the user's coordinate system.
  EXPECT_TRUE(drawn[0].normal.isEqualTo(AcGeVector3d::kZAxis));
  EXPECT_TRUE(drawn[1].normal.isEqualTo(AcGeVector3d::kZAxis));
}

// Two different reasons for an empty block. Hiding both parts is a valid request and returns 1. A
// height of 0 leaves no ellipse to build, since its ratio would be 0, and returns 0.
TEST_F(ShapeTest, OvalsWithoutOutlineOrSizeDrawNothing) {
  COvalShape hidden(0, 0, 100, 40, 0);
  hidden.SetLineVisible(0);
  hidden.SetFillVisible(0);
  int nResult = -1;
  EXPECT_TRUE(DrawOnly(hidden, &nResult).empty());
  EXPECT_EQ(nResult, 1);
  COvalShape flat(0, 0, 100, 0, 0);
  EXPECT_TRUE(DrawOnly(flat, &nResult).empty());
  EXPECT_EQ(nResult, 0);
}

// The expected values fit 20 hundredths of a millimetre per point: 0.75 gives 15 and 1.5 gives 30.
// 1.075 gives 21.5, which is nearer to 20 than to 25. 20 points would give 400 and end at 211, the
// largest standard weight. A weight of 0 leaves the choice to the layer.
TEST_F(ShapeTest, LineweightsAreTheNearestStandardOnes) {
  for (const auto& [dPoints, weight] : {std::pair{0.75, AcDb::kLnWt015}, std::pair{1.5, AcDb::kLnWt030},
                                        std::pair{0.0, AcDb::kLnWtByLayer}, std::pair{20.0, AcDb::kLnWt211},
                                        std::pair{1.075, AcDb::kLnWt020}}) {
    COvalShape oval(0, 0, 10, 10, 0);
    // Without the fill the ellipse is the first entity of the block, the one looked at below.
    oval.SetFillVisible(0);
    oval.SetLineWeight(dPoints);
    const AcDbObjectId blockId = NewBlock();
    oval.Draw(blockId);
    EXPECT_EQ(BlockEntities(blockId).at(0).lineWeight, weight) << dPoints;
  }
}

struct ArcCase {
  const char* name;
  double width, height, start, end;
  int verticalFlip, horizontalFlip;
  std::string ellipse;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ArcDraw : public ShapeTest, public ::testing::WithParamInterface<ArcCase> {};

// The record holds only the rectangle around the visible part of the arc. The centre and both half
// axes of the whole ellipse have to be worked out from that and from the angles.
TEST_P(ArcDraw, RebuildsTheFullEllipse) {
  const ArcCase& c = GetParam();
  CArcShape arc(0, 0, c.width, c.height, 0, c.start, c.end, c.verticalFlip, c.horizontalFlip);
  int nResult = -1;
  EXPECT_EQ(DrawShape(arc, &nResult), std::vector<std::string>{c.ellipse});
  EXPECT_EQ(nResult, 1);
}

// For 50 by 30 and the angles -90 to 0 the centre is 0,0 with half axes 50 and 30, and the arc
// runs from 0,-30 to 50,0. The end parameters count from the major axis, not from the x axis: in
// the 40 by 60 case that axis points up, so 0 to 90 degrees is written as 4.7124..6.2832. A flip
// mirrors the centre as well as the angles.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, ArcDraw,
    ::testing::Values(
        // The rectangle's top-left corner is the centre.
        ArcCase{"minus 90 to 0", 50, 30, -90, 0, 0, 0, "ELLIPSE 0,0 major 50,0 ratio 0.6 4.7124..6.2832"},
        // 180 lies in a quadrant: the upper half of a circle on the rectangle's bottom edge.
        ArcCase{"0 to 180", 100, 50, 0, 180, 0, 0, "ELLIPSE 50,-50 major 50,0 ratio 1 0..3.1416"},
        ArcCase{"180 to 270 as -180 to -90", 60, 40, 180, 270, 0, 0, "ELLIPSE 60,0 major 60,0 ratio 0.6667 3.1416..4.7124"},
        ArcCase{"0 to 90 in one quadrant", 40, 60, 0, 90, 0, 0, "ELLIPSE 0,-60 major 0,60 ratio 0.6667 4.7124..6.2832"},
        ArcCase{"reversed angles are swapped", 50, 30, 0, -90, 0, 0, "ELLIPSE 0,0 major 50,0 ratio 0.6 4.7124..6.2832"},
        ArcCase{"vertical flip", 50, 30, -90, 0, 1, 0, "ELLIPSE 0,-30 major 50,0 ratio 0.6 0..1.5708"},
        ArcCase{"horizontal flip", 50, 30, -90, 0, 0, 1, "ELLIPSE 50,0 major 50,0 ratio 0.6 3.1416..4.7124"}),
    [](const ::testing::TestParamInfo<ArcCase>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(ShapeTest, AnArcWithoutAnAngleIsNotDrawn) {
  // A start angle that is not a number belongs to no quadrant, so no centre can be found. Draw
  // reports this on the command line and returns 0, with no entity added.
  CArcShape arc(0, 0, 50, 30, 0, std::nan(""), 0, 0, 0);
  int nResult = -1;
  EXPECT_TRUE(DrawOnly(arc, &nResult).empty());
  EXPECT_EQ(nResult, 0);
  EXPECT_NE(CommandLine().find("Failed to round the angle"), std::string::npos);
}

// ---- Form controls ----

struct ControlCase {
  const char* name;
  // The range comes with its upper end first. The constructor takes value, max and min in this
  // order, so swapping the last two would turn a scroll bar's range round.
  int type, value, max, min;
  double width, height, textWidth;
  int result;
  std::vector<std::string> entities;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ControlDraw : public ShapeTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlDraw, DrawsItsGeometry) {
  const ControlCase& c = GetParam();
  // Form controls are drawn whatever the object switches hold.
  Settings().ImportObj = 0;
  // Left is 10 and top is 0 in all cases, so x values in the expected texts are 10 larger than the
  // distance from the control's edge.
  CFormControl control(10, 0, c.width, c.height, 0, c.value, c.max, c.min, c.type, c.textWidth);
  int nResult = -1;
  EXPECT_EQ(Sorted(DrawShape(control, &nResult)), Sorted(c.entities));
  EXPECT_EQ(nResult, c.result);
}

// Check boxes and option buttons are 10.25 across, start 2.1 to the right and are centred on the
// height. A drop-down's button is as wide as the control is high. The group box frame starts 6
// down and leaves 40 open from x = 12. A 16 by 100 scroll bar has 16 for each end button and 68
// between them; the thumb lines lie 3.4 to each side of the value's place, and one that would fall
// into a button is left out, as at both limits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlDraw,
    ::testing::Values(
        ControlCase{"button", 0, 0, 0, 0, 80, 20, 0, 1, {"PLINE w0 10,0 90,0 90,-20 10,-20 closed"}},
        ControlCase{"check box unchecked", 1, 0, 0, 0, 80, 20, 0, 1,
                    {"PLINE w0 12.1,-4.875 22.35,-4.875 22.35,-15.125 12.1,-15.125 closed"}},
        ControlCase{"check box checked", 1, 1, 0, 0, 80, 20, 0, 1,
                    {"PLINE w0 12.1,-4.875 22.35,-4.875 22.35,-15.125 12.1,-15.125 closed",
                     "PLINE w0 13.125,-10 15.6875,-14.1 21.325,-6.925"}},
        ControlCase{"drop-down", 2, 0, 0, 0, 80, 20, 0, 1,
                    {"PLINE w0 10,0 90,0 90,-20 10,-20 closed", "LINE 70,0 70,-20", "PLINE w0 74,-8 86,-8 80,-16 closed"}},
        ControlCase{"group box leaves a gap for the caption", 4, 0, 0, 0, 80, 50, 40, 1,
                    {"PLINE w0 12,-6 10,-6 10,-50 90,-50 90,-6 52,-6"}},
        ControlCase{"option button", 7, 0, 0, 0, 80, 20, 0, 1,
                    {"CIRCLE 17.225,-10 5.125", "HATCH SOLID arc 17.225,-10 3.075"}},
        ControlCase{"label has no drawing", 5, 0, 0, 0, 80, 20, 0, 0, {}},
        ControlCase{"edit box has no drawing", 3, 0, 0, 0, 80, 20, 0, 0, {}},
        ControlCase{"upright scroll bar at its minimum", 8, 0, 100, 0, 16, 100, 0, 1,
                    {"PLINE w0 10,0 26,0 26,-100 10,-100 closed", "PLINE w0 10,-84 26,-84", "PLINE w0 10,-16 26,-16",
                     "PLINE w0 10,-19.4 26,-19.4", "PLINE w0 18,-97.6 12.4,-86.4 23.6,-86.4 closed",
                     "PLINE w0 18,-2.4 12.4,-13.6 23.6,-13.6 closed"}},
        ControlCase{"upright scroll bar at its maximum", 8, 100, 100, 0, 16, 100, 0, 1,
                    {"PLINE w0 10,0 26,0 26,-100 10,-100 closed", "PLINE w0 10,-84 26,-84", "PLINE w0 10,-16 26,-16",
                     "PLINE w0 10,-80.6 26,-80.6", "PLINE w0 18,-97.6 12.4,-86.4 23.6,-86.4 closed",
                     "PLINE w0 18,-2.4 12.4,-13.6 23.6,-13.6 closed"}},
        // Without a range the thumb has no place: no thumb lines, no division by zero.
        ControlCase{"scroll bar with Max equal to Min", 8, 5, 5, 5, 16, 100, 0, 1,
                    {"PLINE w0 10,0 26,0 26,-100 10,-100 closed", "PLINE w0 10,-84 26,-84", "PLINE w0 10,-16 26,-16",
                     "PLINE w0 18,-97.6 12.4,-86.4 23.6,-86.4 closed", "PLINE w0 18,-2.4 12.4,-13.6 23.6,-13.6 closed"}},
        // Built upright and turned: the outline covers the record's rectangle.
        ControlCase{"horizontal scroll bar", 8, 50, 100, 0, 100, 16, 0, 1,
                    {"PLINE w0 10,-16 10,0 110,0 110,-16 closed", "PLINE w0 26,-16 26,0", "PLINE w0 94,-16 94,0",
                     "PLINE w0 56.6,-16 56.6,0", "PLINE w0 63.4,-16 63.4,0",
                     "PLINE w0 12.4,-8 23.6,-13.6 23.6,-2.4 closed", "PLINE w0 107.6,-8 96.4,-13.6 96.4,-2.4 closed"}}),
    [](const ::testing::TestParamInfo<ControlCase>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(ShapeTest, CheckBoxesMoveRightOnce) {
  CFormControl box(10, 0, 80, 20, 0, 0, 0, 0, CFormControl::kCheckBox, 0);
  box.Draw(NewBlock());
  EXPECT_DOUBLE_EQ(box.GetLeft(), 12.1);
}

// ---- Pictures ----

TEST_F(ShapeTest, APictureBecomesAnImageOfItsPixelSize) {
  const std::string folder = gmtest::ScratchFolder();
  gmtest::WriteFileBytes(folder + "/pic.png", cadtest::TinyPng(7, 5));
  const CString strDrawing(gm::FromUtf8(folder + "/drawing.dxf").c_str());
  // Gives the drawing a folder of its own. The image path is stored relative to it, which is how
  // ./pic.png comes about below.
  ASSERT_EQ(Db()->saveAs(strDrawing), Acad::eOk);
  // The file has 7 by 5 pixels and the rectangle 70 by 50 points, so the size in the drawing and
  // the pixel count can be told apart in the result. The image is placed by its lower left corner:
  // 10, -(20 + 50) = -70.
  CPictureShape picture(10, 20, 70, 50, 15, CString(gm::FromUtf8(folder + "/pic.png").c_str()), CPictureShape::kPicture);
  Settings().ImageLayer = _T("PICTURES");
  ASSERT_TRUE(CUtiFunc::CreateLayer(_T("PICTURES")));
  AcDbDatabase read(false, true);
  const AcDbObjectId blockId = NewBlock();
  ASSERT_EQ(picture.Draw(blockId), 1);
  const std::vector<Drawn> drawn = BlockEntities(SaveAndReadBack(blockId, read));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "IMAGE 10,-70 u 70,0 v 0,50 px 7,5");
  EXPECT_EQ(drawn[0].layer, "PICTURES");

  // The definition is filed under the file's name, relative to the drawing, with its reactor.
  AcDbDictionary* pDict = nullptr;
  // Looks in the database that was read back, so the definition and its dictionary entry are known
  // to have survived the file.
  ASSERT_EQ(acdbOpenObject(pDict, AcDbRasterImageDef::imageDictionary(&read), AcDb::kForRead), Acad::eOk);
  AcDbObjectId defId;
  EXPECT_EQ(pDict->getAt(_T("pic"), defId), Acad::eOk);
  pDict->close();
  AcDbRasterImageDef* pDef = nullptr;
  ASSERT_EQ(acdbOpenObject(pDef, defId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(U8(pDef->sourceFileName()), "./pic.png");
  EXPECT_EQ(pDef->size().x, 7);
  pDef->close();

  // A second picture of the same name shares the definition.
  CPictureShape again(0, 0, 7, 5, 0, CString(gm::FromUtf8(folder + "/pic.png").c_str()), CPictureShape::kPicture);
  // Goes into the same block of the working database, where the first definition is still filed
  // under pic. The count of 1 below shows that it was found and used again.
  EXPECT_EQ(again.Draw(blockId), 1);
  ASSERT_EQ(acdbOpenObject(pDict, AcDbRasterImageDef::imageDictionary(Db()), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pDict->numEntries(), 1);
  pDict->close();
}

// A switched off kind returns 1 and a picture that cannot be loaded returns 0. The first two cases
// use the broken file on purpose: if the switch were looked at after loading, they would return 0.
TEST_F(ShapeTest, PicturesThatCannotBeShownAreLeftOut) {
  const std::string folder = gmtest::ScratchFolder();
  gmtest::WriteFileBytes(folder + "/broken.png", "not a picture");
  const CString strBroken(gm::FromUtf8(folder + "/broken.png").c_str());
  const struct {
    const char* name;
    CString path;
    int kind;
    // 0x3F clears bit 0x40, the switch for charts, and 0x5F clears bit 0x20, the switch for
    // pictures. The other one stays set in each case, so a mix-up of the two would be noticed.
    int import;
    int result;
  } cases[] = {{"chart without its switch", strBroken, CPictureShape::kChart, 0x3F, 1},
               {"picture without its switch", strBroken, CPictureShape::kPicture, 0x5F, 1},
               {"no path", _T(""), CPictureShape::kPicture, 0x7F, 0},
               {"missing file", CString(gm::FromUtf8(folder + "/gone.png").c_str()), CPictureShape::kPicture, 0x7F, 0},
               {"unreadable file", strBroken, CPictureShape::kPicture, 0x7F, 0}};
  for (const auto& c : cases) {
    Settings().ImportObj = c.import;
    CPictureShape picture(0, 0, 10, 10, 0, c.path, c.kind);
    int nResult = -1;
    EXPECT_TRUE(DrawOnly(picture, &nResult).empty()) << c.name;
    EXPECT_EQ(nResult, c.result) << c.name;
  }
  // The failed load leaves no definition behind.
  AcDbDictionary* pDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pDict, AcDbRasterImageDef::imageDictionary(Db()), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pDict->numEntries(), 0);
  pDict->close();
}

// ---- Metafile objects ----

class MetafileShape : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    // Metafiles are brought in by running the WMFIN command, so the host needs a handler for it
    // before such a shape is drawn.
    gm::cad::RegisterHostCommand(u"WMFIN", gm::cad::wmf::MetafileImportCommand);
  }
  void TearDown() override {
    // The registration belongs to the host and not to this fixture, so it is taken back here.
    // Otherwise other tests would run with the command still in place.
    gm::cad::RegisterHostCommand(u"WMFIN", nullptr);
    ShapeTest::TearDown();
  }
  // Writes the file anew on each call. This is needed because a successful Draw deletes the
  // metafile, so a path cannot be used for a second drawing.
  CString WriteMetafile(const std::string& bytes) {
    const std::string path = gmtest::ScratchFolder() + "/shape.wmf";
    gmtest::WriteFileBytes(path, bytes);
    return CString(gm::FromUtf8(path).c_str());
  }
};

TEST_F(MetafileShape, IsFittedToItsRectangleInsideTheTable) {
  const CString strPath = WriteMetafile(cadtest::SampleMetafile());
  Settings().AutoShapeLayer = _T("SHAPES");
  ASSERT_TRUE(CUtiFunc::CreateLayer(_T("SHAPES")));
  CWmfShape shape(10, 20, 300, 150, 0, strPath, 1);
  AcDbDatabase read(false, true);
  const AcDbObjectId blockId = NewBlock();
  ASSERT_EQ(shape.Draw(blockId), 1);
  // The metafile is used up, and the reference left model space for the table.
  EXPECT_FALSE(PathFileExistsW(strPath));
  ads_name last = {0, 0};
  // WMFIN inserts into the current space, and the shape then has to move the reference into the
  // table's block. Anything but RTNORM means that the current space holds no entity, so no copy
  // stayed there.
  EXPECT_NE(acdbEntLast(last), RTNORM);
  const AcDbObjectId readId = SaveAndReadBack(blockId, read);
  const std::vector<Drawn> drawn = BlockEntities(readId);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text.substr(0, 7), "INSERT ");
  EXPECT_EQ(drawn[0].layer, "SHAPES");
  // Its extents are now the object's rectangle.
  AcDbBlockTableRecord* pBlock = nullptr;
  ASSERT_EQ(acdbOpenObject(pBlock, readId, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  pBlock->newIterator(pIterator);
  AcDbEntity* pReference = nullptr;
  ASSERT_EQ(pIterator->getEntity(pReference), Acad::eOk);
  AcDbExtents extents;
  ASSERT_EQ(pReference->getGeomExtents(extents), Acad::eOk);
  pReference->close();
  delete pIterator;
  pBlock->close();
  // The fit works on the extents of the reference, whatever size the metafile's own content has.
  // The rectangle is 10 to 10 + 300 = 310 across and -20 to -(20 + 150) = -170 down. The tolerance
  // allows for rounding in the scale factors.
  EXPECT_NEAR(extents.minPoint().x, 10, 1e-6);
  EXPECT_NEAR(extents.maxPoint().x, 310, 1e-6);
  EXPECT_NEAR(extents.maxPoint().y, -20, 1e-6);
  EXPECT_NEAR(extents.minPoint().y, -170, 1e-6);
}

TEST_F(MetafileShape, FailuresLeaveNothingBehind) {
  const std::string good = cadtest::SampleMetafile();
  const struct {
    const char* name;
    std::string bytes;  // empty: no file
    int import;
    int result;
    const char* line;
  } cases[] = {{"truncated metafile", good.substr(0, good.size() - 40), 0x7F, 0, "Cannot import "},
               {"missing file", "", 0x7F, 0, "Please confirm you have the write permission of Gridmere pictures folder."},
               {"shapes switched off", good, 0x6F, 1, ""}};
  for (const auto& c : cases) {
    Settings().ImportObj = c.import;
    const CString strPath = c.bytes.empty() ? CString(_T("/nowhere/shape.wmf")) : WriteMetafile(c.bytes);
    // Messages pile up from case to case, so the text is emptied first. A message from the case
    // before could otherwise satisfy this one.
    CommandLine().clear();
    CWmfShape shape(0, 0, 100, 50, 0, strPath, 1);
    int nResult = -1;
    EXPECT_TRUE(DrawOnly(shape, &nResult).empty()) << c.name;
    EXPECT_EQ(nResult, c.result) << c.name;
    EXPECT_NE(CommandLine().find(c.line), std::string::npos) << c.name << ": " << CommandLine();
    ads_name last = {0, 0};
    EXPECT_NE(acdbEntLast(last), RTNORM) << c.name;
    AcDbBlockTable* pTable = nullptr;
    ASSERT_EQ(Db()->getBlockTable(pTable, AcDb::kForRead), Acad::eOk);
    // An import that breaks off may already have defined its block. The definition has to go too,
    // or it would stay in the user's drawing with nothing referring to it.
    EXPECT_FALSE(pTable->has(_T("WMF0"))) << c.name;
    pTable->close();
  }
  // CMDECHO is back as it was.
  resbuf echo{};
  // The echo setting belongs to the user's session. It has to be restored on the failing paths as
  // well, and so it is checked after all the cases have run.
  ASSERT_EQ(acedGetVar(_T("CMDECHO"), &echo), RTNORM);
  EXPECT_EQ(echo.resval.rint, 1);
}

}  // namespace
