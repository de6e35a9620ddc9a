/*
 * Puts a drawing shape on the clipboard, either as the stored bytes of its image or as a metafile
 * drawn here. CopyShape chooses the form and makes the data before it opens the clipboard. For a
 * metafile, MetafilePicture sets up the coordinate system and hands a CPainter to PaintChart or
 * PaintShape, which give it positions in points from the shape's top-left corner. The painter
 * holds one pen and one brush at a time, so Use comes before the outlines it is meant for, and
 * Release must come before the record bytes are taken.
 */
#include "ShapeClipboard.h"

#include <gm/WindowsMetafile.h>
#include <gm/xl/Workbook.h>

#include "AutomationObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gm::xl {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Office's colours of chart series, 0x00BBGGRR.
constexpr uint32_t kSeriesColours[] = {0xC47244, 0x317DED, 0xA5A5A5, 0x00C0FF, 0xD59B5B, 0x47AD70};

using Points = std::vector<std::pair<int, int>>;

// Draws in logical units of `scale` per point, the shape's top-left corner at (0, 0).
class CPainter {
 public:
  CPainter(gm::wmf::CMetafileWriter& out, double scale) : m_out(out), m_scale(scale) {}

  // Metafile coordinates are 16-bit, so the value is clamped before rounding and a far-off point
  // lands at the edge instead of wrapping round. At scale 20, 72 points become 1440 units.
  int U(double points) const { return static_cast<int>(std::lround(std::clamp(points * m_scale, -32000.0, 32000.0))); }
  std::pair<int, int> P(double x, double y) const { return {U(x), U(y)}; }

  // Selects a pen and a brush (hidden when not visible) for what follows.
  void Use(const CShapeLine& line, const CShapeFill& fill) {
    Release();
    // A visible line is at least one unit wide, so a thin one at a coarse scale isn't rounded down
    // to zero.
    m_pen = m_out.NewPen(line.visible ? 0 : 5, line.visible ? std::max(1, U(line.weight)) : 0, line.color);
    m_brush = m_out.NewBrush(fill.visible ? 0 : 1, fill.color);
    m_out.Select(m_pen);
    m_out.Select(m_brush);
  }
  void Release() {
    // A stock-like pen and brush stand in while the old ones are deleted.
    if (m_pen >= 0) m_out.Delete(m_pen);
    if (m_brush >= 0) m_out.Delete(m_brush);
    // -1 means nothing is held, so Release may run before the first Use or twice in a row.
    m_pen = m_brush = -1;
  }
  // Lines of text in a box, aligned as the text frame says.
  void Text(const CShapeText& text, double left, double top, double width, double height) {
    if (text.text.empty()) return;
    // A negative height asks GDI for the size of the characters without the internal leading; 11
    // points at scale 20 give -220.
    const int font = m_out.NewFont(-U(text.fontSize), 0, text.bold ? 700 : 400, text.italic, text.underline != -4142, text.fontName);
    m_out.Select(font);
    m_out.SetTextColor(text.fontColor);
    std::vector<std::u16string> lines;
    size_t start = 0;
    // Runs one step past the end so that the last line is stored without a closing newline. Text
    // ending in a newline gets an empty last line, which counts in the block's height.
    for (size_t i = 0; i <= text.text.size(); ++i)
      if (i == text.text.size() || text.text[i] == u'\n') lines.push_back(text.text.substr(start, i - start)), start = i + 1;
    const double lineHeight = text.fontSize * 1.2;
    const double block = lineHeight * static_cast<double>(lines.size());
    // Starts at the top inset; the other alignments replace it. Two lines of 10 points make a
    // block of 24, so in a box 60 high centred text starts 18 below the top and bottom-aligned
    // text 32.4 below.
    double y = top + 3.6;
    if (text.verticalAlignment == -4108) y = top + (height - block) / 2;
    else if (text.verticalAlignment == -4107) y = top + height - block - 3.6;
    const int horizontal = text.horizontalAlignment == -4108 ? 6 : text.horizontalAlignment == -4152 ? 2 : 0;  // TA_CENTER, TA_RIGHT
    m_out.SetTextAlign(horizontal);
    // The anchor that goes with the alignment: the middle of the box, or a side moved in by 7.2
    // points. The metafile's player then sets each line around it by the real text width.
    const double x = horizontal == 6 ? left + width / 2 : horizontal == 2 ? left + width - 7.2 : left + 7.2;
    for (const std::u16string& line : lines) {
      m_out.Text(U(x), U(y), line);
      y += lineHeight;
    }
    m_out.Delete(font);
  }

