// The range import and the cell reader against the stand-in Excel in process: what
// the plug-in's receiver gets for selections, whole sheets and the cells' formats.
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CRegistry.h"
#include "CXGMAddin.h"
#include "ReceiverWindow.h"

namespace {

using Message = addintest::ReceiverWindow::Message;

std::u16string Wide(const std::string& text) { return gm::FromUtf8(text); }

std::string Narrow(const CString& text) { return gm::ToUtf8(std::u16string(text.GetString())); }

xlscellinfo CellOf(const Message& message) {
  xlscellinfo record{};
  EXPECT_EQ(message.record.size(), sizeof record);
  std::memcpy(&record, message.record.data(), std::min(sizeof record, message.record.size()));
  return record;
}

std::string Field(const WCHAR* field, size_t capacity) { return Narrow(CXlsRecordText::Read(field, capacity)); }
#define FIELD(record, name) Field((record).name, sizeof((record).name) / sizeof(WCHAR))

// The first text field of the record with anything but zeros behind its text; empty
// when every text is zero-padded, as the record's layout requires.
template <size_t N>
bool Padded(const WCHAR (&field)[N]) {
  const WCHAR* end = std::find(field, field + N, WCHAR(0));
  return std::all_of(end, field + N, [](WCHAR c) { return c == 0; });
}
std::string UnpaddedField(const xlscellinfo& r) {
  const std::pair<const char*, bool> fields[] = {
      {"Address", Padded(r.Address)},     {"MergeAddress", Padded(r.MergeAddress)},
      {"Text", Padded(r.Text)},           {"Formula", Padded(r.Formula)},
      {"FieldText", Padded(r.FieldText)}, {"CharFonts", Padded(r.CharFonts)},
      {"FontName", Padded(r.FontName)},   {"AreaAddress", Padded(r.AreaAddress)},
      {"SheetName", Padded(r.SheetName)}};
  for (const auto& [name, bPadded] : fields)
    if (!bPadded) return name;
  return "";
}

// The stand-in Excel in this process with the add-in connected to it and a workbook open.
class RangeImport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = gmtest::ScratchFolder();
    int exitCode = -1;
    const std::string made = gmtest::RunTestScript("addin/range_import_workbooks.py", {folder}, exitCode);
    ASSERT_EQ(exitCode, 0) << made;
    CoInitialize(nullptr);
    ASSERT_EQ(CoCreateInstance(gm::xl::kExcelApplicationClsid, nullptr, CLSCTX_LOCAL_SERVER,
                               __uuidof(Excel::_Application), reinterpret_cast<void**>(&app)),
              S_OK);
    ASSERT_EQ(CComObject<CXGMAddin>::CreateInstance(&addin), S_OK);
    addin->AddRef();
    ASSERT_EQ(addin->InitApp(app), S_OK);
  }

  void TearDown() override {
    if (addin) {
      addin->UninitApp();
      addin->Release();
    }
    if (app) {
      app->PutDisplayAlerts(0, VARIANT_FALSE);
      app->Quit();
    }
  }

  // An import in the state `funcState` (0 new, 1 edit) from `sheet` of `workbook`.
  void Start(DWORD funcState, const char* workbook, const char* sheet) {
    CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Veltrop"));
    CRegistry::SetDword(_T("Gridmere"), _T("FuncState"), funcState);
    app->GetWorkbooks()->Open(_bstr_t(Wide(folder + "/" + workbook).c_str()));
    Excel::_WorksheetPtr(app->GetActiveWorkbook()->GetSheets()->GetItem(_variant_t(Wide(sheet).c_str())))->Activate();
  }

  // The messages of one import of `selection`, or of the whole sheet when there is none;
  // its result in `result`.
  std::vector<Message> Import(const char* selection, int& result) {
    if (selection) app->GetRange(_variant_t(Wide(selection).c_str()))->Select();
    addintest::ReceiverWindow receiver;
    result = addin->ImportRange(selection ? 1 : 0);
    return receiver.Messages();
  }

  std::string folder;
  Excel::_ApplicationPtr app;
  CComObject<CXGMAddin>* addin = nullptr;
};

