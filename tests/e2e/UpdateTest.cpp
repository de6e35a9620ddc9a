// The update roads end to end: cadshell imports ranges from the command line, the
// workbooks change on disk, and the update command, the automatic update on opening a
// drawing and the repath bring the tables up to date; broken links leave them as
// they were with one line each.
#include "CadShellRun.h"

#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Update : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = gmtest::ScratchFolder();
    int exitCode = -1;
    const std::string made = gmtest::RunTestScript("e2e/update_workbooks.py", {"make", folder}, exitCode);
    ASSERT_EQ(0, exitCode) << made;
    RegisterAddin(true);
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }

  // The command-line import of Prices!A1:B3 of the workbook at the point.
  static std::vector<std::string> ImportScript(const std::string& point, const std::string& workbook) {
    return {"VTP_GRIDMERE_CREATE_TABLE_CL", point, workbook, "Prices", "A1:B3"};
  }

  // Imports north.xlsx at 0,0 and south.xlsx at 100,0 into a new drawing.
  ShellRun MakeDrawing(const std::string& drawing) const {
    std::vector<std::string> script = ImportScript("0,0", Path("north.xlsx"));
    const std::vector<std::string> second = ImportScript("100,0", Path("south.xlsx"));
    script.insert(script.end(), second.begin(), second.end());
    script.insert(script.end(), {"SAVEAS", "\"" + drawing + "\"", "QUIT"});
    return RunCadShell({"--load", ModulePath()}, script);
  }

  // Opens the drawing, runs the script and saves it under the new name.
  ShellRun Run(const std::string& drawing, std::vector<std::string> script, const std::string& saved) const {
    script.insert(script.end(), {"SAVEAS", "\"" + saved + "\"", "QUIT"});
    fs::remove(saved);
    return RunCadShell({"--load", ModulePath(), drawing}, script);
  }

  std::vector<std::string> Tables(const std::string& drawing) const {
    int exitCode = -1;
    const std::string out = gmtest::RunTestScript("e2e/update_workbooks.py", {"tables", drawing}, exitCode);
    EXPECT_EQ(0, exitCode) << out;
    return Lines(out);
  }

  // The drawing's block definitions but the spaces'.
  int Blocks(const std::string& drawing) const {
    int exitCode = -1;
    const std::string out = gmtest::RunTestScript("e2e/update_workbooks.py", {"blocks", drawing}, exitCode);
    EXPECT_EQ(0, exitCode) << out;
    return std::atoi(out.c_str());
  }

  void SetCell(const std::string& workbook, const std::string& cell, const std::string& text) const {
    int exitCode = -1;
    const std::string out = gmtest::RunTestScript("e2e/update_workbooks.py", {"set", workbook, cell, text}, exitCode);
    ASSERT_EQ(0, exitCode) << out;
  }

  std::string folder;
};

TEST_F(Update, CommandLineImportUpdateAndAutomaticUpdateOnOpen) {
  const std::string created = Path("created.dxf");
  ShellRun run = MakeDrawing(created);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(created));
  const std::string north = Path("north.xlsx"), south = Path("south.xlsx");
  EXPECT_EQ((std::vector<std::string>{"0,0|0|" + north + "|Prices|A1:B3|Item;Price;Bolt;1.5;Washer;0.25",
                                      "100,0|0|" + south + "|Prices|A1:B3|Item;Price;Nut;1.5;Washer;0.25"}),
            Tables(created))
      << run.output;
  EXPECT_EQ(0u, Count(run.output, "Waiting for editing")) << "no interactive wait";

  // The update by hand takes every selected table and stores the workbooks' times;
  // the switch is turned on in the same session.
  SetCell(north, "A2", "Screw");
  const std::string updated = Path("updated.dxf");
  run = Run(created, {"VTP_GRIDMERE_UPDATETABLE", "ALL", "", "VTP_GRIDMERE_AUTOUPDATE", "on"}, updated);
  EXPECT_EQ(2u, Count(run.output, "Done!...")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Auto-Update is enabled.")) << run.output;
  EXPECT_EQ(1, ProductValue(u"AutoUpdateAll"));
  std::vector<std::string> tables = Tables(updated);
  ASSERT_EQ(2u, tables.size());
  EXPECT_EQ("0,0|0|" + north + "|Prices|A1:B3|Item;Price;Screw;1.5;Washer;0.25", tables[0]) << "place, layer, link";
  EXPECT_EQ("", gmtest::CheckDxf(updated));

  // Opening with the automatic update on: only the changed workbook's table is read.
  SetCell(south, "A2", "Rivet");
  const std::string opened = Path("opened.dxf");
  run = Run(updated, {}, opened);
  EXPECT_EQ(1u, Count(run.output, "Done!...")) << run.output;
  EXPECT_EQ(1u, Count(run.output, "is up to date")) << run.output;
  tables = Tables(opened);
  ASSERT_EQ(2u, tables.size());
  EXPECT_EQ("0,0|0|" + north + "|Prices|A1:B3|Item;Price;Screw;1.5;Washer;0.25", tables[0]);
  EXPECT_EQ("100,0|0|" + south + "|Prices|A1:B3|Item;Price;Rivet;1.5;Washer;0.25", tables[1]);

  // Switched off again, opening updates nothing.
  run = Run(opened, {"VTP_GRIDMERE_AUTOUPDATE", "OFF"}, Path("off.dxf"));
  EXPECT_EQ(0, ProductValue(u"AutoUpdateAll"));
  SetCell(north, "A2", "Pin");
  run = Run(Path("off.dxf"), {}, Path("off2.dxf"));
  EXPECT_EQ(0u, Count(run.output, "Done!...")) << run.output;
}