  gm::wmf::CMetafileWriter& Out() { return m_out; }

 private:
  gm::wmf::CMetafileWriter& m_out;
  double m_scale;
  int m_pen = -1, m_brush = -1;
};

// The outline of a preset in the box (left, top, width, height), as a polygon; empty
// for the presets drawn with their own records.
Points PresetOutline(const CPainter& p, const CDrawingShape& s, double l, double t, double w, double h) {
  const double r = l + w, b = t + h, cx = l + w / 2, cy = t + h / 2, m = std::min(w, h);
  // A shape may list fewer adjustments than its preset has; the rest take the preset's default.
  auto adj = [&](size_t i, double fallback) { return i < s.adjustments.size() ? s.adjustments[i] : fallback; };
  switch (s.autoShapeType) {
    case 2: {  // parallelogram
      // The slant is measured on the shorter side: a box of 100 by 40 with the default moves the
      // top left corner 10 points in.
      const double d = m * adj(0, 0.25);
      return {p.P(l + d, t), p.P(r, t), p.P(r - d, b), p.P(l, b)};
    }
    case 3: {  // trapezoid
      const double d = m * adj(0, 0.25);
      return {p.P(l, b), p.P(l + d, t), p.P(r - d, t), p.P(r, b)};
    }
    case 4: return {p.P(cx, t), p.P(r, cy), p.P(cx, b), p.P(l, cy)};
    case 6: {  // octagon
      // The default makes a square regular: with sides of 100 each corner loses 29.289, which
      // leaves eight sides of about 41.42.
      const double d = m * adj(0, 0.29289);
      return {p.P(l + d, t), p.P(r - d, t), p.P(r, t + d), p.P(r, b - d), p.P(r - d, b), p.P(l + d, b), p.P(l, b - d), p.P(l, t + d)};
    }
    case 7: return {p.P(l + w * adj(0, 0.5), t), p.P(r, b), p.P(l, b)};
    case 8: return {p.P(l, t), p.P(r, b), p.P(l, b)};
    case 81: return {p.P(cx, t), p.P(r, b), p.P(l, b)};
    case 10: {  // hexagon
      const double d = m * adj(0, 0.25);
      return {p.P(l + d, t), p.P(r - d, t), p.P(r, cy), p.P(r - d, b), p.P(l + d, b), p.P(l, cy)};
    }
    case 12: {  // pentagon
      Points points;
      for (int i = 0; i < 5; ++i) {
        // Starts at the top and goes clockwise, as y grows downwards. The corners lie on the
        // ellipse inside the box, so the base stays above the box's bottom edge.
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        points.push_back(p.P(cx + w / 2 * std::cos(a), cy + h / 2 * std::sin(a)));
      }
      return points;
    }
    case 33: case 34: case 35: case 36: {  // block arrows, drawn for a right arrow and turned
      const bool vertical = s.autoShapeType == 35 || s.autoShapeType == 36;
      const double along = vertical ? h : w, across = vertical ? w : h;
      // Half the shaft's thickness and the head's length, which is capped at the arrow's length. A
      // box of 100 by 40 with defaults gives 10 and 20: the shaft runs from y 10 to 30 and the
      // head starts at x 80.
      const double shaft = across * adj(0, 0.5) / 2, head = std::min(along, std::min(w, h) * adj(1, 0.5));
      const double pts[7][2] = {{0, across / 2 - shaft}, {along - head, across / 2 - shaft}, {along - head, 0}, {along, across / 2},
                                {along - head, across}, {along - head, across / 2 + shaft}, {0, across / 2 + shaft}};
      Points points;
      for (const auto& q : pts) {
        double x = q[0], y = q[1];
        if (s.autoShapeType == 34) x = along - x;
        // The swap must come before the flip for 35: until then y holds the position across the
        // arrow, not along it. 36 needs the swap alone and points down.
        if (vertical) std::swap(x, y);
        if (s.autoShapeType == 35) y = along - y;
        points.push_back(p.P(l + x, t + y));
      }
      return points;
    }
    // An empty outline makes PaintShape fall back to a plain rectangle, so an unknown preset still
    // shows.
    default: return {};
  }
}

