/*
 * Checks what a Range answers through late binding: values and their types, shown texts, sizes,
 * formats, merged areas, addresses, defined names and searches. Most tests ask RangeOf for a range
 * of a fixture workbook and compare it with a table of expected answers; others start Excel
 * themselves and keep it in m_app. Two outcomes are kept apart throughout: a Null value where the
 * cells of a range differ, and DISP_E_EXCEPTION where the call is refused. Expected refusals go
 * through Try or TryId, because Get would fail the test.
 */
#include <gm/Utf.h>

#include <gmtest/Fixture.h>

#include "ExcelTestSupport.h"
#include "XlsxFixtures.h"

#include <cmath>

namespace {

using namespace xlauto;

class RangeFixture : public CExcelTest {
 protected:
  // The range of a reference on a sheet of a fixture workbook.
  IDispatchPtr RangeOf(const std::string& fixture, const char16_t* sheet, const char16_t* reference) {
    // Excel starts on the first call and is shared by the later ones. A test that has set m_app
    // itself keeps its own instance.
    if (!m_app) m_app = StartExcel();
    // The workbook is opened again on each call, even when this Excel already has it open, and it
    // is the fixture itself rather than a copy.
    IDispatchPtr book = OpenFixture(m_app, fixture);
    IDispatchPtr ws(Get(Object(book, u"Worksheets"), u"Item", {_variant_t(sheet)}));
    return Object(ws, u"Range", {_variant_t(reference)});
  }
  IDispatchPtr m_app;
};

class Range : public RangeFixture {};

TEST_F(Range, ValuesHaveTheTypesExcelGives) {
  struct Case {
    const char16_t* cell;
    // The type follows the number format as well as the content: A1, A2 and A3 all hold numbers,
    // but the date format gives VT_DATE and the currency format VT_CY.
    VARTYPE vt;
    const char* text;
  } cases[] = {
      {u"A1", VT_R8, "1.5"},         {u"A2", VT_DATE, "29/2/2024 12:30"}, {u"A3", VT_CY, "$1,234.50"},
      {u"A4", VT_BSTR, "text"},      {u"A5", VT_BOOL, "TRUE"},            {u"A6", VT_ERROR, "#N/A"},
      {u"A7", VT_R8, "3"},           {u"A8", VT_EMPTY, ""},
  };
  for (const Case& c : cases) {
    IDispatchPtr cell = RangeOf("automation.xlsx", u"Data", c.cell);
    _variant_t value = Get(cell, u"Value");
    EXPECT_EQ(value.vt, c.vt) << gm::ToUtf8(c.cell);
    EXPECT_EQ(Text(cell, u"Text"), c.text) << gm::ToUtf8(c.cell);
  }
  IDispatchPtr na = RangeOf("automation.xlsx", u"Data", u"A6");
  // The low word 0x07FA is 2042, the value of xlErrNA, on top of the base 0x800A0000 that CVErr
  // uses.
  EXPECT_EQ(Get(na, u"Value").scode, static_cast<SCODE>(0x800A07FA)) << "CVErr(xlErrNA)";
  // The same cell gives VT_DATE through Value. Value2 hands out the bare serial number.
  EXPECT_EQ(Get(RangeOf("automation.xlsx", u"Data", u"A2"), u"Value2").vt, VT_R8) << "Value2 has no dates";
  EXPECT_EQ(Text(RangeOf("automation.xlsx", u"Data", u"A7"), u"Formula"), "=A1*2");
  EXPECT_TRUE(static_cast<bool>(Get(RangeOf("automation.xlsx", u"Data", u"A7"), u"HasFormula")));
  // A6 and A7 agree, so the answer is an ordinary Boolean. Adding the constant in A5 makes them
  // differ and turns it into Null.
  EXPECT_EQ(Get(RangeOf("automation.xlsx", u"Data", u"A6:A7"), u"HasFormula").vt, VT_BOOL);
  EXPECT_EQ(Get(RangeOf("automation.xlsx", u"Data", u"A5:A7"), u"HasFormula").vt, VT_NULL) << "mixed";
}

TEST_F(Range, ValueOfManyCellsIsATwoDimensionalArray) {
  IDispatchPtr range = RangeOf("automation.xlsx", u"Data", u"A1:B2");
  _variant_t value = Get(range, u"Value");
  ASSERT_EQ(value.vt, VT_ARRAY | VT_VARIANT);
  ASSERT_EQ(SafeArrayGetDim(value.parray), 2u);
  LONG lower = 0, upper = 0;
  // Dimension 1 is the rows and dimension 2 the columns. Both count from 1, as in VBA, so code
  // that starts at 0 would miss.
  SafeArrayGetLBound(value.parray, 1, &lower);
  SafeArrayGetUBound(value.parray, 2, &upper);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 2);
  // The index is row first, then column, so {1, 2} is the cell B1.
  LONG index[2] = {1, 2};
  VARIANT element;
  VariantInit(&element);
  ASSERT_EQ(SafeArrayGetElement(value.parray, index, &element), S_OK);
  EXPECT_EQ(element.vt, VT_BSTR);
  EXPECT_EQ(gm::ToUtf8(element.bstrVal), "a{b}");
  // SafeArrayGetElement copied the string into element, so it is freed here apart from the array.
  VariantClear(&element);
  // Writing an array fills the range.
  Put(range, u"Value", value);
  EXPECT_EQ(Text(range, u"Address"), "$A$1:$B$2");
}

