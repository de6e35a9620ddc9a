// The module as Excel meets it: registered by regsvr, loaded through the Addins key,
// its ribbon or command bar shown and pressed, its failures reported, its unloading.
#include <excel.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gm/xl/ExcelUser.h>
#include <gmtest/FakeOpener.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "AddinKeys.h"
#include "CRegistry.h"
#include "GridmereV19_i.h"
#include "ReceiverWindow.h"

namespace {

// Both constants are paths without a root: this one is opened under HKEY_CURRENT_USER and the
// class key under HKEY_CLASSES_ROOT, so a caller has to pass the matching root.
constexpr const char16_t* kAddinKey = u"Software\\Microsoft\\Office\\Excel\\Addins\\Gridmere.GMBRXV19";
constexpr const char16_t* kClassKey = u"CLSID\\{5C3E9F8C-77BE-4839-A69B-F966F0A94833}";

struct RegsvrRun {
  // Starts at a value that fails the tests' comparison with 0, so a run counts as a success just
  // when the command reports one.
  int exitCode = -1;
  std::string output;
};

// The arguments go into the command line unquoted, so "/u /s" arrives as two switches, while the
// tool's path and the module's path are quoted and may hold spaces.
RegsvrRun Regsvr(const std::string& arguments) {
  RegsvrRun run;
  run.output = gmtest::RunCommand(gmtest::ShellQuoted(GM_REGSVR) + " " + arguments + " " + gmtest::ShellQuoted(GM_ADDIN_MODULE),
                                  run.exitCode);
  return run;
}

// Reads a value as text so that one table can compare strings and numbers alike. A null name reads
// the key's default value. A failure comes back as "<no key>" or "<no value>", which shows in the
// test output which step failed.
std::u16string Text(HKEY root, const std::u16string& key, const char16_t* name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return u"<no key>";
  WCHAR buffer[1024] = {};
  // The size is in bytes and holds back one character: of the 2048 bytes at most 2046 are filled,
  // so the zeroed last character ends even a text that was stored without a terminator.
  DWORD type = 0, size = sizeof buffer - 2;
  LSTATUS status = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return u"<no value>";
  // A DWORD is copied out of the character buffer and turned into decimal text: a stored 3
  // compares equal to u"3".
  if (type == REG_DWORD) {
    DWORD value = 0;
    std::memcpy(&value, buffer, sizeof value);
    return gm::FromUtf8(std::to_string(value));
  }
  return buffer;
}

// Opening a key does not create it, so asking leaves the registry as it was.
bool KeyExists(HKEY root, const std::u16string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper: the
// calling test goes on with the failure recorded. SetText and Register behave the same way.
void SetDword(HKEY root, const std::u16string& key, const char16_t* name, DWORD value) {
  ASSERT_TRUE(gmtest::SetRegistryDword(root, key, name, value));
}

void SetText(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& text) {
  ASSERT_TRUE(gmtest::SetRegistryText(root, key, name, text));
}

// Keeps COM initialised around the whole test. A test registers the module first, then changes
// registry values if it needs to, and starts Excel last, because the add-in is loaded during the
// start.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    gm::xl::CExcelUser::ClearAnswers();
  }
  void TearDown() override {
    // The Excel reference has to be released before CoUninitialize, since no COM pointer may be
    // used after it.
    QuitExcel();
    CoUninitialize();
  }

