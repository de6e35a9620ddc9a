// The import road end to end: cadshell runs the create and edit commands, the person
// works in the stand-in Excel through 'XL, the add-in sends the range, and the drawing
// saved as DXF is checked against the workbook (ezdxf's audit, our invariants, the cell
// corners from the column widths and row heights, the texts as Excel shows them).
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Counts the group pair (0, INSERT), which opens a block reference in a DXF. In these tests each
// table is one reference, so this is the number of tables placed in the drawing.
size_t CountInserts(const std::string& dxf) { return CountGroups(dxf, 0, "INSERT"); }

// Excel's LoadBehavior of the add-in; -1 when it is not registered.
long long AddinLoadBehavior() {
  return gmtest::RegistryDword(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Excel\\Addins\\Gridmere.GMBRXV19",
                               u"LoadBehavior");
}

// The files the platform's temporary folder holds.
std::vector<std::string> TempFiles() {
  std::vector<std::string> names;
  const fs::path folder = fs::path(gmtest::CurrentPlatformFolder()) / "temp";
  std::error_code ec;
  // With the error code given, a folder that does not exist yields no entries instead of an
  // exception, so the list is then empty.
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  return names;
}

// The tests share one pattern: a script drives the shell up to SAVEAS, then the saved DXF, the
// add-in's LoadBehavior and the temporary folder are examined from outside. The workbooks lie in
// the base fixture's folder.
class Import : public ImportWorkbooksTest {
 protected:
  // The create command with the workbook opened in Excel, the table selected and
  // Range Import clicked, the table placed at 0,0 and the drawing saved.
  std::vector<std::string> CreateScript(const std::string& workbook, const std::string& drawing) const {
    // The entries are answers in the order in which the prompts come: the point 0,0 is asked for
    // only after the click has sent the range, and SAVEAS is a command again once the table is
    // placed.
    return {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook, "'XL SELECT Table!A1:E7",
            "'XL CLICK Gridmere_RangeImport", "0,0", "SAVEAS", "\"" + drawing + "\"", "QUIT"};
  }

  // Returns an empty string when the script ends with 0, else what it printed, so that comparing
  // with "" shows the problems in the failure message.
  std::string CheckAgainstWorkbook(const std::string& drawing, const std::string& workbook) const {
    int exitCode = -1;
    const std::string output = gmtest::RunTestScript("e2e/import_workbooks.py", {"check", drawing, workbook}, exitCode);
    return exitCode == 0 ? std::string() : output;
  }

};

TEST_F(Import, WorkbooksOfBothWritersAreDrawnAsExcelShowsThem) {
  for (const char* name : {"styled_xlsxwriter", "styled_openpyxl"}) {
    SCOPED_TRACE(name);
    const std::string workbook = folder + "/" + name + ".xlsx";
    const std::string drawing = folder + "/" + name + ".dxf";
    const ShellRun run = RunCadShell({"--load", ModulePath()}, CreateScript(workbook, drawing));
    // The file appears only if the script got as far as SAVEAS. Without it the checks below would
    // have nothing to read, hence the ASSERT.
    ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
    EXPECT_EQ("", gmtest::CheckDxf(drawing));
    EXPECT_EQ("", CheckAgainstWorkbook(drawing, workbook)) << run.output;
    EXPECT_EQ(0, AddinLoadBehavior()) << "the hand-over registers the add-in with LoadBehavior 0 at its end";
    EXPECT_TRUE(TempFiles().empty()) << "left in the temporary folder: " << ::testing::PrintToString(TempFiles());
  }
}

