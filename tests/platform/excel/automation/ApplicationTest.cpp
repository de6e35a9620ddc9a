/*
 * Checks the Application object as an outside COM client meets it: found by its ProgID, started as
 * a local server, listed in the running object table, and gone from there after Quit. The version
 * and the class registration are settings outside the process, so the tests that change them put
 * them back at the end.
 */
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <windows.h>

#include "ExcelTestSupport.h"

#include <cstdlib>

namespace {

using namespace xlauto;

class Application : public CExcelTest {};

TEST_F(Application, IsTheClassOfExcelApplication) {
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"Excel.Application", &clsid), S_OK);
  EXPECT_EQ(clsid, gm::xl::kExcelApplicationClsid);
  IUnknown* object = nullptr;
  // Only an in-process server is asked for, so a registered Excel still has to be refused.
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG) << "Excel is a local server";
}

TEST_F(Application, StartsHiddenAndRegistersInTheRunningObjectTable) {
  IUnknown* running = nullptr;
  // Nothing may be registered before the start, or the later lookup could find some other
  // instance.
  EXPECT_EQ(GetActiveObject(gm::xl::kExcelApplicationClsid, nullptr, &running), MK_E_UNAVAILABLE);
  IDispatchPtr app = StartExcel();
  EXPECT_EQ(Text(app, u"Version"), "16.0");
  EXPECT_EQ(Text(app, u"Name"), "Microsoft Excel");
  EXPECT_FALSE(static_cast<bool>(Get(app, u"Visible")));
  EXPECT_EQ(static_cast<LONG>(Get(Object(app, u"Workbooks"), u"Count")), 0);
  EXPECT_EQ(Get(app, u"ActiveWorkbook").vt, VT_DISPATCH);
  EXPECT_EQ(Get(app, u"ActiveWorkbook").pdispVal, nullptr) << "Nothing without a workbook";
  ASSERT_EQ(GetActiveObject(gm::xl::kExcelApplicationClsid, nullptr, &running), S_OK);
  IDispatchPtr attached(running);
  // The smart pointer took its own reference, so the one that GetActiveObject returned is given
  // back here.
  running->Release();
  EXPECT_TRUE(attached == app);
  // Its main window is found as the real one is.
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<LONG>(Get(app, u"Hwnd"))));
  EXPECT_EQ(FindWindowW(u"XLMAIN", u"Excel"), window);
  Put(app, u"Visible", _variant_t(true));
  EXPECT_TRUE(IsWindowVisible(window));
  // Showing the window also hands control to the user.
  EXPECT_TRUE(static_cast<bool>(Get(app, u"UserControl")));
}

TEST_F(Application, QuitLeavesTheTableAndDisconnects) {
  IDispatchPtr app = StartExcel();
  ASSERT_EQ(TryId(app, 0x12E, DISPATCH_METHOD).hr, S_OK);
  IUnknown* running = nullptr;
  EXPECT_EQ(GetActiveObject(gm::xl::kExcelApplicationClsid, nullptr, &running), MK_E_UNAVAILABLE);
  // The client still holds its pointer, but the object behind it is disconnected. The call reports
  // a general exception, and the actual reason, RPC_E_DISCONNECTED, is in its scode.
  CallResult after = Try(app, u"Workbooks", DISPATCH_PROPERTYGET);
  EXPECT_EQ(after.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(after.scode, static_cast<SCODE>(0x80010108));
}

TEST_F(Application, VersionIsASetting) {
  struct Case {
    const char* environment;
    const char16_t* registry;
    const char* expected;
  } cases[] = {{nullptr, nullptr, "16.0"}, {nullptr, u"11.0", "11.0"}, {"12.0", u"11.0", "12.0"}};
  // The environment wins over the registry, and the registry over the default of 16.0. Each round
  // sets or removes both, so no value carries over from the round before.
  for (const Case& c : cases) {
    if (c.environment) setenv(gm::xl::kExcelVersionVariable, c.environment, 1);
    else unsetenv(gm::xl::kExcelVersionVariable);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, gm::xl::kExcelSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminator: "11.0" has 4 characters, so (4 + 1) * 2 =
    // 10.
    if (c.registry)
      RegSetValueExW(key, u"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.registry),
                     static_cast<DWORD>((std::u16string(c.registry).size() + 1) * 2));
    else
      RegDeleteValueW(key, u"Version");
    RegCloseKey(key);
    IDispatchPtr app = StartExcel();
    EXPECT_EQ(Text(app, u"Version"), c.expected);
    // Excel is quit in each round, so that the next start reads the settings afresh.
    QuitAll();
  }
  unsetenv(gm::xl::kExcelVersionVariable);
}

TEST_F(Application, NotInstalledWhenTheClassIsRevoked) {
  ASSERT_EQ(gm::xl::RevokeExcelClass(), S_OK);
  IDispatch* app = nullptr;
  // Every kind of server is allowed here, so the failure comes from the missing class and not from
  // the context asked for.
  EXPECT_EQ(CoCreateInstance(gm::xl::kExcelApplicationClsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&app)),
            REGDB_E_CLASSNOTREG);
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"Excel.Application", &clsid), CO_E_CLASSSTRING);
  // Registers the class again for the tests that follow.
  ASSERT_EQ(gm::xl::RegisterExcelClass(), S_OK);
}

}  // namespace
