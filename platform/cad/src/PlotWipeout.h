// A wipeout on the plot: its boundary filled in the paper's colour, which covers what
// was painted before it; no frame is drawn.
#pragma once
#include <cairo.h>

class AcDbWipeout;

namespace gm::cad::plot {

// Paints in the context's current matrix (drawing coordinates of the wipeout's block).
void PaintWipeout(cairo_t* cr, const AcDbWipeout* pWipeout);

}  // namespace gm::cad::plot
