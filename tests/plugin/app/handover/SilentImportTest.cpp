// The silent import against the stand-in Excel with a stand-in add-in window: what
// each request answers, what ShowError the add-in sees, which table is drawn, and that
// a hidden Excel asks nobody anything.
#include <AcadFunc.h>
#include <CExcelSession.h>
#include <ProjectWise.h>
#include <acutads.h>
#include <dbents.h>
#include <dbmtext.h>
#include <dbsymtb.h>
#include <xlslinkinfo.h>
#include <gmtest/DxfCheck.h>
#include <objbase.h>

#include "HandOverFixture.h"

#include <filesystem>
#include <functional>

namespace handovertest {
namespace {

namespace fs = std::filesystem;

// The add-in's window as the request meets it: each request sends one area and
// answers with the next result.
class FakeAddin {
 public:
  // The class is never unregistered, so for a second instance in the process RegisterClassW fails
  // and the window is built on the existing class, which has the same procedure. That is why its
  // result is not looked at.
  FakeAddin() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FakeAddin::Proc;
    wc.lpszClassName = u"GridmereFakeAddin";
    RegisterClassW(&wc);
    m_hWnd = CreateWindowExW(0, u"GridmereFakeAddin", GRIDMERE_ADDIN_WINDOW_CAPTION, 0, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    // The window procedure is static and reaches the object through this pointer, so only one
    // instance may live at a time.
    s_pInstance = this;
  }
  ~FakeAddin() {
    // The window goes while the object can still be reached; after that a request would fall to
    // the default procedure.
    DestroyWindow(m_hWnd);
    s_pInstance = nullptr;
  }
  FakeAddin(const FakeAddin&) = delete;
  FakeAddin& operator=(const FakeAddin&) = delete;

  // Request n answers results[n], counted from 0, and a request beyond the list answers 0. Fill it
  // before the import starts.
  std::vector<LRESULT> results;     // one per request
  std::vector<int> showErrorSeen;   // ShowError during each request

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_IMPORT_REQUEST || !s_pInstance) return DefWindowProcW(hWnd, msg, wParam, lParam);
    FakeAddin& self = *s_pInstance;
    // Taken before the push, the size is the zero-based number of this request.
    const size_t n = self.showErrorSeen.size();
    // The value is read while the request runs, so a setting changed only for its duration is
    // recorded. The -1 tells an absent value from 0 and 1.
    self.showErrorSeen.push_back(CRegistry::GetDword(kGridmereKey, _T("ShowError"), -1));
    // The failing first request sends a cell of its own before it fails.
    const Sender sender;
    // With {7, 0} request 0 sends the one cell "first", no End, and answers 7; request 1 sends the
    // whole area and answers 0. The test then expects only R1C1 to R2C2, so a leftover of the
    // failed request would show up as an extra text. With an empty list the first request already
    // takes the other branch.
    if (n == 0 && self.results.size() > 1) {
      sender.Begin(1, 1);
      auto cell = MakeCell(1, 1, true, _T("$A$1:$B$2"), _T("Prices"));
      CXlsRecordText::Write(cell->Text, _T("first"));
      sender.Cell(*cell);
    } else {
      sender.Area(2, 2, {}, _T("$A$1:$B$2"));
      sender.End();
    }
    return n < self.results.size() ? self.results[n] : 0;
  }

  HWND m_hWnd = nullptr;
  static FakeAddin* s_pInstance;
};

FakeAddin* FakeAddin::s_pInstance = nullptr;

class SilentImportTest : public HandOverTest {
 protected:
  void SetUp() override {
    HandOverTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without COM or
    // its workbooks.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    m_folder = gmtest::ScratchFolder();
    int exitCode = -1;
    const std::string made = gmtest::RunTestScript("e2e/update_workbooks.py", {"make", m_folder}, exitCode);
    ASSERT_EQ(0, exitCode) << made;
  }

  void TearDown() override {
    CoUninitialize();
    HandOverTest::TearDown();
  }

