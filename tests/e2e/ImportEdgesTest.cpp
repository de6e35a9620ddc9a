// Imports and edits through cadshell at their edges: a table whose settings a newer
// version wrote, a workbook path the drawing cannot store, whole columns selected, and
// an import with the trace on.
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kMarkerApp[] = "71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE";
constexpr char kSettingsApp[] = "6F74A88F-3F1E-415a-862D-8C35F2E45F81";

// A DXF as its group pairs, code and value, with the file's own line end.
struct DxfGroups {
  explicit DxfGroups(const std::string& text) {
    newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    size_t from = 0;
    std::vector<std::string> lines;
    while (from < text.size()) {
      size_t to = text.find('\n', from);
      if (to == std::string::npos) to = text.size();
      std::string line = text.substr(from, to - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      from = to + 1;
    }
    for (size_t i = 0; i + 1 < lines.size(); i += 2) groups.emplace_back(lines[i], lines[i + 1]);
  }
  std::string Text() const {
    std::string text;
    for (const auto& [code, value] : groups) text += code + newline + value + newline;
    return text;
  }
  static int Code(const std::string& code) { return std::atoi(code.c_str()); }
  size_t Count(int code, const std::string& value) const {
    size_t n = 0;
    for (const auto& group : groups) n += Code(group.first) == code && group.second == value;
    return n;
  }
  // The index of the group (1001, app); groups.size() when there is none.
  size_t FindApp(const std::string& app) const {
    for (size_t i = 0; i < groups.size(); ++i)
      if (Code(groups[i].first) == 1001 && groups[i].second == app) return i;
    return groups.size();
  }

  std::vector<std::pair<std::string, std::string>> groups;
  std::string newline;
};

class ImportEdges : public ImportWorkbooksTest {
 protected:
  // Imports the selection of the workbook into a new drawing saved there.
  ShellRun Create(const std::string& book, const std::string& selection, const std::string& drawing) const {
    return RunCadShell({"--load", ModulePath()}, {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + book,
                                                  "'XL SELECT " + selection, "'XL CLICK Gridmere_RangeImport", "0,0",
                                                  "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  }

};

// A table whose settings record a newer version wrote was rebuilt from the user's
// options, its settings lost; one without a settings record edits as before.
TEST_F(ImportEdges, ATableWithNewerSettingsIsNotEditedOneWithoutSettingsIs) {
  const std::string created = folder + "/created.dxf";
  ShellRun run = Create(workbook, "Table!A1:E7", created);
  ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
  const DxfGroups original(gmtest::ReadFileBytes(created));
  const size_t settings = original.FindApp(kSettingsApp);
  ASSERT_LT(settings + 1, original.groups.size());
  ASSERT_EQ(1070, DxfGroups::Code(original.groups[settings + 1].first));

  struct Case {
    const char* what;
    bool newer;  // else: no settings record at all
    bool edited;
  } cases[] = {{"settings of version 5", true, false}, {"no settings record", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfGroups changed = original;
    if (c.newer) {
      changed.groups[settings + 1].second = "5";
    } else {
      size_t end = settings + 1;
      while (end < changed.groups.size() && DxfGroups::Code(changed.groups[end].first) >= 1000 &&
             DxfGroups::Code(changed.groups[end].first) != 1001)
        ++end;
      changed.groups.erase(changed.groups.begin() + static_cast<long>(settings), changed.groups.begin() + static_cast<long>(end));
    }
    const std::string table = folder + "/table.dxf";
    gmtest::WriteFileBytes(table, changed.Text());
    const std::string edited = folder + "/edited.dxf";
    fs::remove(edited);
    // Refused, the pick is asked again and Esc ends the command.
    std::vector<std::string> script = {"VTP_GRIDMERE_EDITTABLE", "L"};
    if (c.edited)
      script.insert(script.end(), {"'XL SET Table!A3 Screw", "'XL SELECT Table!A1:E7", "'XL ANSWER NO",
                                   "'XL CLICK Gridmere_RangeImport"});
    else
      script.push_back("^C");
    script.insert(script.end(), {"SAVEAS", "\"" + edited + "\"", "QUIT"});
    run = RunCadShell({"--load", ModulePath(), table}, script);
    ASSERT_TRUE(fs::exists(edited)) << run.output << run.errors;
    EXPECT_EQ("", gmtest::CheckDxf(edited));
    const std::string dxf = gmtest::ReadFileBytes(edited);
    const DxfGroups saved(dxf);
    EXPECT_EQ(1u, saved.Count(0, "INSERT"));
    const bool newerMessage =
        run.output.find("Cannot read the settings of this table. Please download the latest version of Gridmere to "
                        "edit or update it.") != std::string::npos;
    EXPECT_EQ(c.newer, newerMessage) << run.output;
    EXPECT_EQ(c.edited, dxf.find("Screw") != std::string::npos) << run.output;
    EXPECT_EQ(!c.edited, dxf.find("Bolt") != std::string::npos) << run.output;
    if (c.newer) {
      const size_t kept = saved.FindApp(kSettingsApp);
      ASSERT_LT(kept + 1, saved.groups.size());
      EXPECT_EQ("5", saved.groups[kept + 1].second) << "the newer settings stay as they were";
      EXPECT_EQ(std::string::npos, run.output.find("Waiting for editing")) << "Excel was not started";
    }
  }
}

// A 103-character path with Japanese folder names is more than the 255 bytes the host
// keeps in one string. The marker was written before the path, so the table read as
// one with an embedded workbook; now it is drawn unlinked and the user is told.
TEST_F(ImportEdges, AWorkbookPathTooLongToStoreLeavesTheTableUnlinked) {
  std::string path = folder;
  const std::string name = "\xE5\xB7\xA5\xE4\xBA\x8B\xE8\xA8\x88\xE7\x94\xBB\xE6\x9B\xB8\xE9\xA1\x9E";  // 工事計画書類
  while (path.size() < 260) path += "/" + name;
  fs::create_directories(path);
  const std::string book = path + "/table.xlsx";
  fs::copy_file(workbook, book);
  const std::string drawing = folder + "/long.dxf";
  ShellRun run = Create(book, "Table!A1:E7", drawing);
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  EXPECT_NE(std::string::npos, run.output.find("The link of the table to its workbook could not be written."))
      << run.output;
  DxfGroups saved(gmtest::ReadFileBytes(drawing));
  EXPECT_EQ(1u, saved.Count(0, "INSERT")) << "the table is drawn";
  EXPECT_EQ(0u, saved.Count(1001, kMarkerApp)) << "no marker without a path";

  // Later commands take it for what it is: no linked table.
  const std::string edited = folder + "/long-edited.dxf";
  run = RunCadShell({"--load", ModulePath(), drawing},
                    {"VTP_GRIDMERE_EDITTABLE", "L", "^C", "SAVEAS", "\"" + edited + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(edited)) << run.output << run.errors;
  EXPECT_EQ(std::string::npos, run.output.find("Waiting for editing")) << run.output;
}

// A selection of whole columns was read to the sheet's last row: A:B sent two million
// records and took 51 s. Now the columns are read as far as the used range, and the
// link keeps the selection as the user made it.
TEST_F(ImportEdges, WholeColumnsAreReadAsFarAsTheSheetIsUsed) {
  const std::string drawing = folder + "/columns.dxf";
  const ShellRun run = Create(workbook, "Table!A:B", drawing);
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string dxf = gmtest::ReadFileBytes(drawing);
  const DxfGroups saved(dxf);
  EXPECT_EQ(1u, saved.Count(0, "INSERT"));
  EXPECT_EQ(1u, saved.Count(1000, "$A:$B")) << "the link keeps the columns";
  EXPECT_NE(std::string::npos, dxf.find("Bolt")) << run.output;
  EXPECT_NE(std::string::npos, dxf.find("1,234.50")) << run.output;
  EXPECT_EQ(std::string::npos, dxf.find("Share")) << "column C is not in the table";
}

// With the trace on every line was synced to the disk; the import runs as before and
// the trace holds it from its header to its closing line.
TEST_F(ImportEdges, AnImportWithTheTraceOnIsTracedWhole) {
  ASSERT_TRUE(gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, u"LogImport", 1));
  const std::string drawing = folder + "/traced.dxf";
  const ShellRun run = Create(workbook, "Table!A1:F6", drawing);
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ(1u, DxfGroups(gmtest::ReadFileBytes(drawing)).Count(0, "INSERT"));
  const std::string bytes = gmtest::ReadFileBytes(gmtest::CurrentPlatformFolder() + "/Documents/Gridmere-Import.log");
  std::string trace;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) trace += bytes[i + 1] == 0 ? bytes[i] : '?';
  EXPECT_EQ(0u, trace.find("Product: Gridmere.\r\n")) << trace.substr(0, 200);
  EXPECT_NE(std::string::npos, trace.find("\r\niRow : 6\r\n")) << "the last row of the 6 x 6 area";
  EXPECT_NE(std::string::npos, trace.find("\r\nSession end: ")) << "the trace is closed";
}

}  // namespace
}  // namespace e2e
