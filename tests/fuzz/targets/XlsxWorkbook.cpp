/*
 * Drives the workbook reader from a package through to a save, and supplies workbook files to
 * start from. ReadWorkbook opens the package, then queries the used range, print area, conditional
 * formats, drawings, comments, links and cells sheet by sheet. The answers are discarded, since
 * making the calls is the point. If the first sheet is a worksheet, it is then edited and the book
 * is built for saving. FixtureWorkbooks runs a Python script and pairs each file name with its
 * path.
 */
#include "XlsxWorkbook.h"

#include "../../../platform/excel/src/ConditionalFormats.h"
#include "../../../platform/excel/src/HyperlinksObject.h"
#include "../../../platform/excel/src/WorkbookSaver.h"

#include <gm/xl/Drawing.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/XlError.h>

#include <cstdlib>
#include <filesystem>

namespace gmfuzz {

void ReadWorkbook(gm::xl::CPackage package) {
  using namespace gm::xl;
  try {
    std::unique_ptr<CWorkbook> book = CWorkbook::Read(u"fuzz.xlsx", std::move(package));
    size_t asked = 0;
    for (size_t s = 0; s < book->SheetCount(); ++s) {
      const CWorksheet& sheet = book->Sheet(s);
      sheet.UsedRange();
      sheet.PrintArea();
      std::shared_ptr<const CConditionalFormats> formats = CConditionalFormats::Read(sheet);
      for (const CFormatRule& rule : formats->Rules()) formats->Dxf(rule);
      // Drawings have their own catch, as do comments and links below, so a refusal there still
      // lets this sheet's cells be read.
      try {
        ReadSheetDrawings(*book, sheet);
      } catch (const CXlError&) {
      }
      try {
        sheet.Comments();
        SheetHyperlinks(sheet);
      } catch (const CXlError&) {
      }
      for (const auto& [key, cell] : sheet.Cells()) {
        // The count runs across all sheets, and the return leaves the whole function: a book with
        // 2001 cells stops at the last one and skips the save below.
        if (++asked > 2000) return;
        CellRef at = CellRef::FromKey(key);
        sheet.Text(at);
        sheet.Value(at);
        sheet.Formula(at);
        sheet.Runs(at);
        sheet.Font(at);
        sheet.MergeArea(at);
        sheet.ColumnWidth(at.col);
        sheet.RowHeight(at.row);
      }
    }
    // Saving a change reads the stylesheet, the comments and the legacy drawing again.
    if (book->SheetCount() && book->Sheet(0).IsWorksheet()) {
      book->Sheet(0).SetComment({1, 1}, u"fuzz");
      book->Sheet(0).SetRowHeight(2, 30);
      CWorkbookSaver::Build(*book);
    }
  } catch (const CXlError&) {
  }
}

std::vector<std::pair<std::string, std::string>> FixtureWorkbooks(Seeds& seeds) {
  const std::string folder = seeds.ScratchFolder();
  const char* names[] = {"automation", "styles", "rich_text", "formulas", "merged", "print_area", "with_drawing", "drawings",
                         "theme_colors", "indexed_colors", "openpyxl_quirks", "shared_formulas", "date_cells", "conditional_formats",
                         "conditional_formats_openpyxl", "worksheet_data"};
  std::string command = "/usr/bin/python3 '" + std::string(GRIDMERE_SOURCE_DIR) + "/tests/fixtures/xlsx/make_fixtures.py' '" + folder + "'";
  for (const char* name : names) command += std::string(" ") + name + ".xlsx";
  // A nonzero status ends the process, so no list is returned after a failed run.
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "the fixture script failed: %s\n", command.c_str());
    std::exit(1);
  }
  std::vector<std::pair<std::string, std::string>> books;
  for (const char* name : names) books.emplace_back(std::string(name) + ".xlsx", folder + "/" + name + ".xlsx");
  return books;
}

}  // namespace gmfuzz
