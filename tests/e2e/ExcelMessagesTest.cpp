// What Excel says reaches the person on lines of its own, in words: an add-in that is
// not registered, a question left unanswered, a workbook named with quotes.
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Every message of Excel's starts a line (standard error and output on one terminal).
std::string GluedExcelMessage(const std::string& output) {
  for (size_t at = output.find("[Microsoft Excel]"); at != std::string::npos; at = output.find("[Microsoft Excel]", at + 1))
    if (at > 0 && output[at - 1] != '\n') return output.substr(output.rfind('\n', at) + 1, at + 40 - output.rfind('\n', at));
  return "";
}

TEST(ExcelMessages, StandOnTheirOwnLinesAndSayWhatToDo) {
  const std::string folder = gmtest::ScratchFolder();
  ASSERT_NO_FATAL_FAILURE(MakeImportWorkbooks(folder));
  fs::copy_file(folder + "/styled_xlsxwriter.xlsx", folder + "/with blank.xlsx");
  const std::string workbook = folder + "/styled_xlsxwriter.xlsx";
  const struct Case {
    const char* name;
    bool registered;  // the add-in's module registered with regsvr
    std::vector<std::string> script;
    std::vector<std::string> lines;  // each must begin a line of the output
    std::vector<std::string> absent;
  } cases[] = {
      {"add-in not registered",
       false,
       {"VTP_GRIDMERE_CREATETABLE", "'XL CLICK Gridmere_RangeImport", "^C", "Yes", "QUIT"},
       {"[Microsoft Excel] COM add-in 'GridmereBrx' (Gridmere.GMBRXV19): Not loaded. The add-in is not registered; "
        "register its module once with the platform's regsvr tool (regsvr MODULE.so)",
        "Excel: There is no button 'Gridmere_RangeImport'. The COM add-in 'GridmereBrx' is not loaded. The add-in is "
        "not registered;"},
       {"0x800401F3"}},
      {"a quoted workbook name",
       true,
       {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN \"" + folder + "/with blank.xlsx\"", "^C", "Yes", "QUIT"},
       {"Opened with blank.xlsx."},
       {"could not find"}},
      {"a save question no one answers",
       true,
       {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook, "'XL SET Table!A1 changed", "'XL SELECT Table!A1:B2",
        "'XL CLICK Gridmere_RangeImport"},
       {"[Microsoft Excel] Want to save your changes to 'styled_xlsxwriter.xlsx'?"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmtest::FreshPlatformFolder();
    if (c.registered) RegisterAddin();
    const ShellRun run = RunCadShell({"--load", ModulePath()}, c.script, true);
    for (const std::string& line : c.lines) EXPECT_NE(run.output.find("\n" + line), std::string::npos) << run.output;
    for (const std::string& text : c.absent) EXPECT_EQ(run.output.find(text), std::string::npos) << run.output;
    EXPECT_EQ(GluedExcelMessage(run.output), "");
  }
}

}  // namespace
}  // namespace e2e
