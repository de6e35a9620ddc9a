// The worksheet data helpers of ExcelUtils against the stand-in Excel, over a workbook
// that openpyxl wrote.
#include <CStringArrayEx.h>
#include <CSysVarGuard.h>
#include <ExcelUtils.h>
#include <acedads.h>
#include <gm/CadHost.h>
#include <gm/MessageBoxHook.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XlsxFixtures.h"

#include <filesystem>
#include <functional>

namespace {

// Shared by the tests of this file; each test that counts boxes starts from an emptied list.
std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCWSTR text, LPCWSTR caption, UINT) {
  // The caption goes in front of the text, so an expected message reads like "test_excel_utils:
  // Method ...".
  g_boxes.push_back(gm::ToUtf8(caption) + ": " + gm::ToUtf8(text));
  return IDOK;
}

using Table = std::vector<std::vector<std::string>>;

// Takes the rows over: their texts, and the arrays deleted.
Table Take(CRangeRows& rows) {
  Table table;
  for (int i = 0; i < rows.GetSize(); ++i) {
    std::vector<std::string> row;
    for (int j = 0; j < rows[i]->GetSize(); ++j) row.push_back(gm::ToUtf8(static_cast<LPCTSTR>(rows[i]->GetAt(j))));
    table.push_back(row);
    // The rows are held by pointer and belong to the caller, so each one is freed here after its
    // texts have been copied.
    delete rows[i];
  }
  // Removes the pointers just deleted, which lets a test pass the same object to its next read.
  rows.RemoveAll();
  return table;
}

short Dimzin() {
  resbuf rb{};
  acedGetVar(u"DIMZIN", &rb);
  return rb.resval.rint;
}

void SetDimzin(short value) {
  resbuf rb{};
  // The type tells the host which member of resval holds the value, so it has to agree with the
  // assignment to rint below.
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  acedSetVar(u"DIMZIN", &rb);
}

// Gives each test a hidden Excel with its own copy of worksheet_data.xlsx open and the sheet
// "Data" selected. A test may change the sheet freely, but it has to leave m_excelApp attached,
// because TearDown quits Excel through it.
class WorksheetData : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    g_boxes.clear();
    m_previous = gm::SetMessageBoxHandler(RecordBox);
    ASSERT_TRUE(ExcelUtils::StartExcel(false));
    // The copy keeps what one test writes or saves out of the shared fixture file.
    const std::string path = xltest::CopyOfFixture("worksheet_data.xlsx");
    ASSERT_TRUE(ExcelUtils::OpenAndSelect(gm::FromUtf8(path).c_str(), u"Data", nullptr, 0, 0));
  }
  void TearDown() override {
    // Switched off before the quit, since most tests would otherwise be asked about unsaved
    // changes.
    ExcelUtils::m_excelApp.SetProperty(0x157, VT_BOOL, FALSE);  // DisplayAlerts
    ExcelUtils::m_excelApp.InvokeHelper(0x12E, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    ExcelUtils::ReleaseExcel();
    gm::SetMessageBoxHandler(m_previous);
    CoUninitialize();
  }

  gm::MessageBoxHandler m_previous = nullptr;
};