// Positions are sums of what lies before. C1 starts at 48 + 108.75 = 156.75, and A4 at 15 + 15 +
// 30 = 60. A hidden row or column keeps its position but has no height or width.
TEST_F(Range, GeometryInPoints) {
  struct Case {
    const char16_t* reference;
    double left, top, width, height;
  } cases[] = {
      {u"A1", 0, 0, 48, 15},             // 8.43 characters of Calibri 11: 64 pixels
      {u"B1", 48, 0, 108.75, 15},        // width 20: 145 pixels
      {u"C1", 156.75, 0, 0, 15},         // a hidden column
      {u"A3", 0, 30, 48, 30},            // a row of 30 points
      {u"A4", 0, 60, 48, 0},             // a hidden row
      {u"A1:B3", 0, 0, 156.75, 60},
  };
  for (const Case& c : cases) {
    IDispatchPtr range = RangeOf("styles.xlsx", u"Styles", c.reference);
    // Exact comparison works because a pixel is 0.75 points, so the expected values are multiples
    // that a double holds exactly: 145 pixels are 108.75.
    EXPECT_DOUBLE_EQ(static_cast<double>(Get(range, u"Left")), c.left) << gm::ToUtf8(c.reference);
    EXPECT_DOUBLE_EQ(static_cast<double>(Get(range, u"Top")), c.top) << gm::ToUtf8(c.reference);
    EXPECT_DOUBLE_EQ(static_cast<double>(Get(range, u"Width")), c.width) << gm::ToUtf8(c.reference);
    EXPECT_DOUBLE_EQ(static_cast<double>(Get(range, u"Height")), c.height) << gm::ToUtf8(c.reference);
  }
  // ColumnWidth counts characters where Width counts points, so the same column is 8.43 here and
  // 48 above.
  EXPECT_DOUBLE_EQ(static_cast<double>(Get(RangeOf("styles.xlsx", u"Styles", u"A1"), u"ColumnWidth")), 8.43);
  // Hidden is asked of the whole column or row, not of the cell.
  EXPECT_TRUE(static_cast<bool>(Get(Object(RangeOf("styles.xlsx", u"Styles", u"C1"), u"EntireColumn"), u"Hidden")));
  EXPECT_TRUE(static_cast<bool>(Get(Object(RangeOf("styles.xlsx", u"Styles", u"A4"), u"EntireRow"), u"Hidden")));
  EXPECT_FALSE(static_cast<bool>(Get(Object(RangeOf("styles.xlsx", u"Styles", u"A3"), u"EntireRow"), u"Hidden")));
}

// Text is what the cell shows, so it depends on the number format: G8 has more digits than the
// general format displays and turns to scientific notation.
TEST_F(Range, TextsOfNumberFormats) {
  struct Case {
    const char16_t* cell;
    const char* text;
  } cases[] = {{u"G1", "1,234.50"}, {u"G2", "25.6%"}, {u"G3", "2023-03-15 18:00"}, {u"G4", "$1,234.50"},
               {u"G5", "TRUE"},     {u"G6", "#DIV/0!"}, {u"G7", "text"},           {u"G8", "1.23457E+13"}};
  for (const Case& c : cases) EXPECT_EQ(Text(RangeOf("styles.xlsx", u"Styles", c.cell), u"Text"), c.text) << gm::ToUtf8(c.cell);
  // A date written year first and a currency amount still decide the type of Value, whatever their
  // text looks like.
  EXPECT_EQ(Get(RangeOf("styles.xlsx", u"Styles", u"G3"), u"Value").vt, VT_DATE);
  EXPECT_EQ(Get(RangeOf("styles.xlsx", u"Styles", u"G4"), u"Value").vt, VT_CY);
  EXPECT_EQ(Get(RangeOf("styles.xlsx", u"Styles", u"G1:G2"), u"Text").vt, VT_NULL) << "different texts";
}

