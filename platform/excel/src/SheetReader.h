// Reads a worksheet part into the model: cells with their values, formulas and formats,
// columns, rows, merged areas and the sheet's view. Every reference and index is checked.
#pragma once
#include <gm/xl/Workbook.h>

#include "XmlPart.h"

namespace gm::xl {

class CSheetReader {
 public:
  virtual ~CSheetReader() = default;
  static void Read(const CXmlPart& part, CWorkbook& workbook, CWorksheet& sheet);
  // A shared or inline string (<si> or <is>): plain text or runs with their fonts.
  // A text longer than a cell holds is cut there, noted in repairs.
  static CRichString ReadRichString(const CXmlPart& part, pugi::xml_node node, std::vector<CRunFont>& runFonts,
                                    const CStyleTable& styles, std::vector<std::string>& repairs);
};

}  // namespace gm::xl