  void Register() {
    RegsvrRun run = Regsvr("/s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }

  void StartExcel(const char16_t* version) {
    // The version is stored before the server is created, as it decides what the tests find
    // afterwards: "16.0" gives the ribbon and "11.0" the command bar.
    SetText(HKEY_CURRENT_USER, gm::xl::kExcelSettingsKey, u"Version", version);
    IDispatch* app = nullptr;
    ASSERT_EQ(CoCreateInstance(gm::xl::kExcelApplicationClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&app)),
              S_OK);
    // The smart pointer takes a reference of its own, so the one that CoCreateInstance handed out
    // is released right after; keeping it would leave Excel referenced after QuitExcel.
    m_excel = Excel::_ApplicationPtr(app);
    app->Release();
  }

  // May be called twice: a test that checks what quitting does calls it itself, and TearDown then
  // finds a null pointer and returns. Alerts are turned off first so that Quit does not stop to
  // ask anything.
  void QuitExcel() {
    if (!m_excel) return;
    m_excel->PutDisplayAlerts(0, VARIANT_FALSE);
    m_excel->Quit();
    m_excel = nullptr;
  }

  // A help file where the installation folder says, so Help has something to open.
  std::string InstallHelpFile() {
    std::string folder = gmtest::ScratchFolder();
    gmtest::WriteFileBytes(folder + "/Gridmere.chm", "help");
    // The value names a program file that is not created here; the folder part is what matters, as
    // the help file lies beside it.
    SetText(HKEY_LOCAL_MACHINE, u"software\\Veltrop\\VeltropBrx\\Gridmere", u"Path", gm::FromUtf8(folder + "/Gridmere.exe"));
    return folder + "/Gridmere.chm";
  }

  Excel::_ApplicationPtr m_excel;
};

std::string Shown() { return gm::ToUtf8(gm::xl::CExcelUser::Describe()); }

}  // namespace

// Checks the round trip: what registration writes, that the type library can be loaded from it,
// and that unregistering removes the module's own keys and no shared parent.
TEST_F(ModuleTest, RegistrationWritesTheClassTheAddinAndTheTypeLibraryAndTakesThemBack) {
  Register();
  const struct {
    HKEY root;
    std::u16string key;
    const char16_t* name;
    std::u16string expected;
  } values[] = {
      {HKEY_CLASSES_ROOT, u"Gridmere.GMBRXV19.1", nullptr, u"GMBRXV19 Class"},
      {HKEY_CLASSES_ROOT, u"Gridmere.GMBRXV19.1\\CLSID", nullptr, u"{5C3E9F8C-77BE-4839-A69B-F966F0A94833}"},
      {HKEY_CLASSES_ROOT, u"Gridmere.GMBRXV19", nullptr, u"GMBRXV19 Class"},
      {HKEY_CLASSES_ROOT, u"Gridmere.GMBRXV19\\CurVer", nullptr, u"Gridmere.GMBRXV19.1"},
      {HKEY_CLASSES_ROOT, kClassKey, nullptr, u"GMBRXV19 Class"},
      {HKEY_CLASSES_ROOT, std::u16string(kClassKey) + u"\\ProgID", nullptr, u"Gridmere.GMBRXV19.1"},
      {HKEY_CLASSES_ROOT, std::u16string(kClassKey) + u"\\VersionIndependentProgID", nullptr, u"Gridmere.GMBRXV19"},
      {HKEY_CLASSES_ROOT, std::u16string(kClassKey) + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
      {HKEY_CLASSES_ROOT, std::u16string(kClassKey) + u"\\TypeLib", nullptr, u"{080AD25C-BD7C-45D0-92A9-0194B3AC08C9}"},
      {HKEY_CURRENT_USER, kAddinKey, u"FriendlyName", u"GridmereBrxV19"},
      {HKEY_CURRENT_USER, kAddinKey, u"Description", u"GridmereBrxV19"},
      {HKEY_CURRENT_USER, kAddinKey, u"LoadBehavior", u"3"},
      {HKEY_CURRENT_USER, kAddinKey, u"CommandLineSafe", u"1"},
      {HKEY_CLASSES_ROOT, u"TypeLib\\{080AD25C-BD7C-45D0-92A9-0194B3AC08C9}\\1.0", nullptr, u"GridmereBrxV19 5.4 Type Library"},
  };
  for (const auto& v : values) EXPECT_EQ(Text(v.root, v.key, v.name), v.expected) << gm::ToUtf8(v.key);
  std::u16string server = Text(HKEY_CLASSES_ROOT, std::u16string(kClassKey) + u"\\InprocServer32", nullptr);
  // Compared as files and not as strings, since the registered path may be spelled differently
  // from the build's path to the same module.
  EXPECT_TRUE(std::filesystem::equivalent(gm::ToUtf8(server), GM_ADDIN_MODULE)) << gm::ToUtf8(server);
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::u16string(kClassKey) + u"\\Programmable"));

  ITypeLib* library = nullptr;
  // The numbers 1 and 0 are the registered version, matching the "1.0" key above; the 5.4 in the
  // library's description plays no part in the lookup. 1033 is US English.
  ASSERT_EQ(LoadRegTypeLib(LIBID_GRIDMERELib, 1, 0, 1033, &library), S_OK);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IXGMAddin, &info), S_OK);
  // Ties dispatch ids to names, because callers may bind by number. Id 6, for instance, has to
  // give "OnRibbonHelp" with the help text "method OnRibbonHelp".
  const struct {
    MEMBERID memid;
    const char16_t* name;
  } members[] = {{1, u"LoadAutoCADImage"}, {2, u"GetAutoCADImage"}, {6, u"OnRibbonHelp"}, {12, u"UninitApp"}, {13, u"ImportWorksheet"}};
  for (const auto& m : members) {
    BSTR name = nullptr, help = nullptr;
    ASSERT_EQ(info->GetDocumentation(m.memid, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), m.name);
    EXPECT_EQ(std::u16string(help), std::u16string(u"method ") + m.name);
    // GetDocumentation passes ownership of both strings to the caller, so they are freed on each
    // pass.
    SysFreeString(name);
    SysFreeString(help);
  }
  info->Release();
  library->Release();

  RegsvrRun run = Regsvr("/u /s");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char16_t* key : {u"Gridmere.GMBRXV19.1", u"Gridmere.GMBRXV19", kClassKey, u"TypeLib\\{080AD25C-BD7C-45D0-92A9-0194B3AC08C9}"})
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << gm::ToUtf8(key);
  // The parents CLSID and, below, Addins are shared with other components, so they have to outlive
  // the removal of the module's keys.
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"CLSID"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kAddinKey));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Excel\\Addins"));
}