TEST_F(Update, BrokenLinksGiveOneLineAndKeepTheTables) {
  const std::string created = Path("created.dxf");
  ShellRun run = MakeDrawing(created);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  const std::vector<std::string> before = Tables(created);
  ASSERT_EQ(2u, before.size()) << run.output;
  const std::string north = Path("north.xlsx"), south = Path("south.xlsx");
  gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, u"IgoreBrokenLinks", 1);
  struct Case {
    const char* what;
    std::function<void()> breakLinks;
    std::string line;  // printed once per table
  } cases[] = {
      {"workbooks missing", [&] { fs::rename(north, Path("n.bak")); fs::rename(south, Path("s.bak")); },
       "Cannot find "},
      {"folders in their place", [&] {
         for (const std::string& path : {north, south}) {
           fs::remove(path);
           fs::create_directory(path);
         }
       },
       "is not a workbook file."},
      {"no spreadsheets", [&] {
         for (const std::string& path : {north, south}) fs::copy_file(Path("notes.txt"), path, fs::copy_options::overwrite_existing);
       },
       "Cannot open "},
      {"no add-in in Excel", [&] { RegisterAddin(false); }, "The Gridmere add-in is not loaded in Excel."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakLinks();
    const std::string saved = Path("broken.dxf");
    run = Run(created, {"VTP_GRIDMERE_UPDATETABLE", "ALL", ""}, saved);
    EXPECT_EQ(2u, Count(run.output, c.line)) << run.output;
    EXPECT_EQ(0u, Count(run.output, "Done!...")) << run.output;
    EXPECT_EQ(before, Tables(saved));
    // Back to the workbooks as imported.
    RegisterAddin(true);
    for (const std::string& path : {north, south}) fs::remove_all(path);
    if (fs::exists(Path("n.bak"))) {
      fs::rename(Path("n.bak"), north);
      fs::rename(Path("s.bak"), south);
    } else {
      int exitCode = -1;
      gmtest::RunTestScript("e2e/update_workbooks.py", {"make", folder}, exitCode);
    }
  }
}

// Without IgoreBrokenLinks the update offers to relocate a missing workbook.
TEST_F(Update, AMissingWorkbookNotRelocatedIsSkipped) {
  const std::string created = Path("created.dxf");
  ShellRun run = MakeDrawing(created);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  const std::vector<std::string> before = Tables(created);
  gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, u"IgoreBrokenLinks", 0);
  fs::rename(Path("north.xlsx"), Path("renamed.xlsx"));
  SetCell(Path("south.xlsx"), "A2", "Rivet");
  run = Run(created, {"VTP_GRIDMERE_UPDATETABLE", "ALL", "", "CLICK IDNO"}, Path("relocated.dxf"));
  EXPECT_EQ(1u, Count(run.output, "Do you want to relocate the Excel File?")) << run.output;
  EXPECT_EQ(1u, Count(run.output, "Cannot find " + Path("north.xlsx"))) << run.output;
  EXPECT_EQ(1u, Count(run.output, "Done!...")) << run.output;
  const std::vector<std::string> tables = Tables(Path("relocated.dxf"));
  ASSERT_EQ(2u, tables.size());
  EXPECT_EQ(before[0], tables[0]) << "the table of the missing workbook is kept";
  EXPECT_NE(std::string::npos, tables[1].find("Rivet"));
}

