/*
 * Checks how workbooks in a document store are opened and named through the connector add-in of a
 * running Excel, and which message box appears when that fails. Each test gets a scratch folder as
 * the store, announced through an environment variable, and a handler that records boxes instead
 * of showing them. The connector has to be registered before Excel is started. Between them the
 * tests cover a connector that is not registered, one that is registered but not loaded, and one
 * that works.
 */
#include <ProjectWise.h>
#include <gm/MessageBoxHook.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gmtest/Fixture.h>
#include <excel.h>
#include <windows.h>

#include "XlsxFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct Box {
  std::string caption, text;
  UINT type;
};
// Global because the handler is a plain function without a context pointer; SetUp empties it for
// each test.
std::vector<Box> g_boxes;

int RecordBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  g_boxes.push_back({gm::ToUtf8(caption), gm::ToUtf8(text), type});
  // Answers at once as if OK had been pressed, so no test waits for a user.
  return IDOK;
}

class ProjectWise : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    g_boxes.clear();
    m_previous = gm::SetMessageBoxHandler(RecordBox);
    m_store = gmtest::ScratchFolder();
    setenv("GRIDMERE_TEST_PW_STORE", m_store.c_str(), 1);
    std::filesystem::copy_file(xltest::Fixture("automation.xlsx"), m_store + "/Store.xlsx");
  }
  void TearDown() override {
    // The fixture's own reference is dropped first. The loop then quits the registered Excel
    // instances one after another until none is found, so the next test starts a new one.
    m_excel = nullptr;
    IUnknown* running = nullptr;
    while (GetActiveObject(gm::xl::kExcelApplicationClsid, nullptr, &running) == S_OK) {
      Excel::_ApplicationPtr app(running);
      // The smart pointer holds its own reference, so the one from GetActiveObject is given back
      // here.
      running->Release();
      // With alerts on, quitting with an unsaved workbook could ask a question.
      app->PutDisplayAlerts(0, VARIANT_FALSE);
      app->Quit();
    }
    unsetenv("GRIDMERE_TEST_PW_STORE");
    gm::SetMessageBoxHandler(m_previous);
    CoUninitialize();
  }
  void RegisterConnector(DWORD loadBehavior = 3) {
    std::string command = std::string("'") + GM_REGSVR + "' /s '" + GM_TEST_CONNECTOR_MODULE + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Excel\\Addins\\GridmerePW.Connect", 0, KEY_SET_VALUE, &key);
    // Written after the registration so that this value is the one Excel finds: 3 loads the add-in
    // at startup, 0 leaves it registered but unloaded.
    RegSetValueExW(key, u"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&loadBehavior), sizeof loadBehavior);
    RegCloseKey(key);
  }
  void StartExcel() { ASSERT_EQ(m_excel.CreateInstance(u"Excel.Application"), S_OK); }
  std::string ActiveWorkbook() {
    Excel::_WorkbookPtr book = m_excel->GetActiveWorkbook();
    return book ? gm::ToUtf8(static_cast<const WCHAR*>(book->GetFullName(0))) : "";
  }

  gm::MessageBoxHandler m_previous = nullptr;
  std::string m_store;
  Excel::_ApplicationPtr m_excel;
};

TEST_F(ProjectWise, WithoutTheConnectorNormalWorkbooksAreUnaffected) {
  StartExcel();
  m_excel->GetWorkbooks()->Open(gm::FromUtf8(xltest::Fixture("automation.xlsx")).c_str());
  // Asking for the path is silent without the connector; only the attempt to open a store document
  // below raises a box.
  EXPECT_EQ(GetWorkbookPathOnProjectWise(m_excel), _T(""));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(OpenWorkbookOnProjectWise(m_excel, _T("pw:Store.xlsx*"), 0));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].caption, "Gridmere");
  EXPECT_EQ(g_boxes[0].text, "You need to install the component \"Gridmere for ProjectWise\" to open pw:Store.xlsx*.");
  EXPECT_EQ(g_boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(ProjectWise, TheConnectorOpensAndNamesStoreDocuments) {
  RegisterConnector();
  StartExcel();
  m_excel->GetWorkbooks()->Open(gm::FromUtf8(xltest::Fixture("styles.xlsx")).c_str());
  EXPECT_EQ(GetWorkbookPathOnProjectWise(m_excel), _T("")) << "a workbook from the disk";
  ASSERT_TRUE(OpenWorkbookOnProjectWise(m_excel, _T("pw:Store.xlsx*"), 2));
  EXPECT_EQ(ActiveWorkbook(), m_store + "/work/Store.xlsx");
  // The path comes back with a "?" behind it, which tells the working copy from the
  // "pw:Store.xlsx*" that was asked for.
  EXPECT_EQ(GetWorkbookPathOnProjectWise(m_excel), _T("pw:Store.xlsx*?")) << "a working copy";
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ProjectWise, FailuresAreShownInGridmereBoxes) {
  RegisterConnector();
  StartExcel();
  struct Case {
    LPCTSTR path;
    // The first path lacks the "pw:" and is refused as a path; the second is well formed, and the
    // reason after the colon says that the store has no such document.
    const char* message;
  } cases[] = {
      {_T("Store.xlsx"), "Invalid ProjectWise workbook path."},
      {_T("pw:Nope.xlsx*"), "Cannot open pw:Nope.xlsx*: The document is not in the store."},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    EXPECT_FALSE(OpenWorkbookOnProjectWise(m_excel, c.path, 0));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, c.message);
    EXPECT_EQ(g_boxes[0].caption, "Gridmere");
  }
}

TEST_F(ProjectWise, AConnectorNotLoadedInExcelIsNotFound) {
  RegisterConnector(0);
  StartExcel();
  EXPECT_EQ(GetWorkbookPathOnProjectWise(m_excel), _T(""));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(OpenWorkbookOnProjectWise(m_excel, _T("pw:Store.xlsx*"), 0));
  ASSERT_EQ(g_boxes.size(), 1u);
  // The text differs from the one for an unregistered connector, where the user is told to install
  // it.
  EXPECT_EQ(g_boxes[0].text, "Cannot find the component \"Gridmere for ProjectWise\".");
}

}  // namespace