TEST_F(Range, FontsAndMixedFonts) {
  IDispatchPtr a1 = Object(RangeOf("styles.xlsx", u"Styles", u"A1"), u"Font");
  EXPECT_TRUE(static_cast<bool>(Get(a1, u"Bold")));
  EXPECT_EQ(Text(a1, u"Name"), "Arial");
  EXPECT_DOUBLE_EQ(static_cast<double>(Get(a1, u"Size")), 12);
  // Red is in the lowest byte, so pure red is 255 and not 0xFF0000.
  EXPECT_EQ(static_cast<double>(Get(a1, u"Color")), 255.0) << "red as 0x00BBGGRR";
  EXPECT_EQ(static_cast<LONG>(Get(a1, u"ColorIndex")), 3);
  IDispatchPtr a2 = Object(RangeOf("styles.xlsx", u"Styles", u"A2"), u"Font");
  EXPECT_EQ(static_cast<LONG>(Get(a2, u"Underline")), -4119) << "double underline";
  EXPECT_TRUE(static_cast<bool>(Get(a2, u"Strikethrough")));
  EXPECT_TRUE(static_cast<bool>(Get(Object(RangeOf("styles.xlsx", u"Styles", u"A3"), u"Font"), u"Superscript")));
  // Over two cells that differ, and over a cell of rich text: Null.
  IDispatchPtr both = Object(RangeOf("styles.xlsx", u"Styles", u"A1:A2"), u"Font");
  EXPECT_EQ(Get(both, u"Bold").vt, VT_NULL);
  IDispatchPtr rich = RangeOf("rich_text.xlsx", u"Sheet1", u"A1");
  EXPECT_EQ(Get(Object(rich, u"Font"), u"Bold").vt, VT_NULL);
  EXPECT_EQ(Get(Object(rich, u"Font"), u"Name").vt, VT_NULL);
  // Character by character: "Normal Bold and Italic2" (23 characters).
  struct Run {
    // Counted from 1. "Bold" covers 8 to 11, "and" 13 to 15 and "Italic" 17 to 22, so 18 falls
    // inside a run and not on its edge, and 23 is the raised 2.
    long start;
    bool bold, italic, superscript;
    const char* name;
  } runs[] = {{1, false, false, false, "Calibri"}, {8, true, false, false, "Calibri"},
              {13, false, false, false, "Calibri"}, {18, false, true, false, "Arial"}, {23, false, false, true, "Calibri"}};
  for (const Run& r : runs) {
    // A length of 1 keeps each probe within a single run, so the font gives plain answers and no
    // Null.
    IDispatchPtr characters = Object(rich, u"Characters", {_variant_t(r.start), _variant_t(1L)});
    IDispatchPtr font = Object(characters, u"Font");
    EXPECT_EQ(static_cast<bool>(Get(font, u"Bold")), r.bold) << r.start;
    EXPECT_EQ(static_cast<bool>(Get(font, u"Italic")), r.italic) << r.start;
    EXPECT_EQ(static_cast<bool>(Get(font, u"Superscript")), r.superscript) << r.start;
    EXPECT_EQ(Text(font, u"Name"), r.name) << r.start;
  }
  // Without arguments Characters covers the whole text.
  EXPECT_EQ(static_cast<LONG>(Get(Object(rich, u"Characters"), u"Count")), 23);
  EXPECT_EQ(Text(Object(rich, u"Characters", {_variant_t(8L), _variant_t(4L)}), u"Text"), "Bold");
  // Characters 7 and 8 are the space before "Bold" and its B, so the two straddle the start of a
  // run and Bold has no single answer.
  EXPECT_EQ(Get(Object(Object(rich, u"Characters", {_variant_t(7L), _variant_t(2L)}), u"Font"), u"Bold").vt, VT_NULL);
}

TEST_F(Range, ThemeColoursWithTints) {
  // openpyxl writes Office's 2007 theme: accent1 4F81BD, lighter by 40%: 95B3D7.
  double color = Get(Object(RangeOf("theme_colors.xlsx", u"Sheet", u"A1"), u"Font"), u"Color");
  // Color arrives as a double and is made an integer so that its bytes can be taken apart, red
  // lowest.
  auto rgb = static_cast<uint32_t>(color);
  // The tint raises the lightness: 4F81BD has about 0.525, and 0.525 * 0.6 + 0.4 = 0.715, close to
  // the 0.714 of 95B3D7. One step of rounding is allowed for each colour.
  EXPECT_NEAR(static_cast<int>(rgb & 0xFF), 0x95, 1);
  EXPECT_NEAR(static_cast<int>((rgb >> 8) & 0xFF), 0xB3, 1);
  EXPECT_NEAR(static_cast<int>((rgb >> 16) & 0xFF), 0xD7, 1);
  double light = Get(Object(RangeOf("theme_colors.xlsx", u"Sheet", u"A4"), u"Interior"), u"Color");
  EXPECT_EQ(light, 0xFFFFFF) << "light 1 is white";
}

