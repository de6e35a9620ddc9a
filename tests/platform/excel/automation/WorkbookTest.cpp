/*
 * Drives Excel through late-bound IDispatch calls and checks how workbooks and sheets open,
 * activate, save and close. A test starts Excel, takes objects from the application downwards, and
 * compares their properties or the hr, scode and description that Try and TryId hand back, so a
 * refused call is a result like any other. Questions to the user are answered from a queue in
 * CExcelUser, which must be filled before the call that asks. Effects on disk are checked apart
 * from Excel, by comparing bytes or by reading the saved file with openpyxl.
 */
#include <gm/Utf.h>
#include <gm/xl/ExcelUser.h>
#include <gmtest/Fixture.h>
#include <windows.h>

#include "ExcelTestSupport.h"
#include "XlsxFixtures.h"

#include <filesystem>

namespace {

using namespace xlauto;

class Workbook : public CExcelTest {};

// Fills the place of an optional argument that is left out. Arguments go by position, so the ten
// after the read-only flag need it to make up the 13.
const _variant_t kMissing = vtMissing;

// Workbooks.Open by its DISPID 0x2AA with the 13 arguments, as the plug-in calls it.
CallResult OpenByDispid(IDispatch* app, const std::string& path, long updateLinks = 1, long readOnly = 0) {
  IDispatchPtr books = Object(app, u"Workbooks");
  // The variant copies the text into a BSTR of its own, so the temporary string may end with this
  // statement.
  _variant_t file(gm::FromUtf8(path).c_str());
  return TryId(books, 0x2AA, DISPATCH_METHOD,
               {file, _variant_t(updateLinks), _variant_t(readOnly), kMissing, kMissing, kMissing, kMissing, kMissing, kMissing,
                kMissing, kMissing, kMissing, kMissing});
}

TEST_F(Workbook, OpenGivesNamePathAndFullName) {
  IDispatchPtr app = StartExcel();
  std::string path = xltest::Fixture("automation.xlsx");
  CallResult opened = OpenByDispid(app, path);
  ASSERT_EQ(opened.hr, S_OK) << opened.description;
  IDispatchPtr book(opened.value);
  EXPECT_EQ(Text(book, u"Name"), "automation.xlsx");
  EXPECT_EQ(Text(book, u"FullName"), path);
  // For /x/automation.xlsx this is /x, the folder without a closing separator.
  EXPECT_EQ(Text(book, u"Path"), std::filesystem::path(path).parent_path().string());
  EXPECT_TRUE(static_cast<bool>(Get(book, u"Saved")));
  EXPECT_EQ(Text(Object(app, u"ActiveWorkbook"), u"Name"), "automation.xlsx");
  EXPECT_EQ(Text(Object(app, u"ActiveSheet"), u"Name"), "Data");
  // The same file again is the same workbook.
  CallResult again = OpenByDispid(app, path);
  ASSERT_EQ(again.hr, S_OK);
  // Compares object identity: the second Open must hand back the same COM object, and the count
  // below must stay at 1.
  EXPECT_TRUE(IDispatchPtr(again.value) == book);
  EXPECT_EQ(static_cast<LONG>(Get(Object(app, u"Workbooks"), u"Count")), 1);
}

TEST_F(Workbook, OpenRefusesWhatItCannotOpenAndLeavesTheFile) {
  IDispatchPtr app = StartExcel();
  std::string broken = xltest::CopyOfFixture("not_a_zip.xlsx");
  std::string before = gmtest::ReadFileBytes(broken);
  std::string folder = gmtest::ScratchFolder();
  // Puts a file with the name of the fixture opened next into another folder. The paths differ, so
  // the refusal in the third case rests on the file name alone.
  std::filesystem::copy_file(xltest::Fixture("automation.xlsx"), folder + "/styles.xlsx");
  ASSERT_EQ(OpenByDispid(app, xltest::Fixture("styles.xlsx")).hr, S_OK);
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {folder + "/missing.xlsx", "could not find"},
      {broken, "is not a valid workbook"},
      {folder + "/styles.xlsx", "A workbook named 'styles.xlsx' is open already"},
  };
  for (const Case& c : cases) {
    CallResult result = OpenByDispid(app, c.path);
    // The three failures share hr and scode; the description is what tells them apart.
    EXPECT_EQ(result.hr, DISP_E_EXCEPTION) << c.path;
    EXPECT_EQ(result.scode, static_cast<SCODE>(0x800A03EC));
    EXPECT_NE(result.description.find(c.message), std::string::npos) << result.description;
  }
  EXPECT_EQ(gmtest::ReadFileBytes(broken), before);
  EXPECT_FALSE(std::filesystem::exists(folder + "/missing.xlsx"));
  // The one workbook is styles.xlsx, opened before the loop. A refused open must not leave a
  // half-opened entry in the collection.
  EXPECT_EQ(static_cast<LONG>(Get(Object(app, u"Workbooks"), u"Count")), 1);
}