TEST_F(WorksheetData, ReadsTheDisplayedTextsRowByRow) {
  CRangeRows rows;
  // With false as last argument the hidden row 4 keeps its place but comes back with empty texts,
  // so the row index still matches the sheet.
  ASSERT_TRUE(ExcelUtils::ReadRangeTexts(u"$A$1:$C$5", rows, false));
  EXPECT_EQ(Take(rows), (Table{{"Item", "Qty", "Price"},
                               {"Bolt", "12", "0.5"},
                               {"Nut", "7", "1.25"},
                               {"", "", ""},  // the hidden row
                               {"", "x", "3.125"}}));
  EXPECT_FALSE(gm::cad::CurrentProgressMeter().shown) << "the meter is removed";
  ASSERT_TRUE(ExcelUtils::ReadRangeTexts(u"$A$4:$B$4", rows, true));
  EXPECT_EQ(Take(rows), (Table{{"Hidden", "3"}})) << "texts only: hidden rows too";
  ASSERT_TRUE(ExcelUtils::ReadRangeTexts(u"$A$2", rows, false));
  EXPECT_EQ(Take(rows), (Table{{"Bolt"}}));
  // Picks row 2 and rows 4 to 5 out of five. The rows not picked are returned as empty texts, so
  // the result always has the shape of the range.
  ASSERT_TRUE(ExcelUtils::ReadRangeTextsOfRows(u"$A$1:$B$5", rows, true, 2, u"4:5"));
  EXPECT_EQ(Take(rows), (Table{{"", ""}, {"Bolt", "12"}, {"", ""}, {"Hidden", "3"}, {"", "x"}}));
  ASSERT_TRUE(ExcelUtils::ReadRangeTextsOfRows(u"$A$1:$A$2", rows, true, 0, u""));
  EXPECT_EQ(Take(rows), (Table{{"Item"}, {"Bolt"}})) << "no rows named: every row";
  // A range whose first corner lies below and to the right of its second is refused, not turned
  // round.
  EXPECT_FALSE(ExcelUtils::ReadRangeTexts(u"$C$5:$A$1", rows, false));
  EXPECT_FALSE(ExcelUtils::ReadRangeTexts(nullptr, rows, false));
  EXPECT_TRUE(g_boxes.empty());
}

// Null, empty and out-of-range arguments are refused before Excel is asked: no crash,
// no message, nothing changed.
TEST_F(WorksheetData, RefusesMissingOrImpossibleArguments) {
  CRangeRows rows;
  CString empty;
  COleVariant property;
  // Every call must give false. GetRangeHeight returns a number, so its failure value 0 is turned
  // into false first. 1048577 is one more than the number of rows a worksheet has, and the zeros
  // are refused because rows, columns and sheets count from 1.
  const std::function<bool()> calls[] = {
      [&] { return ExcelUtils::ReadRangeTextsOfRows(nullptr, rows, true, 0, nullptr); },
      [&] { return ExcelUtils::ReadRangeValues(nullptr, u"$A$1", rows); },
      [&] { return ExcelUtils::ReadRangeValuesAsText(empty, rows); },
      [&] { return ExcelUtils::GetRangeHeight(nullptr) != 0; },
      [&] { return ExcelUtils::GetWorkbookProperty(nullptr, property); },
      [&] { return ExcelUtils::CreateSafeArray(1048577, 1); },
      [&] { return ExcelUtils::CreateSafeArray(2, -3); },
      [&] { return ExcelUtils::PutSafeArrayString(0, 0, u"no array"); },
      [&] { return ExcelUtils::WriteSafeArrayToRange(u"$A$1", false); },
      [&] { return ExcelUtils::FillRangeWithCellNames(u"$A$1", 0, 2); },
      [&] { return ExcelUtils::SetCellValue(0, 1, COleVariant(1.0)); },
      [&] { return ExcelUtils::SetCellComment(nullptr, u"text"); },
      [&] { return ExcelUtils::SetBoldItalic(u"", true, true); },
      [&] { return ExcelUtils::MergeCells(0, 1, 2, 2); },
      [&] { return ExcelUtils::InsertAt(1, 0, -4121); },
      [&] { return ExcelUtils::DeleteRows({3, 0}); },
      [&] { return ExcelUtils::AutoFitColumn(0); },
      [&] { return ExcelUtils::AutoFitRangeRows(nullptr); },
      [&] { return ExcelUtils::UseOrAddWorksheet(nullptr); },
      [&] { return ExcelUtils::ActivateWorksheetByIndex(0); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) EXPECT_FALSE(calls[i]()) << "call " << i;
  // None of the refused reads may leave a partly filled result behind.
  EXPECT_EQ(rows.GetSize(), 0);
  EXPECT_TRUE(g_boxes.empty());
  // The refused list was {3, 0}. Had its valid entry been carried out before the 0 was noticed, B3
  // would no longer hold 7.
  ASSERT_TRUE(ExcelUtils::ReadRangeTexts(u"$B$3:$B$3", rows, true));
  EXPECT_EQ(Take(rows), (Table{{"7"}})) << "DeleteRows refused the list as a whole";
  EXPECT_FALSE(gm::cad::CurrentProgressMeter().shown);
}

TEST_F(WorksheetData, ReadsValuesAsTheHostWritesNumbers) {
  // DIMZIN controls which zeros the host writes in a number. The 3 plays the user's own setting,
  // which every read has to put back whatever it uses while converting.
  SetDimzin(3);
  CRangeRows rows;
  CString strRange(u"B2:C3");
  ASSERT_TRUE(ExcelUtils::ReadRangeValuesAsText(strRange, rows));
  // The argument is also a result: the relative address passed in comes back in absolute form.
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strRange)), "$B$2:$C$3");
  EXPECT_EQ(Take(rows), (Table{{"12", "0.5"}, {"7", "1.25"}}));
  EXPECT_EQ(Dimzin(), 3) << "the user's DIMZIN comes back";
  ASSERT_TRUE(ExcelUtils::ReadRangeValues(u"$A$5", u"$C$5", rows));
  EXPECT_EQ(Take(rows), (Table{{"", "x", "3.125"}}));
  strRange = u"$A$1";
  ASSERT_TRUE(ExcelUtils::ReadRangeValuesAsText(strRange, rows));
  EXPECT_EQ(Take(rows), (Table{{"Item"}}));
  // An empty cell still gives one row with one empty text, so a caller can index the result
  // without checking for it.
  strRange = u"$A$9";
  ASSERT_TRUE(ExcelUtils::ReadRangeValuesAsText(strRange, rows));
  EXPECT_EQ(Take(rows), (Table{{""}}));
  // A reference Excel refuses fails, and DIMZIN is the user's again all the same.
  strRange = u"not a range";
  EXPECT_FALSE(ExcelUtils::ReadRangeValuesAsText(strRange, rows));
  EXPECT_EQ(rows.GetSize(), 0);
  EXPECT_EQ(Dimzin(), 3);
  // The variable belongs to the host and outlives this test, so it is set to 0 for the tests that
  // follow.
  SetDimzin(0);
}

