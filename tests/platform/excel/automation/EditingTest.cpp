// Changes made through automation beyond values: formats, merged areas, inserted and
// deleted cells with the references that follow them, comments, hyperlinks, fitted
// rows, new and renamed sheets; each saved and read back by openpyxl.
#include <gm/Utf.h>
#include <windows.h>
#include <gm/xl/ExcelUser.h>
#include <gmtest/Fixture.h>

#include "ExcelTestSupport.h"
#include "XlsxFixtures.h"

namespace {

using namespace xlauto;

// These are members of the XlInsertShiftDirection and XlDeleteShiftDirection enumerations, passed
// as plain longs because a late-bound call carries only numbers. Both enumerations draw on the
// same direction values, so one constant can serve Insert and Delete alike.
constexpr long xlShiftDown = -4121;
constexpr long xlShiftToRight = -4161;
constexpr long xlShiftToLeft = -4159;

// Each test owns one Excel, held in m_app and started in SetUp. The base class quits it in
// TearDown, so a test that stops early at an ASSERT leaves no Excel behind for the next one.
class Editing : public CExcelTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first: it initialises COM, which StartExcel needs for
    // CoCreateInstance.
    CExcelTest::SetUp();
    m_app = StartExcel();
  }
  IDispatchPtr NewBook() { return Object(Object(m_app, u"Workbooks"), u"Add"); }
  static IDispatchPtr Sheet(IDispatch* book, const char16_t* name) {
    return Object(Object(book, u"Worksheets"), u"Item", {_variant_t(name)});
  }
  static IDispatchPtr Range(IDispatch* sheet, const char16_t* reference) { return Object(sheet, u"Range", {_variant_t(reference)}); }
  // Saves the workbook under a new name and gives what the snippet prints about it.
  static std::string SavedAndRead(IDispatch* book, const std::string& snippet) {
    std::string path = gmtest::ScratchFolder() + "/edited.xlsx";
    // Get records a failure without stopping, so when SaveAs fails the snippet still runs and a
    // second failure about the file can follow the first.
    Get(book, u"SaveAs", {_variant_t(gm::FromUtf8(path).c_str())});
    return xltest::RunPython("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n" + snippet, path);
  }
  IDispatchPtr m_app;
};

