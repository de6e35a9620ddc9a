// The options sheet inside Excel while the create command waits: each page, driven
// from the script, writes its values to the options key, and the import that follows
// in the same command draws with them.
#include "CadShellRun.h"

#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Groups of the code whose number is the value.
size_t CountNumbers(const std::string& dxf, int code, double value) {
  size_t n = 0;
  for (const auto& [c, v] : DxfGroups(dxf)) n += c == code && std::abs(std::atof(v.c_str()) - value) < 1e-9;
  return n;
}

double LargestX(const std::string& dxf) {
  double largest = 0;
  for (const auto& [c, v] : DxfGroups(dxf))
    if (c == 10) largest = std::max(largest, std::atof(v.c_str()));
  return largest;
}

// A text value below HKEY_CURRENT_USER\Software\Veltrop\Gridmere; "<missing>" when absent.
std::string ProductText(const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<missing>";
  WCHAR value[512] = {};
  DWORD size = sizeof value;
  const LONG rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? gm::ToUtf8(value) : "<missing>";
}

using OptionsSheetImport = ImportWorkbooksTest;

TEST_F(OptionsSheetImport, EachPageWritesItsValuesAndTheImportUsesThem) {
  struct Case {
    const char* what;
    std::vector<std::string> actions;  // in the sheet, which opens on its first page
    std::function<void(const std::string& dxf)> check;
    std::vector<std::string> afterImport = {};  // answers to what the import asks
  } cases[] = {
      {"layers and colours",
       {"SET 1016 Edges", "SET 248 Words", "CHECK 239", "PICK 241 Blue"},
       [](const std::string& dxf) {
         EXPECT_GT(CountGroups(dxf, 8, "Edges"), 0u);
         EXPECT_GT(CountGroups(dxf, 8, "Words"), 0u);
         EXPECT_EQ(2, ProductValue(u"LineClrOpt"));
         EXPECT_EQ(5, ProductValue(u"ThinColorIndex"));
       }},
      {"scales",
       {"PAGE Scale", "PICK 1031 1:1"},
       [](const std::string& dxf) {
         EXPECT_EQ(1, ProductValue(u"CellScaleIndex"));
         EXPECT_EQ("1", ProductText(u"CellExcelPoints"));
         EXPECT_GT(LargestX(dxf), 200) << "a point is a drawing unit: the table is some 300 units wide";
       }},
      {"font map",
       {"PAGE 2", "CHECK 205"},
       [](const std::string& dxf) {
         EXPECT_EQ(0, ProductValue(u"UseFontOpt"));
         EXPECT_GT(CountGroups(dxf, 0, "MTEXT"), 0u);
       },
       // CAD fonts show the font map; it is told not to show itself for the cases after.
       {"UNCHECK 250", "CLICK IDOK"}},
      {"rotation",
       {"PAGE Other", "SET 225 30"},
       [](const std::string& dxf) {
         EXPECT_EQ("30", ProductText(u"RotationDegree"));
         EXPECT_EQ(1u, CountNumbers(dxf, 50, 30)) << "the table block is inserted turned by 30 degrees";
       }},
      {"pictures folder",
       {"PAGE Other", "SET 227 Pictures"},
       [](const std::string&) { EXPECT_EQ("Pictures", ProductText(u"PicturesFolder")); }},
      {"link path form",
       {"PAGE Other", "PICK 232 No path"},
       [](const std::string& dxf) {
         EXPECT_EQ(2, ProductValue(u"LinkPathType"));
         EXPECT_EQ(1u, CountGroups(dxf, 1000, "styled_xlsxwriter.xlsx")) << "the link stores the file name only";
       }},
      {"shift characters",
       {"PAGE Other", "CHECK 233", "SET 234 %", "SET 235 1.5"},
       [](const std::string&) {
         EXPECT_EQ(1, ProductValue(u"HasShiftChar"));
         EXPECT_EQ("%", ProductText(u"ShiftChar"));
         EXPECT_EQ("1.5", ProductText(u"ShiftPoints"));
       }},
      {"line spacing",
       {"PAGE Other", "CHECK 258", "SET 211 2"},
       [](const std::string& dxf) {
         EXPECT_EQ("2", ProductText(u"LineSpacing"));
         EXPECT_NE(std::string::npos, dxf.find("\\pxsm2.00")) << "the cell texts carry the spacing";
       }},
      {"object switches",
       {"PAGE 2", "UNCHECK 1008"},
       [](const std::string& dxf) {
         EXPECT_EQ(127 & ~0x2, ProductValue(u"ImportObj"));
         EXPECT_EQ(0u, CountGroups(dxf, 0, "MTEXT")) << "texts are not imported";
       }},
  };
  const std::string workbook = folder + "/styled_xlsxwriter.xlsx";
  // The values a page writes stay in the store for the cases after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string drawing = folder + "/options.dxf";
    fs::remove(drawing);
    std::vector<std::string> script = {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook,
                                       "'XL CLICK Gridmere_Options"};
    script.insert(script.end(), c.actions.begin(), c.actions.end());
    script.insert(script.end(), {"CLICK IDOK", "'XL SELECT Table!A1:E7", "'XL CLICK Gridmere_RangeImport"});
    script.insert(script.end(), c.afterImport.begin(), c.afterImport.end());
    script.insert(script.end(), {"0,0", "SAVEAS", "\"" + drawing + "\"", "QUIT"});
    const bool failedBefore = ::testing::Test::HasFailure();
    const ShellRun run = RunCadShell({"--load", ModulePath()}, script);
    ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("=== Options ===")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("*Invalid*")) << run.output;
    EXPECT_EQ("", gmtest::CheckDxf(drawing));
    c.check(gmtest::ReadFileBytes(drawing));
    if (!failedBefore && ::testing::Test::HasFailure()) ADD_FAILURE() << run.output << run.errors;
  }
}

