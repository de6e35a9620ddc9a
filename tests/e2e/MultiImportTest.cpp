// The multiple import end to end: the list is put together in the dialog through the
// console driver (the workbook browsed and read in Excel, cells typed into, rows
// deleted, duplicates refused), saved to a list file and loaded again, and every listed
// range is imported as a linked table.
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

namespace fs = std::filesystem;

// A scratch folder holding the link workbooks, with the add-in registered; empty (and
// a failure) when the workbooks could not be made.
std::string LinkWorkbooksFolder() {
  const std::string folder = gmtest::ScratchFolder();
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("e2e/link_workbooks.py", {"make", folder}, exitCode);
  EXPECT_EQ(0, exitCode) << made;
  if (exitCode != 0) return {};
  RegisterAddin();
  return folder;
}

TEST(MultiImport, AListEditedSavedAndLoadedImportsEveryRange) {
  const std::string folder = LinkWorkbooksFolder();
  ASSERT_FALSE(folder.empty());
  const std::string workbook = folder + "/ranges.xlsx";
  const std::string list = folder + "/ranges.gmxls";
  const std::string drawing = folder + "/multi.dxf";
  const ShellRun run = RunCadShell(
      {"--load", ModulePath()},
      {"VTP_GRIDMERE_IMPORT_MULTI_TABLES",
       // The workbook is browsed: Excel reads its shown sheets into the list.
       "CLICK 202", "FILE " + workbook, "PICK 104 Secret", "PICK 104 Vault", "PICK 104 Prices", "SET 100 A1:B3", "CLICK 257",
       "PICK 104 Stock", "SET 100 A1:C2", "CLICK 257",
       // The same range again, in other case: refused.
       "PICK 104 Prices", "SET 100 a1:b3", "CLICK 257", "KEY ENTER",
       // A third row; an edit that makes it a copy of the first is undone, another is
       // kept; then the row is removed.
       "SET 100 A2:B2", "CLICK 257", "DBLCLICK 211 2 2", "TYPE a1:B3", "KEY ENTER", "KEY ENTER", "DBLCLICK 211 2 2",
       "TYPE B2:B3", "KEY ENTER", "SELECT 211 2", "CLICK Remove", "CLICK Yes",
       "CLICK \"Save List\"", "FILE " + list,
       "SELECT 211 0 1", "CLICK Remove", "CLICK Yes",
       "CLICK \"Load List\"", "FILE " + list,
       "CLICK Import",
       // Each table is dragged into place.
       "0,0", "0,-40", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  // Excel activates no hidden sheet, so neither a hidden nor a very hidden one is offered.
  for (const char* hidden : {"Secret", "Vault"})
    EXPECT_TRUE(Has(run.output, std::string("has no entry \"") + hidden + "\"")) << hidden << "\n" << run.output;
  EXPECT_EQ(2u, Count(run.output, "There is already an item with the same workbook, worksheet and range in the list."))
      << run.output;
  const std::string saved = gmtest::ReadFileBytes(list);
  EXPECT_EQ(workbook + "*Prices*A1:B3\r\r\n" + workbook + "*Stock*A1:C2\r\r\n", saved);
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string dxf = gmtest::ReadFileBytes(drawing);
  EXPECT_EQ(2u, Count(dxf, "\nINSERT\n") + Count(dxf, "\nINSERT\r\n")) << run.output;
  for (const char* range : {"A1:B3", "A1:C2"})
    EXPECT_TRUE(Has(dxf, std::string("\n") + range + "\r\n") || Has(dxf, std::string("\n") + range + "\n"))
        << range << ": each table links its range";
  EXPECT_TRUE(Has(run.output, "Importing ")) << run.output;
}

// A list at the scale of a user's long list: loaded from its file through the dialog and
// kept in the registry whole, one value per item in file order. Each item's value was
// once found by a search of all the others, so such a list took minutes to load and
// every later start read it for minutes.
TEST(MultiImport, AListOfAHundredThousandItemsLoadsWholeIntoTheRegistry) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string list = folder + "/long.gmxls";
  std::vector<std::u16string> items;
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    const std::string item = "D:\\Plans\\Book" + std::to_string(i / 100) + ".xlsx*Sheet" + std::to_string(i % 10 + 1) +
                             "*A" + std::to_string(i % 100 + 1) + ":H" + std::to_string(i % 100 + 40);
    items.emplace_back(item.begin(), item.end());
    text += item + "\r\r\n";
  }
  gmtest::WriteFileBytes(list, text);
  const ShellRun run = RunCadShell({"--load", ModulePath()}, {"VTP_GRIDMERE_IMPORT_MULTI_TABLES", "CLICK \"Load List\"",
                                                              "FILE " + list, "KEY ESC", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere\\MultiImportList"), 0, KEY_READ, &key));
  std::vector<std::u16string> stored;
  WCHAR name[256];
  DWORD size = 256;
  while (RegEnumValueW(key, static_cast<DWORD>(stored.size()), name, &size, nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS) {
    stored.emplace_back(name, size);
    size = 256;
  }
  RegCloseKey(key);
  EXPECT_EQ(items.size(), stored.size());
  EXPECT_TRUE(items == stored) << "the registry does not hold the list's items in file order";
}

// A browsed file that Excel cannot open offers no worksheets, and Excel's own words say why.
TEST(MultiImport, ABrowsedFileExcelCannotOpenIsNamed) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string broken = folder + "/broken.xlsx";
  gmtest::WriteFileBytes(broken, "this is no workbook");
  const ShellRun run = RunCadShell({"--load", ModulePath()},
                                   {"VTP_GRIDMERE_IMPORT_MULTI_TABLES", "CLICK 202", "FILE " + broken, "KEY ENTER",
                                    "PICK 104 Sheet1", "KEY ESC", "QUIT"});
  EXPECT_EQ(0, run.exitCode) << run.errors;
  // The status alone ("Catastrophic failure") said nothing of the file.
  EXPECT_TRUE(Has(run.output, "] 'broken.xlsx' is not a valid workbook")) << run.output;
  EXPECT_TRUE(Has(run.output, "has no entry \"Sheet1\"")) << run.output;
}

// What a user gets wrong on the way: files that are no list, a list saved where no
// folder is, and items that cannot be imported. Each says what is wrong in one line,
// the list stays, and the items after a failed one are imported.
TEST(MultiImport, MistakenAnswersSayWhatIsWrongAndLoseNothing) {
  const std::string folder = LinkWorkbooksFolder();
  ASSERT_FALSE(folder.empty());
  const std::string workbook = folder + "/ranges.xlsx";
  const std::string list = folder + "/list.gmxls";
  gmtest::WriteFileBytes(list, folder + "/missing.xlsx*Prices*A1:B3\r\n" + workbook + "*Secret*A1\r\n" + workbook +
                                   "*Prices*A1:ZZ99999\r\n" + workbook + "*Stock*A1:C2\r\n");
  // Files that are no list: lines without an item, bytes of no text, a line longer
  // than a stored item can be.
  std::string noise;
  unsigned seed = 43;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise += static_cast<char>(1 + (seed >> 16) % 255);
  }
  const struct {
    const char* name;
    std::string bytes;
    std::string line;
  } refused[] = {
      {"notes.txt", "Buy bolts\r\nCall the office\r\n", "/notes.txt is not a list of workbooks. The list is unchanged."},
      {"noise.bin", noise, "/noise.bin is not a list of workbooks. The list is unchanged."},
      {"long.gmxls", workbook + "*Prices*" + std::string(17000, 'A') + "\r\n",
       "Line 1 of " + folder + "/long.gmxls is longer than the 16383 characters an item may have. The list is unchanged."},
  };
  std::vector<std::string> script = {"VTP_GRIDMERE_IMPORT_MULTI_TABLES", "CLICK \"Load List\"", "FILE " + list};
  for (const auto& r : refused) {
    gmtest::WriteFileBytes(folder + "/" + r.name, r.bytes);
    script.insert(script.end(), {"CLICK \"Load List\"", "FILE " + folder + "/" + r.name, "KEY ENTER"});
  }
  const std::string drawing = folder + "/multi.dxf";
  script.insert(script.end(), {"CLICK \"Save List\"", "FILE " + folder + "/no such folder/list.gmxls", "KEY ENTER",
                               "CLICK Import", "0,0", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  const ShellRun run = RunCadShell({"--load", ModulePath()}, script);
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  for (const auto& r : refused) EXPECT_TRUE(Has(run.output, r.line)) << r.name << "\n" << run.output;
  // The save names the missing folder's fault; it said "Access ... was denied." before.
  EXPECT_TRUE(Has(run.output, "/no such folder/list.gmxls contains an invalid path.")) << run.output;
  EXPECT_FALSE(Has(run.output, "was denied")) << run.output;
  EXPECT_TRUE(Has(run.output, "Cannot find " + folder + "/missing.xlsx. Skip it.")) << run.output;
  EXPECT_FALSE(Has(run.output, "is not a workbook file")) << run.output;
  EXPECT_TRUE(Has(run.output, "The worksheet " + workbook + "[Secret] is hidden. Skip it.")) << run.output;
  // The refused selection stops the reading at once: the item after it is imported.
  EXPECT_TRUE(Has(run.output, "The selection of 99999 x 702 cells needs about ")) << run.output;
  EXPECT_TRUE(Has(run.output, "Importing " + workbook + "[Stock].")) << run.output;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string dxf = gmtest::ReadFileBytes(drawing);
  EXPECT_EQ(1u, Count(dxf, "\nINSERT\n") + Count(dxf, "\nINSERT\r\n")) << "the Stock table alone" << run.output;
  EXPECT_TRUE(Has(dxf, "\nA1:C2\r\n") || Has(dxf, "\nA1:C2\n"));
}

}  // namespace
}  // namespace e2e
