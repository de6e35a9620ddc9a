// Conditional formats end to end: workbooks of both writers imported through cadshell
// and the add-in, with the fills, fonts and edges of the rules that hold drawn.
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {
namespace {

TEST(ConditionalFormatImport, TheRulesThatHoldAreDrawn) {
  const std::string folder = gmtest::ScratchFolder();
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("e2e/conditional_workbooks.py", {"make", folder}, exitCode);
  ASSERT_EQ(0, exitCode) << made;
  RegisterAddin();
  for (const char* name : {"cf_xlsxwriter", "cf_openpyxl"}) {
    SCOPED_TRACE(name);
    const std::string workbook = folder + "/" + name + ".xlsx";
    const std::string drawing = folder + "/" + name + ".dxf";
    const ShellRun run = RunCadShell({"--load", ModulePath()},
                                     {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook, "'XL SELECT Table!A1:E2",
                                      "'XL CLICK Gridmere_RangeImport", "0,0", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
    ASSERT_TRUE(std::filesystem::exists(drawing)) << run.output << run.errors;
    EXPECT_EQ("", gmtest::CheckDxf(drawing));
    const std::string problems = gmtest::RunTestScript("e2e/conditional_workbooks.py", {"check", drawing}, exitCode);
    EXPECT_EQ(0, exitCode) << problems << run.output;
  }
}

}  // namespace
}  // namespace e2e
