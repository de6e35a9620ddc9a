/*
 * Opens fixture workbooks and compares what the workbook, its sheets and its style table report
 * with what Excel reports. A sheet answers directly for a cell's text, value, formula and font,
 * while fills and borders take two steps: the cell's format holds an index, and the style table
 * turns that index into the entry. The tests keep the book in a local variable for as long as they
 * use references obtained from it. Where the input is damaged or too long, the book still opens
 * and the repairs are checked along with the remaining cells. Address parsing and new workbooks
 * are tested without a fixture.
 */
#include "XlsxFixtures.h"

#include <gm/Utf.h>
#include <gm/xl/Drawing.h>
#include <gm/xl/Workbook.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace gm::xl;
using xltest::OpenFixture;

namespace {

// The parse result is dereferenced without a check, so a1 must be a valid address written in the
// test itself; for one like "A0" the result is empty and there is nothing to dereference.
CellRef At(const char* a1) { return *CAddress::ParseCell(std::string_view(a1)); }

// 0xRRGGBB as Excel's Color (0x00BBGGRR).
uint32_t Rgb(uint32_t rrggbb) { return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF); }

// Excel computes tints with whole-number HLS: allow one step per channel.
void ExpectColorNear(uint32_t actual, uint32_t expected, const char* what) {
  // Shifts of 0, 8 and 16 pick the three channels. They are compared one at a time because a
  // single step in the highest channel changes the whole number by 65536, which no tolerance on
  // the whole number could tell from a wrong colour. The casts to int keep the difference signed.
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_NEAR(static_cast<int>((actual >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF), 1)
        << what << ": " << std::hex << actual << " against " << expected;
}

}  // namespace

