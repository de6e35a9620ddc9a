/*
 * Drives ExcelUtils through starting, attaching to, opening and selecting in Excel, and through
 * reading document properties. ExcelUtils keeps its connection in static members (m_excelApp,
 * m_workbook, m_worksheet), so each test works on whatever its previous call left there. Message
 * boxes are diverted into g_boxes, where the tests read what the user would have been told.
 * Several tests depend on no Excel running at their start, which is why TearDown quits every
 * instance it can attach to.
 */
#include <ExcelUtils.h>
#include <gm/MessageBoxHook.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gmtest/Fixture.h>

#include "XlsxFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Cleared by SetUp, so the counts that the tests compare start from zero in each of them.
std::vector<std::string> g_boxes;

// Answering IDOK at once keeps a reported error from halting the run in a dialog.
int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
  g_boxes.push_back(gm::ToUtf8(text));
  return IDOK;
}

class ExcelUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    g_boxes.clear();
    m_previous = gm::SetMessageBoxHandler(RecordBox);
  }
  // The order matters: every Excel is gone before the recorder is removed, so a late report cannot
  // open a real box, and COM is closed last because the steps before it still use it.
  void TearDown() override {
    ExcelUtils::ReleaseExcel();
    QuitAll();
    gm::SetMessageBoxHandler(m_previous);
    CoUninitialize();
  }
  // Each pass attaches to one running Excel, quits it and drops the connection. The loop ends when
  // attaching fails, so it also copes with a test that left more than one instance.
  static void QuitAll() {
    while (ExcelUtils::AttachActiveExcel(false, nullptr, 1, 0)) {
      // Must come before the quit, which would otherwise ask about unsaved workbooks.
      ExcelUtils::m_excelApp.SetProperty(0x157, VT_BOOL, FALSE);  // DisplayAlerts
      ExcelUtils::m_excelApp.InvokeHelper(0x12E, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
      ExcelUtils::ReleaseExcel();
    }
  }
  static CString Path(const std::string& fixture) { return CString(gm::FromUtf8(xltest::Fixture(fixture)).c_str()); }
  static CString TextOf(COleDispatchDriver& driver, DISPID id) {
    CString text;
    driver.GetProperty(id, VT_BSTR, &text);
    return text;
  }
  static CString ActiveWorkbookName() {
    LPDISPATCH book = nullptr;
    ExcelUtils::m_excelApp.GetProperty(0x134, VT_DISPATCH, &book);
    // The driver takes over the reference that GetProperty returned and releases it when it goes
    // out of scope.
    COleDispatchDriver driver(book);
    return TextOf(driver, 0x6E);
  }

  gm::MessageBoxHandler m_previous = nullptr;
};

TEST_F(ExcelUtilsTest, AttachFindsNoExcelWithoutAWord) {
  // True as first argument still gives no message when nothing is running; failing to attach is an
  // ordinary answer here.
  EXPECT_FALSE(ExcelUtils::AttachActiveExcel(true, nullptr, 1, 0));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ExcelUtilsTest, StartReadsTheVersionOnlyWhenMadeVisible) {
  ASSERT_TRUE(ExcelUtils::StartExcel(false));
  // After a hidden start, 0 means that the version was not read, not that Excel is missing.
  EXPECT_EQ(ExcelUtils::m_nExcelVersion, 0);
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  EXPECT_EQ(ExcelUtils::m_nExcelVersion, 16);
  BOOL visible = FALSE;
  ExcelUtils::m_excelApp.GetProperty(0x22E, VT_BOOL, &visible);
  EXPECT_TRUE(visible);
}

TEST_F(ExcelUtilsTest, StartFailsWithTheSystemsTextWhenExcelIsMissing) {
  ASSERT_EQ(gm::xl::RevokeExcelClass(), S_OK);
  EXPECT_FALSE(ExcelUtils::StartExcel(true));
  // Registered again before the assertions below, since a failing ASSERT leaves the test at once
  // and later tests need the class.
  ASSERT_EQ(gm::xl::RegisterExcelClass(), S_OK);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Invalid class string\r\n");
}

