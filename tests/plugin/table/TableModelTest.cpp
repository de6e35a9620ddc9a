// The table model: orientation, borders, fill patterns, ownership and the
// current settings record.
#include "TableFixture.h"

#include <CGridPartPool.h>

#include <functional>
#include <numbers>
#include <utility>
#include <vector>

using namespace tabletest;

namespace {

// Hatch angles are stored in radians while the case tables give degrees, so an expected 45 becomes
// about 0.7854 before it is compared.
constexpr double kDegree = std::numbers::pi / 180;

// The first two fields are what the test sets, the last two what the cell must report afterwards.
// Alignment is part of the result because setting an orientation can rewrite it.
struct OrientationCase {
  int alignment;
  int orientation;
  int storedOrientation;
  int storedAlignment;
};

// A negative angle gains 180, so -30 is stored as 150 and -90 as 90. Only the general alignment,
// 1, is ever replaced; an explicit one such as -4108 comes through unchanged, whatever the angle.
const OrientationCase kOrientationCases[] = {
    // Negative angles become their counterpart in 0..180; a general alignment goes right.
    {1, -30, 150, -4152},
    {1, -90, 90, -4152},
    {-4108, -30, 150, -4108},
    {-4131, -45, 135, -4131},
    // Zero makes a general alignment left; positive angles keep it.
    {1, 0, 0, -4131},
    {-4152, 0, 0, -4152},
    {1, 45, 45, 1},
    {-4152, 90, 90, -4152},
    // Stacked letters centre a general alignment.
    {1, -4166, -4166, -4108},
    {-4131, -4166, -4166, -4131},
    // Upward, downward and horizontal change nothing.
    {1, -4171, -4171, 1},
    {1, -4170, -4170, 1},
    {1, -4128, -4128, 1},
};

TEST(TableModelOrientation, FollowsTheRuleTable) {
  for (const OrientationCase& c : kOrientationCases) {
    CGridCell cell;
    // The alignment has to be in place first, since SetOrientation decides from the current value
    // whether to replace it.
    cell.SetHorizontalAlignment(c.alignment);
    cell.SetOrientation(c.orientation);
    EXPECT_EQ(cell.GetOrientation(), c.storedOrientation) << c.alignment << " " << c.orientation;
    EXPECT_EQ(cell.GetHorizontalAlignment(), c.storedAlignment) << c.alignment << " " << c.orientation;
  }
}

// The linetype follows from the style alone and the width from the weight alone. An empty linetype
// marks a style that has none, yet its weight still yields a width, as in the row 13, -4138 with
// 2.5.
struct BorderCase {
  int lineStyle;
  int weight;
  const char* linetype;
  double width;
};

// Medium 2.5 and thick 4 in the current settings.
const BorderCase kBorderCases[] = {
    {1, 2, "CONTINUOUS", 0},  {1, 1, "CONTINUOUS", 0},  {1, -4138, "CONTINUOUS", 2.5}, {1, 4, "CONTINUOUS", 4},
    {4, 2, "DASHDOT", 0},     {5, -4138, "DIVIDE", 2.5}, {-4118, 2, "DOT", 0},          {-4115, 4, "DASHED", 4},
    {-4119, 4, "Double", 4},  {-4142, 2, "", 0},         {13, -4138, "", 2.5},
};

class TableModel : public TableTest {};

// A new border already has style 1 and weight 2, but its linetype stays empty until
// UpdateWidthAndLinetype derives one. That empty name is what distinguishes an untouched border
// from a continuous one.
TEST_F(TableModel, ANewBorderDrawsNothing) {
  CGridBorder border;
  EXPECT_EQ(U8(border.GetLinetype()), "");
  EXPECT_EQ(border.GetWidth(), 0);
  EXPECT_EQ(border.GetLineStyle(), 1);
  EXPECT_EQ(border.GetWeight(), 2);
  EXPECT_EQ(border.GetColor(), 0xFFFFFF);
}

TEST_F(TableModel, BorderWidthAndLinetypeFollowStyleAndWeight) {
  // Constructing the table makes its settings the current ones, and the border reads its widths
  // from there. No pointer to the table is passed to the border, so the table must stay alive
  // throughout the loop.
  CGridmere table;
  table.GetSetup().MediumLineWidth = 2.5;
  table.GetSetup().ThickLineWidth = 4;
  for (const BorderCase& c : kBorderCases) {
    // A fresh border for each case matters: a style without a linetype leaves the old name in
    // place, so a reused border would show the name of the preceding row instead of an empty one.
    CGridBorder border;
    border.SetLineStyle(c.lineStyle);
    border.SetWeight(c.weight);
    // Both results are derived from the style and weight held at this moment, so the call comes
    // after both setters.
    border.UpdateWidthAndLinetype();
    EXPECT_EQ(U8(border.GetLinetype()), c.linetype) << c.lineStyle << " " << c.weight;
    EXPECT_DOUBLE_EQ(border.GetWidth(), c.width) << c.lineStyle << " " << c.weight;
  }
}

TEST_F(TableModel, AStyleWithoutLinetypeKeepsThePreviousOne) {
  CGridmere table;
  CGridBorder border;
  // The default style 1 gives CONTINUOUS here. The second update, with style -4142, finds no
  // linetype and must leave that name alone rather than clear it.
  border.UpdateWidthAndLinetype();
  border.SetLineStyle(-4142);
  border.UpdateWidthAndLinetype();
  EXPECT_EQ(U8(border.GetLinetype()), "CONTINUOUS");
}

TEST_F(TableModel, BordersWithoutCurrentSettingsTakeTheLoadedDefaults) {
  // Used to read through a null pointer once the table had been destroyed.
  CGridBorder border;
  // No table is constructed in this test, so the medium width comes from the defaults: 1.5 / 72,
  // about 0.0208.
  border.SetWeight(-4138);
  border.UpdateWidthAndLinetype();
  EXPECT_DOUBLE_EQ(border.GetWidth(), 1.5 / 72);
}

// Expected result of one pattern number. The scale is given before the unit factor is applied, so
// 15 stands for 15 / 72 in the test below. Angles run upward from 0, hence 315 and not -45.
struct PatternCase {
  int pattern;
  const char* hatch;
  double scale;  // times the base length
  double degrees;
};

const PatternCase kPatternCases[] = {
    {9, "NET", 15, 45},       {16, "NET", 15, 45},      {15, "NET", 20, 0},       {11, "LINE", 15, 0},
    {12, "LINE", 15, 90},     {13, "LINE", 15, 315},    {14, "LINE", 15, 45},     {-4128, "PLAST", 10, 0},
    {-4166, "PLAST", 10, 90}, {-4162, "PLAST", 10, 45}, {-4121, "PLAST", 10, 315}, {-4126, "DOTS", 10, 0},
    {10, "DOTS", 10, 0},      {-4125, "DOTS", 15, 0},   {-4124, "DOTS", 20, 0},   {17, "DOTS", 25, 0},
    {18, "DOTS", 40, 0},
};

TEST_F(TableModel, FillPatternsMapToHatches) {
  // Never used by name, but needed: SetPattern takes the unit factor from the current settings,
  // which this constructor installs.
  CGridmere table;  // unit factor 1/72
  for (const PatternCase& c : kPatternCases) {
    CGridInterior fill;
    fill.SetPattern(c.pattern, 0x00FF00);
    EXPECT_EQ(U8(fill.GetHatchPattern()), c.hatch) << c.pattern;
    EXPECT_DOUBLE_EQ(fill.GetScale(), c.scale / 72) << c.pattern;
    // The angle is compared with a tolerance because the conversion from degrees may round
    // differently on the two sides.
    EXPECT_NEAR(fill.GetAngle(), c.degrees * kDegree, 1e-12) << c.pattern;
    EXPECT_EQ(fill.GetPatternColor(), 0x00FF00) << c.pattern;
  }
}

TEST_F(TableModel, PatternsWithoutHatchEmptyTheNameOnly) {
  CGridmere table;
  for (int pattern : {1, -4142, -4105, 4000, 4001, 99}) {
    CGridInterior fill;
    // Gives the fill a full hatch first: NET, scale 15 / 72, 45 degrees and colour 0x123456. The
    // second call must remove only the name, so even the new colour it passes is ignored.
    fill.SetPattern(9, 0x123456);
    fill.SetPattern(pattern, 0x00FF00);
    EXPECT_EQ(U8(fill.GetHatchPattern()), "") << pattern;
    EXPECT_DOUBLE_EQ(fill.GetScale(), 15.0 / 72) << pattern;
    EXPECT_NEAR(fill.GetAngle(), 45 * kDegree, 1e-12) << pattern;
    EXPECT_EQ(fill.GetPatternColor(), 0x123456) << pattern;
  }
}

TEST_F(TableModel, AMetricDrawingReadsPatternsInMillimetres) {
  // The remaining checks mean nothing unless the drawing is metric, so a failure here ends the
  // test.
  ASSERT_EQ(Db()->setMeasurement(AcDb::kMetric), Acad::eOk);
  CGridmere table;
  // The settings are changed after construction and still take effect, because the current
  // settings are the table's own object and not a copy. With factor 1 the scale is 15 / 25.4,
  // about 0.59, instead of 15.
  table.GetSetup().CellExcelPoints = 1;  // unit factor 1
  CGridInterior fill;
  fill.SetPattern(16, 0);
  EXPECT_EQ(U8(fill.GetHatchPattern()), "NET");
  EXPECT_DOUBLE_EQ(fill.GetScale(), 15 / 25.4);
  EXPECT_NEAR(fill.GetAngle(), 45 * kDegree, 1e-12);
}

// The count is 0 both without rows and with a first row that has no cells. The empty second row
// added later changes the row count to 2 but leaves the column count at 2, as only row 0 is
// consulted.
TEST_F(TableModel, ColumnsAreCountedInTheFirstRow) {
  CGridmere table;
  EXPECT_EQ(table.GetColumnCount(), 0);
  CGridmereRow row;
  table.GetRows().Add(row);
  EXPECT_EQ(table.GetColumnCount(), 0);
  table.GetRows()[0].Add(CGridCell());
  table.GetRows()[0].Add(CGridCell());
  table.GetRows().Add(CGridmereRow());
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 2);
}

