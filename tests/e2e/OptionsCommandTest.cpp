// GRIDMERE_OPTIONS in the console host: the dialog is printed on the command line and
// answered from the script, and what OK stores is in the registry afterwards.
#include "CadShellRun.h"

#include <gm/Utf.h>
#include <gtest/gtest.h>
#include <windows.h>

namespace e2e {
namespace {

// A text value below HKEY_CURRENT_USER\Software\Veltrop\Gridmere; "<missing>" when absent.
std::u16string OptionText(const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return u"<missing>";
  // The size passed to the query is in bytes, 512 here for 256 characters. The zero fill ends a
  // shorter text even if it was stored without a terminator; a text too long for the buffer makes
  // the query fail and reads as "<missing>".
  WCHAR value[256] = {};
  DWORD size = sizeof value;
  const LONG rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? std::u16string(value) : u"<missing>";
}

TEST(OptionsCommand, TheScriptAnswersTheDialogAndOkStoresTheOptions) {
  const ShellRun run =
      RunCadShell({"--load", ModulePath()}, {"GRIDMERE_OPTIONS", "SET 102 1.50", "SET 110 -2", "CHECK 100",
                                             "PICK 116 Standard", "CHECK \"True Color\"", "CLICK IDOK", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("=== Options ===")) << run.output;
  // The dialog is printed before the script's answers are applied, so this shows the 0.65 it
  // opened with, not the 1.50 typed afterwards.
  EXPECT_NE(std::string::npos, run.output.find("[102] edit \"Autofit Font Height Scale:\" = \"0.65\"")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Dialog action: SET 102 1.50")) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("*Invalid*")) << run.output;
  // The stored text is the number written anew: the typed 1.50 comes back as 1.5.
  EXPECT_EQ(u"1.5", OptionText(u"AutofitFontScale"));
  EXPECT_EQ(u"3", OptionText(u"LeftMargin"));
  EXPECT_EQ(u"3", OptionText(u"TopMargin"));
  EXPECT_EQ(u"Standard", OptionText(u"DefaultTextStyleForExcelFont"));
  EXPECT_EQ(1, ProductValue(u"IgoreBrokenLinks"));
  EXPECT_EQ(1, ProductValue(u"ShadingColorOpt"));
  EXPECT_EQ(1, ProductValue(u"ImportFormula"));
}

TEST(OptionsCommand, AScriptThatEndsInTheDialogCancelsIt) {
  // The script has neither CLICK IDOK nor QUIT, so input runs out while the dialog is still open.
  const ShellRun run = RunCadShell({"--load", ModulePath()}, {"GRIDMERE_OPTIONS", "SET 102 2"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("=== Options ===")) << run.output;
  // This relies on the value being absent before the run; one left by an earlier OK would be read
  // here instead.
  EXPECT_EQ(u"<missing>", OptionText(u"AutofitFontScale")) << "nothing is written without OK";
}

TEST(OptionsCommand, EscCancelsAndTheNextCommandRuns) {
  const ShellRun run =
      RunCadShell({"--load", ModulePath()}, {"GRIDMERE_OPTIONS", "SET 102 2", "^C", "GRIDMERE_TEST", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  // The "Command: " prefix shows the line was taken at the command prompt, not as another answer
  // to the dialog.
  EXPECT_NE(std::string::npos, run.output.find("Command: GRIDMERE_TEST")) << run.output;
  EXPECT_EQ(u"<missing>", OptionText(u"AutofitFontScale"));
}

}  // namespace
}  // namespace e2e