// A truth value, an error or a date has no text here: such a cell used to be left out,
// and every later value of its row moved one column left.
TEST_F(WorksheetData, ValuesWithoutATextKeepTheirColumn) {
  // The type has to be given explicitly; a plain short would arrive in the cell as a number.
  ASSERT_TRUE(ExcelUtils::SetCellValue(2, 4, COleVariant(static_cast<short>(VARIANT_TRUE), VT_BOOL)));
  // A value in column E, behind the one without a text, reveals a shift: "9" must be the fourth
  // text of its row, not the third.
  ASSERT_TRUE(ExcelUtils::SetCellValue(2, 5, COleVariant(9.0)));
  ASSERT_TRUE(ExcelUtils::SetCellValue(3, 4, COleVariant(static_cast<LONG>(0x800A07E7), VT_ERROR)));  // #DIV/0!
  ASSERT_TRUE(ExcelUtils::SetCellValue(3, 5, COleVariant(u"last")));
  CRangeRows rows;
  CString strRange(u"B2:E3");
  ASSERT_TRUE(ExcelUtils::ReadRangeValuesAsText(strRange, rows));
  EXPECT_EQ(Take(rows), (Table{{"12", "0.5", "", "9"}, {"7", "1.25", "", "last"}}));
  // Excel returns a single value for one cell and an array for several, so this range takes a
  // different path from the one above.
  strRange = u"$D$2";
  ASSERT_TRUE(ExcelUtils::ReadRangeValuesAsText(strRange, rows));
  EXPECT_EQ(Take(rows), (Table{{""}}));
}