// Each case builds a fresh workbook, puts one formula where the move cannot delete it, inserts or
// deletes cells, and compares the rewritten formula text. In the first case row 2 goes, so A3 and
// Sheet1!B3 both become row 2 references.
TEST_F(Editing, ReferencesFollowInsertedAndDeletedCells) {
  struct Case {
    const char* what;
    const char16_t* range;  // on Sheet1
    bool insert;
    long shift;             // 0: whole rows or columns as the range says
    const char16_t* formula;
    // It must begin with an equals sign, because the check on Sheet2 skips the first character and
    // puts its own prefix there.
    const char* after;
  } cases[] = {
      {"row deleted above", u"2:2", false, 0, u"=A3+Sheet1!B3", "=A2+Sheet1!B2"},
      {"the cell itself deleted", u"2:2", false, 0, u"=A2*2", "=#REF!*2"},
      {"a range shrinks", u"2:2", false, 0, u"=SUM(A1:A5)", "=SUM(A1:A4)"},
      {"a range loses its first row", u"2:3", false, 0, u"=SUM(A2:A6)", "=SUM(A2:A4)"},
      {"a range deleted whole", u"2:3", false, 0, u"=SUM(A2:B3)+1", "=SUM(#REF!)+1"},
      {"absolute references move too", u"2:2", false, 0, u"=$A$3", "=$A$2"},
      {"rows inserted", u"2:3", true, 0, u"=A2+A1", "=A4+A1"},
      {"a range grows", u"3:3", true, 0, u"=SUM(A1:A5)", "=SUM(A1:A6)"},
      {"cells shifted down in their column only", u"B2", true, xlShiftDown, u"=B2+A2+B1", "=B3+A2+B1"},
      {"cells shifted right in their row only", u"B2", true, xlShiftToRight, u"=B2+B3", "=C2+B3"},
      {"cells deleted leftwards", u"B2", false, xlShiftToLeft, u"=C2+B2", "=B2+#REF!"},
      {"whole columns move", u"B:B", true, 0, u"=C5", "=D5"},
      {"strings and other sheets stay", u"2:2", false, 0, u"=\"A3\"&Sheet2!A3", "=\"A3\"&Sheet2!A3"},
  };
  for (const Case& c : cases) {
    IDispatchPtr book = NewBook();
    IDispatchPtr sheets = Object(book, u"Worksheets");
    // Add takes Before and then After. Before is passed as missing and After is the first sheet,
    // so Sheet2 lands behind Sheet1 rather than in front of the active sheet.
    Get(sheets, u"Add", {vtMissing, _variant_t(Object(sheets, u"Item", {_variant_t(1L)}).GetInterfacePtr())});
    IDispatchPtr first = Sheet(book, u"Sheet1");
    // The formula lives on the other sheet, qualified, and on Sheet1 itself far from the move.
    std::u16string own(c.formula);
    // Z1 lies in row 1 and far to the right. No case deletes row 1 or column Z, so the formula
    // cell itself survives each move.
    Put(Range(first, u"Z1"), u"Formula", _variant_t(own.c_str()));
    std::u16string qualified = u"=Sheet1!";
    // The formula's own equals sign is dropped before joining: =C5 becomes =Sheet1!C5.
    qualified += own.substr(1);
    // Putting Sheet1! in front qualifies just the first reference, so it is right only for a
    // formula that is one bare reference. Of the cases, =$A$3 and =C5 pass this test; the others
    // hold an operator, a function or a sheet name.
    bool simple = own.find(u'!') == std::u16string::npos && own.find(u'(') == std::u16string::npos &&
                  own.find(u'+') == std::u16string::npos && own.find(u'*') == std::u16string::npos;
    if (simple) Put(Range(Sheet(book, u"Sheet2"), u"A1"), u"Formula", _variant_t(qualified.c_str()));
    IDispatchPtr moved = Range(first, c.range);
    // A shift of 0 is sent as a missing argument, since whole rows and columns leave no direction
    // to choose. Try is used so that the failure message can name the case.
    CallResult result = Try(moved, c.insert ? u"Insert" : u"Delete", DISPATCH_METHOD,
                            {c.shift ? _variant_t(c.shift) : _variant_t(vtMissing)});
    // This stops the test, because comparing formulas after a move that did not happen would only
    // add misleading failures.
    ASSERT_EQ(result.hr, S_OK) << c.what << ": " << result.description;
    // Inserting a column at B pushes column Z to AA, so the formula must be looked for in AA1. The
    // string_view makes this a comparison of characters, not of pointers.
    bool columns = std::u16string_view(c.range) == u"B:B";
    EXPECT_EQ(Text(Range(first, columns ? u"AA1" : u"Z1"), u"Formula"), c.after) << c.what;
    if (simple) {
      std::string expected = "=Sheet1!";
      // Adding 1 to the pointer steps over the equals sign: =D5 gives the expected =Sheet1!D5.
      expected += c.after + 1;
      EXPECT_EQ(Text(Range(Sheet(book, u"Sheet2"), u"A1"), u"Formula"), expected) << c.what;
    }
    // The False is SaveChanges: the edited workbook is dropped without a question about saving,
    // and the next case starts from a new one.
    Get(book, u"Close", {_variant_t(false)});
  }
}

// A refusal has two halves here: the call must fail with Excel's own message, and the value and
// the merged area must be found as they were.
TEST_F(Editing, MovesExcelRefusesLeaveTheSheetAlone) {
  struct Case {
    const char* what;
    // The cell that receives the text "kept" and must still show it afterwards. In the last case
    // it is in row 1048576, the last row of a sheet, so moving column A down by one would push it
    // off.
    const char16_t* filled;
    // Null means that nothing is merged. B2:C3 spans two columns, while the moves touch column C
    // alone or column B alone, which would tear the area apart.
    const char16_t* merged;
    const char16_t* range;
    const char16_t* method;
    // Always passed, as these ranges are parts of columns; -4162 is xlShiftUp.
    long shift;
    const char* message;
  } cases[] = {
      {"a merged area would be cut", u"A1", u"B2:C3", u"C1", u"Insert", xlShiftDown, "We can't do that to a merged cell."},
      {"a merged area would be cut on delete", u"A1", u"B2:C3", u"B1:B2", u"Delete", -4162, "We can't do that to a merged cell."},
      {"a value would leave the sheet", u"A1048576", nullptr, u"A1", u"Insert", xlShiftDown,
       "To prevent possible loss of data, Excel cannot shift nonblank cells off of the worksheet."},
  };
  for (const Case& c : cases) {
    IDispatchPtr book = NewBook();
    IDispatchPtr sheet = Sheet(book, u"Sheet1");
    Put(Range(sheet, c.filled), u"Value", _variant_t(u"kept"));
    // The filled cell A1 lies outside B2:C3, so this merge has no value to lose.
    if (c.merged) Get(Range(sheet, c.merged), u"Merge");
    CallResult result = Try(Range(sheet, c.range), c.method, DISPATCH_METHOD, {_variant_t(c.shift)});
    EXPECT_EQ(result.hr, DISP_E_EXCEPTION) << c.what;
    EXPECT_EQ(result.description, c.message) << c.what;
    EXPECT_EQ(Text(Range(sheet, c.filled), u"Text"), "kept") << c.what;
    if (c.merged) {
      EXPECT_EQ(Text(Object(Range(sheet, c.merged), u"MergeArea"), u"Address"), "$B$2:$C$3") << c.what;
    }
    Get(book, u"Close", {_variant_t(false)});
  }
}

