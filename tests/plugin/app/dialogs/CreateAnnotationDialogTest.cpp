// The create annotation dialog against the stand-in Excel, driven as a person would,
// switching to Excel and back while the dialog is open.
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/UiDriver.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelUser.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "AnnotationText.h"
#include "CCreateAnnotationDialog.h"

#include <memory>

namespace {

using gmtest::ScriptedUi;

// Each scripted step finds its dialog by this title.
const char16_t* const kCaption = u"Create Annotation Link";

std::string U8(const CString& text) { return gm::ToUtf8(text.GetString()); }

TEST(AnnotationText, CharactersFrom128OnAreEscaped) {
  EXPECT_EQ(CString(_T("caf\\U+00E9")), EscapeAnnotationText(_T("caf\u00e9")));
  // Text below 128 passes unchanged, including the braces.
  EXPECT_EQ(CString(_T("plain {text} 12")), EscapeAnnotationText(_T("plain {text} 12")));
  EXPECT_EQ(CString(_T("\\U+00D8 12")), EscapeAnnotationText(_T("\u00d8 12")));
  // A character above U+FFFF is escaped as its two UTF-16 units: 0x1F4C5 - 0x10000 = 0xF4C5, whose
  // upper bits give D800 + 3D and whose lower ten bits give DC00 + C5.
  EXPECT_EQ(CString(_T("\\U+D83D\\U+DCC5")), EscapeAnnotationText(_T("\U0001F4C5")));
}

// Each test starts Excel through StartExcel, queues its steps in a ScriptedUi and passes m_excel
// to the dialog. The steps are played while DoModal runs, so they must be queued before it, and
// control values are copied out by Inspect while the window still exists.
class CreateAnnotationDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);  // the host's thread is an OLE apartment
    m_db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
    // Script steps that begin with 'XL are carried out by this handler, which acts on Excel in the
    // user's place.
    gm::ui::RegisterApplication(u"XL", [](const std::u16string& command) { gm::xl::CExcelUser::RunCommand(command); });
    const std::string folder = gmtest::ScratchFolder();
    // Starts at -1, so a script that never ran does not pass for a success.
    int exitCode = -1;
    const std::string made = gmtest::RunTestScript("e2e/link_workbooks.py", {"make", folder}, exitCode);
    ASSERT_EQ(0, exitCode) << made;
    m_workbook = folder + "/notes.xlsx";
  }
  void TearDown() override {
    // The Excel reference goes first: it must be given up before Excel quits and before
    // CoUninitialize, whereas the member's destructor would run only after both.
    m_excel.ReleaseDispatch();
    gm::xl::CExcelUser::QuitExcel();
    gm::ui::RegisterApplication(u"XL", nullptr);
    // The host must stop pointing at the database before it is deleted.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    m_db.reset();
    CoUninitialize();
  }

  // A running Excel, with the notes workbook open when asked, as the command hands it over.
  void StartExcel(bool bOpenNotes) {
    // The workbook is opened in either case because that brings Excel up; closing it again leaves
    // Excel running with no workbook.
    const gm::xl::CUserResult opened = gm::xl::CExcelUser::OpenWorkbook(gm::FromUtf8(m_workbook));
    ASSERT_TRUE(opened.ok) << gm::ToUtf8(opened.message);
    if (bOpenNotes) {
      ASSERT_TRUE(gm::xl::CExcelUser::Select(u"Notes!A1").ok);
    } else {
      ASSERT_TRUE(gm::xl::CExcelUser::CloseWorkbook().ok);
    }
    CLSID clsid;
    ASSERT_EQ(S_OK, CLSIDFromProgID(u"Excel.Application", &clsid));
    IUnknown* pUnknown = nullptr;
    // Finds the instance that is already running and does not start another.
    ASSERT_EQ(S_OK, GetActiveObject(clsid, nullptr, &pUnknown));
    IDispatch* pDispatch = nullptr;
    // This adds a reference of its own, so the first pointer is released right after. The new
    // reference passes to m_excel, which is why pDispatch is not released here.
    pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch));
    pUnknown->Release();
    m_excel.AttachDispatch(pDispatch);
  }

  static std::string Text(HWND hDlg, int nId) {
    WCHAR buffer[512] = {};
    ::GetDlgItemTextW(hDlg, nId, buffer, 512);
    return gm::ToUtf8(buffer);
  }

  std::unique_ptr<AcDbDatabase> m_db;
  std::string m_workbook;
  COleDispatchDriver m_excel;
};