TEST_F(WorksheetData, GeometryNamesAndSelection) {
  EXPECT_DOUBLE_EQ(ExcelUtils::GetRangeTop(u"$A$1"), 0.0);
  EXPECT_GT(ExcelUtils::GetRangeHeight(u"$A$1:$A$3"), ExcelUtils::GetRangeHeight(u"$A$1"));
  // Column A starts at 0, so the left edge of B equals the width of A.
  EXPECT_DOUBLE_EQ(ExcelUtils::GetRangeLeft(u"$B$1"), ExcelUtils::GetRangeWidth(u"$A$1"));
  // Zero is the failure value as well as a possible position. This is the one call here whose
  // reference reaches Excel and is refused, which accounts for the single box counted at the end.
  EXPECT_EQ(ExcelUtils::GetRangeWidth(u"???"), 0.0);
  CStringArray names;
  ASSERT_TRUE(ExcelUtils::ListWorksheetNames(names));
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(names[1])), "Notes");
  ASSERT_TRUE(ExcelUtils::OpenAndSelect(nullptr, nullptr, nullptr, 0, 0) == false);
  COleDispatchDriver range;
  LPDISPATCH object = nullptr;
  static const BYTE params[] = VTS_VARIANT VTS_VARIANT;
  // DISP_E_PARAMNOTFOUND is the automation convention for an optional argument that is left out.
  COleVariant cell(u"B2:C3"), missing(static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR);
  // Makes the selection through plain automation, so GetSelectionAddress is tested against
  // something ExcelUtils did not select itself.
  ExcelUtils::m_worksheet.InvokeHelper(0xC5, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &cell, &missing);
  range.AttachDispatch(object);
  range.InvokeHelper(0xEB, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(ExcelUtils::GetSelectionAddress())), "$B$2:$C$3");
  // Sheets count from 1: with two sheets, 2 is "Notes" and 3 is already beyond the last.
  ASSERT_TRUE(ExcelUtils::ActivateWorksheetByIndex(2));
  CString strName;
  ExcelUtils::m_worksheet.GetProperty(0x6E, VT_BSTR, &strName);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strName)), "Notes");
  EXPECT_FALSE(ExcelUtils::ActivateWorksheetByIndex(3));
  EXPECT_TRUE(ExcelUtils::UseOrAddWorksheet(u"data")) << "found without regard to case";
  ExcelUtils::m_worksheet.GetProperty(0x6E, VT_BSTR, &strName);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strName)), "Data");
  // Only the reference Excel refused was reported.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "test_excel_utils: Method 'Range' of object '_Worksheet' failed") << "in Excel's words";
}