TEST_F(Range, InteriorsAndBorders) {
  IDispatchPtr solid = Object(RangeOf("styles.xlsx", u"Styles", u"A5"), u"Interior");
  // Green and red together, as the bytes run blue, green, red from the top.
  EXPECT_EQ(static_cast<double>(Get(solid, u"Color")), 0x00FFFF) << "yellow";
  EXPECT_EQ(static_cast<LONG>(Get(solid, u"ColorIndex")), 6);
  EXPECT_EQ(static_cast<LONG>(Get(solid, u"Pattern")), 1);
  IDispatchPtr none = Object(RangeOf("styles.xlsx", u"Styles", u"A6"), u"Interior");
  // A cell without fill still reports white as its colour, so only ColorIndex and Pattern, both
  // -4142 for none, tell it from a cell filled with white.
  EXPECT_EQ(static_cast<double>(Get(none, u"Color")), 0xFFFFFF);
  EXPECT_EQ(static_cast<LONG>(Get(none, u"ColorIndex")), -4142);
  EXPECT_EQ(static_cast<LONG>(Get(none, u"Pattern")), -4142);
  // -4105 is the automatic colour, a different answer from none.
  EXPECT_EQ(static_cast<LONG>(Get(none, u"PatternColorIndex")), -4105);
  // The merged area B2:D3 has a medium border all round.
  struct Case {
    const char16_t* cell;
    // The XlBordersIndex values: 5 and 6 are the diagonals, 7 left, 8 top, 9 bottom and 10 right.
    long index;
    // 1 is a continuous line and -4142 none. E3 is outside the merged area, yet its left side
    // shows the line that D3 has on its right.
    long lineStyle;
  } cases[] = {
      {u"B2", 8, 1},  {u"B2", 7, 1},  {u"D3", 10, 1}, {u"D3", 9, 1},  {u"C2", 6, -4142},
      {u"A2", 10, 1},  // the neighbour's left border shows as this cell's right one
      {u"E3", 7, 1},  {u"A1", 9, -4142}, {u"B2", 5, -4142},
  };
  for (const Case& c : cases) {
    IDispatchPtr border(Get(Object(RangeOf("merged.xlsx", u"Sheet1", c.cell), u"Borders"), u"Item", {_variant_t(c.index)}));
    EXPECT_EQ(static_cast<LONG>(Get(border, u"LineStyle")), c.lineStyle) << gm::ToUtf8(c.cell) << " " << c.index;
  }
  IDispatchPtr top(Get(Object(RangeOf("merged.xlsx", u"Sheet1", u"B2"), u"Borders"), u"Item", {_variant_t(8L)}));
  EXPECT_EQ(static_cast<LONG>(Get(top, u"Weight")), -4138) << "medium";
  EXPECT_EQ(static_cast<LONG>(Get(top, u"ColorIndex")), -4105) << "automatic";
  IDispatchPtr diagonal(Get(Object(RangeOf("styles.xlsx", u"Styles", u"E1"), u"Borders"), u"Item", {_variant_t(6L)}));
  EXPECT_EQ(static_cast<LONG>(Get(diagonal, u"LineStyle")), 1);
  // Blue is in the highest of the three bytes, so this is not red.
  EXPECT_EQ(static_cast<double>(Get(diagonal, u"Color")), 0xFF0000) << "blue";
  // XlBordersIndex runs from 5 to 12, and an index of 4 must be refused rather than answered with
  // an empty border.
  EXPECT_EQ(Try(Object(RangeOf("styles.xlsx", u"Styles", u"E1"), u"Borders"), u"Item", DISPATCH_PROPERTYGET, {_variant_t(4L)}).hr,
            DISP_E_EXCEPTION);
}

// MergeArea leads from a cell inside the area to all of it, and from an unmerged cell to that cell
// alone.
TEST_F(Range, MergedCells) {
  IDispatchPtr inside = RangeOf("merged.xlsx", u"Sheet1", u"C3");
  EXPECT_EQ(Text(Object(inside, u"MergeArea"), u"Address"), "$B$2:$D$3");
  EXPECT_TRUE(static_cast<bool>(Get(inside, u"MergeCells")));
  EXPECT_EQ(Text(Object(RangeOf("merged.xlsx", u"Sheet1", u"A1"), u"MergeArea"), u"Address"), "$A$1");
  // The range takes in B2 from the merged area and three cells outside it, so MergeCells is
  // neither True nor False.
  EXPECT_EQ(Get(RangeOf("merged.xlsx", u"Sheet1", u"A1:B2"), u"MergeCells").vt, VT_NULL);
  // Three columns of the default 48 points: 3 * 48 = 144.
  EXPECT_DOUBLE_EQ(static_cast<double>(Get(Object(inside, u"MergeArea"), u"Width")), 144);
  EXPECT_EQ(Text(RangeOf("merged.xlsx", u"Sheet1", u"B2"), u"Text"), "merged");
}

