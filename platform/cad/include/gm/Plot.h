// The host's plot: model space (or a window of it) drawn as on white paper into a PNG or
// PDF file, with the host's own text layout and fonts (see the PLOT command).
#pragma once
#include <gepnt2d.h>

#include <string>

class AcDbDatabase;

namespace gm::cad::plot {

struct PlotRequest {
  std::u16string path;  // .png or .pdf
  bool window = false;  // false: the drawing's extents
  AcGePoint2d corner1, corner2;
};

// Reads the answer to the plot prompt: the file (quotes for a name with blanks), then
// optionally two corners "x,y x,y"; false with the reason.
bool ParsePlotRequest(const std::u16string& typed, PlotRequest& request, std::u16string& error);

// Plots into the file, replacing it only once the picture is complete. The picture fits
// an A3 sheet (420 x 297 mm, turned to the window's shape) less 5 mm margins and is cut to
// what it shows; PNG at 96 pixels per inch, PDF in its own size. False with one line
// ("Cannot plot ..."); on success the line says what was written, and a further line
// names each image file that could not be drawn.
bool PlotDrawing(AcDbDatabase* pDb, const PlotRequest& request, std::u16string& message);

// The host command PLOT: asks for the file and window and plots the current drawing.
void PlotCommand();

}  // namespace gm::cad::plot