TEST_F(WorksheetData, WritesTextsInOneCall) {
  EXPECT_FALSE(ExcelUtils::CreateSafeArray(0, 3));
  // Two rows of three columns, addressed from 0. Row 2 and column 3 are therefore the first
  // indices outside, and a write there is refused without spoiling the array.
  ASSERT_TRUE(ExcelUtils::CreateSafeArray(2, 3));
  EXPECT_TRUE(ExcelUtils::PutSafeArrayString(0, 0, u"a"));
  EXPECT_TRUE(ExcelUtils::PutSafeArrayString(1, 2, u"f"));
  EXPECT_FALSE(ExcelUtils::PutSafeArrayString(2, 0, u"beyond"));
  EXPECT_FALSE(ExcelUtils::PutSafeArrayString(0, 3, u"beyond"));
  // True once written (the array reported success as failure and nothing written as success).
  EXPECT_TRUE(ExcelUtils::WriteSafeArrayToRange(u"$E$1", false));
  EXPECT_FALSE(ExcelUtils::WriteSafeArrayToRange(u"$E$1", false)) << "the array is gone: nothing to write";
  CRangeRows rows;
  // The write was given just its upper left cell; the size comes from the array, so 2 by 3 from E1
  // covers E1:G2. Elements that were not set arrive as empty cells.
  ASSERT_TRUE(ExcelUtils::ReadRangeTexts(u"$E$1:$G$2", rows, true));
  EXPECT_EQ(Take(rows), (Table{{"a", "", ""}, {"", "", "f"}}));

  // The names count from 0 relative to the first cell: A10 becomes "r0c0" and B11 "r1c1".
  EXPECT_TRUE(ExcelUtils::FillRangeWithCellNames(u"$A$10", 2, 2));
  ASSERT_TRUE(ExcelUtils::ReadRangeTexts(u"$A$10:$B$11", rows, true));
  EXPECT_EQ(Take(rows), (Table{{"r0c0", "r0c1"}, {"r1c0", "r1c1"}}));
  EXPECT_TRUE(ExcelUtils::SetCellValue(12, 1, COleVariant(3.5)));
  ASSERT_TRUE(ExcelUtils::ReadRangeTexts(u"$A$12", rows, true));
  EXPECT_EQ(Take(rows), (Table{{"3.5"}}));
  EXPECT_TRUE(g_boxes.empty());

  // Drops the worksheet alone. The application stays attached, which TearDown relies on, and a
  // missing worksheet is reported to the user, unlike an impossible argument.
  ExcelUtils::m_worksheet.ReleaseDispatch();
  EXPECT_FALSE(ExcelUtils::FillRangeWithCellNames(u"$A$10", 2, 2));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("Please specific a worksheet."), std::string::npos);
}