TEST_F(ExcelUtilsTest, OpenTakesAnOpenWorkbookAndRefusesASecondOfTheSameName) {
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  CString path = Path("automation.xlsx");
  ASSERT_TRUE(ExcelUtils::OpenWorkbook(path, 1, 0));
  // This copy holds a reference of its own, so the address cannot be reused and comparing pointers
  // really shows that the second open returned the same workbook.
  COleDispatchDriver first = ExcelUtils::m_workbook;
  CString upper = path;
  upper.MakeUpper();
  ASSERT_TRUE(ExcelUtils::OpenWorkbook(upper, 1, 0)) << "the same path in any case";
  EXPECT_EQ(ExcelUtils::m_workbook.m_lpDispatch, first.m_lpDispatch);
  std::string other = gmtest::ScratchFolder() + "/automation.xlsx";
  // The same file name in another folder: Excel cannot hold two open workbooks of one name, so the
  // full path does not help.
  std::filesystem::copy_file(xltest::Fixture("automation.xlsx"), other);
  EXPECT_FALSE(ExcelUtils::OpenWorkbook(CString(gm::FromUtf8(other).c_str()), 1, 0));
  ASSERT_EQ(g_boxes.size(), 1u);
  // Compares just the beginning of the message, leaving the rest of its wording free.
  EXPECT_EQ(g_boxes[0].rfind("A document with the name 'automation.xlsx' is already open.", 0), 0u) << g_boxes[0];
  EXPECT_TRUE(ExcelUtils::OpenWorkbook(Path("styles.xlsx"), 1, 0)) << "another name opens";
  EXPECT_FALSE(ExcelUtils::OpenWorkbook(_T(""), 1, 0));
}

TEST_F(ExcelUtilsTest, AnAutomationErrorIsReportedInExcelsWordsElseWithItsStatus) {
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  const std::string missing = gmtest::ScratchFolder() + "/missing.xlsx";
  EXPECT_FALSE(ExcelUtils::OpenWorkbook(CString(gm::FromUtf8(missing).c_str()), 1, 0));
  ASSERT_EQ(g_boxes.size(), 1u);
  // The status's text alone was "Catastrophic failure", naming neither the file nor the fault.
  EXPECT_EQ(g_boxes[0].rfind("We looked everywhere but could not find '" + missing + "'.", 0), 0u) << g_boxes[0];
  // A bare status brings no description from Excel, so the report falls back to the code in
  // hexadecimal.
  ExcelUtils::ReportOleException(static_cast<SCODE>(0x800A03EC));
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_NE(g_boxes[1].find("ExcelUtils("), std::string::npos);
  EXPECT_NE(g_boxes[1].find("): OLE Execption caught: SCODE = 800a03ec"), std::string::npos) << g_boxes[1];
}

TEST_F(ExcelUtilsTest, UseActiveSheetAddsAWorkbookWhenNoneIsOpen) {
  // Without a connection the call fails with a message and does not start Excel by itself.
  EXPECT_FALSE(ExcelUtils::UseActiveSheet());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Failed to get an instance of Excel!");
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  ASSERT_TRUE(ExcelUtils::UseActiveSheet());
  EXPECT_EQ(TextOf(ExcelUtils::m_workbook, 0x6E), _T("Book1"));
  EXPECT_EQ(TextOf(ExcelUtils::m_worksheet, 0x6E), _T("Sheet1"));
}

TEST_F(ExcelUtilsTest, OpenAndSelectDoesEachStepAskedFor) {
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  CString path = Path("automation.xlsx");
  // False covers the whole request, yet the steps before the failing one stay done: the workbook
  // is open although the sheet was not found.
  EXPECT_FALSE(ExcelUtils::OpenAndSelect(path, _T("No Such Sheet"), _T("A1"), 1, 0));
  EXPECT_NE(ExcelUtils::m_workbook.m_lpDispatch, nullptr) << "the workbook was opened";
  // An empty address skips the cell selection and still succeeds. The sheet is found whatever the
  // case of the name given, and keeps its own spelling.
  EXPECT_TRUE(ExcelUtils::OpenAndSelect(path, _T("my sheet"), _T(""), 1, 0));
  EXPECT_EQ(TextOf(ExcelUtils::m_worksheet, 0x6E), _T("My Sheet"));
  ASSERT_TRUE(ExcelUtils::OpenAndSelect(path, _T("Data"), _T("B2:C3"), 1, 0));
  LPDISPATCH selection = nullptr;
  ExcelUtils::m_excelApp.GetProperty(0x93, VT_DISPATCH, &selection);
  COleDispatchDriver range(selection);
  EXPECT_EQ(TextOf(range, 0xEC), _T("$B$2:$C$3"));
  EXPECT_FALSE(ExcelUtils::OpenAndSelect(_T(""), _T("Data"), _T("A1"), 1, 0));
}

