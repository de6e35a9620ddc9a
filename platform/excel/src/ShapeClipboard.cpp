#include "ShapeClipboard.h"

#include <cstdio>

namespace gm::xl {

HRESULT CopyShape(const CWorkbook&, const CWorksheet&, const CDrawingShape&, bool) {
  std::fprintf(stderr, "gridmere excel: copying drawing objects is not implemented\n");
  return E_NOTIMPL;
}

}  // namespace gm::xl