// What the helpers change through automation is saved and another reader sees it.
TEST_F(WorksheetData, ChangesAreSavedAndReadBackByAnotherReader) {
  // Everything up to the deletion addresses the sheet by its original rows. Afterwards row 3 has
  // become 2, row 5 has become 3 and row 7 has become 5, and the values expected at the end use
  // these new numbers.
  ASSERT_TRUE(ExcelUtils::SetBoldItalic(u"$A$1:$C$1", true, false));
  ASSERT_TRUE(ExcelUtils::SetHorizontalAlignment(u"$B$3", -4108));  // xlCenter
  ASSERT_TRUE(ExcelUtils::SetVerticalAlignment(u"$B$3", -4160));    // xlTop
  ASSERT_TRUE(ExcelUtils::SetInteriorColorIndex(u"$A$3", 6));
  ASSERT_TRUE(ExcelUtils::SetWrapText(u"$A$5"));
  ASSERT_TRUE(ExcelUtils::SetBorder(u"$A$1:$C$1", 9, 1, -4138, 3));  // bottom edge, continuous, medium, red
  ASSERT_TRUE(ExcelUtils::SetCellComment(u"$A$3", u"check"));
  ASSERT_TRUE(ExcelUtils::SetCellComment(u"$A$3", u"checked twice")) << "an old comment is replaced";
  ASSERT_TRUE(ExcelUtils::SetCellValue(7, 1, COleVariant(u"kept")));
  // Put beside "kept" on purpose: merging A7:C7 retains the upper left value and discards the
  // others.
  ASSERT_TRUE(ExcelUtils::SetCellValue(7, 2, COleVariant(u"lost")));
  ASSERT_TRUE(ExcelUtils::MergeCells(7, 1, 7, 3));
  // Queued formatting reaches the sheet when the queue is applied, so both calls are needed, and
  // they must come before the deletion moves C5 to C3.
  ExcelUtils::QueueBoldItalic(5, 3, 5, 3, false, true);
  ExcelUtils::ApplyQueuedBoldItalic();
  ASSERT_TRUE(ExcelUtils::InsertAt(2, 5, -4121));  // xlShiftDown: E2 and below move down
  // Deleting rows 2 and 4 removes "Bolt" and "Hidden": each number names the row as called.
  ASSERT_TRUE(ExcelUtils::DeleteRows({2, 4}));
  ASSERT_TRUE(ExcelUtils::AutoFitUsedColumns());
  // The sheet does not exist yet, so it is added and becomes the current one; the cell written
  // next lands there and not in "Data".
  ASSERT_TRUE(ExcelUtils::UseOrAddWorksheet(u"Summary"));
  ASSERT_TRUE(ExcelUtils::SetCellValue(1, 1, COleVariant(u"total")));
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();

  const std::string saved = gmtest::ScratchFolder() + "/saved.xlsx";
  CString path(gm::FromUtf8(saved).c_str());
  static const BYTE params[] = VTS_VARIANT;
  COleVariant name(path);
  // Saving under a new name puts the changes on disk, the only place where the Python reader can
  // see them.
  ExcelUtils::m_workbook.InvokeHelper(0x785, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &name);  // SaveAs
  ASSERT_TRUE(std::filesystem::exists(saved));

  // openpyxl reads the file independently of Excel's object model, so this confirms what was
  // stored and not merely what Excel remembers. It loads formulas as text by default, which is why
  // the cell of "Notes" prints as a formula and not as a number.
  const std::string seen = xltest::RunPython(
      "import sys, openpyxl\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "ws = wb['Data']\n"
      "print(wb.sheetnames)\n"
      "print([[c.value for c in row] for row in ws.iter_rows(min_row=1, max_row=5, max_col=3)])\n"
      "print(ws['A1'].font.b, ws['C1'].font.b, ws['A2'].font.b, ws['C3'].font.i, ws['A3'].alignment.wrap_text)\n"
      "print(ws['A1'].border.bottom.style, ws['A1'].border.bottom.color.indexed)\n"
      "print(ws['A2'].fill.fgColor.indexed, ws['A2'].fill.fill_type)\n"
      "print(ws['B2'].alignment.horizontal, ws['B2'].alignment.vertical)\n"
      "print(ws['A2'].comment.text if ws['A2'].comment else None)\n"
      "print([str(m) for m in ws.merged_cells.ranges])\n"
      "print(round(ws.column_dimensions['A'].width, 2), ws.column_dimensions['A'].customWidth)\n"
      "print(wb['Notes']['B2'].value, wb['Summary']['A1'].value)\n",
      saved);
  // Colours are compared as palette entries, which lie 7 above Excel's ColorIndex: the border's 3
  // is read as 10 and the fill's 6 as 13.
  EXPECT_EQ(seen,
            "['Summary', 'Data', 'Notes']\n"
            "[['Item', 'Qty', 'Price'], ['Nut', 7, 1.25], [None, 'x', 3.125], [None, None, None], ['kept', None, None]]\n"
            "True True False True True\n"
            "medium 10\n"
            "13 solid\n"  // ColorIndex 6 is the palette's entry 13
            "center top\n"
            "checked twice\n"
            "['A5:C5']\n"
            "4.86 True\n"  // "Item" in bold Calibri 11 with its padding
            "=Data!B2*2 total\n");
}