TEST_F(Editing, MergingAsksBeforeValuesAreLost) {
  IDispatchPtr book = NewBook();
  IDispatchPtr sheet = Sheet(book, u"Sheet1");
  Put(Range(sheet, u"A1"), u"Value", _variant_t(u"first"));
  Put(Range(sheet, u"B1"), u"Value", _variant_t(u"second"));
  // The answer has to be queued before the call, since the question comes up while Merge is
  // running.
  gm::xl::CExcelUser::QueueAnswer(IDCANCEL);
  EXPECT_EQ(Try(Range(sheet, u"A1:B1"), u"Merge", DISPATCH_METHOD).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Text(Range(sheet, u"B1"), u"Text"), "second") << "cancelled: nothing merged";
  // With alerts off no question is asked and the merge goes ahead, so no second answer is queued.
  Put(m_app, u"DisplayAlerts", _variant_t(false));
  Get(Range(sheet, u"A1:B2"), u"Merge", {_variant_t(true)});  // across: one area per row
  // A merged area keeps only the value of its upper left cell, so "second" is gone.
  EXPECT_EQ(Text(Range(sheet, u"B1"), u"Text"), "");
  EXPECT_EQ(Text(Object(Range(sheet, u"B2"), u"MergeArea"), u"Address"), "$A$2:$B$2");
  // Sorting makes the printed list independent of the order in which openpyxl holds the merged
  // ranges.
  EXPECT_EQ(SavedAndRead(book, "print(sorted(str(m) for m in wb.active.merged_cells.ranges), wb.active['A1'].value)\n"),
            "['A1:B1', 'A2:B2'] first\n");
}

