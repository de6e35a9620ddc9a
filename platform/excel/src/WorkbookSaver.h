// Builds the package to save: the parts as read, with the sheets that automation or the
// user changed rewritten (cells, formats, layout, merged areas, comments, hyperlinks),
// new sheets and cell formats added, and the calculation chain dropped so that Excel
// rebuilds it.
#pragma once
#include <gm/xl/Workbook.h>

#include <pugixml.hpp>

namespace gm::xl {

class CWorkbookSaver {
 public:
  virtual ~CWorkbookSaver() = default;
  static CPackage Build(const CWorkbook& workbook);

 private:
  static std::string RewriteSheet(CPackage& package, const CWorksheet& sheet, size_t sharedStrings, bool& formulaSet);
  static void WriteRowLayout(pugi::xml_node row, const CWorksheet& sheet, int32_t r);
  static void WriteColumns(pugi::xml_node root, const CWorksheet& sheet);
  static void WriteMerges(pugi::xml_node root, const CWorksheet& sheet);
  // Sheets in the model's order and names, new sheets' parts, defined names.
  static void RewriteWorkbookPart(CPackage& package, const CWorkbook& workbook);
};

}  // namespace gm::xl
