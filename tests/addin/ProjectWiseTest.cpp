// The ProjectWise check before an import, against a connector that Excel loads as a
// COM add-in and that answers as it is told.
#include <gm/ComClasses.h>
#include <gm/Utf.h>
#include <gmtest/ComFakes.h>
#include <gmtest/Registry.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddinFixture.h"
#include "ProjectWiseConnector.h"

namespace {

constexpr CLSID kConnectorClsid = gm::detail::GuidFromText("88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5");

// What the fake connector answers and the log of what it was asked. It is global because the class
// factory creates the connector, so a test holds no pointer to it.
struct ConnectorScript {
  LONG status = 0;
  std::u16string document;
  std::vector<std::string> calls;
};
ConnectorScript g_script;

class CFakeConnector final : public gmtest::CDispatchFake<AddInDesignerObjects::_IDTExtensibility2, IGridmerePWConnect> {
 public:
  STDMETHODIMP OnConnection(IDispatch*, AddInDesignerObjects::ext_ConnectMode, IDispatch* AddInInst, SAFEARRAY**) override {
    // The smart pointer queries for the COMAddIn interface and stays null if the object has none.
    // PutObject then publishes this object as the add-in's Object property, through which other
    // code can reach the connector's methods.
    Office::COMAddInPtr instance(AddInInst);
    if (instance) instance->PutObject(static_cast<AddInDesignerObjects::_IDTExtensibility2*>(this));
    return S_OK;
  }
  STDMETHODIMP OnDisconnection(AddInDesignerObjects::ext_DisconnectMode, SAFEARRAY**) override { return S_OK; }
  STDMETHODIMP OnAddInsUpdate(SAFEARRAY**) override { return S_OK; }
  STDMETHODIMP OnStartupComplete(SAFEARRAY**) override { return S_OK; }
  STDMETHODIMP OnBeginShutdown(SAFEARRAY**) override { return S_OK; }

