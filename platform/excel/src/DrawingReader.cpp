// Reading a worksheet's drawing objects: the DrawingML anchors of its drawing part and
// the form controls of its VML drawing, in two steps (the part's XML, then each
// anchor's object with explicit defaults).
#include <gm/Utf.h>
#include <gm/xl/Drawing.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/XlError.h>

#include "ChartReader.h"
#include "XmlPart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

namespace gm::xl {
namespace {

constexpr double kEmuPerPoint = 12700;

double Emu(pugi::xml_attribute attribute) { return attribute.as_double() / kEmuPerPoint; }

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
};

// A preset geometry: its autoshape type and Excel's default adjustments in the file's units.
struct Preset {
  int32_t type;
  std::vector<double> defaults;
  bool angles = false;  // adjustments are 60000ths of a degree
};

// The defaults are in file units, and their position is the adjustment's index: "hexagon" starts
// with 25000 for adj1 and 115470 for adj2. ReadGeometry overlays the file's own values on them and
// then scales them. A preset missing here is still kept by name but gets the "not primitive" type.
const std::map<std::string, Preset>& Presets() {
  static const std::map<std::string, Preset> presets = {
      {"rect", {1, {}}}, {"parallelogram", {2, {25000}}}, {"trapezoid", {3, {25000}}}, {"diamond", {4, {}}},
      {"roundRect", {5, {16667}}}, {"octagon", {6, {29289}}}, {"triangle", {7, {50000}}}, {"rtTriangle", {8, {}}},
      {"ellipse", {9, {}}}, {"hexagon", {10, {25000, 115470}}}, {"plus", {11, {25000}}}, {"pentagon", {12, {}}},
      {"can", {13, {25000}}}, {"cube", {14, {25000}}}, {"donut", {18, {25000}}}, {"heart", {21, {}}},
      {"arc", {25, {16200000, 0}, true}}, {"rightArrow", {33, {50000, 50000}}}, {"leftArrow", {34, {50000, 50000}}},
      {"upArrow", {35, {50000, 50000}}}, {"downArrow", {36, {50000, 50000}}},
      {"leftRightArrow", {37, {50000, 50000}}}, {"upDownArrow", {38, {50000, 50000}}},
      {"flowChartProcess", {61, {}}}, {"flowChartAlternateProcess", {62, {}}}, {"flowChartDecision", {63, {}}},
      {"flowChartInputOutput", {64, {}}}, {"flowChartDocument", {67, {}}}, {"flowChartTerminator", {69, {}}},
      {"flowChartConnector", {73, {}}}, {"flowChartExtract", {81, {}}}, {"star5", {92, {19098}}},
  };
  return presets;
}

// The colour of an element holding one colour child (srgbClr, schemeClr, sysClr, prstClr)
// with its modifiers; `placeholder` stands for phClr. Nothing when there is no colour.
struct Colour {
  // Red is in the low byte, as in Excel's colour values: pure red is 0x0000FF and pure blue
  // 0xFF0000.
  uint32_t rgb = 0;
  double transparency = 0;
};

// The first child that yields a colour wins. A child that cannot be resolved, such as phClr
// without a placeholder or an unknown scheme name, is passed over and the next one is tried.
std::optional<Colour> ReadColour(pugi::xml_node holder, const CWorkbook& book, std::optional<uint32_t> placeholder) {
  const std::array<uint32_t, 12>& scheme = book.Styles().Colors().ThemeColors();
  for (pugi::xml_node node : holder.children()) {
    Colour colour;
    if (IsNamed(node, "srgbClr")) {
      if (!CColorResolver::ParseArgb(node.attribute("val").value(), colour.rgb)) continue;
    } else if (IsNamed(node, "sysClr")) {
      // A system colour depends on the machine, so the value saved in lastClr is preferred.
      // Without a readable one, "window" becomes white and the others black.
      if (!CColorResolver::ParseArgb(node.attribute("lastClr").value(), colour.rgb))
        colour.rgb = std::strcmp(node.attribute("val").value(), "window") == 0 ? 0xFFFFFF : 0;
    } else if (IsNamed(node, "prstClr")) {
      static const std::map<std::string, uint32_t> named = {
          {"black", 0}, {"white", 0xFFFFFF}, {"red", 0x0000FF}, {"green", 0x008000}, {"blue", 0xFF0000},
          {"yellow", 0x00FFFF}, {"gray", 0x808080}, {"orange", 0x00A5FF}};
      auto it = named.find(node.attribute("val").value());
      // An unlisted preset name counts as black, unlike an unknown scheme name, which is skipped.
      colour.rgb = it == named.end() ? 0 : it->second;
    } else if (IsNamed(node, "schemeClr")) {
      // Several names share a slot: "tx1" and "dk1" both read theme colour 0, "bg1" and "lt1" both
      // read 1.
      static const std::map<std::string, int> slots = {
          {"dk1", 0}, {"tx1", 0}, {"lt1", 1}, {"bg1", 1}, {"dk2", 2}, {"tx2", 2}, {"lt2", 3}, {"bg2", 3},
          {"accent1", 4}, {"accent2", 5}, {"accent3", 6}, {"accent4", 7}, {"accent5", 8}, {"accent6", 9},
          {"hlink", 10}, {"folHlink", 11}};
      std::string value = node.attribute("val").value();
      if (value == "phClr") {
        if (!placeholder) continue;
        colour.rgb = *placeholder;
      } else {
        auto it = slots.find(value);
        if (it == slots.end()) continue;
        colour.rgb = scheme[static_cast<size_t>(it->second)];
      }
    } else {
      continue;
    }
    // Modifiers, in the lightness terms the file format uses for tints and shades.
    std::optional<double> lumMod, lumOff;
    // Shade and tint change the colour as they are met, so their order counts. The two luminance
    // modifiers are only collected here, which makes their order irrelevant.
    for (pugi::xml_node modifier : node.children()) {
      // Modifier values are in thousandths of a percent: 75000 becomes 0.75. An alpha of 75000 is
      // thus a transparency of 0.25, and a shade of 75000 a tint of -0.25.
      const double value = modifier.attribute("val").as_double() / 100000;
      if (IsNamed(modifier, "alpha")) colour.transparency = std::clamp(1 - value, 0.0, 1.0);
      else if (IsNamed(modifier, "lumMod")) lumMod = value;
      else if (IsNamed(modifier, "lumOff")) lumOff = value;
      else if (IsNamed(modifier, "shade")) colour.rgb = CColorResolver::ApplyTint(colour.rgb, std::clamp(value, 0.0, 1.0) - 1);
      else if (IsNamed(modifier, "tint")) colour.rgb = CColorResolver::ApplyTint(colour.rgb, 1 - std::clamp(value, 0.0, 1.0));
    }
    // An offset decides alone when both are given: lumMod 60000 with lumOff 40000 gives a tint of
    // +0.4, while lumMod 75000 by itself gives -0.25. For a pair that adds up to 100000 the single
    // tint carries both, since scaling lightness by 0.6 and adding 0.4 is what a tint of 0.4
    // means.
    if (lumOff) colour.rgb = CColorResolver::ApplyTint(colour.rgb, std::clamp(*lumOff, 0.0, 1.0));
    else if (lumMod) colour.rgb = CColorResolver::ApplyTint(colour.rgb, std::clamp(*lumMod, 0.0, 1.0) - 1);
    return colour;
  }
  return std::nullopt;
}

// Maps the file's dash names to line style numbers; an unknown or empty name counts as solid, 1.
int32_t DashStyle(const std::string& dash) {
  static const std::map<std::string, int32_t> styles = {
      {"solid", 1}, {"sysDot", 2}, {"dot", 3}, {"dash", 4}, {"dashDot", 5}, {"sysDashDotDot", 6}, {"lgDash", 7},
      {"lgDashDot", 8}, {"lgDashDotDot", 9}, {"sysDash", 10}, {"sysDashDot", 12}};
  auto it = styles.find(dash);
  return it == styles.end() ? 1 : it->second;
}

// Without the element the three outputs keep what the caller had. With it all three are
// overwritten, a missing attribute giving no head (1) or medium size (2).
void ReadArrowhead(pugi::xml_node end, int32_t& style, int32_t& length, int32_t& width) {
  if (!end) return;
  static const std::map<std::string, int32_t> styles = {{"none", 1}, {"triangle", 2}, {"arrow", 3},
                                                        {"stealth", 4}, {"diamond", 5}, {"oval", 6}};
  static const std::map<std::string, int32_t> sizes = {{"sm", 1}, {"med", 2}, {"lg", 3}};
  auto s = styles.find(end.attribute("type").value());
  style = s == styles.end() ? 1 : s->second;
  auto l = sizes.find(end.attribute("len").value());
  length = l == sizes.end() ? 2 : l->second;
  auto w = sizes.find(end.attribute("w").value());
  width = w == sizes.end() ? 2 : w->second;
}

// An object's relationship that cannot be followed: the object is left out.
struct CObjectDamage {
  std::string what;
};

// ReadDrawing and ReadControls are the two entry points, and both append to the caller's list. For
// DrawingML, AnchorRect turns an anchor into a rectangle in points, and ReadObject fills the shape
// from it, calling ReadGroup, which calls ReadObject again for each member.
class CDrawingReader {
 public:
  CDrawingReader(const CWorkbook& book, const CWorksheet& sheet) : m_book(book), m_sheet(sheet) {}