TEST_F(Range, AddressesInTheirForms) {
  struct Case {
    const char* fixture;
    const char16_t* sheet;
    const char16_t* reference;
    // The arguments of Address in order: RowAbsolute, ColumnAbsolute, ReferenceStyle, External.
    // One False thus frees the rows only, giving $B2:$D9, and -4150 is xlR1C1. The array behind
    // each list lives as long as cases, but a Case copied out of it would not keep that array
    // alive.
    std::initializer_list<_variant_t> args;
    const char* address;
  };
  // A missing argument keeps its default, which lets a case set only a later one such as External.
  const _variant_t missing = vtMissing;
  const Case cases[] = {
      {"styles.xlsx", u"Styles", u"B2:D9", {}, "$B$2:$D$9"},
      {"styles.xlsx", u"Styles", u"b2:d9", {_variant_t(false)}, "$B2:$D9"},
      {"styles.xlsx", u"Styles", u"B2:D9", {_variant_t(false), _variant_t(false)}, "B2:D9"},
      {"styles.xlsx", u"Styles", u"B2:D9", {missing, missing, _variant_t(-4150L)}, "R2C2:R9C4"},
      {"styles.xlsx", u"Styles", u"D9:B2", {}, "$B$2:$D$9"},
      {"styles.xlsx", u"Styles", u"A:C", {}, "$A:$C"},
      {"styles.xlsx", u"Styles", u"3:5", {}, "$3:$5"},
      {"styles.xlsx", u"Styles", u"A1:B2,D4", {}, "$A$1:$B$2,$D$4"},
      {"styles.xlsx", u"Styles", u"B2", {missing, missing, missing, _variant_t(true)}, "[styles.xlsx]Styles!$B$2"},
      {"print_area.xlsx", u"My Data", u"A1", {missing, missing, missing, _variant_t(true)}, "'[print_area.xlsx]My Data'!$A$1"},
      {"print_area.xlsx", u"My Data", u"'My Data'!A1:B2", {}, "$A$1:$B$2"},
      {"automation.xlsx", u"Data", u"MyRange", {}, "$A$1:$B$2"},
      {"automation.xlsx", u"Data", u"LocalCell", {}, "$C$40"},
  };
  // The tables also show what Address normalises: lower case becomes upper, D9:B2 comes back from
  // its upper left corner, and a defined name gives the cells it stands for. With External, a
  // space in the sheet name puts quotes around book and sheet together.
  for (const Case& c : cases) {
    IDispatchPtr range = RangeOf(c.fixture, c.sheet, c.reference);
    CallResult address = Try(range, u"Address", DISPATCH_PROPERTYGET, c.args);
    ASSERT_EQ(address.hr, S_OK) << gm::ToUtf8(c.reference);
    EXPECT_EQ(Utf8(_bstr_t(address.value)), c.address) << gm::ToUtf8(c.reference);
  }
}

TEST_F(Range, DefinedNamesAndTheNameOfARange) {
  IDispatchPtr range = RangeOf("automation.xlsx", u"Data", u"A1:B2");
  // Name answers with a Name object, not a string, so its own Name property is read next.
  IDispatchPtr name(Get(range, u"Name"));
  ASSERT_TRUE(name);
  EXPECT_EQ(Text(name, u"Name"), "MyRange");
  // A1 lies inside MyRange, but a name belongs to a range only when it refers to exactly that
  // range.
  EXPECT_EQ(Try(RangeOf("automation.xlsx", u"Data", u"A1"), u"Name", DISPATCH_PROPERTYGET).hr, DISP_E_EXCEPTION)
      << "a range without a name";
  IDispatchPtr book = Object(m_app, u"ActiveWorkbook");
  IDispatchPtr names = Object(book, u"Names");
  // The workbook's collection also holds the names that belong to a sheet: MyRange and
  // Data!LocalCell.
  EXPECT_EQ(static_cast<LONG>(Get(names, u"Count")), 2);
  IDispatchPtr local(Get(names, u"Item", {_variant_t(u"Data!LocalCell")}));
  EXPECT_EQ(Text(local, u"RefersTo"), "=Data!$C$40");
  EXPECT_EQ(Text(Object(local, u"RefersToRange"), u"Address"), "$C$40");
  IDispatchPtr sheetNames = Object(Object(book, u"ActiveSheet"), u"Names");
  EXPECT_EQ(static_cast<LONG>(Get(sheetNames, u"Count")), 1) << "only the sheet's own names";
  EXPECT_EQ(Try(names, u"Item", DISPATCH_METHOD, {_variant_t(u"Nope")}).hr, DISP_E_EXCEPTION);
}