// Link data that another program damaged: the table keeps its block, one line names the
// table and says why, and the other table is updated. The link manager leaves out a table
// whose link is damaged with the same line. The settings used to draw such a table
// empty, or 72 times larger, or not at all, each followed by "Done!...".
TEST_F(Update, DamagedLinkDataLeavesTheTableAsItWas) {
  const std::string created = Path("created.dxf");
  ShellRun run = MakeDrawing(created);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  const std::string north = Path("north.xlsx");
  SetCell(north, "A2", "Screw");
  SetCell(Path("south.xlsx"), "A2", "Rivet");
  const std::string settings = "Cannot load the settings of the table at 0,0 (" + north + "[Prices]A1:B3): ";
  const std::string kept = ". The table is kept as it is.";
  struct Case {
    const char* damage;
    std::string line;  // printed once by the update and, for a damaged link, once by the link manager
    bool linkDamaged;
  } cases[] = {
      {"settings-missing", settings + "no settings are stored" + kept, false},
      {"settings-empty", settings + "the settings hold no items" + kept, false},
      {"integers-out-of-range", settings + "the settings version is -32768" + kept, false},
      {"import-objects-out-of-range", settings + "item 20 (ImportObj) is -32768, outside 0 to 2047" + kept, false},
      {"scale-zero", settings + "item 5 (FontDrawingUnits) is 0, not a positive number" + kept, false},
      {"scale-negative", settings + "item 9 (CellExcelPoints) is -1, not a positive number" + kept, false},
      {"scale-huge", settings + "the cell scale 1e+308 : 72 is out of bounds" + kept, false},
      {"settings-item-type", settings + "item 10 (LineClrOpt) is not an integer" + kept, false},
      {"marker-missing", "The table at 0,0 (" + north + "[Prices]A1:B3) is skipped: its link marker is missing.", true},
      {"path-missing", "The table at 0,0 is skipped: its workbook path is missing.", true},
      {"path-truncated", "The table at 0,0 is skipped: its workbook path is cut short.", true},
      {"path-type", "The table at 0,0 is skipped: its workbook path is not a text.", true},
      {"path-empty", "The table at 0,0 is skipped: its workbook path is empty.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    const std::string damaged = Path("damaged.dxf");
    int exitCode = -1;
    const std::string made =
        gmtest::RunTestScript("e2e/update_workbooks.py", {"damage", created, damaged, c.damage}, exitCode);
    ASSERT_EQ(0, exitCode) << made;
    const std::vector<std::string> before = Tables(damaged);
    ASSERT_EQ(2u, before.size());
    const std::string saved = Path("saved.dxf");
    run = Run(damaged, {"VTP_GRIDMERE_UPDATETABLE", "ALL", "", "VTP_GRIDMERE_MANAGELINK", "ALL", "", "CLICK IDOK"},
              saved);
    EXPECT_EQ(c.linkDamaged ? 2u : 1u, Count(run.output, c.line)) << run.output;
    EXPECT_EQ(1u, Count(run.output, "Done!...")) << run.output;
    const std::vector<std::string> tables = Tables(saved);
    ASSERT_EQ(2u, tables.size()) << run.output;
    EXPECT_EQ(before[0], tables[0]) << "the damaged table keeps its block";
    EXPECT_NE(std::string::npos, tables[1].find("Rivet")) << tables[1];
  }
}

// What the command-line import refuses, each with one line and before Excel starts.
TEST_F(Update, CommandLineImportRefusesWhatIsNoWorkbookOrSeveralAreas) {
  struct Case {
    std::string path;
    const char* range;
    std::string line;
  } cases[] = {
      {Path("missing.xlsx"), "A1:B3", "Can't find " + Path("missing.xlsx") + "."},
      {folder, "A1:B3", "Can't find " + folder + "."},
      // The second area used to be drawn over the first, and lost at the first update.
      {Path("north.xlsx"), "A1:B2,D4:D5", "The range A1:B2,D4:D5 has more than one area: import one area at a time."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string saved = Path("refused.dxf");
    const ShellRun run = RunCadShell({"--load", ModulePath()}, {"VTP_GRIDMERE_CREATE_TABLE_CL", "0,0", c.path, "Prices",
                                                                c.range, "SAVEAS", "\"" + saved + "\"", "QUIT"});
    EXPECT_EQ(1u, Count(run.output, c.line)) << run.output;
    EXPECT_EQ(0u, Count(run.output, "Importing")) << run.output;
    EXPECT_TRUE(Tables(saved).empty());
  }
}

// A relative path typed into a drawing never saved is the workbook in the folder cadshell
// was started in, also when Excel moves the current folder to the folder of its last
// import; the link stores it in the form LinkPathType chooses. The relative text used to
// be checked against the moving folder and stored as typed, lost after SAVEAS elsewhere.
TEST_F(Update, CommandLineImportResolvesARelativePathOnce) {
  fs::create_directory(Path("elsewhere"));
  fs::create_directory(Path("drawings"));
  gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, u"SaveLatestFolder", 1);
  gmtest::SetRegistryText(HKEY_CURRENT_USER, kProductKey, u"LatestFolder", gm::FromUtf8(Path("elsewhere")));
  const std::string north = Path("north.xlsx");
  struct Case {
    int linkPathType;
    const char* typed;
    std::string stored;
  } cases[] = {
      {0, "north.xlsx", north},
      {0, "./drawings/../north.xlsx", north},
      {1, "north.xlsx", north},  // relative to a drawing that has no file: in full
      {2, "north.xlsx", "north.xlsx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.linkPathType));
    gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, u"LinkPathType", static_cast<DWORD>(c.linkPathType));
    const std::string saved = Path("drawings/saved.dxf");
    fs::remove(saved);
    const ShellRun run =
        RunCadShell({"--load", ModulePath()},
                    {"VTP_GRIDMERE_CREATE_TABLE_CL", "0,0", c.typed, "Prices", "A1:B3", "SAVEAS", "\"" + saved + "\"", "QUIT"},
                    false, folder);
    EXPECT_EQ(1u, Count(run.output, "Importing " + north + "[Prices].")) << run.output;
    EXPECT_EQ((std::vector<std::string>{"0,0|0|" + c.stored + "|Prices|A1:B3|Item;Price;Bolt;1.5;Washer;0.25"}),
              Tables(saved))
        << run.output;
  }
  // The full path found from another folder after the drawing moved.
  gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, u"LinkPathType", 0);
  const ShellRun run = RunCadShell({"--load", ModulePath()},
                                   {"VTP_GRIDMERE_CREATE_TABLE_CL", "0,0", "north.xlsx", "Prices", "A1:B3", "SAVEAS",
                                    "\"" + Path("drawings/moved.dxf") + "\"", "QUIT"},
                                   false, folder);
  SetCell(north, "A2", "Screw");
  const ShellRun update = Run(Path("drawings/moved.dxf"), {"VTP_GRIDMERE_UPDATETABLE", "ALL", ""}, Path("updated.dxf"));
  EXPECT_EQ(1u, Count(update.output, "Done!...")) << run.output << update.output;
}