TEST_F(WorksheetData, RunningObjectsAndExcelsWindows) {
  CStringArray names;
  ASSERT_TRUE(ExcelUtils::ListRunningObjects(names));
  std::vector<std::string> listed;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) listed.push_back(gm::ToUtf8(static_cast<LPCTSTR>(names[i])));
  // Exactly two entries, so the test needs this Excel to be the sole program registered with
  // running objects.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], "!{00024500-0000-0000-C000-000000000046}") << "the running Excel";
  EXPECT_NE(listed[1].find("/worksheet_data.xlsx"), std::string::npos) << "its open workbook, by its file";

  long hwnd = 0;
  ExcelUtils::m_excelApp.GetProperty(0x79E, VT_I4, &hwnd);
  HWND main = ExcelUtils::FindExcelMainWindow();
  // The property gives the window handle as a 32-bit integer, so both sides are widened to the
  // same integer type before they are compared.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(main), static_cast<uintptr_t>(hwnd));
  CString caption;
  // Read after the search, so a caption altered while looking for the window and not restored
  // would show up here.
  ExcelUtils::m_excelApp.GetProperty(0x8B, VT_BSTR, &caption);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(caption)), "Excel") << "Excel's own caption is back";

  // A connection found again from the window alone, as for an Excel started elsewhere.
  ExcelUtils::ReleaseExcel();
  // Reset by hand, so a true value below can only have been set by the callback.
  ExcelUtils::m_bAttachedThroughWindow = false;
  // The enumeration hands the callback one window after another below the main window. The
  // connection it finds is also the one TearDown needs to quit Excel.
  EnumChildWindows(main, ExcelUtils::AttachThroughWindow, 0);
  EXPECT_TRUE(ExcelUtils::m_bAttachedThroughWindow);
  ASSERT_NE(ExcelUtils::m_workbook.m_lpDispatch, nullptr);
  CString book;
  ExcelUtils::m_workbook.GetProperty(0x6E, VT_BSTR, &book);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(book)), "worksheet_data.xlsx");
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The queue is a list in which every address is followed by a comma. Splitting it must preserve
// the count: 45 addresses become batches of 20, 20 and 5, exactly 20 stay one batch with no empty
// one behind it, and an empty list gives none.
TEST(FormatQueues, AppliesTwentyAddressesAtATime) {
  struct Case {
    int addresses;
    std::vector<int> batches;
  };
  const Case cases[] = {{45, {20, 20, 5}}, {20, {20}}, {21, {20, 1}}, {1, {1}}, {0, {}}};
  for (const Case& c : cases) {
    CString strList;
    for (int i = 1; i <= c.addresses; ++i) {
      CString strAddress;
      strAddress.Format(u"$A$%d,", i);
      strList += strAddress;
    }
    CStringArray references;
    ExcelUtils::SplitIntoBatches(strList, references);
    std::vector<int> batches;
    for (int i = 0; i < references.GetSize(); ++i) {
      // Counts separators plus one, so 19 commas mean 20 addresses. A comma left at the end would
      // be counted as one address too many.
      int nAddresses = 1;
      for (int j = 0; j < references[i].GetLength(); ++j) nAddresses += references[i][j] == u',' ? 1 : 0;
      batches.push_back(nAddresses);
      EXPECT_NE(references[i].Right(1), CString(u",")) << "a reference never ends with a separator";
    }
    EXPECT_EQ(batches, c.batches) << c.addresses;
  }
}

TEST(StringArrayEx, SortsAndFinds) {
  struct Case {
    std::vector<const char16_t*> items;
    std::vector<std::string> sorted;
  };
  // The empty and the one-item array have no pair to compare, the border cases for a sort that
  // works on neighbours.
  const Case cases[] = {{{}, {}}, {{u"b"}, {"b"}}, {{u"b", u"A", u"c", u"a"}, {"A", "a", "b", "c"}}};
  for (const Case& c : cases) {
    CStringArrayEx array;
    for (const char16_t* item : c.items) array.Add(item);
    array.Sort();
    std::vector<std::string> sorted;
    for (int i = 0; i < array.GetSize(); ++i) sorted.push_back(gm::ToUtf8(static_cast<LPCTSTR>(array[i])));
    EXPECT_EQ(sorted, c.sorted);
  }
  CStringArrayEx array;
  EXPECT_EQ(array.Find(u"x", false), -1);
  for (const char16_t* item : {u"one", u"Two", u"three", u"two"}) array.Add(item);
  // Case decides here: "Two" at index 1 is passed over and the exact match at index 3 is found.
  EXPECT_EQ(array.Find(u"two", true), 3);
  // Both index 1 and index 3 match when case is ignored. The first step looks at indices 0 and 3,
  // so the later item wins; callers cannot count on getting the lowest index.
  EXPECT_EQ(array.Find(u"TWO", false), 3) << "the back is searched at the same step as the front";
  EXPECT_EQ(array.Find(u"Two", true), 1);
  EXPECT_EQ(array.Find(u"ONE", true), -1);
  // Compares an item with its successor without regard to case: "one" precedes "Two", so nothing
  // moves, while "Two" follows "three" and the next call swaps them. By character code both
  // answers would be reversed.
  EXPECT_FALSE(array.SwapIfGreater(0));
  EXPECT_TRUE(array.SwapIfGreater(1));
  bool thrown = false;
  try {
    // Index 3 is the last of four items and has no successor, so the last valid argument is 2.
    array.SwapIfGreater(3);
  } catch (CInvalidArgException* e) {
    thrown = true;
    // MFC exceptions are thrown as pointers, and the handler that ends one has to delete it.
    e->Delete();
  }
  EXPECT_TRUE(thrown) << "beyond the last pair, as CStringArray's own accessors";
  CStringArrayEx copy(array);
  EXPECT_EQ(copy.GetSize(), 4);
}

