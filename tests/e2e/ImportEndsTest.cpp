// How an interactive import ends, through cadshell: the command says what it imported,
// inserts nothing when the cells gave nothing to draw, and Excel's question whether to
// save the workbook is asked once, the command saying when the table holds values the
// workbook was closed without.
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;

class ImportEnds : public ImportWorkbooksTest {
 protected:
  // What the workbook file holds in Table!A3.
  std::string SavedA3(const std::string& book) const {
    int exitCode = -1;
    return gmtest::RunCommand("/usr/bin/python3 -c \"import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1])"
                              "['Table']['A3'].value)\" " +
                                  gmtest::ShellQuoted(book),
                              exitCode);
  }

};

// An empty cell or a row of hidden cells was drawn as an empty block, inserted without
// a word; a selection Excel refused left the import on the cells selected before, and
// nothing said which those were.
TEST_F(ImportEnds, TheCommandSaysWhatItImportedAndInsertsNothingForNothing) {
  const struct Case {
    const char* name;
    std::vector<std::string> inExcel;  // what the person does in Excel before the import
    const char* button;
    bool drawn;
    std::vector<std::string> lines;  // each begins a line of the output
  } cases[] = {
      {"a range",
       {"'XL OPEN " + workbook, "'XL SELECT Table!B2:C3"},
       "Gridmere_RangeImport",
       true,
       {"Imported styled_xlsxwriter.xlsx, sheet Table, range $B$2:$C$3."}},
      {"a selection Excel refused",
       {"'XL OPEN " + workbook, "'XL SELECT Table!B2:C3", "'XL SELECT Nosheet!A1:B2", "'XL SELECT Table!B2:"},
       "Gridmere_RangeImport",
       true,
       {"Excel: There is no sheet 'Nosheet'.", "Excel: 'Table!B2:' is not a reference.",
        "Imported styled_xlsxwriter.xlsx, sheet Table, range $B$2:$C$3."}},
      {"a whole sheet",
       {"'XL OPEN " + workbook},
       "Gridmere_Finish",
       true,
       {"Imported styled_xlsxwriter.xlsx, sheet Table, whole sheet."}},
      {"the empty sheet of a new workbook",
       {},
       "Gridmere_Finish",
       false,
       {"Nothing to draw in Book1, sheet Sheet1, whole sheet: no table was inserted."}},
      {"a row of hidden cells",
       {"'XL OPEN " + workbook, "'XL SELECT Table!A4:E4"},
       "Gridmere_RangeImport",
       false,
       {"Nothing to draw in styled_xlsxwriter.xlsx, sheet Table, range $A$4:$E$4: no table was inserted."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string drawing = folder + "/ends.dxf";
    fs::remove(drawing);
    std::vector<std::string> script = {"VTP_GRIDMERE_CREATETABLE"};
    script.insert(script.end(), c.inExcel.begin(), c.inExcel.end());
    script.push_back(std::string("'XL CLICK ") + c.button);
    if (c.drawn) script.push_back("0,0");
    script.insert(script.end(), {"SAVEAS", "\"" + drawing + "\"", "QUIT"});
    const ShellRun run = RunCadShell({"--load", ModulePath()}, script);
    ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(run.output, "\n" + line + "\n")) << line << "\n" << run.output;
    const std::string dxf = gmtest::ReadFileBytes(drawing);
    EXPECT_EQ(c.drawn ? 1u : 0u, CountGroups(dxf, 0, "INSERT")) << run.output;
    EXPECT_EQ(c.drawn, Has(run.output, "Specify insertion point")) << run.output;
    EXPECT_EQ("", gmtest::CheckDxf(drawing));
  }
}

// Cancelling Excel's question whether to save the changed workbook asked it a second
// time as Excel quit, and the drawing kept values the workbook never kept without a
// word. Now it is asked once; after No or Cancel the command says so.
TEST_F(ImportEnds, ExcelAsksOnceWhetherToSaveAndTheCommandSaysWhatWasNotSaved) {
  const struct Case {
    const char* name;
    bool edit;           // else a new import
    const char* answer;  // the click in Excel's question
    bool saved;
  } cases[] = {
      {"edit, Cancel", true, "CLICK IDCANCEL", false},
      {"edit, No", true, "CLICK IDNO", false},
      {"edit, Yes", true, "CLICK IDYES", true},
      {"new import, Cancel", false, "CLICK IDCANCEL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string book = folder + "/book.xlsx";
    fs::remove(book);
    fs::copy_file(workbook, book);
    const std::string drawing = folder + "/saved.dxf";
    fs::remove(drawing);
    std::vector<std::string> script;
    std::vector<std::string> arguments = {"--load", ModulePath()};
    if (c.edit) {
      const std::string created = folder + "/created.dxf";
      fs::remove(created);
      const ShellRun run = RunCadShell(arguments, {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + book, "'XL SELECT Table!A1:E7",
                                                   "'XL CLICK Gridmere_RangeImport", "0,0", "SAVEAS",
                                                   "\"" + created + "\"", "QUIT"});
      ASSERT_TRUE(fs::exists(created)) << run.output << run.errors;
      ASSERT_FALSE(Has(run.output, "Want to save")) << "an unchanged workbook is closed without a question";
      arguments.push_back(created);
      script = {"VTP_GRIDMERE_EDITTABLE", "L"};
    } else {
      script = {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + book};
    }
    script.insert(script.end(), {"'XL SET Table!A3 Screw", "'XL SELECT Table!A1:E7", "'XL CLICK Gridmere_RangeImport",
                                 c.answer});
    if (!c.edit) script.push_back("0,0");
    script.insert(script.end(), {"SAVEAS", "\"" + drawing + "\"", "QUIT"});
    const ShellRun run = RunCadShell(arguments, script, true);
    ASSERT_TRUE(fs::exists(drawing)) << run.output;
    EXPECT_EQ(1u, Count(run.output, "[Microsoft Excel] Want to save your changes to 'book.xlsx'?")) << run.output;
    EXPECT_TRUE(Has(gmtest::ReadFileBytes(drawing), "Screw")) << "the table shows what Excel showed";
    EXPECT_EQ(c.saved ? "Screw\n" : "Bolt\n", SavedA3(book));
    EXPECT_EQ(!c.saved, Has(run.output, "\nThe table holds values that were not saved in book.xlsx.\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "\nImported book.xlsx, sheet Table, range $A$1:$E$7.\n")) << run.output;
  }
}

}  // namespace
}  // namespace e2e