  // One silent import of Prices!A1:B2 of the workbook in an Excel started for it.
  AcDbObjectId Import(const std::string& workbook, bool bVisible) {
    // The settings of a new import; an update would take those stored with the table.
    CGridmereState::FuncState = CGridmereState::kNewImport;
    GridmereSetup setup;
    setup.LoadFromRegistry();
    // Only the loading of the settings needs the new import state. From here the state tells the
    // kind of run: a hidden Excel goes with an update, a visible one with a new import.
    CGridmereState::FuncState = bVisible ? CGridmereState::kNewImport : CGridmereState::kUpdate;
    CGridmereState::ImportFlag = bVisible ? 1 : 0;
    CExcelHandOver handOver;
    EXPECT_TRUE(handOver.Init(nullptr));
    CExcelSession excel;
    SCODE sc = S_OK;
    EXPECT_TRUE(excel.Start(bVisible, sc)) << std::hex << sc;
    xlslinkinfo link;
    link.WorkbookPath = gm::FromUtf8(workbook).c_str();
    link.Worksheet = _T("Prices");
    link.Range = _T("A1:B2");
    const AcDbObjectId blockId = SilentImport(excel, AcGePoint3d(0, 0, 0), &link, &setup, false);
    // Excel is closed before the result is checked, so the next case starts with an Excel of its
    // own. The block id stays usable because the table lies in the drawing.
    excel.CloseAndQuit();
    return blockId;
  }

  static std::vector<std::string> Texts(AcDbObjectId blockId) {
    std::vector<std::string> texts;
    AcDbBlockTableRecord* pBlock = nullptr;
    // A null id cannot be opened and gives an empty list, so "no table" compares equal to a case
    // without texts.
    if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return texts;
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pBlock->newIterator(pIterator);
    for (; !pIterator->done(); pIterator->step()) {
      AcDbEntity* pEntity = nullptr;
      if (pIterator->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* pText = AcDbMText::cast(pEntity)) {
        ACHAR* pszText = pText->contents();
        const std::string text = gm::ToUtf8(pszText);  // after the font codes
        // For "\fArial;R1C1" the last ";" is at 6 and the text from 7 on, "R1C1", is kept. Without
        // a ";" rfind gives npos, npos + 1 wraps to 0 and the whole text stays. A cell text with a
        // ";" of its own would be cut.
        texts.push_back(text.substr(text.rfind(';') + 1));
        // contents() hands out a copy that the caller has to free.
        acutDelString(pszText);
      }
      // An entity that was opened is closed whether it is a text or not; an object left open could
      // not be opened for writing later.
      pEntity->close();
    }
    delete pIterator;
    pBlock->close();
    return texts;
  }

  std::string m_folder;
};