// The guard sets the variable when constructed and restores the former value when its scope ends.
// A name that the host does not know, or an empty one, must get through both steps without
// disturbing anything.
TEST(SysVarGuard, SetsForTheScopeOnly) {
  SetDimzin(2);
  {
    CSysVarGuard guard(u"DIMZIN", 8);
    EXPECT_EQ(Dimzin(), 8);
  }
  EXPECT_EQ(Dimzin(), 2);
  { CSysVarGuard unknown(u"NOSUCHVAR", 1); }
  { CSysVarGuard empty(u"", 1); }
  SetDimzin(0);
}

// This test has no fixture, so it sets up and takes down COM, the box recorder and Excel by
// itself, in the same order as WorksheetData.
TEST(AutoWrap, CallsByNameAndShowsFailures) {
  CoInitialize(nullptr);
  g_boxes.clear();
  const gm::MessageBoxHandler previous = gm::SetMessageBoxHandler(RecordBox);
  // A null object is refused before any call is made on it, with a message as well as the status;
  // that is the first of the two boxes counted below.
  EXPECT_EQ(AutoWrap(DISPATCH_PROPERTYGET, nullptr, nullptr, u"Version", 0, nullptr), E_INVALIDARG);
  ASSERT_TRUE(ExcelUtils::StartExcel(false));
  VARIANT result;
  // VARIANT has no constructor, so it must be initialised before it can be passed or cleared.
  VariantInit(&result);
  EXPECT_EQ(AutoWrap(DISPATCH_PROPERTYGET, &result, ExcelUtils::m_excelApp.m_lpDispatch, u"Version", 0, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(gm::ToUtf8(result.bstrVal), "16.0");
  // The string in the result belongs to the caller, so it is released here, after its text has
  // been compared.
  VariantClear(&result);
  VARIANT visible;
  VariantInit(&visible);
  visible.vt = VT_BOOL;
  visible.boolVal = VARIANT_TRUE;
  // For a property put, the new value travels as the one argument and no result is asked for.
  EXPECT_EQ(AutoWrap(DISPATCH_PROPERTYPUT, nullptr, ExcelUtils::m_excelApp.m_lpDispatch, u"Visible", 1, &visible), S_OK);
  EXPECT_NE(AutoWrap(DISPATCH_METHOD, nullptr, ExcelUtils::m_excelApp.m_lpDispatch, u"NoSuchMember", 0, nullptr), S_OK);
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[0], "Error: NULL IDispatch passed to AutoWrap()");
  // Stops after the first digits of the status, so the exact error code is left open.
  EXPECT_EQ(g_boxes[1].rfind("AutoWrap(): IDispatch::GetIDsOfNames(\"NoSuchMember\") failed w/err 0x8002", 0), 0u)
      << g_boxes[1];
  // Excel has to be told to quit while the connection still exists; releasing alone would leave it
  // running for the tests that follow.
  ExcelUtils::m_excelApp.InvokeHelper(0x12E, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  ExcelUtils::ReleaseExcel();
  gm::SetMessageBoxHandler(previous);
  CoUninitialize();
}

}  // namespace
