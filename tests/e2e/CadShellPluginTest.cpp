// The console host with the plug-in: commands under both names, the menu on the
// first load and across runs, drawings opened and saved.
#include "CadShellRun.h"

#include <arxHeaders.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/FakeOpener.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

namespace e2e {
namespace {

struct Command {
  const char* local;
  const char* global;
};

// The command table in its order.
const Command kCommands[] = {
    {"VTP_GRIDMERE_CREATETABLE", "_VTP_GRIDMERE_CREATETABLE"},
    {"VTP_GRIDMERE_CREATE_TABLE_CL", "_GRIDMERE_CREATE_TABLE_CL"},
    {"VTP_GRIDMERE_IMPORT_MULTI_TABLES", "_VTP_GRIDMERE_IMPORT_MULTI_TABLES"},
    {"VTP_GRIDMERE_EDITTABLE", "_VTP_GRIDMERE_EDITTABLE"},
    {"VTP_GRIDMERE_UPDATE", "_VTP_GRIDMERE_UPDATE"},
    {"VTP_GRIDMERE_WEBSITE", "_VTP_GRIDMERE_WEBSITE"},
    {"VTP_GRIDMERE_ABOUT", "_VTP_GRIDMERE_ABOUT"},
    {"VTP_GRIDMERE_UPDATETABLE", "_VTP_GRIDMERE_UPDATETABLE"},
    {"VTP_GRIDMERE_SUPPORT", "_VTP_GRIDMERE_SUPPORT"},
    {"VTP_GRIDMERE_FAQ", "_VTP_GRIDMERE_FAQ"},
    {"VTP_GRIDMERE_NEW", "_VTP_GRIDMERE_NEW"},
    {"VTP_GRIDMERE_DEMO", "_VTP_GRIDMERE_DEMO"},
    {"VTP_GRIDMERE_HELP", "_VTP_GRIDMERE_HELP"},
    {"VTP_GRIDMERE_MANAGELINK", "_VTP_GRIDMERE_MANAGELINK"},
    {"GRIDMERE_REPATH_CL", "_GRIDMERE_REPATH_CL"},
    {"VTP_GRIDMERE_AUTOUPDATE", "_VTP_GRIDMERE_AUTOUPDATE"},
    {"GRIDMERE_FONTMAP", "_GRIDMERE_FONTMAP"},
    {"GRIDMERE_CREATE_ANNOTATION", "_GRIDMERE_CREATE_ANNOTATION"},
    {"GRIDMERE_UPDATE_ANNOTATION", "_GRIDMERE_UPDATE_ANNOTATION"},
    {"GRIDMERE_OPTIONS", "_GRIDMERE_OPTIONS"},
    {"GRIDMERE_LOADMENU", "_GRIDMERE_LOADMENU"},
    {"GRIDMERE_TEST", "_GRIDMERE_TEST"},
};

const char* const kMenuFailure =
    "\nFailed to load the menu and toolbar of Gridmere. Please load Gridmere.cuix from the installation folder of "
    "Gridmere manually.";

// What the command line shows between "Command: NAME" and the next command prompt.
std::string Segment(const std::string& output, const std::string& name) {
  const std::string start = "\nCommand: " + name + "\n";
  const size_t at = output.find(start);
  if (at == std::string::npos) return "(not run)";
  const size_t from = at + start.size() - 1;
  const size_t to = output.find("\nCommand: ", from);
  return output.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string MenuBarLine(const std::string& output) {
  const size_t at = output.rfind("\nMenu bar:");
  return at == std::string::npos ? "" : output.substr(at + 1, output.find('\n', at + 1) - at - 1);
}

void SetProductValue(const WCHAR* name, DWORD value) {
  ASSERT_TRUE(gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, name, value));
}

TEST(CadShellPlugin, EveryCommandUnderBothNames) {
  std::vector<std::string> script;
  for (const Command& c : kCommands) {
    // Dialogs wait for the person: they are cancelled (their own tests run them). The
    // annotation command, finding no Excel of the user's, says so in a message box.
    const std::string local = c.local;
    const bool dialog = local == "GRIDMERE_OPTIONS" || local == "VTP_GRIDMERE_UPDATE" ||
                        local == "VTP_GRIDMERE_ABOUT" || local == "GRIDMERE_FONTMAP" ||
                        local == "VTP_GRIDMERE_IMPORT_MULTI_TABLES" || local == "GRIDMERE_CREATE_ANNOTATION";
    // The create command waits for Excel: it is left at once. The edit asks for a table.
    const bool waits = local == "VTP_GRIDMERE_CREATETABLE";
    const bool picks = local == "VTP_GRIDMERE_EDITTABLE" || local == "GRIDMERE_UPDATE_ANNOTATION";
    // These ask at the command line first; the link manager then shows its dialog.
    const bool asks = local == "VTP_GRIDMERE_CREATE_TABLE_CL" || local == "VTP_GRIDMERE_UPDATETABLE" ||
                      local == "GRIDMERE_REPATH_CL" || local == "VTP_GRIDMERE_AUTOUPDATE" ||
                      local == "VTP_GRIDMERE_MANAGELINK";
    for (const char* name : {c.local, c.global}) {
      script.push_back(name);
      if (asks) script.push_back("^C");
      if (local == "VTP_GRIDMERE_MANAGELINK") script.push_back("KEY ESC");
      if (dialog) script.push_back("KEY ESC");
      if (waits) {
        script.push_back("^C");
        script.push_back("Yes");
      }
      if (picks) script.push_back("^C");
    }
  }
  // The web and support commands open pages and mail: nothing may reach a real browser.
  gmtest::FakeOpener opener;
  script.push_back("_VTP_GRIDMERE_CREATE_TABLE_CL");
  script.push_back("QUIT");
  const ShellRun run = RunCadShell({"--load", ModulePath()}, script);
  ASSERT_EQ(0, run.exitCode) << run.errors;
  EXPECT_EQ(1u, Count(run.output, "Unknown command")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("\nCommand: _VTP_GRIDMERE_CREATE_TABLE_CL\nUnknown command "
                                               "\"_VTP_GRIDMERE_CREATE_TABLE_CL\"."))
      << "the global name of that command lacks VTP";
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.local);
    // Both names reach the same command: what it prints after each is the same.
    const std::string local = Segment(run.output, c.local);
    EXPECT_EQ(local, Segment(run.output, c.global));
    EXPECT_EQ(std::string::npos, local.find("Unknown command")) << local;
  }
  EXPECT_NE(std::string::npos, run.output.find("\nCommand: GRIDMERE_TEST\nCommand: _GRIDMERE_TEST\nCommand: _VTP_"))
      << "GRIDMERE_TEST prints nothing";
  EXPECT_EQ(std::string::npos, run.output.find(kMenuFailure));
}