// Numbers whose use in a drawing is no finite number: a scale of 1e308 drawing units to
// 0.00001 points is refused with the page's message, a rotation of 1e308 degrees keeps
// what it is below one turn. Both were taken, and no save of the drawing succeeded after.
TEST_F(OptionsSheetImport, NumbersNoDrawingCanHoldAreRefusedOrTurnedBelowOneTurn) {
  const std::string drawing = folder + "/turned.dxf";
  const ShellRun run = RunCadShell(
      {"--load", ModulePath()},
      {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + folder + "/styled_xlsxwriter.xlsx", "'XL CLICK Gridmere_Options",
       "PAGE Scale", "SET 1032 1e308", "SET 1033 0.00001", "CLICK IDOK", "KEY ENTER", "SET 1032 1", "SET 1033 72",
       "PAGE Other", "SET 225 1e308", "CLICK IDOK", "'XL SELECT Table!A1:E7", "'XL CLICK Gridmere_RangeImport", "0,0",
       "SAVEAS", "\"" + drawing + "\"", "QUIT"});
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ(1u, Count(run.output, "Please enter a positive real in drawing units field.")) << run.output;
  EXPECT_EQ("1", ProductText(u"CellDrawingUnits"));
  EXPECT_EQ("72", ProductText(u"CellExcelPoints"));
  const double turned = std::fmod(1e308, 360.0);
  EXPECT_NEAR(turned, std::atof(ProductText(u"RotationDegree").c_str()), 1e-3);
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  const std::string dxf = gmtest::ReadFileBytes(drawing);
  size_t turnedInserts = 0;
  bool inInsert = false;
  for (const auto& [code, value] : DxfGroups(dxf)) {
    if (code == 0) inInsert = value == "INSERT";
    if (inInsert && code == 50) turnedInserts += std::abs(std::atof(value.c_str()) - turned) < 1e-3;
  }
  EXPECT_EQ(1u, turnedInserts) << "the table block is turned by what the turns leave";
}

}  // namespace
}  // namespace e2e