// The ends of a line or connector from its box and flips.
void LineEnds(const CDrawingShape& s, double l, double t, double& x0, double& y0, double& x1, double& y1) {
  // The flips pick the diagonal and its direction. A box from 10 to 110 with flipH starts at 110
  // and ends at 10.
  x0 = s.flipH ? l + s.width : l, x1 = s.flipH ? l : l + s.width;
  y0 = s.flipV ? t + s.height : t, y1 = s.flipV ? t : t + s.height;
}

void PaintShape(CPainter& p, const CDrawingShape& s, double l, double t) {
  auto& out = p.Out();
  const double w = s.width, h = s.height;
  if (s.type == kShapeTypeGroup) {
    // Items are placed in the same coordinates as their group, so the group's corner is taken off:
    // an item at 130 in a group at 100 is drawn 30 points in. Nested groups add up through the
    // recursion.
    for (const CDrawingShape& item : s.items) PaintShape(p, item, l + item.left - s.left, t + item.top - s.top);
    return;
  }
  CShapeFill fill = s.fill;
  // Lines and connectors enclose nothing and lose their fill here; a freeform keeps its own.
  if (s.type == kShapeTypeLine || s.connector || s.type == kShapeTypeFreeform) fill.visible = fill.visible && s.type == kShapeTypeFreeform;
  p.Use(s.line, fill);
  if (s.type == kShapeTypeLine || s.connector) {
    double x0, y0, x1, y1;
    LineEnds(s, l, t, x0, y0, x1, y1);
    if (s.connectorType == 2 || s.connectorType == 3) {
      // The bend is a fraction of the way from start to end, so it also holds for flipped
      // connectors, where x1 is less than x0.
      const double xm = x0 + (x1 - x0) * (s.adjustments.empty() ? 0.5 : s.adjustments[0]);
      out.Polyline({p.P(x0, y0), p.P(xm, y0), p.P(xm, y1), p.P(x1, y1)});
    } else {
      out.Polyline({p.P(x0, y0), p.P(x1, y1)});
    }
  } else if (s.type == kShapeTypeFreeform) {
    for (const auto& path : s.paths) {
      Points points;
      for (const auto& [x, y] : path) points.push_back(p.P(l + x * w, t + y * h));
      // Path points are fractions of the box, and a path counts as closed when its last point
      // repeats the first exactly. Closed but unfilled paths can go out as polylines, as the
      // repeated point draws the last side.
      const bool closed = path.size() > 2 && path.front() == path.back();
      closed && fill.visible ? out.Polygon(points) : out.Polyline(points);
    }
  } else if (s.autoShapeType == 9 || s.autoShapeType == 73) {
    out.Ellipse(p.U(l), p.U(t), p.U(l + w), p.U(t + h));
  } else if (s.autoShapeType == 5) {
    const double radius = std::min(w, h) * (s.adjustments.empty() ? 0.16667 : s.adjustments[0]);
    // The record wants the full width and height of the corner ellipse, hence twice the radius.
    out.RoundRect(p.U(l), p.U(t), p.U(l + w), p.U(t + h), p.U(2 * radius), p.U(2 * radius));
  } else if (s.autoShapeType == 25) {
    // Excel's arc angles run clockwise on the screen; the record's radials counter-clockwise.
    const double a0 = (s.adjustments.size() > 0 ? s.adjustments[0] : -90) * kPi / 180;
    const double a1 = (s.adjustments.size() > 1 ? s.adjustments[1] : 0) * kPi / 180;
    const double cx = l + w / 2, cy = t + h / 2;
    // The radials give directions from the centre, so their points may lie outside the box. The
    // defaults -90 and 0 draw the top right quarter.
    out.Arc(p.U(l), p.U(t), p.U(l + w), p.U(t + h), p.U(cx + w * std::cos(a1)), p.U(cy + h * std::sin(a1)),
            p.U(cx + w * std::cos(a0)), p.U(cy + h * std::sin(a0)));
  } else if (Points outline = PresetOutline(p, s, l, t, w, h); !outline.empty()) {
    out.Polygon(outline);
  } else {
    out.Rectangle(p.U(l), p.U(t), p.U(l + w), p.U(t + h));
  }
  // Comes last so that the fill doesn't cover the text.
  if (s.hasText) p.Text(s.text, l, t, w, h);
}