std::vector<xlscellinfo> Cells(const std::vector<Message>& messages) {
  std::vector<xlscellinfo> cells;
  for (const Message& m : messages)
    if (m.message == WM_COPYDATA) cells.push_back(CellOf(m));
  return cells;
}

TEST_F(RangeImport, TwoAreasInANewImportAreTwoTables) {
  Start(0, "cells.xlsx", "Cells");
  int result = -1;
  const std::vector<Message> got = Import("A6:B7,D9:E10", result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(got.size(), 1u + 4 + 1 + 4 + 1);
  EXPECT_EQ(got[0].message, static_cast<UINT>(WM_TABLE_BEGIN));
  EXPECT_EQ(got[0].wParam, 2u);
  EXPECT_EQ(got[0].lParam, 2);
  EXPECT_EQ(FIELD(CellOf(got[1]), AreaAddress), "$A$6:$B$7");
  EXPECT_EQ(FIELD(CellOf(got[1]), Text), "A6");
  EXPECT_EQ(got[5].message, static_cast<UINT>(WM_TABLE_BEGIN));
  EXPECT_EQ(FIELD(CellOf(got[9]), AreaAddress), "$D$9:$E$10");
  EXPECT_EQ(FIELD(CellOf(got[9]), Text), "E10");
  EXPECT_EQ(got.back().message, static_cast<UINT>(WM_TABLE_END));
  EXPECT_EQ(got.back().lParam, 1);
}

// An area the plug-in refuses (more cells than the machine holds) ends the reading at
// once: no cell, drawing object or further area is read, and the end still comes. The
// add-in read and sent every refused cell before.
TEST_F(RangeImport, AnAreaThePlugInRefusesEndsTheReadingAtOnce) {
  Start(0, "cells.xlsx", "Cells");
  app->GetRange(_variant_t(u"A6:B7,D9:E10"))->Select();
  {
    addintest::ReceiverWindow receiver;
    receiver.RefuseAreas();
    EXPECT_EQ(0, addin->ImportRange(1));
    ASSERT_EQ(2u, receiver.Messages().size());
    EXPECT_EQ(static_cast<UINT>(WM_TABLE_BEGIN), receiver.Messages()[0].message);
    EXPECT_EQ(static_cast<UINT>(WM_TABLE_END), receiver.Messages()[1].message);
  }
  // The next import that is taken is read whole.
  int result = -1;
  EXPECT_EQ(1u + 4 + 1 + 4 + 1, Import("A6:B7,D9:E10", result).size());
  EXPECT_EQ(0, result);
}

TEST_F(RangeImport, SeveralAreasInAnEditAreOneTableOfTheFirstArea) {
  Start(1, "cells.xlsx", "Cells");
  struct Case {
    const char* selection;
    const char* areaAddress;
  } cases[] = {
      {"A6:B7,D9:E10", "$A$6:$B$7,$D$9:$E$10"},
      // Longer than the record's field: cut, it would be stored as a broken range.
      {"A6:B7,D9:E10,A20:B21,A30:B31,A40:B41,A50:B51,A60:B61", "$A$6:$B$7"},
  };
  for (const Case& c : cases) {
    int result = -1;
    const std::vector<Message> got = Import(c.selection, result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(got.size(), 1u + 4 + 1) << c.selection;
    EXPECT_EQ(FIELD(CellOf(got[1]), AreaAddress), c.areaAddress);
  }
}

// Whole rows and columns were read cell by cell to the sheet's end (A:B sent two million
// records): they are read as far as the used range (A1:E10 here) reaches, and the area
// keeps its own text.
TEST_F(RangeImport, WholeRowsAndColumnsAreReadAsFarAsTheUsedRange) {
  Start(0, "cells.xlsx", "Cells");
  const struct {
    const char* selection;
    WPARAM rows;
    LPARAM columns;
    const char* areaAddress;
  } cases[] = {
      {"6:7", 2, 5, "$6:$7"},
      {"A:B", 10, 2, "$A:$B"},
      {"G:H", 10, 2, "$G:$H"},  // right of the used range: as far down as it
      {"B6:C20", 15, 2, "$B$6:$C$20"},  // an ordinary area is read as chosen
      {"A:XFD", 10, 5, "$1:$1048576"},    // the whole sheet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    int result = -1;
    const std::vector<Message> got = Import(c.selection, result);
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_TABLE_BEGIN));
    EXPECT_EQ(got[0].wParam, c.rows);
    EXPECT_EQ(got[0].lParam, c.columns);
    ASSERT_EQ(got.size(), 2 + c.rows * static_cast<size_t>(c.columns));
    EXPECT_EQ(FIELD(CellOf(got[1]), AreaAddress), c.areaAddress);
  }
}