TEST_F(Import, EveryAreaOfASelectionIsATableOfItsOwn) {
  const std::string workbook = folder + "/styled_xlsxwriter.xlsx";
  const std::string drawing = folder + "/areas.dxf";
  // Two areas ask for two points: 0,0 places A2:B3 and 10,0 places D5:E6. With one point fewer,
  // SAVEAS would be taken as the answer to the second prompt.
  const ShellRun run = RunCadShell({"--load", ModulePath()},
                                   {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook,
                                    "'XL SELECT Table!A2:B3,D5:E6", "'XL CLICK Gridmere_RangeImport", "0,0", "10,0",
                                    "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string dxf = gmtest::ReadFileBytes(drawing);
  EXPECT_EQ(2u, CountInserts(dxf)) << run.output;
  // Group 1000 is a string of the extended data. The link holds the area as an absolute address,
  // so the selected A2:B3 is looked for as $A$2:$B$3.
  EXPECT_EQ(1u, CountGroups(dxf, 1000, "$A$2:$B$3")) << "each table links its own area";
  EXPECT_EQ(1u, CountGroups(dxf, 1000, "$D$5:$E$6"));
}

TEST_F(Import, EscapeAtEveryPromptLeavesTheDrawingAsItWas) {
  const std::string workbook = folder + "/styled_xlsxwriter.xlsx";
  // The number of tables is both the count of block references and the count of link markers
  // expected after the answers.
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    size_t tables;
  } cases[] = {
      {"Esc at the wait, Yes at the question", {"^C", "Yes"}, 0},
      {"Esc at the wait, Esc at the question", {"^C", "^C"}, 0},
      {"Esc at the wait with the workbook open, Yes", {"'XL OPEN " + workbook, "^C", "Yes"}, 0},
      {"Esc at the pick of an edit", {"^C"}, 0},
      // A drag that ends without a point leaves the table where it was put, linked.
      {"data sent, Esc at the point", {"'XL OPEN " + workbook, "'XL SELECT Table!A1:C3",
                                      "'XL CLICK Gridmere_RangeImport", "^C"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string drawing = folder + "/escaped.dxf";
    // The cases share one file name. A drawing left by the case before would satisfy the check for
    // existence even if this run saved nothing.
    fs::remove(drawing);
    // The number of answers chooses the command: the single "^C" runs the edit, while "^C", "Yes"
    // is two answers and runs the create command. A new create case therefore needs at least two
    // answers.
    std::vector<std::string> script = {c.answers.size() == 1 ? "VTP_GRIDMERE_EDITTABLE" : "VTP_GRIDMERE_CREATETABLE"};
    script.insert(script.end(), c.answers.begin(), c.answers.end());
    script.insert(script.end(), {"SAVEAS", "\"" + drawing + "\"", "QUIT"});
    const ShellRun run = RunCadShell({"--load", ModulePath()}, script);
    ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
    const std::string dxf = gmtest::ReadFileBytes(drawing);
    EXPECT_EQ(c.tables, CountInserts(dxf)) << run.output;
    // Group 1001 names the application of extended data, here the link's marker. Comparing it with
    // the same number as the references catches a block that stayed without a link as well as a
    // marker that stayed without a reference.
    EXPECT_EQ(c.tables, CountGroups(dxf, 1001, "71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE")) << "no half-linked block stays";
    EXPECT_EQ(0, AddinLoadBehavior());
    EXPECT_TRUE(TempFiles().empty()) << ::testing::PrintToString(TempFiles());
    // An answer that no prompt took, such as a "Yes" after the command had already ended, would be
    // read as a command and reported as unknown. This shows that each case's answers fit the
    // prompts.
    EXPECT_EQ(std::string::npos, run.output.find("Unknown command")) << run.output;
  }
}

// Each import starts its own Excel, which loads the add-in again in the same host.
TEST_F(Import, TwoImportsInOneSessionEachGetTheAddin) {
  const std::string workbook = folder + "/styled_xlsxwriter.xlsx";
  const std::string drawing = folder + "/two.dxf";
  // The two imports take different ranges, A1:E7 and A2:B3, so that the link found below can only
  // come from the second one.
  const ShellRun run = RunCadShell({"--load", ModulePath()},
                                   {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook, "'XL SELECT Table!A1:E7",
                                    "'XL CLICK Gridmere_RangeImport", "0,0", "VTP_GRIDMERE_CREATETABLE",
                                    "'XL OPEN " + workbook, "'XL SELECT Table!A2:B3", "'XL CLICK Gridmere_RangeImport",
                                    "200,0", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string dxf = gmtest::ReadFileBytes(drawing);
  EXPECT_EQ(2u, CountInserts(dxf)) << run.output << run.errors;
  EXPECT_EQ(1u, CountGroups(dxf, 1000, "$A$2:$B$3")) << "the second import's table";
  // Output and errors are searched together, as a failure to load the add-in may be reported on
  // either.
  EXPECT_EQ(std::string::npos, (run.output + run.errors).find("Not loaded")) << run.output << run.errors;
  EXPECT_EQ(0, AddinLoadBehavior());
  EXPECT_TRUE(TempFiles().empty()) << ::testing::PrintToString(TempFiles());
}

TEST_F(Import, EditAndReimportReplacesTheBlock) {
  const std::string workbook = folder + "/styled_xlsxwriter.xlsx";
  const std::string created = folder + "/created.dxf";
  const std::string drawing = folder + "/edited.dxf";
  // The first shell only makes the linked drawing. The edit runs in a second one, so the link has
  // to be read back from the saved DXF.
  ShellRun run = RunCadShell({"--load", ModulePath()}, CreateScript(workbook, created));
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  // L picks the last object, the table. The script gives no insertion point, because the edit
  // keeps the reference where it is. The answer NO is set before the click, since Excel asks about
  // saving the changed cell when the import closes it.
  run = RunCadShell({"--load", ModulePath(), created},
                    {"VTP_GRIDMERE_EDITTABLE", "L", "'XL SET Table!A3 Screw", "'XL SELECT Table!A1:E7", "'XL ANSWER NO",
                     "'XL CLICK Gridmere_RangeImport", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string dxf = gmtest::ReadFileBytes(drawing);
  EXPECT_EQ(1u, CountInserts(dxf)) << "the reference points at the new block";
  EXPECT_NE(std::string::npos, dxf.find("Screw")) << run.output;
  // The whole DXF is searched, block definitions included. An old block that is no longer
  // referenced would not show in the count of references but would still hold this text.
  EXPECT_EQ(std::string::npos, dxf.find("Bolt")) << "the old block was purged";
  EXPECT_TRUE(TempFiles().empty()) << ::testing::PrintToString(TempFiles());
}

TEST_F(Import, ANeverSavedWorkbookIsEmbeddedAndEditedAgain) {
  const std::string created = folder + "/created.dxf";
  const std::string drawing = folder + "/embedded.dxf";
  // No workbook is opened here: the cells are typed into the new one Excel starts with, so there
  // is no file a link could name.
  ShellRun run = RunCadShell({"--load", ModulePath()},
                             {"VTP_GRIDMERE_CREATETABLE", "'XL SET A1 first", "'XL SET B1 12.5", "'XL SELECT A1:B1",
                              "'XL ANSWER NO", "'XL CLICK Gridmere_RangeImport", "0,0", "SAVEAS", "\"" + created + "\"",
                              "QUIT"});
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  int exitCode = -1;
  // The workbook stored in the block, taken out of the drawing and read by openpyxl.
  std::string cells = gmtest::RunTestScript("e2e/embedded_workbook.py", {created}, exitCode);
  EXPECT_EQ(0, exitCode) << cells;
  EXPECT_EQ("first|12.5\n", cells);
  EXPECT_TRUE(TempFiles().empty()) << ::testing::PrintToString(TempFiles());

  // Only A1 is set again. The 12.5 expected in B1 afterwards can come only from the workbook
  // stored in the drawing, so an edit that started from an empty workbook would fail.
  run = RunCadShell({"--load", ModulePath(), created},
                    {"VTP_GRIDMERE_EDITTABLE", "L", "'XL SET A1 second", "'XL SELECT A1:B1", "'XL ANSWER NO",
                     "'XL CLICK Gridmere_RangeImport", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  cells = gmtest::RunTestScript("e2e/embedded_workbook.py", {drawing}, exitCode);
  EXPECT_EQ(0, exitCode) << cells;
  EXPECT_EQ("second|12.5\n", cells) << "the edit embedded the edited workbook again";
  EXPECT_TRUE(TempFiles().empty()) << ::testing::PrintToString(TempFiles());
}

TEST_F(Import, BadWorkbooksGiveOneMessageAndChangeNothing) {
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"damaged.xlsx", "is not a valid workbook"},
      {"not_a_workbook.xlsx", "is not a valid workbook"},
      {"missing.xlsx", "could not find"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string drawing = folder + "/bad.dxf";
    fs::remove(drawing);
    // The create command goes on waiting after a failed open. Esc and the Yes to its question end
    // it, and only then is SAVEAS read as a command.
    const ShellRun run = RunCadShell({"--load", ModulePath()},
                                     {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + folder + "/" + c.file, "^C", "Yes",
                                      "SAVEAS", "\"" + drawing + "\"", "QUIT"});
    ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
    // Exactly one: a message shown twice fails just as a missing one does.
    EXPECT_EQ(1u, Count(run.output, c.message)) << run.output;
    EXPECT_EQ(0u, CountInserts(gmtest::ReadFileBytes(drawing)));
    EXPECT_EQ(0, AddinLoadBehavior());
    EXPECT_TRUE(TempFiles().empty()) << ::testing::PrintToString(TempFiles());
  }
}

// The command opens the default workbook itself: a damaged one is reported in one box
// and the command ends.
TEST_F(Import, ADamagedDefaultWorkbookEndsTheCommandWithOneBox) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Veltrop\\Gridmere", 0, nullptr, 0,
                                           KEY_SET_VALUE, nullptr, &key, nullptr));
  std::u16string path;
  // Each byte becomes one UTF-16 unit, which is right for ASCII only, so the scratch folder's path
  // has to be ASCII.
  for (char ch : folder + "/damaged.xlsx") path += static_cast<char16_t>(ch);
  RegSetValueExW(key, u"DefaultWorkbook", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>((path.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  const std::string drawing = folder + "/bad.dxf";
  // ENTER closes the box. Unlike the case of a workbook opened by hand, no Esc and Yes follow,
  // because the command is expected to have ended by itself; if it were still waiting, SAVEAS
  // would not run and no drawing would exist.
  const ShellRun run = RunCadShell({"--load", ModulePath()},
                                   {"VTP_GRIDMERE_CREATETABLE", "KEY ENTER", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ(1u, Count(run.output, "'damaged.xlsx' is not a valid workbook")) << run.output;
  EXPECT_EQ(0u, CountInserts(gmtest::ReadFileBytes(drawing)));
  EXPECT_EQ(0, AddinLoadBehavior());
  EXPECT_TRUE(TempFiles().empty()) << ::testing::PrintToString(TempFiles());
}

}  // namespace
}  // namespace e2e