uint32_t SeriesColour(const CChartData& chart, size_t index) {
  const CChartSeries& series = chart.series[index];
  // The palette starts again after its six colours, so the seventh series looks like the first
  // unless it has a colour of its own.
  return series.hasColor ? series.color : kSeriesColours[index % std::size(kSeriesColours)];
}

// A chart: frame, title, plot area with axes and gridlines, the series, the legend.
void PaintChart(CPainter& p, const CDrawingShape& s) {
  auto& out = p.Out();
  const CChartData& chart = s.chart;
  const double w = s.width, h = s.height;
  p.Use(CShapeLine{true, 0.75, 1, 0xD9D9D9}, CShapeFill{true, 0xFFFFFF, 0});
  out.Rectangle(0, 0, p.U(w), p.U(h));
  CShapeText label;
  label.fontName = u"Calibri";
  label.fontColor = 0x595959;
  double top = 8;
  if (!chart.title.empty()) {
    label.text = chart.title;
    label.fontSize = 14;
    label.horizontalAlignment = -4108;
    p.Text(label, 0, 4, w, 20);
    top = 30;
  }
  // Zero also stands for "no legend" further down. A chart 300 points wide with a legend gives it
  // 75, and the plot ends at 215.
  const double legendWidth = chart.legend && !chart.series.empty() ? std::min(w * 0.25, 80.0) : 0;
  const double left = 30, right = w - 10 - legendWidth, bottom = h - 20;
  // Too little room for a plot; the frame and title already drawn remain.
  if (right - left < 10 || bottom - top < 10) return;
  // Both start at zero, so the scale includes the zero line: values from 20 to 50 are drawn on a
  // scale from 0 to 50.
  double maxValue = 0, minValue = 0;
  size_t count = 0;
  for (const CChartSeries& series : chart.series) {
    count = std::max(count, series.values.size());
    for (double v : series.values) maxValue = std::max(maxValue, v), minValue = std::min(minValue, v);
  }
  label.fontSize = 9;
  if (chart.kind == CChartData::kPie) {
    if (!chart.series.empty()) {
      const std::vector<double>& values = chart.series.front().values;
      double total = 0;
      for (double v : values) total += std::max(0.0, v);
      const double radius = std::min(right - left, bottom - top) / 2, cx = (left + right) / 2, cy = (top + bottom) / 2;
      double angle = -kPi / 2;
      // Negative values count as nothing, and the test of total keeps a pie without positive
      // values from dividing by zero.
      for (size_t i = 0; total > 0 && i < values.size(); ++i) {
        const double sweep = std::max(0.0, values[i]) / total * 2 * kPi;
        // An empty slice must be skipped: with both radials at the same place GDI draws the whole
        // ellipse. A single value of 100 percent relies on just that.
        if (sweep <= 0) continue;
        p.Use(CShapeLine{true, 0.75, 1, 0xFFFFFF}, CShapeFill{true, kSeriesColours[i % std::size(kSeriesColours)], 0});
        // Clockwise on the screen from angle to angle + sweep: the record's radials in reverse.
        out.Pie(p.U(cx - radius), p.U(cy - radius), p.U(cx + radius), p.U(cy + radius),
                p.U(cx + radius * std::cos(angle + sweep)), p.U(cy + radius * std::sin(angle + sweep)),
                p.U(cx + radius * std::cos(angle)), p.U(cy + radius * std::sin(angle)));
        angle += sweep;
      }
    }
  } else {
    // Equal limits occur when all values are zero or there are none; a span of 1 avoids the
    // division by zero.
    const double span = maxValue - minValue > 0 ? maxValue - minValue : 1;
    // With values from -10 to 40 and a plot from 30 down to 180, zero lands at 150.
    auto yOf = [&](double v) { return bottom - (v - minValue) / span * (bottom - top); };
    // Gridlines at five steps, the axes over them.
    p.Use(CShapeLine{true, 0.75, 1, 0xD9D9D9}, CShapeFill{});
    for (int i = 1; i <= 5; ++i) out.Polyline({p.P(left, bottom - i * (bottom - top) / 5), p.P(right, bottom - i * (bottom - top) / 5)});
    p.Use(CShapeLine{true, 0.75, 1, 0x868686}, CShapeFill{});
    out.Polyline({p.P(left, top), p.P(left, bottom), p.P(right, bottom)});
    const double slot = count ? (right - left) / static_cast<double>(count) : 0;
    for (size_t k = 0; k < chart.series.size(); ++k) {
      const std::vector<double>& values = chart.series[k].values;
      const uint32_t colour = SeriesColour(chart, k);
      if (chart.kind == CChartData::kColumn || chart.kind == CChartData::kBar || chart.kind == CChartData::kArea) {
        p.Use(CShapeLine{false}, CShapeFill{true, colour, 0});
        // The bars of a category share 60 percent of its slot, with 20 percent free on either
        // side. A slot of 50 with two series gives bars of 15, the second starting 25 points in.
        const double bar = slot * 0.6 / static_cast<double>(chart.series.size());
        for (size_t i = 0; i < values.size(); ++i) {
          const double x = left + slot * (static_cast<double>(i) + 0.2) + bar * static_cast<double>(k);
          // The bar spans from zero to its value; max and min keep the upper edge first for
          // negative values too.
          out.Rectangle(p.U(x), p.U(yOf(std::max(values[i], 0.0))), p.U(x + bar), p.U(yOf(std::min(values[i], 0.0))));
        }
      } else {
        p.Use(CShapeLine{true, 2.25, 1, colour}, CShapeFill{});
        Points points;
        for (size_t i = 0; i < values.size(); ++i) points.push_back(p.P(left + slot * (static_cast<double>(i) + 0.5), yOf(values[i])));
        if (points.size() > 1) out.Polyline(points);
      }
    }
    for (size_t i = 0; i < chart.categories.size() && i < count; ++i) {
      label.text = chart.categories[i];
      label.horizontalAlignment = -4108;
      p.Text(label, left + slot * static_cast<double>(i), bottom, slot, 14);
    }
  }
  if (legendWidth > 0) {
    // The label is shared, and the title or categories may have left it centred.
    label.horizontalAlignment = -4131;
    for (size_t k = 0; k < chart.series.size() && k < 20; ++k) {
      const double y = top + 14 * static_cast<double>(k);
      p.Use(CShapeLine{false}, CShapeFill{true, SeriesColour(chart, k), 0});
      out.Rectangle(p.U(right + 14), p.U(y + 5), p.U(right + 20), p.U(y + 11));
      label.text = chart.series[k].name;
      // The text's own inset of 7.2 puts it at right + 23.2, clear of the swatch that ends at
      // right + 20.
      p.Text(label, right + 16, y, legendWidth - 16, 14);
    }
  }
}