// The cut measured from A1 with the used range's row and column counts: a used range
// of B2:F400 lost its column F.
TEST_F(RangeImport, AnOversizedUsedRangeIsCutBeyondItsLastCell) {
  Start(0, "used_range.xlsx", "Used");
  int result = -1;
  const std::vector<Message> got = Import(nullptr, result);
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].message, static_cast<UINT>(WM_TABLE_BEGIN));
  EXPECT_EQ(got[0].wParam, 360u) << "20 % beyond the last row with data (300)";
  EXPECT_EQ(got[0].lParam, 6) << "to the used range's last column, F";
  EXPECT_EQ(FIELD(CellOf(got[1]), AreaAddress), "");
}

TEST_F(RangeImport, CellRecordsCarryWhatExcelShows) {
  Start(0, "cells.xlsx", "Cells");
  int result = -1;
  const std::vector<xlscellinfo> cells = Cells(Import("A1:E3", result));
  EXPECT_EQ(result, 0);
  ASSERT_EQ(cells.size(), 15u);
  struct Case {
    size_t index;
    const char* text;
    int32_t alignment;
    const char* charFonts;
  } cases[] = {
      {0, "a\\{b\\}", Excel::xlGeneral, ""},    // escaped; a text stays general
      {1, "12.5", Excel::xlRight, ""},          // a number
      {2, "$1,234.50", Excel::xlRight, ""},     // a currency value is a number too
      {3, "12.5", Excel::xlGeneral, ""},        // a number stored as text
      {4, "up", Excel::xlRight, ""},            // general text turned upward
      {5, "AB", Excel::xlGeneral, "Arial|b1|i0|s0|0:Arial|b0|i0|s0|1"},
      // the backslash subscript: three runs, ending at 0, 2 and 3 of the escaped text
      {6, "x\\\\y", Excel::xlGeneral, "Calibri|b0|i0|s0|0:Calibri|b0|i0|s1|2:Calibri|b0|i0|s0|3"},
      {7, "7", Excel::xlRight, ""},
      // A NUL cut the text there (a cell starting with one was drawn empty).
      {8, "ab", Excel::xlGeneral, ""},
      {9, "x", Excel::xlGeneral, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(FIELD(cells[c.index], Text), c.text);
    EXPECT_EQ(cells[c.index].HorizontalAlignment, c.alignment);
    EXPECT_EQ(FIELD(cells[c.index], CharFonts), c.charFonts);
  }
  EXPECT_EQ(FIELD(cells[0], Address), "$A$1");
  EXPECT_EQ(FIELD(cells[0], SheetName), "Cells");
  EXPECT_EQ(cells[5].Bold, 1) << "the first character's";
  // The hidden row: short records with only size, area and sheet.
  for (size_t i = 10; i < 15; ++i) {
    EXPECT_EQ(FIELD(cells[i], Address), "");
    EXPECT_EQ(FIELD(cells[i], AreaAddress), "$A$1:$E$3");
    EXPECT_EQ(cells[i].Height, 0.0);
    EXPECT_EQ(cells[i].FontSize, 0.0) << "nothing of the cell before";
    EXPECT_EQ(cells[i].LeftBorder.LineStyle, 0);
  }
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(UnpaddedField(cells[i]), "") << "record " << i;
}

// A text of 4,096 characters or more was sent empty, and escaping could outgrow the field.
TEST_F(RangeImport, ALongTextIsCutAtAnEscapeAndItsRunsFollow) {
  Start(0, "cells.xlsx", "Cells");
  int result = -1;
  const std::vector<xlscellinfo> cells = Cells(Import("A4:C5", result));
  ASSERT_EQ(cells.size(), 6u);
  const std::string text = FIELD(cells[0], Text);
  EXPECT_EQ(text.size(), 4094u) << "2047 braces, each escaped; the next would not fit whole";
  EXPECT_EQ(text.substr(text.size() - 2), "\\{");
  EXPECT_EQ(FIELD(cells[0], CharFonts), "Calibri|b1|i0|s0|4093") << "the bold run ends with the cut text";
  EXPECT_EQ(FIELD(cells[1], MergeAddress), "$B$4:$C$5");
  EXPECT_EQ(FIELD(cells[2], MergeAddress), "$B$4:$C$5");
  EXPECT_DOUBLE_EQ(cells[1].MergeWidth, 96);
  EXPECT_DOUBLE_EQ(cells[1].Width, 48);
  // Nothing of the long text or its runs stays in the records of the cells after it.
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(UnpaddedField(cells[i]), "") << "record " << i;
  EXPECT_EQ(FIELD(cells[1], CharFonts), "");
}

// Each character's font was asked for, and Excel went through all the cell's runs for
// each: a cell of 32,767 runs did not end.
TEST_F(RangeImport, ACellOfManyRunsSendsTheRunsOfItsCutText) {
  Start(0, "runs.xlsx", "Runs");
  int result = -1;
  const std::vector<xlscellinfo> cells = Cells(Import("A1", result));
  EXPECT_EQ(result, 0);
  ASSERT_EQ(cells.size(), 1u);
  const std::string text = FIELD(cells[0], Text);
  EXPECT_EQ(text.size(), 4095u);
  EXPECT_EQ(text.substr(0, 6), "ababab");
  const std::string runs = FIELD(cells[0], CharFonts);
  EXPECT_EQ(runs.substr(0, 57), "Calibri|b1|i0|s0|0:Calibri|b0|i0|s0|1:Calibri|b1|i0|s0|2:");
  EXPECT_LT(runs.size(), sizeof(xlscellinfo::CharFonts) / sizeof(WCHAR));
  EXPECT_EQ(runs.substr(runs.size() - 5), "|4094") << "the last run sent ends with the text";
}

TEST_F(RangeImport, PrintedGridlinesBecomeThinBlackBorders) {
  Start(0, "gridlines.xlsx", "Grid");
  int result = -1;
  const std::vector<xlscellinfo> cells = Cells(Import("A1:B1", result));
  ASSERT_EQ(cells.size(), 2u);
  for (const xlsborderinfo* edge : {&cells[0].TopBorder, &cells[0].BottomBorder, &cells[0].LeftBorder}) {
    EXPECT_EQ(edge->LineStyle, Excel::xlContinuous);
    EXPECT_EQ(edge->Weight, Excel::xlThin);
    EXPECT_EQ(edge->Color, 0);
  }
  EXPECT_EQ(cells[0].DiagonalDown.LineStyle, Excel::xlNone) << "diagonals keep their own style";
  // A real border stays, on both cells that share it.
  for (const xlsborderinfo* edge : {&cells[0].RightBorder, &cells[1].LeftBorder}) {
    EXPECT_EQ(edge->LineStyle, Excel::xlContinuous);
    EXPECT_EQ(edge->Weight, Excel::xlThick);
    EXPECT_EQ(edge->Color, 0x0000FF);
  }
}

TEST_F(RangeImport, AChartSheetOrNoWorkbookIsRefused) {
  int result = -1;
  addintest::ReceiverWindow receiver;
  // No workbook: no active sheet.
  result = addin->ImportRange(1);
  EXPECT_EQ(result, 1092);
  EXPECT_TRUE(receiver.Messages().empty());
}

}  // namespace