TEST(CadShellPlugin, FirstLoadQueuesTheMenuCommand) {
  const ShellRun run = RunCadShell({"--load", ModulePath()}, {"MENUBAR", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  const std::string menuFile = std::filesystem::path(ModulePath()).parent_path().string() + "/Gridmere.cui";
  EXPECT_EQ(0u, run.output.find("\nCommand: Gridmere_LoadMenu\nCommand: _.menuload\nMenu file to load: "))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("\nMenu group Gridmere loaded."));
  EXPECT_EQ("Menu bar: &Gridmere | &File | &Tools", MenuBarLine(run.output));
  EXPECT_EQ(std::string::npos, run.output.find(kMenuFailure));
  EXPECT_EQ(-1, ProductValue(u"ActiveMenu")) << "loading the menu leaves ActiveMenu alone";
}

TEST(CadShellPlugin, FirstLoadWithoutTheMenuFile) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string module = folder + "/Gridmere_V24.so";
  std::filesystem::copy_file(ModulePath(), module);
  const ShellRun run = RunCadShell({"--load", module}, {"MENUBAR", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  EXPECT_EQ(0u, run.output.find("\nCommand: Gridmere_LoadMenu"));
  EXPECT_EQ(1u, Count(run.output, kMenuFailure)) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("_.menuload")) << "a missing file is not offered to the host";
  EXPECT_EQ("Menu bar: &File | &Tools", MenuBarLine(run.output));
}

TEST(CadShellPlugin, ActiveMenuIsHonouredAcrossRuns) {
  // The first run loads the menu group; the host remembers it in the profile.
  ShellRun run = RunCadShell({"--load", ModulePath()}, {"QUIT"});
  ASSERT_NE(std::string::npos, run.output.find("Menu group Gridmere loaded.")) << run.output;

  // The group is there and ActiveMenu is missing: the pull-down is inserted once.
  run = RunCadShell({"--load", ModulePath()}, {"MENUBAR", "QUIT"});
  EXPECT_EQ(std::string::npos, run.output.find("Gridmere_LoadMenu")) << run.output;
  EXPECT_EQ("Menu bar: &Gridmere | &File | &Tools", MenuBarLine(run.output));
  EXPECT_EQ(0, ProductValue(u"ActiveMenu"));

  // The pull-down stays on the bar, as the host's workspace keeps it; ActiveMenu keeps
  // the plug-in from inserting it again.
  run = RunCadShell({"--load", ModulePath()}, {"MENUBAR", "QUIT"});
  EXPECT_EQ("Menu bar: &Gridmere | &File | &Tools", MenuBarLine(run.output)) << run.output;
  EXPECT_EQ(0, ProductValue(u"ActiveMenu"));

  // Without the group the pull-down is gone from the bar too.
  run = RunCadShell({}, {"MENUUNLOAD", "Gridmere", "QUIT"});
  run = RunCadShell({}, {"MENUBAR", "QUIT"});
  EXPECT_EQ("Menu bar: &File | &Tools", MenuBarLine(run.output)) << run.output;
}

// The update itself is tested with linked tables (UpdateTest.cpp); a drawing without
// any starts nothing, whatever the switch says.
TEST(CadShellPlugin, OpeningADrawingWithoutTablesStartsNoUpdate) {
  const std::string drawing = gmtest::ScratchFolder() + "/empty.dxf";
  ASSERT_EQ(0, RunCadShell({}, {"SAVEAS", drawing, "QUIT"}).exitCode);
  const char* const kUpdate = "Preparing for table update";
  for (int nAutoUpdate : {0, 1}) {
    SetProductValue(u"AutoUpdateAll", nAutoUpdate);
    const ShellRun run = RunCadShell({"--load", ModulePath(), drawing}, {"OPEN", drawing, "NEW", "QUIT"});
    EXPECT_EQ(0, run.exitCode) << run.errors;
    EXPECT_EQ(0u, Count(run.output, kUpdate)) << run.output;
  }
}

TEST(CadShellPlugin, SaveThenOpenKeepsTheDrawing) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string input = folder + "/input.dxf";
  const std::string saved = folder + "/saved with blanks.dxf";
  const std::string again = folder + "/again.dxf";
  {
    AcDbDatabase db(true, true);
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pSpace, db.modelSpaceId(), AcDb::kForWrite));
    auto* pLine = new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0));
    pLine->setDatabaseDefaults(&db);
    ASSERT_EQ(Acad::eOk, pSpace->appendAcDbEntity(pLine));
    pLine->close();
    pSpace->close();
    ASSERT_EQ(Acad::eOk, db.saveAs(gm::FromUtf8(input).c_str()));
  }
  const ShellRun run = RunCadShell({input}, {"SAVEAS", saved, "OPEN", saved, "SAVEAS", again, "OPEN",
                                        folder + "/missing.dxf", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("\nCannot open " + folder + "/missing.dxf: there is no such file."));
  EXPECT_EQ("", gmtest::CheckDxf(saved));
  EXPECT_EQ("", gmtest::CheckDxf(again));

  AcDbDatabase back(false, true);
  ASSERT_EQ(Acad::eOk, back.readDwgFile(gm::FromUtf8(again).c_str()));
  AcDbBlockTableRecord* pSpace = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pSpace, back.modelSpaceId(), AcDb::kForRead));
  AcDbBlockTableRecordIterator* pIter = nullptr;
  ASSERT_EQ(Acad::eOk, pSpace->newIterator(pIter));
  int lines = 0;
  for (; !pIter->done(); pIter->step()) {
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, pIter->getEntity(pEntity, AcDb::kForRead));
    if (AcDbLine* pLine = AcDbLine::cast(pEntity)) {
      ++lines;
      EXPECT_EQ(AcGePoint3d(1, 2, 0), pLine->startPoint());
      EXPECT_EQ(AcGePoint3d(3, 4, 0), pLine->endPoint());
    }
    pEntity->close();
  }
  delete pIter;
  pSpace->close();
  EXPECT_EQ(1, lines);
}

TEST(CadShellPlugin, BadModuleAndScriptEndings) {
  const std::string notAModule = gmtest::ScratchFolder() + "/broken.so";
  gmtest::WriteFileBytes(notAModule, "not a shared object");
  // A prompt that finds no more input is cancelled; the host then ends.
  const std::string missing = gmtest::ScratchFolder() + "/missing.dxf";
  const ShellRun run = RunCadShell({"--load", notAModule, missing}, {"MENUBAR", "OPEN"});
  // The script runs; the exit status tells that what the command line named did not load.
  ASSERT_EQ(1, run.exitCode);
  EXPECT_EQ(0u, run.output.find("\nCannot open " + missing + ": there is no such file.\nCannot load " + notAModule +
                                ": The module is not a valid application or library."))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("\nCommand: OPEN\nDrawing to open: *Cancel*\nCommand: \n"));
}

}  // namespace
}  // namespace e2e
