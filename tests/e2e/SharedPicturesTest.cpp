// Two cadshell sessions on one platform folder importing at once: each import writes the
// workbook's picture into the one pictures folder under the same name, and each session's
// drawing keeps every picture. The picture file was rewritten in place, so a session could
// read it while the other had just emptied it, and lost the picture.
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {
namespace {

TEST(SharedPictures, TwoSessionsImportingAtOnceKeepEveryPicture) {
  const std::string folder = gmtest::ScratchFolder();
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("e2e/picture_workbook.py", {folder}, exitCode);
  ASSERT_EQ(0, exitCode) << made;
  RegisterAddin();
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
  const DWORD importObj = 0x7F;  // pictures among the objects
  const LONG rc = RegSetValueExW(key, u"ImportObj", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&importObj), sizeof importObj);
  RegCloseKey(key);
  ASSERT_EQ(ERROR_SUCCESS, rc);

  constexpr int kImports = 8;
  const std::string workbook = folder + "/pictured.xlsx";
  std::vector<std::vector<std::string>> scripts(2);
  for (size_t session = 0; session < scripts.size(); ++session) {
    std::vector<std::string>& script = scripts[session];
    for (int i = 0; i < kImports; ++i)
      script.insert(script.end(), {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook, "'XL SELECT Pictured!A1:E12",
                                   "'XL CLICK Gridmere_RangeImport", "0," + std::to_string(-300 * i)});
    const std::string name = folder + "/session" + std::to_string(session);
    script.insert(script.end(), {"SAVEAS", "\"" + name + ".dxf\"", "PLOT", "\"" + name + ".png\"", "QUIT"});
  }
  const std::vector<ShellRun> runs = RunCadShellsAtOnce({"--load", ModulePath()}, scripts);
  for (size_t session = 0; session < runs.size(); ++session) {
    SCOPED_TRACE("session " + std::to_string(session));
    const ShellRun& run = runs[session];
    EXPECT_EQ(Count(run.output, "Imported pictured.xlsx"), static_cast<size_t>(kImports)) << run.output << run.errors;
    EXPECT_FALSE(Has(run.output + run.errors, "ERROR")) << run.output << run.errors;
    const std::string drawing = gmtest::ReadFileBytes(folder + "/session" + std::to_string(session) + ".dxf");
    EXPECT_EQ(CountGroups(drawing, 0, "IMAGE"), static_cast<size_t>(kImports));
    EXPECT_TRUE(Has(run.output, "Plotted ")) << run.output;
    EXPECT_FALSE(Has(run.output, "is not plotted")) << run.output;
  }
}

}  // namespace
}  // namespace e2e