TEST_F(Workbook, AddMakesNumberedNewWorkbooks) {
  IDispatchPtr app = StartExcel();
  IDispatchPtr books = Object(app, u"Workbooks");
  IDispatchPtr first = Object(books, u"Add");
  // The same Add as above, this time by DISPID, so both ways of calling it must work and share one
  // numbering.
  IDispatchPtr second(TryId(books, 0xB5, DISPATCH_METHOD).value);
  EXPECT_EQ(Text(first, u"Name"), "Book1");
  EXPECT_EQ(Text(second, u"Name"), "Book2");
  // Until it is saved, a workbook has no folder, and its full name is just its name.
  EXPECT_EQ(Text(second, u"Path"), "");
  EXPECT_EQ(Text(second, u"FullName"), "Book2");
  EXPECT_EQ(Text(Object(second, u"ActiveSheet"), u"Name"), "Sheet1");
  EXPECT_TRUE(Object(app, u"ActiveWorkbook") == second);
  // Item counts from 1 and also takes a name, ignoring case: "book2" finds Book2. With two
  // workbooks open, 3 is the first index out of range.
  EXPECT_TRUE(IDispatchPtr(Get(books, u"Item", {_variant_t(1L)})) == first);
  EXPECT_TRUE(IDispatchPtr(Get(books, u"Item", {_variant_t(u"book2")})) == second);
  EXPECT_EQ(Try(books, u"Item", DISPATCH_PROPERTYGET, {_variant_t(3L)}).hr, DISP_E_BADINDEX);
  // Closing the active workbook makes the previous one active.
  ASSERT_EQ(Try(second, u"Close", DISPATCH_METHOD, {_variant_t(false)}).hr, S_OK);
  EXPECT_TRUE(Object(app, u"ActiveWorkbook") == first);
  // The test still holds a reference to the closed workbook, so the object lives on, but it must
  // answer calls with this error instead of old data.
  EXPECT_EQ(Try(second, u"Name", DISPATCH_PROPERTYGET).scode, static_cast<SCODE>(0x80010108)) << "a closed workbook";
}

TEST_F(Workbook, WorksheetsAndSheets) {
  IDispatchPtr app = StartExcel();
  IDispatchPtr book = OpenFixture(app, "automation.xlsx");
  IDispatchPtr worksheets = Object(book, u"Worksheets");
  IDispatchPtr sheets = Object(book, u"Sheets");
  // The hidden sheet counts here too: Worksheets has 3 members, and the chart sheet makes 4 in
  // Sheets.
  EXPECT_EQ(static_cast<LONG>(Get(worksheets, u"Count")), 3) << "the chart sheet is no worksheet";
  EXPECT_EQ(static_cast<LONG>(Get(sheets, u"Count")), 4);
  EXPECT_EQ(Text(IDispatchPtr(Get(worksheets, u"Item", {_variant_t(2L)})), u"Name"), "My Sheet");
  IDispatchPtr secret(Get(worksheets, u"Item", {_variant_t(u"SECRET")}));
  EXPECT_EQ(static_cast<LONG>(Get(secret, u"Visible")), 0);
  CallResult activate = Try(secret, u"Activate", DISPATCH_METHOD);
  EXPECT_EQ(activate.hr, DISP_E_EXCEPTION) << "a hidden sheet cannot be activated";
  // Writing 1 shows the sheet, yet the property reads back as -1, so callers must not expect the
  // number they wrote. Once visible, the sheet can be activated, which failed just before.
  Put(secret, u"Visible", _variant_t(1L));
  EXPECT_EQ(static_cast<LONG>(Get(secret, u"Visible")), -1);
  EXPECT_EQ(Try(secret, u"Activate", DISPATCH_METHOD).hr, S_OK);
  EXPECT_EQ(Text(Object(app, u"ActiveSheet"), u"Name"), "Secret");
  EXPECT_EQ(Try(worksheets, u"Item", DISPATCH_PROPERTYGET, {_variant_t(u"Nope")}).hr, DISP_E_BADINDEX);
  // A chart sheet answers as a chart, not as a worksheet.
  IDispatchPtr chart(Get(sheets, u"Item", {_variant_t(u"Chart")}));
  ASSERT_EQ(Try(chart, u"Activate", DISPATCH_METHOD).hr, S_OK);
  IDispatchPtr active = Object(app, u"ActiveSheet");
  // Building the typed pointer queries for the interface and leaves it null if the object lacks
  // it, so these pointers work as type tests.
  Excel::_WorksheetPtr asWorksheet(active);
  EXPECT_FALSE(asWorksheet);
  Excel::_ChartPtr asChart(active);
  EXPECT_TRUE(asChart);
  EXPECT_EQ(Get(app, u"Selection").pdispVal, nullptr) << "a chart sheet has no cells to select";
}