TEST_F(Editing, FormatsReadBackThroughTheObjectModelAndTheFile) {
  IDispatchPtr book = NewBook();
  IDispatchPtr sheet = Sheet(book, u"Sheet1");
  // Two columns are needed here: the line between A and B is the only inner vertical line of the
  // range.
  IDispatchPtr range = Range(sheet, u"A1:B2");
  Put(Object(range, u"Font"), u"Italic", _variant_t(true));
  Put(Object(range, u"Interior"), u"ColorIndex", _variant_t(3L));
  Put(range, u"WrapText", _variant_t(true));
  Put(range, u"HorizontalAlignment", _variant_t(-4152L));  // xlRight
  IDispatchPtr inside = Object(Object(range, u"Borders"), u"Item", {_variant_t(11L)});  // xlInsideVertical
  // Setting the weight alone is enough to draw the line, as the file read at the end shows a thick
  // border.
  Put(inside, u"Weight", _variant_t(4L));                                               // xlThick
  EXPECT_TRUE(static_cast<bool>(Get(Object(range, u"Font"), u"Italic")));
  EXPECT_EQ(static_cast<long long>(Get(Object(range, u"Interior"), u"ColorIndex")), 3);
  EXPECT_EQ(static_cast<long long>(Get(inside, u"Weight")), 4);
  // Index 10 is xlEdgeRight. The same line is reached from the single cell A1, so the inner border
  // of a range and the edge of a cell must agree.
  EXPECT_EQ(static_cast<long long>(Get(Object(Object(Range(sheet, u"A1"), u"Borders"), u"Item", {_variant_t(10L)}), u"Weight")), 4)
      << "A1's right side is the line inside the range";
  // A1 and B1 are italic and C1 is not, so the answer is Null rather than True or False.
  EXPECT_EQ(Get(Object(Range(sheet, u"A1:C1"), u"Font"), u"Italic").vt, VT_NULL) << "C1 was not changed";
  struct Case {
    const char16_t* property;
    _variant_t value;
  } refused[] = {{u"HorizontalAlignment", _variant_t(12345L)}, {u"WrapText", _variant_t(u"maybe")}};
  // 12345 is no alignment and "maybe" is no truth value. The file read at the end also proves that
  // the refused puts left right alignment and wrapping in place.
  for (const Case& c : refused) EXPECT_EQ(Try(range, c.property, DISPATCH_PROPERTYPUT, {c.value}).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Try(Object(Range(sheet, u"A:A"), u"Font"), u"Bold", DISPATCH_PROPERTYPUT, {_variant_t(true)}).hr, DISP_E_EXCEPTION)
      << "whole columns are not formatted cell by cell";
  // ColorIndex 3 comes back as indexed colour 10, because the 56 palette colours start at index 8
  // in the file: 3 + 7 = 10.
  EXPECT_EQ(SavedAndRead(book,
                         "ws = wb.active\n"
                         "print(ws['B2'].font.i, ws['B2'].fill.fgColor.indexed, ws['B2'].alignment.wrap_text, "
                         "ws['B2'].alignment.horizontal, ws['A2'].border.right.style, ws['B2'].border.left.style, ws['C2'].font.i)\n"),
            "True 10 True right None thick False\n");  // the inside line is stored as B2's left side
}

TEST_F(Editing, CommentsAndHyperlinks) {
  // A copy is opened, so the edits stay away from the fixture itself.
  IDispatchPtr book = OpenFixture(m_app, "worksheet_data.xlsx", true);
  IDispatchPtr data = Sheet(book, u"Data");
  IDispatchPtr a1 = Range(data, u"A1");
  EXPECT_EQ(Text(Object(a1, u"Comment"), u"Text"), "first") << "the file's comment";
  EXPECT_EQ(Try(a1, u"AddComment", DISPATCH_METHOD, {_variant_t(u"again")}).hr, DISP_E_EXCEPTION) << "one comment per cell";
  // A cell without a comment answers Nothing, which is a successful call with a null object, not
  // an error.
  EXPECT_EQ(Object(Range(data, u"B1"), u"Comment"), nullptr);
  Get(Object(a1, u"Comment"), u"Delete");
  IDispatchPtr added = Object(Range(data, u"B1"), u"AddComment", {_variant_t(u"second")});
  // The arguments are Text, Start and Overwrite. "second" has six characters, so start 7 is just
  // behind its end, and with Overwrite false the mark is appended.
  EXPECT_EQ(Text(added, u"Text", {_variant_t(u"!"), _variant_t(7L), _variant_t(false)}), "second!");
  Get(Range(data, u"C1:C2"), u"AddComment");
  // The cleared range reaches past the two cells just commented, and the call must still succeed.
  Get(Range(data, u"C1:C5"), u"ClearComments");
  IDispatchPtr notes = Sheet(book, u"Notes");
  EXPECT_EQ(static_cast<long long>(Get(Object(Range(notes, u"A1:B2"), u"Hyperlinks"), u"Count")), 1);
  // Deleting through A1 empties the count over A1:B2, so the one link was A1's. The cell's text
  // must outlive its link, which the saved file confirms.
  Get(Object(Range(notes, u"A1"), u"Hyperlinks"), u"Delete");
  EXPECT_EQ(static_cast<long long>(Get(Object(Range(notes, u"A1:B2"), u"Hyperlinks"), u"Count")), 0);
  EXPECT_EQ(SavedAndRead(book,
                         "ws = wb['Data']\n"
                         "print(ws['A1'].comment, ws['B1'].comment.text, ws['B1'].comment.author, ws['C1'].comment)\n"
                         "print(wb['Notes']['A1'].hyperlink, wb['Notes']['A1'].value)\n"),
            "None second! Ann None\nNone note\n");
}