TEST_F(ModuleTest, ExcelLoadsItAndShowsTheRibbonWhoseCallbacksItCallsByName) {
  Register();
  std::string help = InstallHelpFile();
  gmtest::FakeOpener opener;
  StartExcel(u"16.0");
  // What 'XL SHOW prints in the CAD host.
  gm::xl::CUserResult show = gm::xl::CExcelUser::RunCommand(u"SHOW");
  ASSERT_TRUE(show.ok);
  std::string shown = gm::ToUtf8(show.message);
  for (const char* line : {"ribbon tab GridmereTab, group Veltrop_Gridmere_AutoCAD",
                           "ribbon button Gridmere_Finish \"Finish\" with its picture",
                           "ribbon button Gridmere_RangeImport \"Range Import\" image TableInsert",
                           "ribbon button Gridmere_Options \"Options\" image PropertySheet",
                           "ribbon button Gridmere_Help \"Help\" image TentativeAcceptInvitation"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  EXPECT_EQ(shown.find("command bar Gridmere"), std::string::npos) << shown;
  // A window with this title is the sign that the add-in is running: it is expected here, and
  // expected to be missing when LoadBehavior is 0 and after Excel has quit.
  EXPECT_NE(FindWindowW(nullptr, u"EE31D9CE-5075-4dd4-B3B9-431D727FADD0"), nullptr);

  // 'XL CLICK: Excel calls the button's onAction callback by its name.
  gm::xl::CUserResult clicked = gm::xl::CExcelUser::RunCommand(u"CLICK Gridmere_Help");
  ASSERT_TRUE(clicked.ok) << gm::ToUtf8(clicked.message);
  std::vector<std::string> opened = opener.Targets(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(std::filesystem::equivalent(opened[0], help)) << opened[0];
}

TEST_F(ModuleTest, BelowExcelTwelveTheCommandBarRoadRuns) {
  Register();
  std::string help = InstallHelpFile();
  gmtest::FakeOpener opener;
  StartExcel(u"11.0");
  std::string shown = Shown();
  for (const char* line : {"command bar Gridmere: button \"Custom\" tag \"Finish\" tooltip \"Finish\"",
                           "command bar Gridmere: button \"Custom\" tag \"RangeImport\" tooltip \"Range Import\"",
                           "command bar Gridmere: button \"Custom\" tag \"Gridmere Options\" tooltip \"Options\"",
                           "command bar Gridmere: button \"Custom\" tag \"Gridmere Help\" tooltip \"Help\""})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  EXPECT_EQ(shown.find("ribbon button"), std::string::npos) << shown;
  // The button's Click reaches the add-in through its event sink.
  gm::xl::CUserResult clicked = gm::xl::CExcelUser::Click(u"Gridmere Help");
  ASSERT_TRUE(clicked.ok) << gm::ToUtf8(clicked.message);
  std::vector<std::string> opened = opener.Targets(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(std::filesystem::equivalent(opened[0], help)) << opened[0];
}

TEST_F(ModuleTest, LoadBehaviorZeroKeepsItUnloaded) {
  Register();
  // Has to follow Register, which writes 3 to the same value.
  SetDword(HKEY_CURRENT_USER, kAddinKey, u"LoadBehavior", 0);
  StartExcel(u"16.0");
  EXPECT_EQ(Shown().find("Gridmere_Finish"), std::string::npos) << Shown();
  EXPECT_EQ(FindWindowW(nullptr, u"EE31D9CE-5075-4dd4-B3B9-431D727FADD0"), nullptr);
}

TEST_F(ModuleTest, AModuleThatFailsToLoadIsReportedAndMarked) {
  Register();
  std::string broken = gmtest::ScratchFolder() + "/GridmereV19.dll";
  gmtest::WriteFileBytes(broken, "not a module");
  // Redirects the registered class to a file that is no module. This comes after Register, which
  // would otherwise put the real path back.
  SetText(HKEY_CLASSES_ROOT, std::u16string(kClassKey) + u"\\InprocServer32", nullptr, gm::FromUtf8(broken));
  // The capture starts before Excel does, since the load and its error report happen inside
  // StartExcel.
  testing::internal::CaptureStderr();
  StartExcel(u"16.0");
  std::string errors = testing::internal::GetCapturedStderr();
  size_t reported = 0;
  // Counts the reports by searching again one character after the last hit, so that a second
  // report of the same failure would be noticed.
  for (size_t at = errors.find("COM add-in 'GridmereBrxV19'"); at != std::string::npos;
       at = errors.find("COM add-in 'GridmereBrxV19'", at + 1))
    ++reported;
  EXPECT_EQ(reported, 1u) << errors;
  EXPECT_NE(errors.find("Not loaded"), std::string::npos) << errors;
  // Registration left 3, which is 2 (load at startup) plus 1 (connected). After the failed load
  // the connected bit is gone and 2 remains.
  EXPECT_EQ(Text(HKEY_CURRENT_USER, kAddinKey, u"LoadBehavior"), u"2");
}

TEST_F(ModuleTest, DisconnectionTellsThePluginWithTheEndMessageTwo) {
  Register();
  addintest::ReceiverWindow receiver;
  StartExcel(u"16.0");
  EXPECT_TRUE(receiver.Messages().empty());
  // Quits here and not in TearDown, because the receiver is a local object and would already be
  // destroyed by then.
  QuitExcel();
  ASSERT_EQ(receiver.Messages().size(), 1u);
  EXPECT_EQ(receiver.Messages()[0].message, static_cast<UINT>(WM_TABLE_END));
  EXPECT_EQ(receiver.Messages()[0].lParam, 2);
  EXPECT_EQ(FindWindowW(nullptr, u"EE31D9CE-5075-4dd4-B3B9-431D727FADD0"), nullptr);
}