// A workbook's names found by name through each road: the sheet's own name before the
// workbook's, built-in names without their prefix, sheet names that need quotes.
TEST_F(Range, DefinedNamesAreFoundByNameOnEveryRoad) {
  m_app = StartExcel();
  const std::string path = gmtest::ScratchFolder() + "/names.xlsx";
  // Each cell holds row * 10 + column, counted from 0, so a value tells where it came from: A1 is
  // 0 and B2 is 11. Total exists twice, for the workbook at A1 and for Data at B2, which is what
  // the lookups below must tell apart.
  xltest::RunPython(
      "import sys, xlsxwriter\n"
      "wb = xlsxwriter.Workbook(sys.argv[1])\n"
      "data, other = wb.add_worksheet('Data'), wb.add_worksheet('My Sheet')\n"
      "for row in range(6): data.write_row(row, 0, [row * 10 + col for col in range(4)])\n"
      "wb.define_name('Total', '=Data!$A$1')\n"
      "wb.define_name('Data!Total', '=Data!$B$2')\n"
      "wb.define_name('Data!Part', '=Data!$C$3')\n"
      "wb.define_name(\"'My Sheet'!Cell\", \"='My Sheet'!$D$4\")\n"
      "data.print_area('A1:C3')\n"
      "wb.close()\n",
      path);
  IDispatchPtr book(Get(Object(m_app, u"Workbooks"), u"Open", {_variant_t(gm::FromUtf8(path).c_str())}));
  IDispatchPtr names = Object(book, u"Names");
  IDispatchPtr data(Get(Object(book, u"Worksheets"), u"Item", {_variant_t(u"Data")}));
  IDispatchPtr other(Get(Object(book, u"Worksheets"), u"Item", {_variant_t(u"My Sheet")}));
  struct Case {
    const char16_t* text;
    // A sheet's own name needs its sheet in front here: Data!Part is found and Part is not. Upper
    // and lower case make no difference.
    const char* refersTo;  // through Names.Item; null: not found
  } items[] = {
      {u"TOTAL", "=Data!$A$1"},          {u"data!total", "=Data!$B$2"},        {u"Data!Print_Area", "=Data!$A$1:$C$3"},
      {u"Print_Area", nullptr},          {u"'My Sheet'!cell", "='My Sheet'!$D$4"}, {u"Cell", nullptr},
      {u"Part", nullptr},                {u"Data!Part", "=Data!$C$3"},         {u"Nope", nullptr},
  };
  for (const Case& c : items) {
    CallResult found = Try(names, u"Item", DISPATCH_METHOD, {_variant_t(c.text)});
    if (!c.refersTo) {
      EXPECT_EQ(found.hr, DISP_E_EXCEPTION) << gm::ToUtf8(c.text);
      continue;
    }
    ASSERT_EQ(found.hr, S_OK) << gm::ToUtf8(c.text);
    EXPECT_EQ(Text(IDispatchPtr(found.value), u"RefersTo"), c.refersTo) << gm::ToUtf8(c.text);
  }
  // Every name by its position, and back by its name, in the workbook's and a sheet's names.
  for (IDispatchPtr collection : {names, Object(data, u"Names")}) {
    const LONG count = static_cast<LONG>(Get(collection, u"Count"));
    for (LONG position = 1; position <= count; ++position) {
      IDispatchPtr name(Get(collection, u"Item", {_variant_t(position)}));
      // Looking a name up by its own text must lead back to the same entry. With two names ending
      // in Total, an answer without the sheet prefix would lead to the wrong position.
      IDispatchPtr again(Get(collection, u"Item", {_variant_t(Text(name, u"Name").c_str())}));
      EXPECT_EQ(static_cast<LONG>(Get(again, u"Index")), position) << Text(name, u"Name");
    }
    // Positions run from 1 to the count, so the first one past the end and 0 are both refused.
    EXPECT_EQ(Try(collection, u"Item", DISPATCH_METHOD, {_variant_t(count + 1)}).hr, DISP_E_EXCEPTION);
    EXPECT_EQ(Try(collection, u"Item", DISPATCH_METHOD, {_variant_t(0L)}).hr, DISP_E_EXCEPTION);
  }
  struct RangeCase {
    // A plain pointer that holds no reference; data and other keep the sheets alive for the loop.
    IDispatch* sheet;
    const char16_t* text;
    const char* address;  // null: no such range
  } ranges[] = {
      {data, u"total", "$B$2"}, {data, u"PRINT_AREA", "$A$1:$C$3"}, {data, u"Part", "$C$3"},
      {other, u"Total", nullptr}, {other, u"Cell", "$D$4"},       {other, u"Part", nullptr},
  };
  // Unlike Names.Item, a sheet's Range finds its own names without a prefix and prefers them:
  // total on Data is B2. On My Sheet the workbook's Total points to another sheet and Part belongs
  // to Data, so both fail.
  for (const RangeCase& c : ranges) {
    CallResult range = Try(c.sheet, u"Range", DISPATCH_PROPERTYGET, {_variant_t(c.text)});
    if (!c.address) {
      EXPECT_EQ(range.hr, DISP_E_EXCEPTION) << gm::ToUtf8(c.text);
      continue;
    }
    ASSERT_EQ(range.hr, S_OK) << gm::ToUtf8(c.text);
    EXPECT_EQ(Text(IDispatchPtr(range.value), u"Address"), c.address) << gm::ToUtf8(c.text);
  }
  // Evaluate on the active sheet: its own name first.
  Get(data, u"Activate");
  // B2 holds 1 * 10 + 1 = 11, so Data's own Total was taken and not the workbook's.
  EXPECT_EQ(static_cast<LONG>(Get(m_app, u"Evaluate", {_variant_t(u"total")})), 11);
  Get(other, u"Activate");
  // My Sheet has no Total of its own, so the workbook's answers with A1 of Data, which is 0.
  EXPECT_EQ(static_cast<LONG>(Get(m_app, u"Evaluate", {_variant_t(u"TOTAL")})), 0);
}