TEST_F(Editing, SheetsAreAddedAndRenamed) {
  IDispatchPtr book = OpenFixture(m_app, "worksheet_data.xlsx", true);
  IDispatchPtr sheets = Object(book, u"Worksheets");
  IDispatchPtr notes = Sheet(book, u"Notes");
  // Placed after Notes, the second sheet, the new one gets index 3. Its name is Sheet1 although
  // two sheets exist, so the number does not follow the count of sheets.
  IDispatchPtr added = Object(sheets, u"Add", {vtMissing, _variant_t(notes.GetInterfacePtr())});
  EXPECT_EQ(Text(added, u"Name"), "Sheet1");
  EXPECT_EQ(static_cast<long long>(Get(added, u"Index")), 3);
  IDispatchPtr before = Object(sheets, u"Add");  // before the active sheet, which is the one just added
  EXPECT_EQ(Text(before, u"Name"), "Sheet2");
  EXPECT_EQ(static_cast<long long>(Get(notes, u"Index")), 2) << "an object keeps its sheet when others are added";
  struct Case {
    const char16_t* name;
    // Whether the name is accepted. The refused ones are empty, hold a slash or brackets, start
    // with an apostrophe, have 32 characters where 31 are allowed, or repeat Data in another case.
    // Summary comes last and is the name that stays.
    bool taken;
  } cases[] = {{u"", false}, {u"a/b", false}, {u"[x]", false}, {u"'quoted'", false},
               {u"a name of thirty-two characters!", false}, {u"data", false}, {u"Summary", true}};
  for (const Case& c : cases)
    EXPECT_EQ(Try(added, u"Name", DISPATCH_PROPERTYPUT, {_variant_t(c.name)}).hr, c.taken ? S_OK : DISP_E_EXCEPTION)
        << gm::ToUtf8(c.name);
  Put(Range(added, u"A1"), u"Value", _variant_t(u"total"));
  Put(notes, u"Name", _variant_t(u"Remarks"));
  // The expected order follows from the two adds: Sheet2 went in front of Sheet1, which is now
  // Summary. openpyxl gives the formula of B2 rather than its value, and its reference to Data is
  // untouched.
  EXPECT_EQ(SavedAndRead(book, "print(wb.sheetnames, wb['Summary']['A1'].value, wb['Remarks']['B2'].value)\n"),
            "['Data', 'Remarks', 'Sheet2', 'Summary'] total =Data!B3*2\n");
}

TEST_F(Editing, FittedRowsAndColumns) {
  IDispatchPtr book = NewBook();
  IDispatchPtr sheet = Sheet(book, u"Sheet1");
  Put(Range(sheet, u"A1"), u"Value", _variant_t(u"one\ntwo\nthree"));
  Put(Range(sheet, u"B2"), u"Value", _variant_t(u"a rather long text for a narrow column"));
  // Read from an empty row before anything is fitted, so it serves as the measure for both the
  // grown row and the unchanged one.
  const double standard = static_cast<double>(Get(Range(sheet, u"A3"), u"RowHeight"));
  Get(Object(Range(sheet, u"A1:B3"), u"Rows"), u"AutoFit");
  // A pixel is 0.75 points at 96 dpi, so one pixel of rounding is allowed per line. With a
  // standard height of 15 the row must come within 2.25 points of 45.
  EXPECT_NEAR(static_cast<double>(Get(Range(sheet, u"A1"), u"RowHeight")), 3 * standard, 3 * 0.75 + 1e-9) << "three lines";
  EXPECT_DOUBLE_EQ(static_cast<double>(Get(Range(sheet, u"A3"), u"RowHeight")), standard) << "an empty row keeps the standard";
  Get(Object(Range(sheet, u"B:B"), u"Columns"), u"AutoFit");
  // ColumnWidth counts characters of the standard font, not points. The text has 38 characters,
  // many of them narrow, so the bound is set below that.
  EXPECT_GT(static_cast<double>(Get(Range(sheet, u"B1"), u"ColumnWidth")), 30);
  EXPECT_EQ(Try(Range(sheet, u"A1"), u"AutoFit", DISPATCH_METHOD).hr, DISP_E_EXCEPTION) << "only rows or columns fit";
  EXPECT_EQ(SavedAndRead(book,
                         "ws = wb.active\n"
                         "print(ws.row_dimensions[1].height > 40, ws.column_dimensions['B'].width > 30, ws['A1'].value)\n"),
            "True True one\ntwo\nthree\n");
}

}  // namespace