TEST_F(TableModel, AccessOutsideTheArraysIsRefused) {
  CGridmere table;
  // One empty row lets both levels be tested: index 0 fails inside the row, and index 1 is just
  // past the end of the rows.
  table.GetRows().Add(CGridmereRow());
  EXPECT_TRUE(ThrowsInvalidArg([&] { table.GetRows()[0].GetAt(0); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { table.GetRows()[1]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { table.GetFreeCells()[0]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { table.GetShapes()[0]; }));
  EXPECT_TRUE(ThrowsInvalidArg([] { CGridBorders().GetAt(6); }));
  EXPECT_TRUE(ThrowsInvalidArg([] { CGridBorders().GetAt(-1); }));
}

// A drawing object that counts its destructions.
class CountedShape : public CGridShape {
 public:
  // The counter is held by reference and must outlive the shape, so the test declares it outside
  // the block in which the table lives.
  explicit CountedShape(int& deleted) : m_deleted(deleted) {}
  ~CountedShape() override { ++m_deleted; }
  // Present only to make the class concrete; no test here draws the shape.
  int Draw(AcDbObjectId) override { return 1; }

 private:
  int& m_deleted;
};

TEST_F(TableModel, TheTableOwnsItsDrawingObjects) {
  int deleted = 0;
  {
    CGridmere table;
    table.SetAreaAddress(_T("$A$1:$B$2"));
    // AddShape takes over the raw pointer. The caller must not delete it, as the table does so in
    // RemoveAll or in its destructor.
    table.AddShape(new CountedShape(deleted));
    table.AddShape(new CountedShape(deleted));
    table.GetRows().Add(CGridmereRow());
    table.GetFreeCells().Add(CGridCell());
    // Deletes the two shapes and empties rows and free cells, but keeps the area address. The
    // shape array must end up empty too, or the destructor would delete the same objects again.
    table.RemoveAll();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(table.GetShapes().GetSize(), 0);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetFreeCells().GetSize(), 0);
    EXPECT_EQ(U8(table.GetAreaAddress()), "$A$1:$B$2");
    // Shows that the table can be used again after RemoveAll, and leaves one shape for the
    // destructor: 2 + 1 makes the 3 expected below.
    table.AddShape(new CountedShape(deleted));
  }
  EXPECT_EQ(deleted, 3);
}

// Each constructor takes over the current settings. Destroying the current table clears the
// pointer and does not fall back to the older table, even though that one is still alive.
TEST_F(TableModel, TheLastConstructedTableIsCurrent) {
  auto first = std::make_unique<CGridmere>();
  EXPECT_EQ(CurrentSetup, &first->GetSetup());
  auto second = std::make_unique<CGridmere>();
  EXPECT_EQ(CurrentSetup, &second->GetSetup());
  second.reset();
  EXPECT_EQ(CurrentSetup, nullptr);
  first.reset();
  EXPECT_EQ(CurrentSetup, nullptr);
}

TEST_F(TableModel, DestroyingAnotherTableKeepsTheCurrentSettings) {
  // Used to null the settings whichever table died, so the link written after
  // a multi-area import stored no settings for the table being drawn.
  CGridmere first;
  auto further = std::make_unique<CGridmere>();
  // Constructing the second table moved the pointer to its own settings. Without this line the
  // reset would rightly clear it, and the test would not cover the case of a table that is not
  // current.
  CurrentSetup = &first.GetSetup();  // as the builder does for the table it draws
  further.reset();
  EXPECT_EQ(CurrentSetup, &first.GetSetup());
}

TEST_F(TableModel, CellAssignmentCopiesEverything) {
  CGridCell cell;
  cell.SetAddress(_T("$B$7"));
  cell.SetMergeArea(_T("$B$7:$C$8"));
  cell.SetText(_T("abc"));
  cell.SetFormula(_T("=1"));
  cell.SetFieldText(_T("f"));
  cell.SetHorizontalAlignment(1);
  // Turns the general alignment set above into -4152 and the angle into 150, so the copy is
  // checked against these converted values.
  cell.SetOrientation(-30);
  cell.SetWrapText(1);
  cell.SetWidth(2);
  cell.SetHeight(3);
  cell.SetMergeWidth(4);
  cell.SetMergeHeight(5);
  cell.SetLeft(6);
  cell.SetTop(7);
  cell.SetIndentLevel(2);
  cell.SetVerticalAlignment(-4160);
  CGridBorder& left = cell.GetBorders()[CGridBorders::kLeft];
  left.SetLineStyle(-4119);
  left.SetColor(0xFF);
  left.SetFromCondition(true);
  // Derives the linetype "Double" from style -4119, giving the copy a computed name to carry over
  // as well.
  left.UpdateWidthAndLinetype();
  cell.GetFont().SetName(_T("Times"));
  cell.GetFont().SetBold(1);
  cell.GetFont().GetRuns().Parse(_T("Arial|b1|i0|s0|1"));
  cell.GetInterior().SetColorIndex(3);

  CGridCell copy;
  copy = cell;
  EXPECT_EQ(U8(copy.GetAddress()), "$B$7");
  EXPECT_EQ(U8(copy.GetMergeArea()), "$B$7:$C$8");
  EXPECT_EQ(U8(copy.GetText()), "abc");
  EXPECT_EQ(U8(copy.GetFormula()), "=1");
  EXPECT_EQ(U8(copy.GetFieldText()), "f");
  EXPECT_EQ(copy.GetOrientation(), 150);
  EXPECT_EQ(copy.GetHorizontalAlignment(), -4152);
  EXPECT_EQ(copy.GetWrapText(), 1);
  // The four sizes are 2 + 3 + 4 + 5 = 14, and the position on the next line is 6 + 7 = 13.
  EXPECT_EQ(copy.GetWidth() + copy.GetHeight() + copy.GetMergeWidth() + copy.GetMergeHeight(), 14);
  EXPECT_EQ(copy.GetLeft() + copy.GetTop(), 13);
  EXPECT_EQ(copy.GetIndentLevel(), 2);
  EXPECT_EQ(copy.GetVerticalAlignment(), -4160);
  const CGridBorder& copiedLeft = copy.GetBorders()[CGridBorders::kLeft];
  EXPECT_EQ(U8(copiedLeft.GetLinetype()), "Double");
  EXPECT_EQ(copiedLeft.GetColor(), 0xFF);
  EXPECT_TRUE(copiedLeft.GetFromCondition());
  EXPECT_EQ(U8(copy.GetFont().GetName()), "Times");
  EXPECT_EQ(copy.GetFont().GetRuns().GetCount(), 1);
  EXPECT_EQ(copy.GetInterior().GetColorIndex(), 3);

  // Self-assignment goes through a reference, which avoids the compiler warning for a plain cell =
  // cell. An assignment that cleared the target before copying would lose the font run and the
  // text here.
  CGridCell& self = cell;
  cell = self;
  EXPECT_EQ(cell.GetFont().GetRuns().GetCount(), 1);
  EXPECT_EQ(U8(cell.GetText()), "abc");
}

// Cells that look alike share their font, fill and borders; a copy is still a value of
// its own, also against a reference into the original taken before the copy.
TEST_F(TableModel, ChangingACellLeavesItsCopiesAsTheyWere) {
  CGridCell cell;
  cell.GetFont().SetName(_T("Times"));
  // Taken while the cell has no copies. The write through it further down happens after the copies
  // exist, so it must still reach this cell and none of the others.
  CGridBorder& left = cell.GetBorders()[CGridBorders::kLeft];
  // Copy construction here and assignment below are separate paths, and both must yield
  // independent values.
  CGridCell copy = cell;
  CGridCell assigned;
  assigned = cell;
  left.SetLinetype(_T("DOT"));
  cell.GetFont().SetBold(1);
  cell.GetInterior().SetColorIndex(5);
  // The copies are read through const pointers, so looking at them cannot itself go through the
  // non-const accessors. They must show the name set before copying and defaults for everything
  // changed later.
  for (const CGridCell* other : {&copy, &assigned}) {
    EXPECT_EQ(U8(other->GetFont().GetName()), "Times");
    EXPECT_EQ(other->GetFont().GetBold(), 0);
    EXPECT_EQ(U8(other->GetBorders()[CGridBorders::kLeft].GetLinetype()), "");
    EXPECT_EQ(other->GetInterior().GetColorIndex(), -4142);
  }
  // The opposite direction: changing a copy must reach neither the original nor the other copy.
  copy.GetFont().SetItalic(1);
  EXPECT_EQ(cell.GetFont().GetItalic(), 0);
  EXPECT_EQ(assigned.GetFont().GetItalic(), 0);

  CGridCell fresh, other;
  // Writing to one new cell must not alter the shared default, or every cell created later would
  // begin with size 3 instead of 10000.
  fresh.GetFont().SetSize(3);
  fresh.GetBorders()[CGridBorders::kTop].SetColor(7);
  EXPECT_EQ(other.GetFont().GetSize(), 10000) << "fresh cells start from one default";
  EXPECT_EQ(other.GetBorders()[CGridBorders::kTop].GetColor(), 0xFFFFFF);
  CGridCell moved = std::move(fresh);
  EXPECT_EQ(moved.GetFont().GetSize(), 3);
  // Reading the source after the move is deliberate: it must still have a usable font, and not an
  // empty pointer where its shared part used to be.
  EXPECT_EQ(U8(fresh.GetFont().GetName()), "Arial") << "a moved-from cell is still a cell";
}

// One pooled object per distinct value: a part that differs in any field, however
// slightly, is a part of its own.
TEST_F(TableModel, ThePoolSharesOnlyPartsThatAreTheSame) {
  CGridPartPool pool;
  CGridFont font;
  font.SetName(_T("Calibri"));
  font.SetSize(2.5);
  font.GetRuns().Parse(_T("Arial|b1|i0|s0|3"));
  const auto sharedFont = pool.Font(font);
  // The argument is a separate copy, so equal addresses prove that the pool matched by value and
  // returned the object it already had.
  EXPECT_EQ(pool.Font(CGridFont(font)).get(), sharedFont.get());
  // Each entry alters one thing. The size 2.5000000000000004 is the next double above 2.5, so a
  // comparison with a tolerance would wrongly merge the two fonts, as would one that ignores the
  // case of the name.
  const std::pair<const char*, std::function<void(CGridFont&)>> fontChanges[] = {
      {"name case", [](CGridFont& f) { f.SetName(_T("calibri")); }},
      {"bold", [](CGridFont& f) { f.SetBold(1); }},
      {"italic", [](CGridFont& f) { f.SetItalic(1); }},
      {"underline", [](CGridFont& f) { f.SetUnderline(1); }},
      {"strikethrough", [](CGridFont& f) { f.SetStrikethrough(1); }},
      {"size", [](CGridFont& f) { f.SetSize(2.5000000000000004); }},
      {"colour", [](CGridFont& f) { f.SetColor(1); }},
      {"run position", [](CGridFont& f) { f.GetRuns().GetAt(0).SetPosition(4); }},
      {"run script", [](CGridFont& f) { f.GetRuns().GetAt(0).SetScript(CCharFont::kSubscript); }},
      {"run name", [](CGridFont& f) { f.GetRuns().GetAt(0).SetName(_T("Arial Black")); }},
      {"run flags", [](CGridFont& f) { f.GetRuns().GetAt(0).SetItalic(true); }},
      {"no runs", [](CGridFont& f) { f.GetRuns().RemoveAll(); }},
  };
  for (const auto& [what, change] : fontChanges) {
    // Every change starts from the unchanged font, so a difference can come only from the entry
    // under test.
    CGridFont other(font);
    change(other);
    EXPECT_NE(pool.Font(other).get(), sharedFont.get()) << what;
  }

  CGridBorders borders;
  borders[CGridBorders::kRight].SetLineStyle(-4119);
  borders[CGridBorders::kRight].UpdateWidthAndLinetype();
  const auto sharedBorders = pool.Borders(borders);
  EXPECT_EQ(pool.Borders(CGridBorders(borders)).get(), sharedBorders.get());
  // The base border has width 0, and -0.0 == 0.0 is true in C++. Expecting a separate part for
  // -0.0 therefore means the pool must tell widths apart more strictly than == does.
  const std::pair<const char*, std::function<void(CGridBorder&)>> borderChanges[] = {
      {"linetype", [](CGridBorder& b) { b.SetLinetype(_T("DOT")); }},
      {"colour", [](CGridBorder& b) { b.SetColor(0); }},
      {"width", [](CGridBorder& b) { b.SetWidth(-0.0); }},
      {"style", [](CGridBorder& b) { b.SetLineStyle(4); }},
      {"weight", [](CGridBorder& b) { b.SetWeight(-4138); }},
      {"condition", [](CGridBorder& b) { b.SetFromCondition(true); }},
  };
  // Runs every change on every border position, so a comparison that skipped one side would be
  // caught. The right border differs from the others at the start, being the only one with style
  // -4119.
  for (const auto& [what, change] : borderChanges)
    for (int i = 0; i < CGridBorders::kCount; ++i) {
      CGridBorders other(borders);
      change(other[i]);
      EXPECT_NE(pool.Borders(other).get(), sharedBorders.get()) << what << " of border " << i;
    }

  CGridInterior interior;
  interior.SetPattern(-4125, 0x00FF00);  // 50% grey: dots
  const auto sharedInterior = pool.Interior(interior);
  EXPECT_EQ(pool.Interior(CGridInterior(interior)).get(), sharedInterior.get());
  // The scale is doubled rather than set to a fixed number, since no table is constructed here to
  // fix the unit factor; doubling changes any scale except 0.
  const std::pair<const char*, std::function<void(CGridInterior&)>> interiorChanges[] = {
      {"colour", [](CGridInterior& f) { f.SetColor(1); }},
      {"pattern colour", [](CGridInterior& f) { f.SetPatternColor(1); }},
      {"hatch", [](CGridInterior& f) { f.SetHatchPattern(_T("NET")); }},
      {"scale", [](CGridInterior& f) { f.SetScale(f.GetScale() * 2); }},
      {"angle", [](CGridInterior& f) { f.SetAngle(1); }},
      {"colour index", [](CGridInterior& f) { f.SetColorIndex(3); }},
  };
  for (const auto& [what, change] : interiorChanges) {
    CGridInterior other(interior);
    change(other);
    EXPECT_NE(pool.Interior(other).get(), sharedInterior.get()) << what;
  }
}

TEST_F(TableModel, RowAssignmentResizesToTheSource) {
  CGridmereRow source, target;
  source.Add(CGridCell());
  target.Add(CGridCell());
  target.Add(CGridCell());
  // The target shrinks from two cells to one: assignment replaces the contents and does not append
  // or leave surplus cells behind. The self-assignment below must keep its single cell.
  target = source;
  EXPECT_EQ(target.GetCount(), 1);
  CGridmereRow& self = source;
  source = self;
  EXPECT_EQ(source.GetCount(), 1);
}

// MFC finds a class by name only if it is registered, and CreateObject needs a default
// constructor. Renaming a class or changing its schema number breaks this test, and would also
// affect archives that record both.
TEST_F(TableModel, ClassesAreCreatedByName) {
  for (const char* name : {"CGridmere", "CGridmereRow", "CGridCell", "CGridBorders", "CGridBorder", "CGridFont",
                           "CGridInterior"}) {
    CRuntimeClass* pClass = CRuntimeClass::FromName(name);
    ASSERT_NE(pClass, nullptr) << name;
    EXPECT_EQ(pClass->m_wSchema, 1u) << name;
    // Owned within the loop body, so each object is destroyed before the next name is tried.
    // Deleting through CObject works because its destructor is virtual.
    std::unique_ptr<CObject> object(pClass->CreateObject());
    ASSERT_NE(object, nullptr) << name;
    EXPECT_TRUE(object->IsKindOf(pClass)) << name;
  }
  EXPECT_EQ(CurrentSetup, nullptr);  // the table created by name died with its settings
}

}  // namespace
