/*
 * Edits workbooks through CWorkbook and CWorksheet, saves them, and judges the result from the
 * file on disk: Reopen reads it back, and two tests also have openpyxl read it. The three ways to
 * save differ in what they do to the open book. SaveAs moves it to the new path and marks it
 * saved, SaveCopyAs leaves its name and unsaved state alone, and Save needs a path the book
 * already has. Tests that save over their source work on a CopyOfFixture, because the fixture
 * itself is shared between tests.
 */
#include "XlsxFixtures.h"

#include <gm/Utf.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/XlError.h>
#include <gmtest/Fixture.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace gm::xl;
using xltest::CopyOfFixture;
using xltest::Wide;

namespace {

// The parse result is dereferenced unchecked, so the argument must be a valid A1 reference.
CellRef At(const char* a1) { return *CAddress::ParseCell(std::string_view(a1)); }

CCellValue Number(double value) { return {CCellValue::Type::Double, value, {}}; }
CCellValue Text(const char16_t* text) { return {CCellValue::Type::String, 0, text}; }

std::unique_ptr<CWorkbook> Reopen(const std::string& path) { return CWorkbook::Open(Wide(path)); }

// Another reader's view of a saved file: openpyxl must open it and see the same values.
std::string OpenpyxlValues(const std::string& path, const std::string& sheet, const std::string& cells) {
  // The sheet name and cell list are pasted into single-quoted Python literals, so they must not
  // contain a quote or a backslash. Printing repr keeps the types apart: text comes back as
  // 'hello' in quotes, a number as 2.25 and an empty cell as None. A formula cell shows its
  // formula, since load_workbook is not asked for cached results.
  return xltest::RunPython(
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1])['" + sheet + "']\n"
      "print('|'.join(repr(ws[c].value) for c in '" + cells + "'.split()))",
      path);
}

}  // namespace

TEST(WorkbookSave, ChangedValuesAndFormulasAreWrittenAndTheRestKept) {
  std::string source = CopyOfFixture("styles.xlsx");
  std::string saved = gmtest::ScratchFolder() + "/saved.xlsx";
  auto book = CWorkbook::Open(Wide(source));
  CWorksheet& sheet = book->Sheet(0);
  sheet.SetValue(At("G7"), Text(u"changed\ttab"));
  sheet.SetValue(At("G1"), Number(98765.4321));
  sheet.SetValue(At("A30"), Number(3.5));
  sheet.SetFormula(At("H2"), u"=G1*2");
  sheet.SetValue(At("G5"), {CCellValue::Type::Boolean, 0, {}});
  // Only the value goes; the italic font of A2 is checked after the reload.
  sheet.ClearContents(At("A2"));
  // The edits alone must turn Saved off, before any file is written; SaveAs then turns it on and
  // changes FullName.
  EXPECT_FALSE(book->Saved());
  book->SaveAs(Wide(saved));
  EXPECT_TRUE(book->Saved());
  EXPECT_EQ(book->FullName(), Wide(saved));

  auto reloaded = Reopen(saved);
  const CWorksheet& again = reloaded->Sheet(0);
  EXPECT_EQ(again.Text(At("G7")), u"changed\ttab");
  // The display text is rounded to two decimals by the format, while the openpyxl check below sees
  // the full 98765.4321.
  EXPECT_EQ(again.Text(At("G1")), u"98,765.43") << "the cell keeps its number format";
  EXPECT_EQ(again.Value(At("A30")), Number(3.5));
  EXPECT_EQ(again.Formula(At("H2")), u"=G1*2");
  EXPECT_EQ(again.Text(At("G5")), u"FALSE");
  EXPECT_EQ(again.Value(At("A2")).type, CCellValue::Type::Empty);
  EXPECT_TRUE(again.Font(At("A2")).italic) << "a cleared cell keeps its format";
  EXPECT_EQ(again.Font(At("A1")).name, u"Arial");
  EXPECT_DOUBLE_EQ(again.ColumnWidth(2), 108.75);
  EXPECT_DOUBLE_EQ(again.RowHeight(4), 0);
  // The used range must take in both new outlying cells: column H from H2 and row 30 from A30,
  // which gives the corner H30.
  EXPECT_EQ(again.UsedRange(), (RangeRef{At("A1"), At("H30")}));
  // The original file is untouched.
  EXPECT_EQ(Reopen(source)->Sheet(0).Text(At("G7")), u"text");

  EXPECT_EQ(OpenpyxlValues(saved, "Styles", "G7 G1 A30 H2 G5 A2"), "'changed\\ttab'|98765.4321|3.5|'=G1*2'|False|None\n");
}

TEST(WorkbookSave, PartsNotChangedAreCopiedByteForByte) {
  std::string saved = gmtest::ScratchFolder() + "/drawing.xlsx";
  // This opens the shared fixture in place, so the book must never be saved under its own name
  // here.
  auto book = xltest::OpenFixture("with_drawing.xlsx");
  book->Sheet(0).SetValue(At("A1"), Number(42));
  book->SaveCopyAs(Wide(saved));
  EXPECT_FALSE(book->Saved()) << "a copy does not save the workbook";
  EXPECT_TRUE(book->FullName() != Wide(saved));

  auto copy = Reopen(saved);
  EXPECT_EQ(copy->Package().PartNames(), book->Package().PartNames());
  for (const std::string& part : book->Package().PartNames()) {
    // The edited sheet is the one part that may differ, so it is left out of the byte comparison
    // and checked by content further down.
    if (part == book->Sheet(0).PartName()) continue;
    EXPECT_EQ(copy->Package().Part(part), book->Package().Part(part)) << part;
  }
  EXPECT_EQ(copy->Sheet(0).Value(At("A1")), Number(42));
  EXPECT_EQ(copy->Sheet(0).DrawingPart(), "xl/drawings/drawing1.xml");
  // The sheet's part is written anew for A1, so this looks for an element that the edit did not
  // touch.
  EXPECT_NE(copy->Package().Part("xl/worksheets/sheet1.xml").find("conditionalFormatting"), std::string::npos);
}