// The shape's picture as a metafile of its own size, and its METAFILEPICT block.
HGLOBAL MetafilePicture(const CDrawingShape& shape) {
  // A level or upright line has no height or width; at least one point keeps the scale and the
  // window extents usable.
  const double w = std::max(shape.width, 1.0), h = std::max(shape.height, 1.0);
  // Twentieths of a point where they fit in 16 bits, coarser for big objects.
  const double scale = std::min(20.0, 30000.0 / std::max(w, h));
  gm::wmf::CMetafileWriter out;
  out.SetMapMode(MM_ANISOTROPIC);
  out.SetWindowOrg(0, 0);
  // With a scale of at most 30000 over the longer side, both extents fit in signed 16 bits: 100
  // points give 2000 units, 3000 points give 30000.
  out.SetWindowExt(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)));
  out.SetBkMode(TRANSPARENT);
  CPainter painter(out, scale);
  if (shape.type == kShapeTypeChart) PaintChart(painter, shape);
  else PaintShape(painter, shape, 0, 0);
  painter.Release();
  const std::string bits = out.Bytes();
  // Makes its own copy of the bits, but the handle is ours: each failure below has to delete it.
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), reinterpret_cast<const BYTE*>(bits.data()));
  if (!metafile) return nullptr;
  // The clipboard takes movable memory, so the block is locked just while it is filled.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  auto* picture = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
  if (!picture) {
    if (block) GlobalFree(block);
    DeleteMetaFile(metafile);
    return nullptr;
  }
  // The size in hundredths of a millimetre.
  *picture = METAFILEPICT{MM_ANISOTROPIC, static_cast<LONG>(std::lround(w * 2540 / 72)),
                          static_cast<LONG>(std::lround(h * 2540 / 72)), metafile};
  GlobalUnlock(block);
  return block;
}