// Each update leaves the table's old block behind, unreferenced, while the command runs;
// saving leaves such blocks out, as CAD hosts do. The drawing used to grow by a whole set
// of tables with every update.
TEST_F(Update, SavingLeavesOutTheBlocksUpdatesLeftBehind) {
  const std::string created = Path("created.dxf");
  ShellRun run = MakeDrawing(created);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  ASSERT_EQ(2, Blocks(created));
  const auto imported = static_cast<double>(fs::file_size(created));
  const std::string twice = Path("twice.dxf");
  run = Run(created, {"VTP_GRIDMERE_UPDATETABLE", "ALL", "", "VTP_GRIDMERE_UPDATETABLE", "ALL", ""}, twice);
  EXPECT_EQ(4u, Count(run.output, "Done!...")) << run.output;
  // And once more in the next session, from the saved drawing.
  const std::string thrice = Path("thrice.dxf");
  run = Run(twice, {"VTP_GRIDMERE_UPDATETABLE", "ALL", ""}, thrice);
  EXPECT_EQ(2u, Count(run.output, "Done!...")) << run.output;
  for (const std::string& drawing : {twice, thrice}) {
    SCOPED_TRACE(drawing);
    EXPECT_EQ(2, Blocks(drawing));
    EXPECT_NEAR(imported, static_cast<double>(fs::file_size(drawing)), imported * 0.05);
    EXPECT_EQ(Tables(created), Tables(drawing));
    EXPECT_EQ("", gmtest::CheckDxf(drawing));
  }
}