  void ReadDrawing(const std::string& partName, std::vector<CDrawingShape>& shapes);
  void ReadControls(const std::string& partName, std::vector<CDrawingShape>& shapes);

 private:
  double X(pugi::xml_node marker) const;
  double Y(pugi::xml_node marker) const;
  std::optional<Rect> AnchorRect(pugi::xml_node anchor) const;
  bool ReadObject(pugi::xml_node node, const Rect& rect, CDrawingShape& shape);
  void ReadProperties(pugi::xml_node spPr, pugi::xml_node style, CDrawingShape& shape);
  void ReadGeometry(pugi::xml_node spPr, CDrawingShape& shape);
  void ReadText(pugi::xml_node txBody, pugi::xml_node style, CDrawingShape& shape);
  void ReadGroup(pugi::xml_node group, const Rect& rect, CDrawingShape& shape);
  std::string Target(const std::string& id) const;

  // Both are borrowed, so the book and the sheet must outlive the reader.
  const CWorkbook& m_book;
  const CWorksheet& m_sheet;
  // The relationships of the drawing part being read. ReadDrawing loads them before it reads
  // objects, because Target resolves ids against them.
  std::vector<CRelationship> m_relationships;
  static constexpr int kMaxGroupDepth = 64;
  // How many ReadGroup calls are active; with the limit above it bounds the recursion through
  // ReadObject on deeply nested input.
  int m_depth = 0;
};

double CDrawingReader::X(pugi::xml_node marker) const {
  // The file counts columns from 0 and ColumnLeft from 1. Col 2 with a colOff of 127000 is the
  // left edge of the third column plus 10 points. A missing marker child reads as 0, and the clamp
  // keeps a wild number inside the sheet before it is narrowed to 32 bits.
  const long col = std::clamp<long>(std::atol(ChildNamed(marker, "col").child_value()), 0, kMaxColumns - 1);
  return m_sheet.ColumnLeft(static_cast<int32_t>(col + 1)) + std::atof(ChildNamed(marker, "colOff").child_value()) / kEmuPerPoint;
}

double CDrawingReader::Y(pugi::xml_node marker) const {
  // Same scheme as X, with rows: clamped to the sheet, shifted from 0-based to 1-based, then the
  // offset added in points.
  const long row = std::clamp<long>(std::atol(ChildNamed(marker, "row").child_value()), 0, kMaxRows - 1);
  return m_sheet.RowTop(static_cast<int32_t>(row + 1)) + std::atof(ChildNamed(marker, "rowOff").child_value()) / kEmuPerPoint;
}

// Two-cell anchors take their size from the distance between two markers, so it follows the
// sheet's current column widths and row heights; the other two kinds carry a size of their own. An
// anchor lacking a needed child, or of another kind, gives nothing and ReadDrawing skips it.
std::optional<Rect> CDrawingReader::AnchorRect(pugi::xml_node anchor) const {
  Rect rect;
  pugi::xml_node from = ChildNamed(anchor, "from");
  pugi::xml_node ext = ChildNamed(anchor, "ext");
  if (IsNamed(anchor, "twoCellAnchor")) {
    pugi::xml_node to = ChildNamed(anchor, "to");
    if (!from || !to) return std::nullopt;
    rect.left = X(from), rect.top = Y(from);
    rect.width = X(to) - rect.left, rect.height = Y(to) - rect.top;
  } else if (IsNamed(anchor, "oneCellAnchor")) {
    if (!from || !ext) return std::nullopt;
    rect.left = X(from), rect.top = Y(from);
    rect.width = Emu(ext.attribute("cx")), rect.height = Emu(ext.attribute("cy"));
  } else if (IsNamed(anchor, "absoluteAnchor")) {
    pugi::xml_node pos = ChildNamed(anchor, "pos");
    if (!pos || !ext) return std::nullopt;
    rect.left = Emu(pos.attribute("x")), rect.top = Emu(pos.attribute("y"));
    rect.width = Emu(ext.attribute("cx")), rect.height = Emu(ext.attribute("cy"));
  } else {
    return std::nullopt;
  }
  // One infinite or NaN term makes the sum non-finite, so a single test covers all four numbers. A
  // zero width or height is allowed, as a straight vertical or horizontal line has one.
  if (!std::isfinite(rect.left + rect.top + rect.width + rect.height) || rect.width < 0 || rect.height < 0)
    return std::nullopt;
  return rect;
}

// An unknown id or an absent part gives an empty string, which callers take as "no picture" or "no
// chart" and keep the shape. A relationship marked as damaged throws instead, and the object is
// dropped.
std::string CDrawingReader::Target(const std::string& id) const {
  for (const CRelationship& relationship : m_relationships) {
    if (relationship.id != id || relationship.external) continue;
    if (!relationship.damage.empty()) throw CObjectDamage{relationship.damage};
    if (m_book.Package().Has(relationship.target)) return relationship.target;
  }
  return {};
}

// The caller must have set shape.type already, because it decides here whether the autoshape type
// is filled in and whether a custom outline becomes a freeform.
void CDrawingReader::ReadGeometry(pugi::xml_node spPr, CDrawingShape& shape) {
  if (pugi::xml_node xfrm = ChildNamed(spPr, "xfrm")) {
    // Rotation is in 60000ths of a degree and ends up from 0 up to 360. fmod keeps the sign, so
    // -5400000 gives -90, which is turned into 270.
    double rotation = std::fmod(xfrm.attribute("rot").as_double() / 60000, 360);
    shape.rotation = std::isfinite(rotation) ? (rotation < 0 ? rotation + 360 : rotation) : 0;
    shape.flipH = xfrm.attribute("flipH").as_bool();
    shape.flipV = xfrm.attribute("flipV").as_bool();
  }
  if (pugi::xml_node geometry = ChildNamed(spPr, "prstGeom")) {
    shape.preset = geometry.attribute("prst").value();
    auto it = Presets().find(shape.preset);
    const Preset* preset = it == Presets().end() ? nullptr : &it->second;
    if (shape.type == kShapeTypeAutoShape || shape.type == kShapeTypeTextBox)
      shape.autoShapeType = preset ? preset->type : kAutoShapeNotPrimitive;
    std::vector<double> values = preset ? preset->defaults : std::vector<double>{};
    // Connector presets are not in the table; their bend starts at the middle, 50000, which is 0.5
    // after scaling.
    if (shape.preset.rfind("bentConnector", 0) == 0 || shape.preset.rfind("curvedConnector", 0) == 0)
      values = {50000};
    for (pugi::xml_node guide : ChildNamed(geometry, "avLst").children()) {
      std::string name = guide.attribute("name").value();
      const char* formula = guide.attribute("fmla").value();
      // Literal guides, "val 25000", are read; a computed formula is skipped and the default for
      // that slot stays.
      if (std::strncmp(formula, "val ", 4) != 0) continue;
      // "adj" and "adj1" both mean slot 0 and "adj8" means slot 7. Any other name gets 99, which
      // the range check below rejects.
      size_t index = name == "adj" ? 0 : (name.size() == 4 && name.rfind("adj", 0) == 0 && name[3] >= '1' && name[3] <= '8')
                                             ? static_cast<size_t>(name[3] - '1')
                                             : 99;
      if (index >= 8) continue;
      // Slots between the known defaults and this index are filled with 0 so that later positions
      // stay right.
      if (values.size() <= index) values.resize(index + 1, 0);
      values[index] = std::atof(formula + 4);
    }
    for (double value : values) {
      if (!std::isfinite(value)) value = 0;
      if (preset && preset->angles) {
        // Angles are brought into the range above -180 up to and including 180: the arc default
        // 16200000 is 270 degrees and is reported as -90.
        double degrees = std::fmod(value / 60000, 360);
        if (degrees > 180) degrees -= 360;
        if (degrees <= -180) degrees += 360;
        shape.adjustments.push_back(degrees);
      } else {
        // Other adjustments become fractions: 16667 for "roundRect" is 0.16667.
        shape.adjustments.push_back(value / 100000);
      }
    }
  } else if (pugi::xml_node custom = ChildNamed(spPr, "custGeom")) {
    if (shape.type == kShapeTypeAutoShape) shape.type = kShapeTypeFreeform, shape.autoShapeType = kAutoShapeNotPrimitive;
    for (pugi::xml_node path : ChildNamed(custom, "pathLst").children()) {
      // The width and height span the path's own coordinate space. Points are divided by them, so
      // x 50 in a path 200 wide is stored as 0.25 whatever the shape's size.
      const double w = path.attribute("w").as_double(), h = path.attribute("h").as_double();
      std::vector<std::pair<double, double>> points;
      for (pugi::xml_node step : path.children()) {
        // Only the straight steps add points; curve, arc and close steps leave none.
        if (!IsNamed(step, "moveTo") && !IsNamed(step, "lnTo")) continue;
        pugi::xml_node pt = ChildNamed(step, "pt");
        // A new moveTo ends the running outline. It is kept if it has at least two points; a lone
        // point draws nothing and is discarded by the clear below.
        if (IsNamed(step, "moveTo") && points.size() > 1) shape.paths.push_back(std::move(points)), points.clear();
        if (IsNamed(step, "moveTo")) points.clear();
        const double x = w > 0 ? pt.attribute("x").as_double() / w : 0, y = h > 0 ? pt.attribute("y").as_double() / h : 0;
        if (std::isfinite(x) && std::isfinite(y)) points.emplace_back(x, y);
      }
      if (points.size() > 1) shape.paths.push_back(std::move(points));
    }
  }
}

// Applied from weak to strong: the style's fill and line colours first, then what the shape states
// itself. What neither states keeps the value the shape came with.
void CDrawingReader::ReadProperties(pugi::xml_node spPr, pugi::xml_node style, CDrawingShape& shape) {
  ReadGeometry(spPr, shape);
  // The shape's own fill and outline, else its style's references.
  auto styleColour = [&](const char* reference) -> std::optional<Colour> {
    pugi::xml_node ref = ChildNamed(style, reference);
    // Index 0 means the style refers to no fill or line, so its colour must not be used.
    if (!ref || ref.attribute("idx").as_int() == 0) return std::nullopt;
    return ReadColour(ref, m_book, std::nullopt);
  };
  std::optional<Colour> fillStyle = styleColour("fillRef"), lineStyle = styleColour("lnRef");
  if (ChildNamed(spPr, "noFill")) {
    shape.fill.visible = false;
  } else if (pugi::xml_node solid = ChildNamed(spPr, "solidFill")) {
    // The style's colour stands in for phClr here. If the colour cannot be resolved, the fill
    // stays as it was and does not fall back to the style.
    if (auto colour = ReadColour(solid, m_book, fillStyle ? std::optional(fillStyle->rgb) : std::nullopt)) {
      shape.fill = {true, colour->rgb, colour->transparency};
    }
  } else if (pugi::xml_node gradient = ChildNamed(spPr, "gradFill")) {
    // A gradient is reported by its first stop's colour.
    pugi::xml_node stop = ChildNamed(ChildNamed(gradient, "gsLst"), "gs");
    if (auto colour = ReadColour(stop, m_book, std::nullopt)) shape.fill = {true, colour->rgb, colour->transparency};
  } else if (fillStyle) {
    shape.fill = {true, fillStyle->rgb, fillStyle->transparency};
  }
  // This has to come before the "ln" element, whose noFill and solidFill then override it.
  if (lineStyle) shape.line.visible = true, shape.line.color = lineStyle->rgb;
  pugi::xml_node ln = ChildNamed(spPr, "ln");
  if (ln) {
    // Without a "w" attribute the earlier weight stays; a "w" of 12700 is 1 point.
    if (pugi::xml_attribute w = ln.attribute("w")) shape.line.weight = std::clamp(Emu(w), 0.0, 1584.0);
    if (ChildNamed(ln, "noFill")) shape.line.visible = false;
    if (pugi::xml_node solid = ChildNamed(ln, "solidFill")) {
      if (auto colour = ReadColour(solid, m_book, lineStyle ? std::optional(lineStyle->rgb) : std::nullopt)) {
        shape.line.visible = true;
        shape.line.color = colour->rgb;
        shape.line.transparency = colour->transparency;
      }
    }
    if (pugi::xml_node dash = ChildNamed(ln, "prstDash")) shape.line.dashStyle = DashStyle(dash.attribute("val").value());
    ReadArrowhead(ChildNamed(ln, "headEnd"), shape.line.beginStyle, shape.line.beginLength, shape.line.beginWidth);
    ReadArrowhead(ChildNamed(ln, "tailEnd"), shape.line.endStyle, shape.line.endLength, shape.line.endWidth);
  }
  // std::clamp lets a NaN through, so an unreadable weight is caught here.
  if (!std::isfinite(shape.line.weight)) shape.line.weight = 0.75;
}

// Excel holds the text as one string with one set of font settings here, so paragraphs and runs
// are joined, and the format comes from the first paragraph and the first run that has text.
void CDrawingReader::ReadText(pugi::xml_node txBody, pugi::xml_node style, CDrawingShape& shape) {
  if (!txBody) return;
  CShapeText& text = shape.text;
  // The style's font colour goes in first so that the run's own colour, read further down, can
  // replace it.
  if (auto colour = ReadColour(ChildNamed(style, "fontRef"), m_book, std::nullopt)) text.fontColor = colour->rgb;
  pugi::xml_node body = ChildNamed(txBody, "bodyPr");
  std::string anchor = body.attribute("anchor").value();
  // These are Excel's alignment constants: -4108 centre, -4107 bottom, -4130 justify and -4160
  // top, the last also covering a missing attribute.
  text.verticalAlignment = anchor == "ctr" ? -4108 : anchor == "b" ? -4107 : anchor == "just" ? -4130 : -4160;
  std::string vert = body.attribute("vert").value();
  text.orientation = vert == "vert" || vert == "eaVert" ? 3 : vert == "vert270" ? 2 : 1;
  bool first = true, firstParagraph = true;
  for (pugi::xml_node paragraph : txBody.children()) {
    if (!IsNamed(paragraph, "p")) continue;
    // Paragraph ends and explicit breaks both become a line feed, so they cannot be told apart in
    // the result.
    if (!firstParagraph) text.text += u'\n';
    if (firstParagraph) {
      std::string align = ChildNamed(paragraph, "pPr").attribute("algn").value();
      text.horizontalAlignment = align == "ctr" ? -4108 : align == "r" ? -4152 : align == "just" ? -4130
                                 : align == "dist" ? -4117 : -4131;
    }
    firstParagraph = false;
    for (pugi::xml_node run : paragraph.children()) {
      if (IsNamed(run, "br")) {
        text.text += u'\n';
        continue;
      }
      if (!IsNamed(run, "r") && !IsNamed(run, "fld")) continue;
      std::u16string piece = XmlText(ChildNamed(run, "t").child_value());
      // Tested before the first-run flag is cleared, so an empty leading run does not supply the
      // font.
      if (piece.empty()) continue;
      if (first) {
        first = false;
        pugi::xml_node properties = ChildNamed(run, "rPr");
        // Sizes are in hundredths of a point: 1100 is 11 points.
        if (pugi::xml_attribute size = properties.attribute("sz")) text.fontSize = std::clamp(size.as_double() / 100, 1.0, 4000.0);
        text.bold = properties.attribute("b").as_bool();
        text.italic = properties.attribute("i").as_bool();
        std::string underline = properties.attribute("u").value();
        text.underline = underline.empty() || underline == "none" ? -4142 : underline == "dbl" ? -4119 : 2;
        if (pugi::xml_node latin = ChildNamed(properties, "latin")) {
          std::u16string face = XmlText(latin.attribute("typeface").value());
          // A face beginning with '+', such as "+mn-lt", refers to a theme font and is not a font
          // name, so the earlier name stays.
          if (!face.empty() && face[0] != u'+') text.fontName = face;
        }
        if (auto colour = ReadColour(ChildNamed(properties, "solidFill"), m_book, std::nullopt)) text.fontColor = colour->rgb;
      }
      text.text += piece;
    }
  }
  // Set even if the text came out empty: the shape has a text body.
  shape.hasText = true;
}

void CDrawingReader::ReadGroup(pugi::xml_node group, const Rect& rect, CDrawingShape& shape) {
  // Groups nested deeper than Excel lets anyone nest them are left empty.
  if (m_depth >= kMaxGroupDepth) return;
  ++m_depth;
  pugi::xml_node xfrm = ChildNamed(ChildNamed(group, "grpSpPr"), "xfrm");
  pugi::xml_node chOff = ChildNamed(xfrm, "chOff"), chExt = ChildNamed(xfrm, "chExt");
  // chOff and chExt describe the coordinate space the members are placed in, which is stretched
  // onto the group's rectangle. With chOff x at 10 points, chExt 200 points wide and a group 100
  // points wide, sx is 0.5, and a member at x 50 lands 20 points right of the group's left edge.
  const double cx = Emu(chOff.attribute("x")), cy = Emu(chOff.attribute("y"));
  const double cw = Emu(chExt.attribute("cx")), ch = Emu(chExt.attribute("cy"));
  // A missing or zero child extent would divide by zero, so the members keep their size on that
  // axis.
  const double sx = cw > 0 ? rect.width / cw : 1, sy = ch > 0 ? rect.height / ch : 1;
  for (pugi::xml_node child : group.children()) {
    pugi::xml_node childXfrm;
    // Shapes, connectors and pictures keep their transform in "spPr" and nested groups in
    // "grpSpPr", while a graphic frame has it as a direct child. A child without one, such as the
    // group's own property elements, is not an object to place.
    for (const char* properties : {"spPr", "grpSpPr"})
      if (pugi::xml_node p = ChildNamed(child, properties)) childXfrm = ChildNamed(p, "xfrm");
    if (IsNamed(child, "graphicFrame")) childXfrm = ChildNamed(child, "xfrm");
    if (!childXfrm) continue;
    pugi::xml_node off = ChildNamed(childXfrm, "off"), ext = ChildNamed(childXfrm, "ext");
    // Members get sheet positions, not offsets from the group, so a nested group can pass its
    // rectangle on in the same way.
    Rect item{rect.left + (Emu(off.attribute("x")) - cx) * sx, rect.top + (Emu(off.attribute("y")) - cy) * sy,
              Emu(ext.attribute("cx")) * sx, Emu(ext.attribute("cy")) * sy};
    if (!std::isfinite(item.left + item.top + item.width + item.height) || item.width < 0 || item.height < 0) continue;
    CDrawingShape member;
    if (ReadObject(child, item, member)) shape.items.push_back(std::move(member));
  }
  --m_depth;
}

// Returns false for an element that is not a drawing object or is a frame without a chart; the
// shape may be partly filled by then and must be thrown away. Each branch sets the type before or
// right after reading the properties and corrects afterwards what ReadProperties set but the kind
// does not have.
bool CDrawingReader::ReadObject(pugi::xml_node node, const Rect& rect, CDrawingShape& shape) {
  shape.left = rect.left, shape.top = rect.top, shape.width = rect.width, shape.height = rect.height;
  pugi::xml_node nonVisual;
  // The element around "cNvPr" is named differently for each kind of object, so the children are
  // searched for whichever one holds it.
  for (pugi::xml_node child : node.children())
    if (pugi::xml_node properties = ChildNamed(child, "cNvPr")) nonVisual = properties;
  shape.name = XmlText(nonVisual.attribute("name").value());
  shape.id = nonVisual.attribute("id").as_int();
  shape.visible = !nonVisual.attribute("hidden").as_bool();
  pugi::xml_node style = ChildNamed(node, "style");
  if (IsNamed(node, "sp")) {
    const bool textBox = ChildNamed(ChildNamed(node, "nvSpPr"), "cNvSpPr").attribute("txBox").as_bool();
    shape.type = textBox ? kShapeTypeTextBox : kShapeTypeAutoShape;
    shape.autoShapeType = kAutoShapeRectangle;
    ReadProperties(ChildNamed(node, "spPr"), style, shape);
    ReadText(ChildNamed(node, "txBody"), style, shape);
  } else if (IsNamed(node, "cxnSp")) {
    ReadProperties(ChildNamed(node, "spPr"), style, shape);
    const std::string& preset = shape.preset;
    // A plain line has no connector type. Other presets are connectors: 2 for bent, 3 for curved
    // and 1 for the rest, such as "straightConnector1".
    if (preset == "line" || preset.empty()) {
      shape.type = kShapeTypeLine;
      shape.adjustments.clear();
    } else {
      shape.type = kShapeTypeAutoShape;
      shape.connector = true;
      shape.connectorType = preset.rfind("bentConnector", 0) == 0 ? 2 : preset.rfind("curvedConnector", 0) == 0 ? 3 : 1;
      if (shape.connectorType == 1) shape.adjustments.clear();
    }
    shape.autoShapeType = kAutoShapeMixed;
    // Must follow ReadProperties, which may have turned on a fill from the style that a line
    // cannot show.
    shape.fill.visible = false;
  } else if (IsNamed(node, "pic")) {
    shape.type = kShapeTypePicture;
    ReadProperties(ChildNamed(node, "spPr"), style, shape);
    shape.autoShapeType = kAutoShapeMixed;
    shape.adjustments.clear();
    pugi::xml_node blip = ChildNamed(ChildNamed(node, "blipFill"), "blip");
    // Matched by the end of the name because the namespace prefix may differ from file to file.
    for (pugi::xml_attribute attribute : blip.attributes())
      if (std::strstr(attribute.name(), ":embed")) shape.imagePart = Target(attribute.value());
    if (!shape.imagePart.empty()) {
      const std::string& bytes = m_book.Package().Part(shape.imagePart);
      // The format is told from the leading bytes, not from the part's name. Data that matches
      // none of them leaves the format as it was.
      if (bytes.rfind("\x89PNG", 0) == 0) shape.imageFormat = "PNG";
      else if (bytes.rfind("\xFF\xD8", 0) == 0) shape.imageFormat = "JFIF";
      else if (bytes.rfind("GIF8", 0) == 0) shape.imageFormat = "GIF";
    }
  } else if (IsNamed(node, "graphicFrame")) {
    pugi::xml_node data = ChildNamed(ChildNamed(node, "graphic"), "graphicData");
    pugi::xml_node chart = ChildNamed(data, "chart");
    if (!chart) return false;
    shape.type = kShapeTypeChart;
    shape.autoShapeType = kAutoShapeMixed;
    // A chart whose part is not found still yields a chart shape with its frame, only without
    // chart content.
    if (std::string part = Target(RelationshipId(chart)); !part.empty()) shape.chart = ReadChart(m_book, part);
    shape.fill = {true, 0xFFFFFF, 0};
    shape.line.visible = true;
    shape.line.color = 0x868686;
  } else if (IsNamed(node, "grpSp")) {
    shape.type = kShapeTypeGroup;
    shape.autoShapeType = kAutoShapeMixed;
    ReadGeometry(ChildNamed(node, "grpSpPr"), shape);
    ReadGroup(node, rect, shape);
  } else {
    return false;
  }
  // Turned by a quarter either way, Excel anchors the turned bounding box.
  if (const double r = shape.rotation; (r >= 45 && r < 135) || (r >= 225 && r < 315)) {
    const double cx = shape.left + shape.width / 2, cy = shape.top + shape.height / 2;
    std::swap(shape.width, shape.height);
    shape.left = cx - shape.width / 2, shape.top = cy - shape.height / 2;
  }
  return true;
}

void CDrawingReader::ReadDrawing(const std::string& partName, std::vector<CDrawingShape>& shapes) {
  CXmlPart part(m_book.Package(), partName);
  m_relationships = m_book.Package().Relationships(partName, true);
  for (pugi::xml_node anchor : part.Root().children()) {
    std::optional<Rect> rect = AnchorRect(anchor);
    if (!rect) continue;
    // An anchor also holds markers and client data, for which ReadObject returns false. The first
    // child that can be read is the object and ends the search.
    for (pugi::xml_node object : anchor.children()) {
      CDrawingShape shape;
      // As Excel repairs a drawing: an object whose relationship cannot be followed is
      // left out, the other objects stay.
      bool read = false;
      try {
        read = ReadObject(object, *rect, shape);
      } catch (const CObjectDamage& damage) {
        // The exception left ReadGroup before its decrement. Without this reset, each damaged
        // group would use up some of the depth allowed for later anchors.
        m_depth = 0;
        m_book.ReportRepair(part.Where(object) + ": the object refers to a part it cannot reach (" + damage.what +
                            "); the object was left out");
        break;
      }
      // Objects behind an alternative (the form controls' copies) are read from the VML drawing.
      if (read) {
        // A group's anchor follows the group, whose members it scaled.
        if (shape.type == kShapeTypeGroup && shape.rotation != 0) shape.rotation = 0;
        shapes.push_back(std::move(shape));
        break;
      }
    }
  }
}

// Form controls of the VML drawing: ObjectType, "col, dx, row, dy, col, dx, row, dy"
// anchors (offsets in pixels), and their values.
void CDrawingReader::ReadControls(const std::string& partName, std::vector<CDrawingShape>& shapes) {
  CXmlPart part(m_book.Package(), partName);
  struct Kind {
    const char* objectType;
    int32_t type;
    const char16_t* name;
  };
  static const Kind kinds[] = {{"Button", 0, u"Button"},       {"Checkbox", 1, u"Check Box"},   {"Drop", 2, u"Drop Down"},
                               {"Edit", 3, u"Edit Box"},       {"GBox", 4, u"Group Box"},       {"Label", 5, u"Label"},
                               {"List", 6, u"List Box"},       {"Radio", 7, u"Option Button"},  {"Scroll", 8, u"Scroll Bar"},
                               {"Spin", 9, u"Spinner"}};
  for (pugi::xml_node node : part.Root().children()) {
    if (!IsNamed(node, "shape")) continue;
    pugi::xml_node data = ChildNamed(node, "ClientData");
    const Kind* kind = nullptr;
    for (const Kind& k : kinds)
      if (std::strcmp(data.attribute("ObjectType").value(), k.objectType) == 0) kind = &k;
    // The VML part can hold other shapes too; those with an unlisted object type are left out.
    if (!kind) continue;
    long anchor[8] = {};
    const char* p = ChildNamed(data, "Anchor").child_value();
    int count = 0;
    for (; count < 8 && *p; ++count) {
      char* end = nullptr;
      anchor[count] = std::strtol(p, &end, 10);
      // strtol did not move, so this is not a number. The count then stays below eight and the
      // control is skipped rather than placed from half an anchor.
      if (end == p) break;
      p = end;
      while (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
    }
    if (count != 8) continue;
    // Takes a 0-based column and a pixel offset at 96 per inch, so 20 pixels add 15 points. Both
    // are clamped, which keeps the narrowing cast and the sum in range.
    auto x = [&](long col, long px) {
      return m_sheet.ColumnLeft(static_cast<int32_t>(std::clamp<long>(col, 0, kMaxColumns - 1) + 1)) +
             std::clamp<long>(px, -100000, 100000) * 0.75;
    };
    auto y = [&](long row, long px) {
      return m_sheet.RowTop(static_cast<int32_t>(std::clamp<long>(row, 0, kMaxRows - 1) + 1)) +
             std::clamp<long>(px, -100000, 100000) * 0.75;
    };
    CDrawingShape shape;
    shape.type = kShapeTypeFormControl;
    shape.autoShapeType = kAutoShapeMixed;
    shape.formControlType = kind->type;
    shape.left = x(anchor[0], anchor[1]), shape.top = y(anchor[2], anchor[3]);
    // An end marker left of the start gives a width of 0, not a negative one; the height is
    // treated likewise.
    shape.width = std::max(0.0, x(anchor[4], anchor[5]) - shape.left);
    shape.height = std::max(0.0, y(anchor[6], anchor[7]) - shape.top);
    std::string id = node.attribute("id").value();
    // Finds the digits at the end of the id: "_x0000_s1025" gives 1025. If the id is all digits
    // the search returns npos, and adding 1 wraps to 0, the start of the string. An id without
    // trailing digits gives 0.
    const size_t digits = id.find_last_not_of("0123456789");
    const long number = digits + 1 < id.size() ? std::atol(id.c_str() + digits + 1) : 0;
    shape.id = static_cast<int32_t>(std::clamp<long>(number, 0, 1 << 30));
    shape.name = kind->name;
    shape.name += u' ';
    // Shape numbers on the first sheet start after 1024, so 1025 on a button is named "Button 1";
    // smaller numbers are used as they are.
    shape.name += FromUtf8(std::to_string(number > 1024 ? number - 1024 : number));
    shape.visible = std::strstr(node.attribute("style").value(), "visibility:hidden") == nullptr;
    // The fallback applies when the element is absent. One that is present but not numeric reads
    // as 0.
    auto number_of = [&](const char* field, long fallback) {
      pugi::xml_node value = ChildNamed(data, field);
      return value ? std::strtol(value.child_value(), nullptr, 10) : fallback;
    };
    // Check boxes and option buttons report 1 for checked, 2 for mixed and -4146 for off, which is
    // also the result without a "Checked" element. The other kinds use their numeric "Val".
    if (kind->type == 1 || kind->type == 7) shape.value = number_of("Checked", 0) == 1 ? 1 : number_of("Checked", 0) == 2 ? 2 : -4146;
    else shape.value = number_of("Val", 0);
    shape.minimum = number_of("Min", 0);
    shape.maximum = number_of("Max", 100);
    shape.listIndex = number_of("Sel", 0);
    shape.listFillRange = FromUtf8(ChildNamed(data, "FmlaRange").child_value());
    // Filled by position, so this list has to follow the member order of the line structure;
    // reordering those members would silently change its meaning.
    shape.line = {true, 0.75, 1, 0, 0, 1, 2, 2, 1, 2, 2};
    shape.fill = {true, 0xFFFFFF, 0};
    // The caption: the text of the text box's divisions and its first font.
    if (pugi::xml_node box = ChildNamed(node, "textbox")) {
      std::u16string caption;
      for (pugi::xml_node division : box.children()) {
        if (!caption.empty()) caption += u'\n';
        // The text usually sits inside font elements, so text nodes at any depth are gathered in
        // document order.
        for (pugi::xpath_node text : division.select_nodes(".//text()")) caption += FromUtf8(text.node().value());
        pugi::xml_node font = division.find_child([](pugi::xml_node n) { return IsNamed(n, "font"); });
        // hasText is still false only during the first division, so a font in a later one cannot
        // replace the settings.
        if (font && !shape.hasText) {
          if (const char* face = font.attribute("face").value(); *face) shape.text.fontName = FromUtf8(face);
          // Font sizes here are in twentieths of a point: 160 is 8 points.
          if (const long size = font.attribute("size").as_int(); size > 0) shape.text.fontSize = std::min(size / 20.0, 4000.0);
        }
        shape.hasText = true;
      }
      shape.text.text = caption;
    }
    shapes.push_back(std::move(shape));
  }
}

}  // namespace

std::vector<CDrawingShape> ReadSheetDrawings(const CWorkbook& book, const CWorksheet& sheet) {
  std::vector<CDrawingShape> shapes;
  CDrawingReader reader(book, sheet);
  // Drawing objects come first in the result and the form controls after them, each group in file
  // order.
  if (!sheet.DrawingPart().empty() && book.Package().Has(sheet.DrawingPart())) reader.ReadDrawing(sheet.DrawingPart(), shapes);
  // Control parts are found by the end of the relationship type; 11 is the length of
  // "/vmlDrawing". Each match that exists in the package is read, so a sheet with several such
  // parts gets the controls of all of them.
  if (!sheet.PartName().empty())
    for (const CRelationship& relationship : book.Package().Relationships(sheet.PartName()))
      if (!relationship.external && relationship.type.size() >= 11 &&
          relationship.type.compare(relationship.type.size() - 11, 11, "/vmlDrawing") == 0 &&
          book.Package().Has(relationship.target))
        reader.ReadControls(relationship.target, shapes);
  return shapes;
}

}  // namespace gm::xl