TEST_F(SilentImportTest, RequestsAnswersAndTheShowErrorTheAddinSees) {
  struct Case {
    const char* what;
    bool bVisible;
    std::vector<LRESULT> results;
    std::vector<int> showErrorSeen;
    std::vector<std::string> texts;  // none: no table
    const char* line;
  } cases[] = {
      {"hidden, first fails, second succeeds", false, {7, 0}, {0, 0}, {"R1C1", "R1C2", "R2C1", "R2C2"}, ""},
      {"hidden, both fail", false, {7, 9}, {0, 0}, {}, "Please try again later."},
      {"visible, first fails: the retry shows errors as the user chose", true, {7, 0}, {0, 1},
       {"R1C1", "R1C2", "R2C1", "R2C2"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandLine().clear();
    // The user's own choice is 1, so a 0 seen by the add-in can only come from the import. In the
    // visible case {0, 1} means a quiet first try and a retry under the user's setting.
    CRegistry::SetDword(kGridmereKey, _T("ShowError"), 1);
    FakeAddin addin;
    addin.results = c.results;
    const AcDbObjectId blockId = Import(m_folder + "/north.xlsx", c.bVisible);
    EXPECT_EQ(c.showErrorSeen, addin.showErrorSeen);
    EXPECT_EQ(1, CRegistry::GetDword(kGridmereKey, _T("ShowError"), -1)) << "the user's value is back";
    EXPECT_EQ(c.texts, Texts(blockId)) << CommandLine();
    // A table without texts would pass the comparison above as "no table"; the id tells the two
    // apart.
    EXPECT_EQ(c.texts.empty(), blockId.isNull());
    // An empty line is found at position 0 of whatever was printed, so this check bites only where
    // both requests fail.
    EXPECT_NE(std::string::npos, CommandLine().find(c.line)) << CommandLine();
  }
}

TEST_F(SilentImportTest, WhatCannotBeReadIsOneLineAndNoTable) {
  // The name ends like a workbook, but the path is a directory: it exists and still must be
  // refused.
  fs::create_directory(m_folder + "/folder.xlsx");
  struct Case {
    const char* what;
    std::string workbook;
    bool bWindow;
    const char* line;
  } cases[] = {
      {"no add-in window", m_folder + "/north.xlsx", false, "The Gridmere add-in is not loaded in Excel."},
      {"a folder", m_folder + "/folder.xlsx", true, "is not a workbook file."},
      {"no spreadsheet", m_folder + "/notes.txt", true, "Cannot open "},
      // It said "is not a workbook file." before.
      {"missing", m_folder + "/missing.xlsx", true, "Cannot find "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandLine().clear();
    Boxes().clear();
    // The window lives for one turn of the loop, so the case without a window does not depend on
    // its place in the list.
    std::unique_ptr<FakeAddin> addin;
    if (c.bWindow) addin = std::make_unique<FakeAddin>();
    EXPECT_TRUE(Import(c.workbook, false).isNull());
    // Counts the places where the line occurs, going on one character after each hit. Finding it
    // twice fails as well as not finding it.
    EXPECT_EQ(1u, [&] {
      size_t n = 0;
      for (size_t at = CommandLine().find(c.line); at != std::string::npos; at = CommandLine().find(c.line, at + 1)) ++n;
      return n;
    }()) << CommandLine();
    // The streamed text is evaluated only when the check fails, and then there is a box for
    // front() to return.
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
  }
}

// A workbook whose links cannot be updated makes Excel ask while its alerts are on; the
// hidden Excel of an update asks nobody.
TEST_F(SilentImportTest, AHiddenExcelAsksNoQuestion) {
  int exitCode = -1;
  const std::string linked = m_folder + "/linked.xlsx";
  gmtest::RunTestScript("e2e/update_workbooks.py", {"links", m_folder + "/north.xlsx", linked}, exitCode);
  ASSERT_EQ(0, exitCode);
  FakeAddin addin;
  EXPECT_FALSE(Import(linked, false).isNull()) << CommandLine();
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().caption << ": " << Boxes().front().text;

  // The same open with alerts on does ask.
  CExcelSession excel;
  SCODE sc = S_OK;
  ASSERT_TRUE(excel.Start(true, sc));
  // COM's form of an optional argument left out: an error variant with DISP_E_PARAMNOTFOUND.
  const COleVariant missing(static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR);
  COleDispatchDriver workbook = OpenWorkbookFile(excel.workbooks, gm::FromUtf8(linked).c_str(), COleVariant(3L), missing);
  excel.Remember(workbook);
  excel.CloseAndQuit();
  // This is the counterproof: the linked workbook really raises a question. Without it the empty
  // list after the silent import would prove nothing.
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Microsoft Excel", Boxes().front().caption);
}

// Both conditions must hold for a deletion. The second case has the right folder but no mark, the
// third the mark but another folder, and both files must survive.
TEST(WorkingCopy, OnlyAMarkedCopyInTheTemporaryFolderIsDeleted) {
  WCHAR szTemp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, szTemp);
  const std::string temp = gm::ToUtf8(szTemp);
  const std::string elsewhere = gmtest::ScratchFolder();
  struct Case {
    std::string path;
    bool bMarked;
    bool bDeleted;
  } cases[] = {
      {temp + "/GRMpw1.xlsx", true, true},
      {temp + "/GRMpw2.xlsx", false, false},
      {elsewhere + "/store.xlsx", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    gmtest::WriteFileBytes(c.path, "copy");
    DeleteWorkingCopy(gm::FromUtf8(c.path).c_str(), c.bMarked);
    EXPECT_EQ(c.bDeleted, !fs::exists(c.path));
    // Clears away the copies that were rightly kept; for one already deleted remove just returns
    // false.
    fs::remove(c.path);
  }
}

}  // namespace
}  // namespace handovertest
