// Reads a workbook's package into the model: the workbook part, theme, styles, shared
// strings, defined names and every sheet.
#pragma once
#include <gm/xl/Workbook.h>

namespace gm::xl {

class CWorkbookReader {
 public:
  virtual ~CWorkbookReader() = default;
  // Throws CXlError naming the part and line of the first fault.
  static void Read(CWorkbook& workbook);
};

}  // namespace gm::xl
