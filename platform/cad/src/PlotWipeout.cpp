/*
 * Covers a wipeout's area by filling the closed polygon of its vertices with white; fewer than
 * three vertices enclose nothing and paint nothing.
 */
#include "PlotWipeout.h"

#include <dbwipe.h>

namespace gm::cad::plot {

void PaintWipeout(cairo_t* cr, const AcDbWipeout* pWipeout) {
  AcGePoint3dArray vertices;
  pWipeout->getVertices(vertices);
  if (vertices.length() < 3) return;
  cairo_new_path(cr);
  for (const AcGePoint3d& p : vertices) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
  // The paper is white.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

}  // namespace gm::cad::plot