TEST_F(Range, NamedArgumentsByTheirNames) {
  IDispatchPtr range = RangeOf("styles.xlsx", u"Styles", u"B2");
  LPOLESTR names[2] = {const_cast<LPOLESTR>(u"Address"), const_cast<LPOLESTR>(u"columnabsolute")};
  DISPID ids[2];
  // The first name is the member and the rest are its parameters. A parameter's ID is its position
  // from 0, so ColumnAbsolute is 1, and its case does not matter.
  ASSERT_EQ(range->GetIDsOfNames(IID_NULL, names, 2, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 0xEC);
  EXPECT_EQ(ids[1], 1);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BOOL;
  arg.boolVal = VARIANT_FALSE;
  // The one argument is also the one named argument, and its ID tells Invoke where it belongs.
  // RowAbsolute is left out and stays True, hence B$2.
  DISPPARAMS params{&arg, &ids[1], 1, 1};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(range->Invoke(ids[0], IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(gm::ToUtf8(result.bstrVal), "B$2");
  VariantClear(&result);
  LPOLESTR unknown[1] = {const_cast<LPOLESTR>(u"NoSuchMember")};
  EXPECT_EQ(range->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
}

TEST_F(Range, BadReferencesFailAsInExcel) {
  m_app = StartExcel();
  IDispatchPtr sheet = Object(OpenFixture(m_app, "automation.xlsx"), u"ActiveSheet");
  // Among these are an unknown name, a range with one corner, a column beyond XFD, row 0, an empty
  // text and two cells that do not meet.
  for (const char16_t* text : {u"NotAName", u"A1:", u"ZZZZ1", u"A0", u"Secret!A1", u"", u"A1 B2"}) {
    // 0xC5 is the DISPID of the Range property. Calling by number leaves out the name lookup, so a
    // failure can only come from the reference.
    CallResult result = TryId(sheet, 0xC5, DISPATCH_PROPERTYGET, {_variant_t(text)});
    EXPECT_EQ(result.hr, DISP_E_EXCEPTION) << gm::ToUtf8(text);
    EXPECT_EQ(result.scode, static_cast<SCODE>(0x800A03EC));
    EXPECT_EQ(result.description, "Method 'Range' of object '_Worksheet' failed") << gm::ToUtf8(text);
  }
  CallResult tooMany = TryId(sheet, 0xC5, DISPATCH_PROPERTYGET, {_variant_t(u"A1"), _variant_t(u"B2"), _variant_t(u"C3")});
  // Range takes at most two arguments. A third is refused as a wrong call, with a code of its own
  // and not as an Excel error.
  EXPECT_EQ(tooMany.hr, DISP_E_BADPARAMCOUNT);
  // Two corners make one rectangle.
  IDispatchPtr box(TryId(sheet, 0xC5, DISPATCH_PROPERTYGET, {_variant_t(u"C3"), _variant_t(u"A1")}).value);
  EXPECT_EQ(Text(box, u"Address"), "$A$1:$C$3");
}

TEST_F(Range, TheApplicationsRangeReachesTheSheetItNames) {
  m_app = StartExcel();
  OpenFixture(m_app, "automation.xlsx");
  struct Case {
    // A reference without a sheet means the active one, here Data. Quotes around a sheet name with
    // a space may be left out, and its case is ignored.
    const char16_t* reference;
    const char* sheet;  // empty: the reference fails
    const char* text;
  } cases[] = {
      {u"A4", "Data", "text"},
      {u"Data!A4", "Data", "text"},
      {u"'My Sheet'!A1", "My Sheet", "second"},
      {u"my sheet!$A$1", "My Sheet", "second"},
      {u"Nope!A1", "", ""},
      {u"Chart!A1", "", ""},
      {u"'My Sheet'!", "", ""},
  };
  for (const Case& c : cases) {
    CallResult result = Try(m_app, u"Range", DISPATCH_PROPERTYGET, {_variant_t(c.reference)});
    // Tests the first character, so an empty sheet name marks a case that must fail.
    if (!*c.sheet) {
      EXPECT_EQ(result.hr, DISP_E_EXCEPTION) << gm::ToUtf8(c.reference);
      continue;
    }
    IDispatchPtr range(result.value);
    ASSERT_TRUE(range) << gm::ToUtf8(c.reference);
    EXPECT_EQ(Text(Object(range, u"Worksheet"), u"Name"), c.sheet) << gm::ToUtf8(c.reference);
    EXPECT_EQ(Text(range, u"Text"), c.text) << gm::ToUtf8(c.reference);
  }
}

TEST_F(Range, FindTheLastCellByRowsAndByColumns) {
  m_app = StartExcel();
  IDispatchPtr sheet = Object(OpenFixture(m_app, "automation.xlsx"), u"ActiveSheet");
  IDispatchPtr cells = Object(sheet, u"Cells");
  const _variant_t missing = vtMissing;
  // 0x18E is the DISPID of Find. The last two arguments are by rows (1) and previous (2):
  // searching backwards from the first cell wraps round to the end, so the first hit is in the
  // last row with content.
  IDispatchPtr byRows(TryId(cells, 0x18E, DISPATCH_METHOD, {_variant_t(u"*"), missing, missing, missing, _variant_t(1L), _variant_t(2L)}).value);
  ASSERT_TRUE(byRows);
  EXPECT_EQ(static_cast<LONG>(Get(byRows, u"Row")), 40) << "a formatted cell holds nothing to find";
  // The same search with order 2 goes by columns and gives the last column with content, which
  // need not be in the last row.
  IDispatchPtr byColumns(TryId(cells, 0x18E, DISPATCH_METHOD, {_variant_t(u"*"), missing, missing, missing, _variant_t(2L), _variant_t(2L)}).value);
  EXPECT_EQ(static_cast<LONG>(Get(byColumns, u"Column")), 5);
  // -4163 looks in the values and 1 asks for whole contents, so T?xt must match all of the cell
  // and finds "text" in A4.
  IDispatchPtr next(TryId(cells, 0x18E, DISPATCH_METHOD, {_variant_t(u"T?xt"), missing, _variant_t(-4163L), _variant_t(1L)}).value);
  EXPECT_EQ(Text(next, u"Address"), "$A$4") << "wildcards, whole contents, case-insensitive";
  CallResult nothing = TryId(cells, 0x18E, DISPATCH_METHOD, {_variant_t(u"absent")});
  // A search without a match succeeds and gives a null object, so a caller must test the pointer
  // and not the result code.
  EXPECT_EQ(nothing.hr, S_OK);
  EXPECT_EQ(nothing.value.pdispVal, nullptr) << "Nothing";
  // The used range goes down to row 300 while the last content is in row 40, because it counts
  // formatted cells as well.
  EXPECT_EQ(Text(Object(sheet, u"UsedRange"), u"Address"), "$A$1:$E$300");
}

TEST_F(Range, CountsItemsRowsAndColumns) {
  IDispatchPtr range = RangeOf("automation.xlsx", u"Data", u"B2:D9");
  // Three columns by eight rows make 24 cells.
  EXPECT_EQ(static_cast<LONG>(Get(range, u"Count")), 24);
  EXPECT_EQ(static_cast<LONG>(Get(Object(range, u"Rows"), u"Count")), 8);
  EXPECT_EQ(static_cast<LONG>(Get(Object(range, u"Columns"), u"Count")), 3);
  // Row and column are counted from the range's own corner B2, so (2, 3) is D3.
  EXPECT_EQ(Text(IDispatchPtr(Get(range, u"Item", {_variant_t(2L), _variant_t(3L)})), u"Address"), "$D$3");
  // With three cells in a row, the fourth is the first of the next row.
  EXPECT_EQ(Text(IDispatchPtr(Get(range, u"Item", {_variant_t(4L)})), u"Address"), "$B$3") << "row by row";
  // On Rows and Columns an index picks a whole row or column of the range, not a cell.
  EXPECT_EQ(Text(IDispatchPtr(Get(Object(range, u"Rows"), u"Item", {_variant_t(2L)})), u"Address"), "$B$3:$D$3");
  EXPECT_EQ(Text(IDispatchPtr(Get(Object(range, u"Columns"), u"Item", {_variant_t(2L)})), u"Address"), "$C$2:$C$9");
  EXPECT_EQ(Try(Object(RangeOf("automation.xlsx", u"Data", u"A1"), u"EntireRow"), u"Count", DISPATCH_PROPERTYGET).hr, S_OK);
  IDispatchPtr sheet(Get(range, u"Worksheet"));
  // A sheet has 1048576 * 16384 = 17179869184 cells, far above the 2147483647 that a long can
  // hold, so Count fails instead of wrapping round.
  CallResult all = Try(Object(sheet, u"Cells"), u"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(all.hr, DISP_E_EXCEPTION) << "more cells than a long holds";
}

}  // namespace
