// What the plot draws: model space on white paper, as a CAD host plots it. Colour 7 is
// black, other colours as the palette or true colours give them (ByLayer and ByBlock
// resolved, layer 0 inside a block taking the reference's layer); lines with their
// lineweights and linetypes; polylines with their widths; solids and hatches filled;
// raster images from their files; texts laid out by the host's own text engine and
// painted in the fonts it measured with. Layers that are off, frozen or not plotted,
// and invisible entities, are left out; entities of other kinds are drawn by what they
// explode into.
#pragma once
#include <cairo.h>
#include <dbmain.h>

#include <map>
#include <set>
#include <string>

class AcDbHatch;
class AcDbMText;
class AcDbPolyline;
class AcDbRasterImage;
class AcDbText;

namespace gm::cad::plot {

struct PaperScale {
  double unitsToDevice = 1;  // device units per drawing unit
  double mmToDevice = 1;     // device units per millimetre of paper (lineweights)
  double thinnest = 1;       // the narrowest line, in device units
  double originX = 0, originY = 0;  // the drawing point at the device's top-left corner
};

class Painter {
 public:
  Painter(cairo_t* cr, AcDbDatabase* pDb, const PaperScale& paper);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Paints model space; false with the host's text when the drawing cannot be read.
  bool PaintModelSpace(std::u16string& error);
  // Image files that could not be drawn, with the reason (their frames are drawn).
  const std::map<std::u16string, std::string>& MissingImages() const { return m_missingImages; }
  // Blocks that contain themselves: painted once, without the reference inside them that
  // would paint them again and again.
  const std::set<std::u16string>& SelfContainedBlocks() const { return m_selfContained; }

 private:
  struct Context;
  struct Style;
  // The block's entities in the order they are drawn.
  bool DrawOrder(AcDbObjectId blockId, AcDbObjectIdArray& ids, std::u16string& error);
  void PaintEntity(const AcDbEntity* pEntity, const Context& context);
  bool ResolveStyle(const AcDbEntity* pEntity, const Context& context, Style& style) const;
  void Stroke(const Style& style, const Context& context, double widthDevice = 0, bool butt = false);
  void PaintPolyline(const AcDbPolyline* pLine, const Style& style, const Context& context);
  void PaintHatch(const AcDbHatch* pHatch, const Style& style, const Context& context);
  void PaintMText(const AcDbMText* pText, const Style& style, const Context& context);
  void PaintText(const AcDbText* pText, const Style& style, const Context& context);
  void PaintImage(const AcDbRasterImage* pImage, const Style& style, const Context& context);
  cairo_surface_t* Image(const std::u16string& path);

  cairo_t* m_cr;
  AcDbDatabase* m_pDb;
  PaperScale m_paper;
  std::map<std::u16string, cairo_surface_t*> m_images;
  std::map<std::u16string, std::string> m_missingImages;
  std::set<std::u16string> m_selfContained;
};

}  // namespace gm::cad::plot