HGLOBAL BytesBlock(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* data = block ? GlobalLock(block) : nullptr;
  if (!data) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// What a failed copy made goes again: the block and a metafile picture's metafile.
void FreeData(UINT format, HGLOBAL data) {
  if (format == CF_METAFILEPICT) {
    if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(data))) {
      // The block holds a mere handle; freeing the block alone would leak the metafile.
      DeleteMetaFile(picture->hMF);
      GlobalUnlock(data);
    }
  }
  GlobalFree(data);
}

}  // namespace

// The data belongs to this function until SetClipboardData succeeds, after which the system owns
// it. Every earlier way out has to free it.
HRESULT CopyShape(HWND owner, const CWorkbook& book, const CDrawingShape& shape, bool asPicture) {
  UINT format = CF_METAFILEPICT;
  HGLOBAL data = nullptr;
  if (shape.type == kShapeTypePicture && !asPicture && !shape.imageFormat.empty()) {
    // Any format other than PNG or GIF is offered as JFIF.
    format = RegisterClipboardFormatW(shape.imageFormat == "PNG" ? u"PNG" : shape.imageFormat == "GIF" ? u"GIF" : u"JFIF");
    data = format ? BytesBlock(book.Package().Part(shape.imagePart)) : nullptr;
  } else {
    data = MetafilePicture(shape);
  }
  if (!data) return Fail(E_OUTOFMEMORY, u"Not enough memory to copy the object.");
  // An owner window is required: after EmptyClipboard with none, SetClipboardData would fail.
  if (!owner || !OpenClipboard(owner)) {
    FreeData(format, data);
    return Fail(kExcelError, u"Cannot open the clipboard.");
  }
  // Reached once the data exists and the clipboard is open, so earlier failures leave its old
  // contents alone. Emptying also makes the owner window the clipboard's owner.
  EmptyClipboard();
  const bool stored = SetClipboardData(format, data) != nullptr;
  // Closed before the result is looked at, so a failed store doesn't keep other programs out.
  CloseClipboard();
  if (!stored) {
    FreeData(format, data);
    return FailMethod(u"Copy", u"Shape");
  }
  return S_OK;
}

}  // namespace gm::xl