  STDMETHODIMP OpenDocument(BSTR, LONG, BSTR*, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryActiveDocument(BSTR* pbstrDocument, LONG* pnStatus) override {
    // The scripted status travels in pnStatus while the call itself returns S_OK, so a non-zero
    // status is an answer and not a COM failure. The document is a fresh BSTR, which the caller
    // has to free.
    g_script.calls.push_back("query");
    *pbstrDocument = SysAllocString(g_script.document.c_str());
    *pnStatus = g_script.status;
    return S_OK;
  }
  STDMETHODIMP HandBackDocument(BSTR bstrDocument, LONG nCode) override {
    // A null BSTR counts as an empty string in COM, so it is logged as one. Document pw:Plan with
    // code 1010 gives "hand back pw:Plan 1010".
    g_script.calls.push_back(std::string("hand back ") + gm::ToUtf8(bstrDocument ? bstrDocument : u"") + " " + std::to_string(nCode));
    return S_OK;
  }
  STDMETHODIMP GetActiveDocumentPath(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetTableDocumentPath(BSTR bstrPath) override {
    std::string path = gm::ToUtf8(bstrPath ? bstrPath : u"");
    // A local path is named by its file alone, so the calls read the same in every folder.
    if (path.find('/') != std::string::npos) path = std::string("local ") + path.substr(path.rfind('/') + 1);
    g_script.calls.push_back(std::string("table path ") + path);
    return S_OK;
  }
};

class ProjectWiseTest : public addintest::ConnectedAddinTest {
 protected:
  void SetUp() override {
    ConnectedAddinTest::SetUp();
    // Clears the answers and calls an earlier test left in the global.
    g_script = ConnectorScript();
    // Static, because the registration is given the factory's address and the factory has to
    // outlive it.
    static gmtest::CFakeFactory<CFakeConnector> factory;
    ASSERT_EQ(gm::RegisterBuiltinClass(kConnectorClsid, kProjectWiseProgId, CLSCTX_INPROC_SERVER, &factory), S_OK);
  }
  void TearDown() override {
    // The base winds up first, so the class stays registered until that is done.
    ConnectedAddinTest::TearDown();
    gm::RevokeBuiltinClass(kConnectorClsid);
  }

  // Excel with a new workbook and, when installed, the connector loaded; the add-in connected.
  void Start(bool installed) {
    if (installed) {
      // Both registry entries have to be there before StartExcel, since Excel looks for its
      // add-ins when it starts. A LoadBehavior of 3 means load at startup and connect.
      ASSERT_TRUE(gmtest::SetRegistryText(HKEY_CLASSES_ROOT, kProjectWiseClassKey, nullptr, u"Gridmere for ProjectWise"));
      ASSERT_TRUE(gmtest::SetRegistryDword(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Excel\\Addins\\GridmerePW.Connect",
                                           u"LoadBehavior", 3));
    }
    ASSERT_EQ(StartExcel(), S_OK);
    // The first new workbook is named Book1, the name the expected texts below contain.
    m_excel->GetWorkbooks()->Add();
    ASSERT_EQ(ConnectAddin(), S_OK);
  }
};

}  // namespace

// SetUp has registered the class factory here too; only the registry entries are left out. The
// check then answers yes without a single call to the connector.
TEST_F(ProjectWiseTest, WithoutTheConnectorEveryImportRuns) {
  Start(false);
  EXPECT_EQ(m_addin->CheckProjectWise(), IDYES);
  EXPECT_TRUE(g_script.calls.empty());
}

TEST_F(ProjectWiseTest, AProjectWiseDocumentIsSavedAndHandedBackAsChosen) {
  // Each row is a button, the check's answer and the exact order of calls. OK and 238 both hand
  // back with 1010 and differ in the table path, "?" against the document itself; 239 hands back
  // with 1013.
  const struct {
    const char16_t* action;
    int answer;
    std::vector<std::string> calls;
  } cases[] = {
      {u"CLICK IDOK", IDYES, {"query", "hand back pw:Plan 1010", "table path ?"}},
      {u"CLICK 238", IDYES, {"query", "hand back pw:Plan 1010", "table path pw:Plan"}},
      {u"CLICK 239", IDYES, {"query", "hand back pw:Plan 1013", "table path ?"}},
      // Cancel stops the import; the connector, told the table's path all the same, was
      // left waiting for a table that is never made. It hears of none now.
      {u"CLICK IDCANCEL", IDNO, {"query", "hand back pw:Plan 1013"}},
  };
  Start(true);
  for (const auto& c : cases) {
    // A fresh script for each row empties the call log, so the rows can be compared on their own.
    g_script = ConnectorScript{0, u"pw:Plan", {}};
    gmtest::ScriptedUi ui;
    ui.On(u"Gridmere for ProjectWise", {c.action});
    EXPECT_EQ(m_addin->CheckProjectWise(), c.answer) << gm::ToUtf8(c.action);
    EXPECT_EQ(g_script.calls, c.calls) << gm::ToUtf8(c.action);
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(ui.Seen().size(), 1u) << ui.Transcript();
    EXPECT_NE(ui.Seen()[0].text.find(u"Document: Book1"), std::u16string::npos) << ui.Transcript();
  }
}

TEST_F(ProjectWiseTest, AWorkbookProjectWiseDoesNotKnowAsksForTheLocalPath) {
  // Status 50000 asks with a text built from the workbook's name. Status 7 asks because its text
  // starts with an asterisk, which is dropped from the question. Status 12 has a text without one
  // and status 0 has no document: both end in IDNO with no box. The new workbook's path has no
  // slash, so it is logged as plain Book1.
  const struct {
    LONG status;
    const char16_t* text;
    const char16_t* answer;
    int result;
    std::u16string question;
    std::vector<std::string> calls;
  } cases[] = {
      {50000, u"", u"CLICK IDNO", IDNO,
       u"Cannot find Book1 on the active ProjectWise datasource. Are you sure you want to use the local path of the "
       u"workbook for the imported table?",
       {"query"}},
      {7, u"*The server is not available.", u"CLICK IDYES", IDYES,
       u"The server is not available. Are you sure you want to use the local path of the workbook for the imported table?",
       {"query", "table path Book1"}},
      {0, u"", nullptr, IDNO, u"", {"query"}},
      {12, u"no message", nullptr, IDNO, u"", {"query"}},
  };
  Start(true);
  for (const auto& c : cases) {
    g_script = ConnectorScript{c.status, c.text, {}};
    gmtest::ScriptedUi ui;
    // Rows without an answer script nothing, as no box may appear for them.
    if (c.answer) ui.On(u"Gridmere", {c.answer});
    EXPECT_EQ(m_addin->CheckProjectWise(), c.result) << c.status;
    EXPECT_EQ(g_script.calls, c.calls) << c.status;
    if (c.question.empty()) {
      EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
    } else {
      ASSERT_EQ(ui.Boxes().size(), 1u) << ui.Transcript();
      EXPECT_EQ(ui.Boxes()[0], u"Gridmere: " + c.question);
    }
  }
}

// The save prompt that nothing calls: asked only for unsaved or temporary workbooks;
// a workbook never saved goes to Excel's Save As dialog, which the stand-in lacks.
TEST_F(ProjectWiseTest, TheSavePromptAsksForUnsavedWorkbooks) {
  Start(false);
  {
    // The inner block ends this script before the second one is set up.
    gmtest::ScriptedUi ui;
    m_addin->ConfirmFinish();
    EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
  }
  // The typed cell gives the workbook an unsaved change, which brings up the prompt.
  ASSERT_TRUE(gm::xl::CExcelUser::TypeIntoCell(u"A1", u"changed").ok);
  gmtest::ScriptedUi ui;
  // The framework's boxes carry the application's name (the module's, in Excel).
  const std::u16string caption = AfxGetAppName();
  // The answers are used in order: Yes to the save question, then OK to the error box that
  // follows.
  ui.On(caption, {u"CLICK IDYES", u"CLICK IDOK"});
  m_addin->ConfirmFinish();
  ASSERT_EQ(ui.Boxes().size(), 2u) << ui.Transcript();
  EXPECT_EQ(gm::ToUtf8(ui.Boxes()[0]),
            gm::ToUtf8(caption) + ": Do you want to save the changes you made to 'Book1'? If you don't save this workbook, the update "
            "table function will not work later.");
  // Searching backwards from position 0 tests for a prefix, so the error's own wording is left
  // open.
  EXPECT_EQ(ui.Boxes()[1].rfind(caption + u": OLE error in ConfirmFinish: ", 0), 0u) << ui.Transcript();
}