// The same for a drawing of 50 tables updated three times in one session.
TEST_F(Update, FiftyTablesUpdatedThreeTimesKeepTheSizeOfOneImport) {
  constexpr int kTables = 50;
  int exitCode = -1;
  const std::string made =
      gmtest::RunTestScript("e2e/update_workbooks.py", {"bench", folder, std::to_string(kTables), "3", "3"}, exitCode);
  ASSERT_EQ(0, exitCode) << made;
  std::vector<std::string> script;
  for (int n = 1; n <= kTables; ++n)
    script.insert(script.end(), {"VTP_GRIDMERE_CREATE_TABLE_CL", std::to_string(n % 10 * 50) + "," + std::to_string(n / 10 * 50),
                                 Path("book" + std::to_string(n) + ".xlsx"), "Prices", "A1:C3"});
  const std::string created = Path("fifty.dxf");
  script.insert(script.end(), {"SAVEAS", "\"" + created + "\"", "QUIT"});
  ShellRun run = RunCadShell({"--load", ModulePath()}, script);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  ASSERT_EQ(kTables, Blocks(created)) << run.output;
  const std::string updated = Path("updated.dxf");
  script.clear();
  for (int i = 0; i < 3; ++i) script.insert(script.end(), {"VTP_GRIDMERE_UPDATETABLE", "ALL", ""});
  run = Run(created, script, updated);
  EXPECT_EQ(3u * kTables, Count(run.output, "Done!...")) << run.output;
  EXPECT_EQ(kTables, Blocks(updated));
  const auto imported = static_cast<double>(fs::file_size(created));
  EXPECT_NEAR(imported, static_cast<double>(fs::file_size(updated)), imported * 0.05);
}

TEST_F(Update, RepathMovesEveryMatchingTable) {
  const std::string created = Path("created.dxf");
  ShellRun run = MakeDrawing(created);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  const std::string north = Path("north.xlsx"), south = Path("south.xlsx");
  fs::copy_file(north, Path("moved.xlsx"));
  SetCell(Path("moved.xlsx"), "A2", "Moved");
  std::string upper = north;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  // A new path that names no workbook, or a new sheet the workbook lacks, changes nothing.
  const std::string repathed = Path("repathed.dxf");
  run = Run(created, {"GRIDMERE_REPATH_CL", upper, "", Path("nowhere.xlsx")}, repathed);
  EXPECT_NE(std::string::npos, run.output.find("No link is changed.")) << run.output;
  EXPECT_EQ(Tables(created), Tables(repathed));
  run = Run(created, {"GRIDMERE_REPATH_CL", north, "prices", Path("moved.xlsx"), "Costs"}, repathed);
  EXPECT_NE(std::string::npos, run.output.find("No link is changed.")) << run.output;
  EXPECT_EQ(Tables(created), Tables(repathed));
  // A file that is there but no workbook (a mistyped extension), with no sheet typed: the
  // links used to change, each table then failing to update.
  run = Run(created, {"GRIDMERE_REPATH_CL", north, "", Path("notes.txt")}, repathed);
  EXPECT_EQ(1u, Count(run.output, "Cannot open " + Path("notes.txt") + ": ")) << run.output;
  EXPECT_EQ(1u, Count(run.output, "No link is changed.")) << run.output;
  EXPECT_EQ(0u, Count(run.output, "successfully.")) << run.output;
  EXPECT_EQ(Tables(created), Tables(repathed));

  // The old path in another case matches; only the matching table moves and is updated.
  run = Run(created, {"GRIDMERE_REPATH_CL", upper, "PRICES", Path("moved.xlsx"), "Prices"}, repathed);
  EXPECT_EQ(1u, Count(run.output, "successfully.")) << run.output;
  EXPECT_EQ(1u, Count(run.output, "Done!...")) << run.output;
  const std::vector<std::string> tables = Tables(repathed);
  ASSERT_EQ(2u, tables.size());
  EXPECT_EQ("0,0|0|" + Path("moved.xlsx") + "|Prices|A1:B3|Item;Price;Moved;1.5;Washer;0.25", tables[0]) << run.output;
  EXPECT_EQ("100,0|0|" + south + "|Prices|A1:B3|Item;Price;Nut;1.5;Washer;0.25", tables[1]);
  EXPECT_EQ("", gmtest::CheckDxf(repathed));
}

}  // namespace
}  // namespace e2e