TEST_F(CreateAnnotationDialogTest, SwitchingToExcelAndBackShowsTheNewCell) {
  StartExcel(true);
  ScriptedUi ui;
  std::string before, after, cell;
  ui.Inspect(kCaption, [&](HWND hDlg) { before = Text(hDlg, 210); });
  // Selecting in Excel takes the activation from the dialog. Its return makes the dialog read the
  // active cell again, so the second Inspect must see B2.
  ui.On(kCaption, {u"'XL SELECT Notes!B2"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    after = Text(hDlg, 210);
    cell = Text(hDlg, 207);
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  CCreateAnnotationDialog dlg;
  dlg.m_excel = m_excel;
  ASSERT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ("plain text", before);
  // The dialog shows the cell's text as it is, while m_strTextContent holds the escaped form: the
  // first three bytes are U+65E5 and become \U+65E5.
  EXPECT_EQ("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xC3\x98 12", after) << "no Refresh was pressed";
  EXPECT_EQ("$B$2", cell);
  EXPECT_EQ("\\U+65E5\\U+672C\\U+8A9E \\U+00D8 12", U8(dlg.m_strTextContent));
  EXPECT_EQ("Notes", U8(dlg.m_strWorksheet));
  EXPECT_EQ(m_workbook, U8(dlg.m_strWorkbook));
  EXPECT_EQ("Standard", U8(dlg.m_strTextStyle));
  EXPECT_EQ(0, dlg.m_nJustification);
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
}

// Without a workbook the dialog says so in itself: no box takes the activation away
// and gives it back (which would read Excel again), and Cancel is reached.
TEST_F(CreateAnnotationDialogTest, ExcelWithoutAWorkbookIsReportedInTheDialog) {
  StartExcel(false);
  ScriptedUi ui;
  std::string status;
  ui.On(kCaption, {u"'XL SHOW", u"CLICK Refresh"});
  ui.Inspect(kCaption, [&](HWND hDlg) { status = Text(hDlg, 220); });
  // OK is refused with a box and leaves the dialog open, so Cancel is still needed to end it.
  ui.On(kCaption, {u"CLICK IDOK", u"CLICK IDCANCEL"});
  CCreateAnnotationDialog dlg;
  dlg.m_excel = m_excel;
  EXPECT_EQ(IDCANCEL, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ("Failed to find an active workbook. Please open a workbook first.", status);
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  // A search limited to position 0 finds the text only at the start, so 0 means that the box
  // begins with it.
  EXPECT_EQ(0u, ui.Boxes()[0].rfind(u"Veltrop Gridmere: You don't save the original workbook.", 0))
      << "only OK's own checks show a box";
}

TEST_F(CreateAnnotationDialogTest, ChecksOfTheChoices) {
  StartExcel(true);
  ScriptedUi ui;
  // The flags start as the opposite of what is expected, so an Inspect that never ran fails the
  // test.
  bool bStyleEnabled = true, bHeightEnabled = true, bRelativeChecked = true;
  // Heights 0 and -1 are each refused on OK, and checking 211 is refused at once: three boxes in
  // this order, with the dialog still open.
  ui.On(kCaption, {u"SET 202 0", u"CLICK IDOK", u"SET 202 -1", u"CLICK IDOK", u"CHECK 211"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    bRelativeChecked = ::IsDlgButtonChecked(hDlg, 211) == BST_CHECKED;
  });
  // The height is typed before 213 is checked, because that choice disables the height and style
  // controls. The typed 2.5 is still returned.
  ui.On(kCaption, {u"SET 202 2.5", u"SET 204 30", u"PICK 201 \"Middle center\"", u"CHECK 213"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    bStyleEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, 200));
    bHeightEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, 202));
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  CCreateAnnotationDialog dlg;
  dlg.m_excel = m_excel;
  ASSERT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  const std::vector<std::u16string> expected{
      u"Veltrop Gridmere: The text height must be positive and nonzero.",
      u"Veltrop Gridmere: The text height must be positive and nonzero.",
      u"Veltrop Gridmere: Current drawing and the current worksheet must be saved before importing an active cell with "
      u"a relative path."};
  EXPECT_EQ(expected, ui.Boxes()) << ui.Transcript();
  EXPECT_FALSE(bRelativeChecked) << "a drawing never saved has no relative path";
  EXPECT_FALSE(bStyleEnabled);
  EXPECT_FALSE(bHeightEnabled);
  EXPECT_EQ(1, dlg.m_nLinkMode);
  EXPECT_EQ(2.5, dlg.m_dHeight);
  EXPECT_EQ(30.0, dlg.m_dRotation);
  // "Middle center" is returned as 10; the untouched choice in the first test gives 0.
  EXPECT_EQ(10, dlg.m_nJustification);
}

}  // namespace
