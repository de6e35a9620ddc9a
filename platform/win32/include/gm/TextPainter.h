// Text painted with cairo in the faces and with the advances that the text measuring
// uses (gm/TextMeasure.h), so that a picture of measured and laid-out text agrees with
// its measures: every glyph is placed at the sum of the measured advances before it.
#pragma once
#include <cairo.h>

#include <string_view>

namespace gm {

// Paints one line of text in the cairo context's current source: the baseline's left end
// at the user-space origin, x along the baseline, y downwards (cairo's sense), an em of
// `em` user units, x scaled by widthFactor. Italic without an italic face is slanted, bold
// without a bold face is emboldened. Characters the face lacks are painted in the face
// the measuring takes for them.
void PaintTextLine(cairo_t* cr, std::u16string_view family, bool bold, bool italic, double em, double widthFactor,
                   std::u16string_view text);

}  // namespace gm