TEST(WorkbookSave, SavingKeepsTheWorkbooksPermissions) {
  // The save used to leave the temporary file's private mode (0600) on the workbook.
  std::string path = CopyOfFixture("rich_text.xlsx");
  ASSERT_EQ(std::filesystem::exists(path), true);
  // The mode is set explicitly so that the result does not depend on the mode that copying the
  // fixture gave the file.
  std::filesystem::permissions(path, std::filesystem::perms(0644));
  auto book = CWorkbook::Open(Wide(path));
  book->Sheet(0).SetValue(At("A3"), Text(u"changed"));
  book->Save();
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0644));
}

TEST(WorkbookSave, SaveReplacesTheFileAndLaterSavesBuildOnIt) {
  std::string path = CopyOfFixture("rich_text.xlsx");
  auto book = CWorkbook::Open(Wide(path));
  book->Sheet(0).SetValue(At("A3"), Text(u"first"));
  book->Save();
  // A3 is not set again, so the second save has to carry the first save's change along with its
  // own.
  book->Sheet(0).SetValue(At("B3"), Text(u"second"));
  book->Save();
  auto reloaded = Reopen(path);
  EXPECT_EQ(reloaded->Sheet(0).Text(At("A3")), u"first");
  EXPECT_EQ(reloaded->Sheet(0).Text(At("B3")), u"second");
  // The rich text of cells that were not changed keeps its runs.
  EXPECT_EQ(reloaded->Sheet(0).Runs(At("A1")).size(), 5u);
  // The scan covers the folder of the workbook itself, where a leftover temporary file would lie.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".gm-"), std::string::npos) << "no temporary file is left";
}

TEST(WorkbookSave, ChangingTheFirstCellOfASharedFormulaKeepsTheOthers) {
  std::string saved = gmtest::ScratchFolder() + "/shared.xlsx";
  auto book = xltest::OpenFixture("shared_formulas.xlsx");
  // The shared formula's text is stored with its first cell, B1, and the cells below depend on it.
  // Overwriting B1 must therefore not take the formula away from B2 and B3.
  book->Sheet(0).SetValue(At("B1"), Number(10));
  book->SaveAs(Wide(saved));
  auto reloaded = Reopen(saved);
  // For a constant, Formula returns the value as text without an equals sign.
  EXPECT_EQ(reloaded->Sheet(0).Formula(At("B1")), u"10");
  // The relative reference follows the row, A2 here and A3 in the next cell, while $A$1 stays
  // fixed.
  EXPECT_EQ(reloaded->Sheet(0).Formula(At("B2")), u"=A2*2+$A$1");
  EXPECT_EQ(reloaded->Sheet(0).Formula(At("B3")), u"=A3*2+$A$1");
  EXPECT_EQ(reloaded->Sheet(0).Text(At("B3")), u"7");
}

TEST(WorkbookSave, NewWorkbookNeedsANameAndSavesAsAValidFile) {
  auto book = CWorkbook::New();
  book->Sheet(0).SetValue(At("A1"), Text(u"hello"));
  book->Sheet(0).SetValue(At("B2"), Number(2.25));
  // A new workbook has no path yet, so Save has nowhere to write and throws; SaveAs supplies the
  // path.
  EXPECT_THROW(book->Save(), CXlError);
  std::string path = gmtest::ScratchFolder() + "/new.xlsx";
  book->SaveAs(Wide(path));
  EXPECT_EQ(Reopen(path)->Sheet(0).Text(At("B2")), u"2.25");
  EXPECT_EQ(OpenpyxlValues(path, "Sheet1", "A1 B2"), "'hello'|2.25\n");
}

TEST(WorkbookSave, FailedWriteLeavesNothingBehindAndSaysWhy) {
  auto book = xltest::OpenFixture("formulas.xlsx");
  std::string folder = gmtest::ScratchFolder();
  std::string missing = folder + "/no/such/folder/out.xlsx";
  try {
    book->SaveAs(Wide(missing));
    FAIL() << "saved into a missing folder";
  } catch (const CXlError& error) {
    // The message gives the file name without its folder, followed by the system's reason for the
    // failure.
    EXPECT_EQ(std::string(error.what()), "'out.xlsx' cannot be written: No such file or directory");
  }
  // A folder in the way: the rename fails and the temporary file goes.
  std::filesystem::create_directory(folder + "/taken.xlsx");
  EXPECT_THROW(book->SaveAs(Wide(folder + "/taken.xlsx")), CXlError);
  // A failed SaveAs must not move the book to the path it could not write.
  EXPECT_TRUE(book->FullName() != Wide(folder + "/taken.xlsx"));
  int entries = 0;
  // Adds one for each entry other than the blocking folder, so a temporary file left by either
  // failed save makes the count nonzero.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries += entry.path().filename() != "taken.xlsx";
  EXPECT_EQ(entries, 0);
}