// Edges are running sums of the sizes before them, so one wrong width or height shifts all the
// columns or rows after it. That is why positions are checked together with sizes.
TEST(WorkbookRead, ColumnWidthsAndRowHeightsAreInPointsAsExcelReportsThem) {
  auto book = OpenFixture("styles.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  // The file stores column widths in characters, and the width in pixels of the widest digit of
  // the normal font converts them. Another value here would move the widths below.
  EXPECT_EQ(book->MaxDigitWidth(), 7);
  // A hidden column has width 0 and takes no room: column 3 starts at 48 + 108.75 = 156.75, and
  // column 4 starts at the same place.
  struct Column {
    int32_t col;
    double width, left;
  } columns[] = {{1, 48, 0}, {2, 108.75, 48}, {3, 0, 156.75}, {4, 48, 156.75}, {5, 48, 204.75}};
  for (const auto& c : columns) {
    EXPECT_DOUBLE_EQ(sheet.ColumnWidth(c.col), c.width) << "column " << c.col;
    EXPECT_DOUBLE_EQ(sheet.ColumnLeft(c.col), c.left) << "column " << c.col;
  }
  // Row 4 has height 0, so row 5 also starts at 60. Row 100 checks that rows far down are summed
  // at the standard height: the 95 rows from 5 to 99 put its top at 60 + 95 * 15 = 1485.
  struct Row {
    int32_t row;
    double height, top;
  } rows[] = {{1, 15, 0}, {2, 15, 15}, {3, 30, 30}, {4, 0, 60}, {5, 15, 60}, {100, 15, 60 + 95 * 15}};
  for (const auto& r : rows) {
    EXPECT_DOUBLE_EQ(sheet.RowHeight(r.row), r.height) << "row " << r.row;
    EXPECT_DOUBLE_EQ(sheet.RowTop(r.row), r.top) << "row " << r.row;
  }
  EXPECT_DOUBLE_EQ(sheet.StandardWidth(), 48);
  EXPECT_DOUBLE_EQ(sheet.StandardHeight(), 15);
}

TEST(WorkbookRead, FontsAlignmentsAndFills) {
  auto book = OpenFixture("styles.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  const CFont& arial = sheet.Font(At("A1"));
  EXPECT_EQ(arial.name, u"Arial");
  EXPECT_DOUBLE_EQ(arial.size, 12);
  EXPECT_TRUE(arial.bold);
  EXPECT_FALSE(arial.color.automatic);
  EXPECT_EQ(arial.color.rgb, Rgb(0xFF0000));
  const CFont& italic = sheet.Font(At("A2"));
  EXPECT_EQ(italic.name, u"Times New Roman");
  EXPECT_TRUE(italic.italic && italic.strikethrough);
  EXPECT_EQ(italic.underline, xlUnderlineStyleDouble);
  EXPECT_TRUE(sheet.Font(At("A3")).superscript);
  // G7 serves as the plain cell, here for the font and further down for the fill.
  EXPECT_EQ(sheet.Font(At("G7")).name, u"Calibri");
  EXPECT_EQ(sheet.Font(At("G7")).color.rgb, 0u);

  // The orientation is either an angle or one of Excel's constants: 45 and -45 come through as
  // degrees, while text running straight up is xlUpward, stacked text is xlVertical and unturned
  // text is xlHorizontal. The file format writes downward turns as 90 plus the angle, so -45 is
  // stored as 135 and has to be converted.
  struct Align {
    const char* cell;
    int32_t horizontal, vertical, orientation, indent;
    bool wrap, shrink;
  } alignments[] = {{"F1", xlHAlignCenter, xlVAlignTop, xlHorizontal, 0, false, false},
                    {"F2", xlHAlignGeneral, xlVAlignBottom, 45, 0, false, false},
                    {"F3", xlHAlignGeneral, xlVAlignBottom, xlUpward, 0, false, false},
                    {"F4", xlHAlignGeneral, xlVAlignBottom, -45, 0, false, false},
                    {"F5", xlHAlignGeneral, xlVAlignBottom, xlVertical, 0, false, false},
                    {"F6", xlHAlignLeft, xlVAlignBottom, xlHorizontal, 2, false, false},
                    {"F7", xlHAlignCenterAcrossSelection, xlVAlignBottom, xlHorizontal, 0, true, false},
                    {"F8", xlHAlignRight, xlVAlignCenter, xlHorizontal, 0, false, false},
                    {"F9", xlHAlignGeneral, xlVAlignBottom, xlHorizontal, 0, false, true}};
  for (const auto& a : alignments) {
    const CAlignment& alignment = sheet.Format(At(a.cell)).alignment;
    EXPECT_EQ(alignment.horizontal, a.horizontal) << a.cell;
    EXPECT_EQ(alignment.vertical, a.vertical) << a.cell;
    EXPECT_EQ(alignment.orientation, a.orientation) << a.cell;
    EXPECT_EQ(alignment.indent, a.indent) << a.cell;
    EXPECT_EQ(alignment.wrap, a.wrap) << a.cell;
    EXPECT_EQ(alignment.shrink, a.shrink) << a.cell;
  }

  // The format's fill is an index into the workbook's style table, so it means something only
  // together with the styles of the same book.
  const CFill& solid = book->Styles().Fill(sheet.Format(At("A5")).fill);
  EXPECT_EQ(solid.pattern, xlPatternSolid);
  EXPECT_EQ(solid.color.rgb, Rgb(0xFFFF00));
  // A cell without a fill still reports a colour: automatic, with white as its RGB value, where an
  // automatic font colour would be black.
  const CFill& none = book->Styles().Fill(sheet.Format(At("G7")).fill);
  EXPECT_EQ(none.pattern, xlPatternNone);
  EXPECT_TRUE(none.color.automatic);
  EXPECT_EQ(none.color.rgb, 0xFFFFFFu);

  // The order is that of the fixture's rows: entry i belongs to column B, row 10 + i, so
  // xlPatternGray50 at index 2 is read from B12. An entry moved here without its row fails.
  const int32_t patterns[] = {xlPatternNone,        xlPatternSolid,        xlPatternGray50,         xlPatternGray75,
                              xlPatternGray25,      xlPatternHorizontal,   xlPatternVertical,       xlPatternDown,
                              xlPatternUp,          xlPatternChecker,      xlPatternSemiGray75,     xlPatternLightHorizontal,
                              xlPatternLightVertical, xlPatternLightDown,  xlPatternLightUp,        xlPatternGrid,
                              xlPatternCrissCross,  xlPatternGray16,       xlPatternGray8};
  // The bound is the number of entries in the table and has to change with it. The braces make a
  // CellRef of row first, then column.
  for (int32_t i = 0; i < 19; ++i) {
    const CFill& fill = book->Styles().Fill(sheet.Format({10 + i, 2}).fill);
    EXPECT_EQ(fill.pattern, patterns[i]) << "pattern " << i;
    // The first two entries are left out: no fill has no colours to compare, and in a solid fill
    // the file's foreground is itself the cell's colour, as the check of A5 shows.
    if (i >= 2) {
      // A pattern is drawn in the foreground colour over the background, the cell's colour.
      EXPECT_EQ(fill.color.rgb, Rgb(0x00FF00)) << "pattern " << i;
      EXPECT_EQ(fill.patternColor.rgb, Rgb(0x0000FF)) << "pattern " << i;
    }
  }
}

// The file names a border style with one word, which Excel's model splits into a line style and a
// weight. Several words therefore share a line style: xlContinuous stands here with the thin,
// medium, thick and hairline weights, and the pair has to be compared as a whole. A missing line
// still reports xlThin, so the weight alone does not tell whether a line is there.
TEST(WorkbookRead, BorderStylesMapToExcelLineStylesAndWeights) {
  auto book = OpenFixture("styles.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  struct Style {
    int32_t lineStyle, weight;
  } styles[] = {{xlLineStyleNone, xlThin}, {xlContinuous, xlThin},   {xlContinuous, xlMedium}, {xlDash, xlThin},
                {xlDot, xlThin},           {xlContinuous, xlThick},  {xlDouble, xlThick},      {xlContinuous, xlHairline},
                {xlDash, xlMedium},        {xlDashDot, xlThin},      {xlDashDot, xlMedium},    {xlDashDotDot, xlThin},
                {xlDashDotDot, xlMedium},  {xlSlantDashDot, xlMedium}};
  // Style i is the left border of column D, row 10 + i.
  for (int32_t i = 0; i < 14; ++i) {
    const CBorder& border = book->Styles().Border(sheet.Format({10 + i, 4}).border);
    EXPECT_EQ(border.left.lineStyle, styles[i].lineStyle) << "style " << i;
    EXPECT_EQ(border.left.weight, styles[i].weight) << "style " << i;
    // Entry 0 has no line and so no colour to compare.
    if (i) {
      EXPECT_EQ(border.left.color.rgb, Rgb(0x00B050)) << "style " << i;
    }
    // The right edge has no line in these cells, so a style written to the wrong edge shows up
    // here.
    EXPECT_EQ(border.right.lineStyle, xlLineStyleNone);
  }
  // The file holds one diagonal line and two flags for its directions. With both flags set, as in
  // E1, the one line has to appear in both members.
  const CBorder& both = book->Styles().Border(sheet.Format(At("E1")).border);
  EXPECT_EQ(both.diagonalUp.lineStyle, xlContinuous);
  EXPECT_EQ(both.diagonalDown.weight, xlMedium);
  EXPECT_EQ(both.diagonalDown.color.rgb, Rgb(0x0000FF));
  // With the downward flag alone, the upward member must stay without a line although the file
  // gives a diagonal style.
  const CBorder& down = book->Styles().Border(sheet.Format(At("E2")).border);
  EXPECT_EQ(down.diagonalDown.lineStyle, xlContinuous);
  EXPECT_EQ(down.diagonalUp.lineStyle, xlLineStyleNone);
}

// The type of a value depends on the number format as well as on the stored data: G1 and G4 both
// hold 1234.5, but the dollar format makes G4 a Currency, and a date format makes the serial in G3
// a Date.
TEST(WorkbookRead, ValuesAndTextsAsExcelReportsThem) {
  auto book = OpenFixture("styles.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  // For a Boolean the number is 1 for TRUE, and for an Error it is the xlErr code. An empty cell
  // gives 0 and an empty text.
  struct Case {
    const char* cell;
    CCellValue::Type type;
    double number;
    const char16_t* text;
  } cases[] = {{"G1", CCellValue::Type::Double, 1234.5, u"1,234.50"},
               {"G2", CCellValue::Type::Double, 0.256, u"25.6%"},
               {"G3", CCellValue::Type::Date, 45000.75, u"2023-03-15 18:00"},
               {"G4", CCellValue::Type::Currency, 1234.5, u"$1,234.50"},
               {"G5", CCellValue::Type::Boolean, 1, u"TRUE"},
               {"G6", CCellValue::Type::Error, xlErrDiv0, u"#DIV/0!"},
               {"G7", CCellValue::Type::String, 0, u"text"},
               {"G8", CCellValue::Type::Double, 12345678901234, u"1.23457E+13"},
               {"H1", CCellValue::Type::Empty, 0, u""}};
  for (const auto& c : cases) {
    CCellValue value = sheet.Value(At(c.cell));
    EXPECT_EQ(value.type, c.type) << c.cell;
    // The number beside a String carries no meaning for this test, so it is not compared. The
    // tolerance allows for the binary rounding of fractions.
    if (c.type != CCellValue::Type::String) {
      EXPECT_NEAR(value.number, c.number, 1e-9) << c.cell;
    }
    EXPECT_EQ(gm::ToUtf8(sheet.Text(At(c.cell))), gm::ToUtf8(c.text)) << c.cell;
  }
  // Value2 leaves out the date kind: the cell that Value reports as a Date is a plain Double here.
  EXPECT_EQ(sheet.Value2(At("G3")).type, CCellValue::Type::Double);
  EXPECT_EQ(sheet.Formula(At("G6")), u"=1/0");
  EXPECT_TRUE(sheet.HasFormula(At("G6")));
  // The formula of a constant is the constant without its number format: G1 gives 1234.5 where its
  // text is 1,234.50, and G8 gives all fourteen digits where its text is 1.23457E+13.
  EXPECT_EQ(sheet.Formula(At("G1")), u"1234.5");
  EXPECT_EQ(sheet.Formula(At("G8")), u"12345678901234");
  // The used range is the box around all used cells, so its corner need not be used itself: column
  // G comes from the values and row 28 from the last pattern, at 10 + 18. H1 lies outside it.
  EXPECT_EQ(sheet.UsedRange(), (RangeRef{At("A1"), At("G28")}));
}

TEST(WorkbookRead, CachedFormulaResultsAndSharedFormulas) {
  auto book = OpenFixture("formulas.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  EXPECT_EQ(sheet.Formula(At("B1")), u"=A1*3");
  // The comparison covers the whole CCellValue, so the members a type does not use must hold their
  // defaults too: 0 for the number of a string and an empty text for a number.
  EXPECT_EQ(sheet.Value(At("B1")), (CCellValue{CCellValue::Type::Double, 6, {}}));
  EXPECT_EQ(sheet.Value(At("B2")), (CCellValue{CCellValue::Type::String, 0, u"ab"}));
  EXPECT_EQ(sheet.Value(At("B3")), (CCellValue{CCellValue::Type::Error, xlErrDiv0, {}}));
  EXPECT_EQ(sheet.Value(At("B4")), (CCellValue{CCellValue::Type::Boolean, 1, {}}));

  auto shared = OpenFixture("shared_formulas.xlsx");
  const CWorksheet& s = shared->Sheet(0);
  // In a shared group the file writes the text once, and the other cells have to derive theirs.
  // Relative references move with the cell and absolute ones stay: two rows down, A1 becomes A3
  // while $A$1 is unchanged.
  EXPECT_EQ(s.Formula(At("B1")), u"=A1*2+$A$1");
  EXPECT_EQ(s.Formula(At("B2")), u"=A2*2+$A$1");
  EXPECT_EQ(s.Formula(At("B3")), u"=A3*2+$A$1");
  EXPECT_EQ(s.Text(At("B3")), u"7");
}

TEST(WorkbookRead, RichTextRunsCarryTheirFonts) {
  auto book = OpenFixture("rich_text.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  EXPECT_EQ(sheet.Text(At("A1")), u"Normal Bold and Italic2");
  auto runs = sheet.Runs(At("A1"));
  // This assertion stops the test when the count is wrong; the loop below would otherwise index
  // past the end of expected.
  ASSERT_EQ(runs.size(), 5u);
  // The runs cover the text without gaps or overlaps: each start is the previous start plus
  // length, and the last run ends at 22 + 1 = 23, the length of the whole text.
  struct Run {
    uint32_t start, length;
    const char16_t* name;
    double size;
    bool bold, italic, superscript;
    uint32_t color;
  } expected[] = {{0, 7, u"Calibri", 11, false, false, false, 0},
                  {7, 4, u"Calibri", 11, true, false, false, Rgb(0xFF0000)},
                  {11, 5, u"Calibri", 11, false, false, false, 0},
                  {16, 6, u"Arial", 14, false, true, false, 0},
                  {22, 1, u"Calibri", 11, false, false, true, 0}};
  for (size_t i = 0; i < runs.size(); ++i) {
    // Names the run in the failures below, which have no message of their own.
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(runs[i].start, expected[i].start);
    EXPECT_EQ(runs[i].length, expected[i].length);
    EXPECT_EQ(runs[i].font.name, expected[i].name);
    EXPECT_DOUBLE_EQ(runs[i].font.size, expected[i].size);
    EXPECT_EQ(runs[i].font.bold, expected[i].bold);
    EXPECT_EQ(runs[i].font.italic, expected[i].italic);
    EXPECT_EQ(runs[i].font.superscript, expected[i].superscript);
    EXPECT_EQ(runs[i].font.color.rgb, expected[i].color);
  }
  // A run without properties takes the cell's font: here a bold one.
  auto second = sheet.Runs(At("A2"));
  // Must stop the test on a wrong count, since second[1] is read below.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(sheet.Text(At("A2")), u"x\\y");
  EXPECT_TRUE(second[1].font.bold);
  EXPECT_TRUE(sheet.Runs(At("A3")).empty());
}

TEST(WorkbookRead, ThemeAndIndexedColoursResolveToRgb) {
  auto themed = OpenFixture("theme_colors.xlsx");
  const CWorksheet& sheet = themed->Sheet(0);
  const CStyleTable& styles = themed->Styles();
  // The Office theme's "Accent 1, lighter 40%" and "Accent 2, darker 25%".
  ExpectColorNear(sheet.Font(At("A1")).color.rgb, Rgb(0x95B3D7), "accent 1 lighter");
  EXPECT_EQ(sheet.Font(At("A2")).color.rgb, 0u);
  ExpectColorNear(styles.Fill(sheet.Format(At("A3")).fill).color.rgb, Rgb(0x953735), "accent 2 darker");
  EXPECT_EQ(styles.Fill(sheet.Format(At("A4")).fill).color.rgb, 0xFFFFFFu);

  auto indexed = OpenFixture("indexed_colors.xlsx");
  const CWorksheet& s = indexed->Sheet(0);
  EXPECT_EQ(s.Font(At("A1")).color.rgb, Rgb(0xFF0000));
  // The file's index is kept beside the resolved RGB value. It counts differently from
  // ColorOfIndex below: the file's 8 is Excel's colour 1, so index 10 here and colour 3 there are
  // the same red.
  EXPECT_EQ(s.Font(At("A1")).color.indexed, 10);
  EXPECT_EQ(indexed->Styles().Fill(s.Format(At("A2")).fill).color.rgb, Rgb(0x123456)) << "the workbook's own palette";
  // A system colour is not looked up in the workbook's palette; it is marked automatic and
  // resolves to black in this case.
  const CColor& system = indexed->Styles().Fill(s.Format(At("A3")).fill).color;
  EXPECT_TRUE(system.automatic);
  EXPECT_EQ(system.rgb, 0u);

  const CColorResolver& palette = themed->Styles().Colors();
  EXPECT_EQ(palette.ColorOfIndex(3), Rgb(0xFF0000));
  EXPECT_EQ(palette.ColorOfIndex(56), Rgb(0x333333));
  // One step off pure red in each channel must still find red: the search takes the closest entry
  // and does not ask for an equal one.
  EXPECT_EQ(palette.NearestColorIndex(Rgb(0xFE0101)), 3);
  // A tint of 0 must return exactly the colour given, without the step that rounding on the way
  // through HLS may cost.
  EXPECT_EQ(CColorResolver::ApplyTint(Rgb(0x808080), 0), Rgb(0x808080));
}

TEST(WorkbookRead, MergedCellsAndPrintAreas) {
  auto book = OpenFixture("merged.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  // Any cell of a merged area, inside it or at its corner, gives the whole area.
  EXPECT_EQ(sheet.MergeArea(At("C3")), (RangeRef{At("B2"), At("D3")}));
  EXPECT_EQ(sheet.MergeArea(At("B2")), (RangeRef{At("B2"), At("D3")}));
  EXPECT_EQ(sheet.MergeArea(At("F4")), (RangeRef{At("F1"), At("F4")}));
  // A cell outside the merged areas gives itself as an area of one cell, so callers need no
  // separate case for it. E3 lies right beside D3, where an area taken one column too wide would
  // show.
  EXPECT_EQ(sheet.MergeArea(At("E3")), (RangeRef{At("E3"), At("E3")}));
  EXPECT_EQ(sheet.Text(At("B2")), u"merged");

  auto printed = OpenFixture("print_area.xlsx");
  ASSERT_EQ(printed->SheetCount(), 2u);
  // Sheets are counted from 0, so 1 is the second sheet.
  EXPECT_EQ(printed->ActiveSheet(), 1u);
  EXPECT_TRUE(printed->Sheet(0).PrintArea().empty());
  EXPECT_EQ(printed->Sheet(1).Name(), u"My Data");
  EXPECT_EQ(printed->Sheet(1).PrintArea(), (std::vector<RangeRef>{{At("A1"), At("D20")}}));
  EXPECT_EQ(printed->Sheet(1).PrintAreaText(), u"$A$1:$D$20");
  // Names are matched without regard to case, and the result points to the book's own sheet, as
  // comparing the addresses proves.
  EXPECT_EQ(printed->FindSheet(u"my data"), &printed->Sheet(1));
}

TEST(WorkbookRead, OpenpyxlQuirks) {
  auto book = OpenFixture("openpyxl_quirks.xlsx");
  ASSERT_EQ(book->SheetCount(), 2u);
  const CWorksheet& sheet = book->Sheet(0);
  EXPECT_EQ(sheet.PartName(), "xl/worksheets/sheet1.xml") << "absolute targets resolve to part names";
  EXPECT_EQ(sheet.Text(At("A1")), u"inline");
  EXPECT_EQ(sheet.Formula(At("A2")), u"=SUM(1,2)");
  EXPECT_EQ(sheet.Value(At("A2")).type, CCellValue::Type::Double) << "an empty cached value is calculated";
  EXPECT_EQ(sheet.Text(At("A2")), u"3");
  EXPECT_EQ(sheet.Font(At("B1")).color.rgb, Rgb(0xFF0000)) << "an alpha byte of 00 is ignored";
  EXPECT_EQ(book->Styles().Fill(sheet.Format(At("B2")).fill).color.rgb, Rgb(0x0000FF));
  const CBorder& border = book->Styles().Border(sheet.Format(At("C1")).border);
  EXPECT_EQ(border.top.lineStyle, xlContinuous);
  EXPECT_EQ(border.top.weight, xlThick);
  EXPECT_EQ(border.top.color.rgb, Rgb(0x00FF00));
  EXPECT_EQ(border.bottom.lineStyle, xlDashDot);
  EXPECT_EQ(border.bottom.weight, xlMedium);
  EXPECT_TRUE(border.bottom.color.automatic);
  const CAlignment& alignment = sheet.Format(At("C2")).alignment;
  EXPECT_EQ(alignment.horizontal, xlHAlignDistributed);
  EXPECT_EQ(alignment.vertical, xlVAlignJustify);
  EXPECT_EQ(alignment.orientation, -45);
  EXPECT_DOUBLE_EQ(sheet.ColumnWidth(1), 48);

  EXPECT_EQ(sheet.View().zoom, 75);
  EXPECT_EQ(sheet.View().activeCell, At("E5"));
  // The active cell need not lie in the first selected area: E5 belongs to the second one, so it
  // cannot be derived from the start of the list.
  EXPECT_EQ(sheet.View().selection, (std::vector<RangeRef>{{At("B2"), At("C3")}, {At("E5"), At("F6")}}));
  // Several print areas are joined by commas in the order of the list.
  EXPECT_EQ(sheet.PrintAreaText(), u"$A$1:$B$2,$D$4:$E$5");
  EXPECT_EQ(book->Sheet(1).Visibility(), xlSheetHidden);
}

TEST(WorkbookRead, PartsTheModelDoesNotReadAreKept) {
  auto book = OpenFixture("with_drawing.xlsx");
  EXPECT_EQ(book->Sheet(0).DrawingPart(), "xl/drawings/drawing1.xml");
  // Has shows that the part is still in the package, which is what keeps it from being lost; its
  // content is not compared.
  EXPECT_TRUE(book->Package().Has("xl/charts/chart1.xml"));
  EXPECT_TRUE(book->Package().Has("docProps/custom.xml"));
}

TEST(WorkbookRead, NewWorkbookHasOneEmptySheet) {
  auto book = CWorkbook::New();
  ASSERT_EQ(book->SheetCount(), 1u);
  EXPECT_EQ(book->Sheet(0).Name(), u"Sheet1");
  EXPECT_TRUE(book->FullName().empty());
  EXPECT_EQ(book->Styles().NormalFont().name, u"Calibri");
  EXPECT_DOUBLE_EQ(book->Sheet(0).StandardWidth(), 48);
  EXPECT_DOUBLE_EQ(book->Sheet(0).StandardHeight(), 15);
  EXPECT_DOUBLE_EQ(book->FontRowHeight(), 15) << "the standard row of Calibri 11, from the font itself";
  // A sheet without cells has no used range at all, so callers must check the result before using
  // it.
  EXPECT_FALSE(book->Sheet(0).UsedRange());
}

TEST(CellAddress, ParsesAndFormatsA1References) {
  // CellRef holds the row first and then the column, the reverse of the written order: AB is 1 *
  // 26 + 2 = 28.
  EXPECT_EQ(CAddress::ParseCell(u"$AB$12"), (CellRef{12, 28}));
  // The last cell of a sheet: XFD is 24 * 676 + 6 * 26 + 4 = 16384. Small letters are accepted.
  // The next checks step one past the last column, below the first row and one past the last row;
  // all of them give an empty result.
  EXPECT_EQ(CAddress::ParseCell(u"xfd1048576"), (CellRef{1048576, 16384}));
  EXPECT_FALSE(CAddress::ParseCell(u"XFE1"));
  EXPECT_FALSE(CAddress::ParseCell(u"A0"));
  EXPECT_FALSE(CAddress::ParseCell(u"A1048577"));
  // A range of whole columns runs over all rows, and one of whole rows over all columns, so both
  // become ordinary ranges with definite corners.
  EXPECT_EQ(CAddress::ParseRange(u"B:D"), (RangeRef{{1, 2}, {1048576, 4}}));
  EXPECT_EQ(CAddress::ParseRange(u"$3:$5"), (RangeRef{{3, 1}, {5, 16384}}));
  // A cell on one side and a column on the other make no range.
  EXPECT_FALSE(CAddress::ParseRange(u"A1:B"));
  // The quoted sheet name holds the separator itself and a doubled apostrophe, so the list cannot
  // simply be split at commas. The result keeps the ranges and leaves the sheet name out.
  auto list = CAddress::ParseList(u"'It''s, mine'!$A$1:$B$2,'It''s, mine'!$D$4", u',');
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<RangeRef>{{{1, 1}, {2, 2}}, {{4, 4}, {4, 4}}}));
  // Column 27 is the first with two letters, AA. Passing false in the next check leaves out the
  // dollar signs.
  EXPECT_EQ(CAddress::Format(RangeRef{{2, 2}, {9, 27}}), u"$B$2:$AA$9");
  EXPECT_EQ(CAddress::Format(CellRef{5, 3}, false), u"C5");
}

// Date cells: a damaged value is removed and reported as Excel repairs it, and the
// workbook opens. The hour "99999999" overflowed an integer and "nan" seconds made
// the cell NaN before.
TEST(WorkbookRead, DamagedDateCellsAreRemovedAndReported) {
  auto book = OpenFixture("date_cells.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  // A2 holds a time without a day and becomes the fraction 0.75. A7 keeps half a second: 30.5 of
  // the day's 86400 seconds are added to the serial.
  struct Case {
    const char* cell;
    double serial;  // negative: the value was removed
  } cases[] = {{"A1", 45000.75}, {"A2", 0.75}, {"A3", -1}, {"A4", -1},
               {"A5", 45000},    {"A6", -1},   {"A7", 45000.75 + 30.5 / 86400}, {"A8", -1}};
  for (const Case& c : cases) {
    const CCell* cell = sheet.Find(At(c.cell));
    // A removed value may leave no cell at all or an empty one; both count as removed.
    if (c.serial < 0) {
      EXPECT_TRUE(!cell || cell->type == CellType::Empty) << c.cell;
    } else {
      ASSERT_TRUE(cell) << c.cell;
      EXPECT_EQ(cell->type, CellType::Number) << c.cell;
      EXPECT_DOUBLE_EQ(cell->number, c.serial) << c.cell;
    }
  }
  // One entry for each of the four rows marked -1. The assertion guards the indexing below, and
  // the entries are expected in the order of the cells.
  ASSERT_EQ(book->Repairs().size(), 4u);
  EXPECT_EQ(book->Repairs()[0],
            "xl/worksheets/sheet1.xml: line 6: the date '99999999:00' is not a date Excel can hold; the value was removed");
  EXPECT_NE(book->Repairs()[1].find("'2023-03-15T18:00:nan'"), std::string::npos);
}

// Texts and formulas longer than Excel holds: a text is cut at 32,767 characters and a
// formula removed (its value kept), each reported as Excel repairs them; a shared string
// stays one string for all its cells. A shared string of 500 MB took 3.9 GB to open.
TEST(WorkbookRead, TextsAndFormulasBeyondExcelsLimitsAreRepaired) {
  auto book = OpenFixture("over_limits.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  const CCell* shared = sheet.Find(At("A1"));
  ASSERT_TRUE(shared);
  for (const char* name : {"A1", "B1", "C1", "A2", "B2"}) {
    const CCell* cell = sheet.Find(At(name));
    ASSERT_TRUE(cell && cell->type == CellType::String) << name;
    EXPECT_EQ(book->String(cell->string).text.size(), kMaxCellCharacters) << name;
    // The names in row 1 use the shared string and must have the same index as A1. For A2 and B2
    // only the cut length is checked.
    if (name[1] == '1') {
      EXPECT_EQ(cell->string, shared->string) << name << " shares the one string";
    }
  }
  const CCell* formula = sheet.Find(At("C2"));
  ASSERT_TRUE(formula);
  // Removing the formula must not take the cached result with it: the cell becomes the constant
  // 4500.
  EXPECT_TRUE(formula->formula.empty());
  EXPECT_EQ(formula->number, 4500);
  // Five cells with cut texts and one removed formula give four entries, because the string shared
  // by A1, B1 and C1 is reported once and not per cell.
  ASSERT_EQ(book->Repairs().size(), 4u);
  // Finding the text with rfind at position 0 tests that the entry starts with it, so part name
  // and line have to come first.
  EXPECT_EQ(book->Repairs()[0].rfind("xl/sharedStrings.xml: line 2: a text of more than 32767 characters", 0), 0u)
      << book->Repairs()[0];
  EXPECT_NE(book->Repairs()[3].find("a formula of more than 8192 characters, more than Excel holds; the formula was removed"),
            std::string::npos)
      << book->Repairs()[3];
  // Lines are counted in the stored part, read again a piece at a time: this one lies
  // beyond its first 64 KB.
  EXPECT_EQ(book->Repairs()[3].rfind("xl/worksheets/sheet1.xml: line 6: ", 0), 0u) << book->Repairs()[3];
}

// A picture whose relationship leads outside the package (plainly or percent-encoded) is
// left out with its line, as Excel repairs a drawing; the other objects are read. The
// refusal stopped all of the sheet's objects before, and with them the whole import.
TEST(WorkbookRead, AnObjectWhoseRelationshipLeavesThePackageIsLeftOut) {
  auto book = OpenFixture("drawing_outside.xlsx");
  // The drawing repairs are read from the error stream here, not from Repairs(), so capturing has
  // to start before the drawings are read.
  testing::internal::CaptureStderr();
  const std::vector<CDrawingShape> shapes = ReadSheetDrawings(*book, book->Sheet(0));
  // The capture ends before the assertions, since a failing ASSERT leaves the test at once and
  // would keep the stream captured.
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].type, kShapeTypePicture);
  EXPECT_EQ(shapes[0].imagePart, "xl/media/image3.png");
  EXPECT_EQ(shapes[1].type, kShapeTypeTextBox);
  // Stops before the line number, so that it matches the repairs of both pictures.
  const std::string repair = "'drawing_outside.xlsx' was repaired: xl/drawings/drawing1.xml: line ";
  size_t repairs = 0;
  // Counts the repairs by searching again from one past the previous match. Two are expected, one
  // for each way of writing the outside path.
  for (size_t at = said.find(repair); at != std::string::npos; at = said.find(repair, at + 1)) ++repairs;
  EXPECT_EQ(repairs, 2u) << said;
  EXPECT_NE(said.find("leaves the package); the object was left out"), std::string::npos) << said;
}

TEST(WorkbookRead, FormattedNumbersTooWideForTheirCellShowHashes) {
  auto book = OpenFixture("narrow_numbers.xlsx");
  const CWorksheet& sheet = book->Sheet(0);
  struct Case {
    const char* cell;
    const char* text;
  } cases[] = {
      {"A1", "###"},               // 4 characters wide: as many "#" as the cell holds
      {"B1", "123,456.50"},        // the same number in a wide column
      {"A2", "###"},               // dates too
      {"A3", "12345"},             // General numbers keep their own rule
      {"A4", "long text"},         // texts run on into the next cell
      {"A5", "123,456.50"},        // a merged area is as wide as its columns
      {"A6", "123,456.50"},        // rotated: the width is not what limits it
      {"A7", "1.50"},              // a number that fits
  };
  // The text depends on the cell's width, merging and rotation as well as on its number format, so
  // code that needs the number must read the value: the same number gives ### in A1 and 123,456.50
  // in B1.
  for (const Case& c : cases) EXPECT_EQ(gm::ToUtf8(sheet.Text(At(c.cell))), c.text) << c.cell;
}
