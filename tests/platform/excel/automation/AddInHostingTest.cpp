/*
 * Runs a real test add-in inside the Excel server and checks the callbacks it receives, using the
 * log the add-in keeps in its own module. Each test registers the add-in, starts Excel, acts as
 * the user through CExcelUser or as a client through COMAddIns, and compares the log. The version
 * variable is set just around StartExcel, and decides whether the add-in gets a ribbon or command
 * bars.
 */
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gm/xl/ExcelUser.h>
#include <gmtest/Registry.h>
#include <msaddndr.h>
#include <windows.h>

#include "ExcelTestSupport.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

using namespace xlauto;
using gm::xl::CExcelUser;

const char16_t* const kAddinKey = u"Software\\Microsoft\\Office\\Excel\\Addins\\GridmereTest.Addin";

// The test add-in, registered and held loaded by the test so its log outlives Excel.
class AddInHosting : public CExcelTest {
 protected:
  // Registration comes before any StartExcel, as Excel loads its add-ins while starting. The log
  // is cleared last, so each test begins with an empty one.
  void SetUp() override {
    CExcelTest::SetUp();
    std::string command = std::string("'") + GM_REGSVR + "' /s '" + GM_TEST_ADDIN_MODULE + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    m_module = LoadLibraryW(gm::FromUtf8(GM_TEST_ADDIN_MODULE).c_str());
    ASSERT_NE(m_module, nullptr);
    reinterpret_cast<void (*)()>(GetProcAddress(m_module, "GridmereTestAddinClearLog"))();
  }
  // The base class is torn down first, while the add-in's code is still loaded; the module may be
  // freed only after that. The handle is null when SetUp stopped early.
  void TearDown() override {
    CExcelTest::TearDown();
    if (m_module) FreeLibrary(m_module);
  }
  // The text belongs to the module, so it is copied into a string before it is returned.
  std::string Log() const { return reinterpret_cast<const char* (*)()>(GetProcAddress(m_module, "GridmereTestAddinLog"))(); }
  void SetLoadBehavior(const char16_t* key, DWORD value) {
    ASSERT_TRUE(gmtest::SetRegistryDword(HKEY_CURRENT_USER, key, u"LoadBehavior", value));
  }
  long long LoadBehavior(const char16_t* key) { return gmtest::RegistryDword(HKEY_CURRENT_USER, key, u"LoadBehavior"); }
  IDispatchPtr AddIn(IDispatch* app) {
    IDispatchPtr addIns = Object(app, u"COMAddIns");
    return IDispatchPtr(Get(addIns, u"Item", {_variant_t(u"GridmereTest.Addin")}));
  }

  HMODULE m_module = nullptr;
};

TEST_F(AddInHosting, RibbonAddInConnectsInOfficesOrderAndTakesClicks) {
  IDispatchPtr app = StartExcel();
  // The whole log is compared, so an extra, missing or reordered callback fails. The ribbon is
  // asked for between the connection and the end of startup.
  EXPECT_EQ(Log(),
            "OnConnection 1 custom 0\n"
            "GetCustomUI Microsoft.Excel.Workbook\n"
            "GetButtonImage TestButton\n"
            "OnAddInsUpdate\n"
            "OnStartupComplete\n");
  IDispatchPtr addIn = AddIn(app);
  EXPECT_TRUE(static_cast<bool>(Get(addIn, u"Connect")));
  EXPECT_EQ(Text(addIn, u"Description"), "Gridmere Test Add-in");
  EXPECT_EQ(Text(addIn, u"Guid"), "{7B2A6D10-4C3E-4F21-9A85-1E6D3C2B4A01}");
  // The add-in publishes an object of its own through the COMAddIn entry; the query below shows
  // that it is the add-in itself, with its extensibility interface.
  IDispatchPtr published = Object(addIn, u"Object");
  ASSERT_TRUE(published);
  IUnknown* extensibility = nullptr;
  EXPECT_EQ(published->QueryInterface(__uuidof(AddInDesignerObjects::_IDTExtensibility2), reinterpret_cast<void**>(&extensibility)), S_OK);
  if (extensibility) extensibility->Release();

  // The first click comes before a workbook is open and the second after, which is why the log
  // shows "window none" and then "window automation.xlsx".
  EXPECT_TRUE(CExcelUser::Click(u"TestButton").ok);
  OpenFixture(app, "automation.xlsx");
  EXPECT_TRUE(CExcelUser::RunCommand(u"CLICK TestButton").ok);
  gm::xl::CUserResult disabled = CExcelUser::Click(u"Disabled");
  EXPECT_FALSE(disabled.ok);
  EXPECT_EQ(gm::ToUtf8(disabled.message), "The ribbon button 'Disabled' is not available.");
  EXPECT_FALSE(CExcelUser::Click(u"Broken").ok) << "its callback does not exist";
  EXPECT_FALSE(CExcelUser::Click(u"Nowhere").ok);
  // Cuts off the startup callbacks; 18 is the length of "OnStartupComplete" plus its newline. The
  // three refused clicks must add nothing to what remains.
  std::string clicks = Log().substr(Log().find("OnStartupComplete\n") + 18);
  EXPECT_EQ(clicks, "OnButton TestButton tag T1 window none\nOnButton TestButton tag T1 window automation.xlsx\n");

  QuitAll();
  // The log can still be read after Excel has quit because the test holds its own reference to the
  // module.
  EXPECT_NE(Log().find("OnBeginShutdown\nOnDisconnection 0\n"), std::string::npos) << Log();
}

