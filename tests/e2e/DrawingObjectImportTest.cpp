// Drawing objects end to end: the drawings fixture (shapes, a group, connectors, a
// freeform, pictures, a chart and form controls) imported through cadshell and the
// add-in; the saved drawing holds each object where the workbook has it.
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

namespace e2e {
namespace {

TEST(DrawingObjectImport, EveryObjectOfTheAreaIsDrawnWhereTheWorkbookHasIt) {
  const std::string folder = gmtest::ScratchFolder();
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("fixtures/xlsx/make_fixtures.py", {folder, "drawings.xlsx"}, exitCode);
  ASSERT_EQ(0, exitCode) << made;
  RegisterAddin();
  // Form controls come only with their own switch on.
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Veltrop\\Gridmere", 0, nullptr, 0,
                                           KEY_WRITE, nullptr, &key, nullptr));
  const DWORD importObj = 0x1FF;
  const LONG rc = RegSetValueExW(key, u"ImportObj", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&importObj),
                                 sizeof importObj);
  RegCloseKey(key);
  ASSERT_EQ(ERROR_SUCCESS, rc);

  const std::string workbook = folder + "/drawings.xlsx";
  const std::string drawing = folder + "/drawings.dxf";
  const ShellRun run = RunCadShell({"--load", ModulePath()},
                                   {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook, "'XL SELECT Shapes!A1:P40",
                                    "'XL CLICK Gridmere_RangeImport", "0,0", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(std::filesystem::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string problems = gmtest::RunTestScript("e2e/drawing_objects.py", {"check", drawing}, exitCode);
  EXPECT_EQ(0, exitCode) << problems << run.output << run.errors;
}

}  // namespace
}  // namespace e2e
