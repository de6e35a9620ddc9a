// Text measuring for the stand-ins that lay text out themselves (the workbook model,
// MText): the same fonts and rules as the GDI functions, without device contexts.
// Widths are unhinted (font units scaled in floating point); a family that is neither
// installed nor a configured substitute is measured as Arial, with a line in the trace.
#pragma once
#include <string_view>

namespace gm {

// Width of the text on one line, in points.
double MeasureTextWidthPoints(std::u16string_view family, double pointSize, bool bold, bool italic,
                              std::u16string_view text);

// The widest of the digits 0 to 9 in whole pixels, truncated as Excel does for its column
// widths (Calibri 11 at 96 dpi gives 7).
int MaxDigitWidthPixels(std::u16string_view family, double pointSize, int dpi = 96);

// The font's line height (ascent plus descent as Windows computes a font's height), in points.
double FontLineHeightPoints(std::u16string_view family, double pointSize, bool bold = false, bool italic = false);

// The height of the font's capital letters as a share of its em (CAD hosts give text
// heights as capital heights).
double FontCapHeightEm(std::u16string_view family, bool bold = false, bool italic = false);

// True when the family is installed or has a configured substitute.
bool IsFontAvailable(std::u16string_view family);

}  // namespace gm