TEST_F(AddInHosting, LoadBehaviorZeroKeepsItUnloadedUntilConnected) {
  // This must precede StartExcel, which reads the value to decide whether to load the add-in.
  SetLoadBehavior(kAddinKey, 0);
  IDispatchPtr app = StartExcel();
  EXPECT_EQ(Log(), "");
  IDispatchPtr addIn = AddIn(app);
  EXPECT_FALSE(static_cast<bool>(Get(addIn, u"Connect")));
  EXPECT_FALSE(CExcelUser::Click(u"TestButton").ok) << "no ribbon without the add-in";
  Put(addIn, u"Connect", _variant_t(true));
  // Connecting later passes 0 where startup passed 1, and the startup callbacks do not follow,
  // since Excel is already running.
  EXPECT_EQ(Log(), "OnConnection 0 custom 0\nGetCustomUI Microsoft.Excel.Workbook\nGetButtonImage TestButton\n");
  EXPECT_TRUE(CExcelUser::Click(u"TestButton").ok);
  Put(addIn, u"Connect", _variant_t(false));
  // Disconnecting through Connect passes 1, whereas quitting Excel passes 0.
  EXPECT_NE(Log().find("OnDisconnection 1\n"), std::string::npos);
  EXPECT_FALSE(CExcelUser::Click(u"TestButton").ok);
}

TEST_F(AddInHosting, ExcelElevenHasCommandBarsInstead) {
  setenv(gm::xl::kExcelVersionVariable, "11.0", 1);
  IDispatchPtr app = StartExcel();
  // Taken back at once, so that the old version does not leak into later tests.
  unsetenv(gm::xl::kExcelVersionVariable);
  EXPECT_EQ(Log().find("GetCustomUI"), std::string::npos) << "no ribbon below Excel 12";
  IDispatchPtr bar(Get(Object(app, u"CommandBars"), u"Item", {_variant_t(u"TestBar")}));
  ASSERT_TRUE(bar);
  IDispatchPtr button(Get(Object(bar, u"Controls"), u"Item", {_variant_t(1L)}));
  EXPECT_EQ(Text(button, u"Caption"), "Test Button");
  EXPECT_EQ(static_cast<LONG>(Get(button, u"FaceId")), 990);
  EXPECT_EQ(static_cast<LONG>(Get(button, u"Style")), 1);
  ASSERT_TRUE(CExcelUser::Click(u"Test Button").ok);
  // A click finds the button by caption or by tag. The add-in logs the tag both times, hence the
  // two equal lines expected below.
  ASSERT_TRUE(CExcelUser::Click(u"TestTag").ok) << "by its tag";
  OpenFixture(app, "automation.xlsx");
  std::string log = Log();
  EXPECT_NE(log.find("Click TestTag\nClick TestTag\n"), std::string::npos) << log;
  EXPECT_NE(log.find("OnUpdate"), std::string::npos) << "opening a workbook updates the command bars";
  Put(button, u"Enabled", _variant_t(false));
  EXPECT_FALSE(CExcelUser::Click(u"Test Button").ok);
  QuitAll();
  // The bar was temporary: the next Excel has none to delete.
  setenv(gm::xl::kExcelVersionVariable, "11.0", 1);
  IDispatchPtr next = StartExcel();
  unsetenv(gm::xl::kExcelVersionVariable);
  // Nothing here clears the log between the two runs, so the search covers both starts.
  EXPECT_EQ(Log().find("deleted an old TestBar"), std::string::npos);
}

TEST_F(AddInHosting, AnAddInThatFailsIsReportedAndExcelGoesOn) {
  const char16_t* missing = u"Software\\Microsoft\\Office\\Excel\\Addins\\Missing.Addin";
  // Just the load behavior is written for this name and no class is registered, so Excel tries to
  // load it at startup and fails.
  SetLoadBehavior(missing, 3);
  IDispatchPtr app = StartExcel();
  EXPECT_EQ(LoadBehavior(missing), 2) << "Office marks it as not loaded";
  EXPECT_EQ(LoadBehavior(kAddinKey), 3);
  EXPECT_NE(Log().find("OnStartupComplete"), std::string::npos) << "the other add-in still loads";
  // The failed add-in stays in the collection, so the count is two.
  EXPECT_EQ(static_cast<LONG>(Get(Object(app, u"COMAddIns"), u"Count")), 2);
}

}  // namespace