TEST_F(Workbook, LastSaveTimeComesFromTheFileOrTheLastSave) {
  IDispatchPtr app = StartExcel();
  IDispatchPtr book = OpenFixture(app, "automation.xlsx", true);
  IDispatchPtr properties = Object(book, u"BuiltinDocumentProperties");
  // DISPID 0 is the default member: on the collection it looks up a property by name, and on the
  // property found it reads the value.
  IDispatchPtr saved(TryId(properties, 0, DISPATCH_PROPERTYGET, {_variant_t(u"Last Save Time")}).value);
  ASSERT_TRUE(saved);
  CallResult value = TryId(saved, 0, DISPATCH_PROPERTYGET);
  ASSERT_EQ(value.hr, S_OK);
  EXPECT_EQ(value.value.vt, VT_DATE);
  SYSTEMTIME now;
  GetLocalTime(&now);
  DATE today = 0;
  SystemTimeToVariantTime(&now, &today);
  // A DATE counts days, so 1.0 allows a day either way and the clock time is not pinned down.
  EXPECT_NEAR(value.value.date, today, 1.0) << "the fixture was written just now";
  // A new workbook has no save time yet.
  IDispatchPtr fresh = Object(Object(app, u"Workbooks"), u"Add");
  IDispatchPtr none(TryId(Object(fresh, u"BuiltinDocumentProperties"), 0, DISPATCH_PROPERTYGET, {_variant_t(u"Last Save Time")}).value);
  // The property exists in a new workbook and only reading its value fails, whereas an unknown
  // name fails in the lookup itself, with another code.
  EXPECT_EQ(TryId(none, 0, DISPATCH_PROPERTYGET).scode, E_FAIL);
  EXPECT_EQ(TryId(Object(fresh, u"BuiltinDocumentProperties"), 0, DISPATCH_PROPERTYGET, {_variant_t(u"No Such")}).scode,
            E_INVALIDARG);
}

TEST_F(Workbook, SavingAndClosingAskAsExcelDoes) {
  IDispatchPtr app = StartExcel();
  IDispatchPtr book = OpenFixture(app, "automation.xlsx", true);
  std::string path = Text(book, u"FullName");
  IDispatchPtr cell = Object(Object(book, u"ActiveSheet"), u"Range", {_variant_t(u"D1")});
  Put(cell, u"Value", _variant_t(u"changed"));
  EXPECT_FALSE(static_cast<bool>(Get(book, u"Saved")));
  // Close without SaveChanges asks; Cancel keeps the workbook open, No discards.
  gm::xl::CExcelUser::QueueAnswer(IDCANCEL);
  // A cancelled Close still returns S_OK, so only the workbook count shows that it stayed open.
  ASSERT_EQ(Try(book, u"Close", DISPATCH_METHOD).hr, S_OK);
  EXPECT_EQ(static_cast<LONG>(Get(Object(app, u"Workbooks"), u"Count")), 1);
  std::string copy = gmtest::ScratchFolder() + "/copy.xlsx";
  ASSERT_EQ(Try(book, u"SaveCopyAs", DISPATCH_METHOD, {_variant_t(gm::FromUtf8(copy).c_str())}).hr, S_OK);
  EXPECT_FALSE(static_cast<bool>(Get(book, u"Saved"))) << "a copy does not save the workbook";
  EXPECT_EQ(xltest::RunPython("import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1])['Data']['D1'].value)", copy), "changed\n");
  // Yes saves to the workbook's own path before closing, which the read of that file below
  // confirms.
  gm::xl::CExcelUser::QueueAnswer(IDYES);
  ASSERT_EQ(Try(book, u"Close", DISPATCH_METHOD).hr, S_OK);
  EXPECT_EQ(static_cast<LONG>(Get(Object(app, u"Workbooks"), u"Count")), 0);
  EXPECT_EQ(xltest::RunPython("import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1])['Data']['D1'].value)", path), "changed\n");
  // SaveAs over an existing file asks; No fails the call and keeps the file.
  IDispatchPtr fresh = Object(Object(app, u"Workbooks"), u"Add");
  gm::xl::CExcelUser::QueueAnswer(IDNO);
  CallResult refused = Try(fresh, u"SaveAs", DISPATCH_METHOD, {_variant_t(gm::FromUtf8(copy).c_str())});
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(xltest::RunPython("import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1])['Data']['D1'].value)", copy), "changed\n");
  // With alerts off the same SaveAs replaces the file without asking, so no answer is queued for
  // it.
  Put(app, u"DisplayAlerts", _variant_t(false));
  ASSERT_EQ(Try(fresh, u"SaveAs", DISPATCH_METHOD, {_variant_t(gm::FromUtf8(copy).c_str())}).hr, S_OK);
  EXPECT_EQ(Text(fresh, u"Name"), "copy.xlsx");
  // Saving gave the workbook a save time, so the read that fails for a new workbook now works.
  EXPECT_EQ(TryId(Object(fresh, u"BuiltinDocumentProperties"), 0, DISPATCH_PROPERTYGET, {_variant_t(u"Last Save Time")}).hr, S_OK);
}

}  // namespace
