// Builds the package to save: the parts as read, with the sheets whose cells the user
// changed rewritten, and the calculation chain dropped so that Excel rebuilds it.
#pragma once
#include <gm/xl/Workbook.h>

namespace gm::xl {

class CWorkbookSaver {
 public:
  virtual ~CWorkbookSaver() = default;
  static CPackage Build(const CWorkbook& workbook);
};

}  // namespace gm::xl