// Two open workbooks with a "Sheet1" each: reopening the first must select the first's
// sheet. Taking Excel's active workbook instead selected the other workbook's Sheet1.
TEST_F(ExcelUtilsTest, ReopeningAWorkbookSelectsItsOwnSheet) {
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  CString first = Path("rich_text.xlsx");
  ASSERT_TRUE(ExcelUtils::OpenWorkbook(first, 1, 0));
  ASSERT_TRUE(ExcelUtils::OpenWorkbook(Path("merged.xlsx"), 1, 0));
  EXPECT_EQ(ActiveWorkbookName(), _T("merged.xlsx"));
  ASSERT_TRUE(ExcelUtils::OpenAndSelect(first, _T("Sheet1"), _T("A1"), 1, 0));
  EXPECT_EQ(ActiveWorkbookName(), _T("rich_text.xlsx")) << "the reopened workbook is activated";
  LPDISPATCH parent = nullptr;
  // Asks the sheet for its parent, because both sheets are called Sheet1 and the sheet's own name
  // would prove nothing.
  ExcelUtils::m_worksheet.GetProperty(0x96, VT_DISPATCH, &parent);
  COleDispatchDriver book(parent);
  EXPECT_EQ(TextOf(book, 0x6E), _T("rich_text.xlsx")) << "the worksheet is the reopened workbook's";
}

TEST_F(ExcelUtilsTest, GetExcelVersionQuitsAnExcelItStarted) {
  EXPECT_EQ(ExcelUtils::GetExcelVersion(), _T("16.0"));
  EXPECT_FALSE(ExcelUtils::AttachActiveExcel(false, nullptr, 1, 0)) << "the Excel it started has quit";
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  // Drops the connection while Excel keeps running, so the next call has to attach instead of
  // starting one.
  ExcelUtils::ReleaseExcel();
  EXPECT_EQ(ExcelUtils::GetExcelVersion(), _T("16.0"));
  EXPECT_NE(ExcelUtils::m_excelApp.m_lpDispatch, nullptr) << "an attached Excel stays attached";
}

TEST_F(ExcelUtilsTest, LastSaveTime) {
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  // Taken before the workbook is added, so that a current time read afterwards cannot be earlier.
  COleDateTime before = COleDateTime::GetCurrentTime();
  ASSERT_TRUE(ExcelUtils::AddWorkbook());
  COleDateTime date;
  EXPECT_TRUE(ExcelUtils::GetLastSaveTime(ExcelUtils::m_workbook, date));
  EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
  EXPECT_GE(date, before) << "a workbook never saved: the current time";
  ASSERT_TRUE(ExcelUtils::OpenWorkbook(Path("automation.xlsx"), 1, 0));
  EXPECT_TRUE(ExcelUtils::GetLastSaveTime(ExcelUtils::m_workbook, date));
  EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
  // A DATE counts days, so 1.0 allows a difference of one day in either direction.
  EXPECT_NEAR(static_cast<DATE>(date), static_cast<DATE>(before), 1.0) << "the fixture was written today";
  EXPECT_NE(ExcelUtils::m_workbook.m_lpDispatch, nullptr) << "the caller's driver is kept";
}

// A property the workbook has no value for: the read fails, and says so (it used to
// answer true with an empty value).
TEST_F(ExcelUtilsTest, AnUnreadableDocumentPropertyIsAFailure) {
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  ASSERT_TRUE(ExcelUtils::OpenWorkbook(Path("automation.xlsx"), 1, 0));
  COleVariant value;
  // GetDocumentProperty uses up the driver it is given, so it gets a copy and m_workbook stays
  // attached. The copy has to be assigned again before the second call.
  COleDispatchDriver copy = ExcelUtils::m_workbook;
  EXPECT_FALSE(ExcelUtils::GetDocumentProperty(copy, _T("Last Print Date"), value));
  EXPECT_EQ(copy.m_lpDispatch, nullptr) << "the driver was taken over and released";
  copy = ExcelUtils::m_workbook;
  ASSERT_TRUE(ExcelUtils::GetDocumentProperty(copy, _T("Last Save Time"), value));
  EXPECT_EQ(value.vt, VT_DATE);
  EXPECT_TRUE(g_boxes.empty()) << "property reads report nothing";
}

// A workbook that is gone: the read fails. The failure used to come back as the current
// time with a valid status, indistinguishable from a real date.
TEST_F(ExcelUtilsTest, LastSaveTimeOfAClosedWorkbookIsAFailure) {
  ASSERT_TRUE(ExcelUtils::StartExcel(true));
  ASSERT_TRUE(ExcelUtils::OpenWorkbook(Path("automation.xlsx"), 1, 0));
  // Holds its own reference, so there is still an object to call once the workbook has been
  // closed.
  COleDispatchDriver book = ExcelUtils::m_workbook;
  static const BYTE params[] = VTS_VARIANT;
  COleVariant no(false);
  book.InvokeHelper(0x115, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &no);
  // Leaves the count below to the failed read alone.
  g_boxes.clear();
  COleDateTime date;
  EXPECT_FALSE(ExcelUtils::GetLastSaveTime(book, date));
  EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(g_boxes.size(), 1u) << "the automation error is reported";
}

}  // namespace
