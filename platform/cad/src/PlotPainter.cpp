/*
 * PaintModelSpace walks the entities of model space in draw order and paints them onto a cairo
 * context, replacing each block reference by the contents of its block. A Context carries what a
 * block inherits from its reference: matrix, scale, ByBlock values and the layer for layer 0.
 * ResolveStyle turns it and the entity's own properties into a concrete Style, or says that
 * nothing is to be drawn. PaintEntity then builds a path in block coordinates, and Stroke draws it
 * with a pen measured in device units. Decoded images, failed image paths and self-containing
 * blocks are collected in members across the run.
 */
#include "PlotPainter.h"

#include <dbents.h>
#include <dbhatch.h>
#include <dbmtext.h>
#include <dbpl.h>
#include <dbelipse.h>
#include <dbsymtb.h>
#include <gearc2d.h>
#include <geell2d.h>
#include <gelnsg2d.h>
#include <gm/NativePath.h>
#include <gm/TextPainter.h>
#include <gm/Utf.h>
#include <imgdef.h>
#include <dbwipe.h>
#include <imgent.h>
#include <sorttab.h>

#include "BlockWalk.h"
#include "MTextCodes.h"
#include "MTextLayout.h"
#include "PlotWipeout.h"
#include "PlotImages.h"
#include "SymbolTableAccess.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace gm::cad::plot {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDefaultLineWeight = 25;  // hundredths of a millimetre
// A full turn is cut into steps of 5.625 degrees, whose chords stray from a circle by about 0.12 %
// of its radius.
constexpr int kArcSteps = 64;
constexpr uint32_t kBlack = 0;
// More pattern lines than this across one hatch would only darken it: it is filled instead.
constexpr double kMaxPatternLines = 20000;

void SetRgb(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// A colour that is neither ByLayer nor ByBlock, on white paper: colour 7 (white on a
// dark screen, black on a light one) plots black.
uint32_t PlainRgb(const AcCmColor& color) {
  // A true colour is taken as it is, so a true white stays white; only the indexed colour 7 turns
  // black.
  if (color.isByColor()) return static_cast<uint32_t>(color.red()) << 16 | color.green() << 8 | color.blue();
  const Adesk::UInt16 index = color.colorIndex();
  if (index == 7 || index == 0 || index >= 256) return kBlack;
  return AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
}

// The 2D part of a block transform.
cairo_matrix_t Affine(const AcGeMatrix3d& m) {
  cairo_matrix_t out;
  // Cairo takes the matrix column by column, x axis, y axis, then translation, hence the swapped
  // look of the indices. Everything concerning z is dropped.
  cairo_matrix_init(&out, m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3));
  return out;
}

// Appends the arc of a bulge from the current point to the end point.
void BulgeTo(cairo_t* cr, const AcGePoint2d& from, const AcGePoint2d& to, double bulge) {
  if (std::fabs(bulge) < 1e-12) {
    cairo_line_to(cr, to.x, to.y);
    return;
  }
  const double chord = from.distanceTo(to);
  // Coinciding ends define no direction, and the division by the chord below would fail.
  if (chord < 1e-12) return;
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle and the sign
  // gives the direction of turning.
  const double angle = 4 * std::atan(bulge);
  const double radius = chord / (2 * std::sin(std::fabs(angle) / 2));
  // The centre lies to the left of the chord for a counter-clockwise (positive) bulge.
  const AcGeVector2d along = (to - from) / chord;
  const AcGeVector2d left(-along.y, along.x);
  // This is the distance from the chord's middle to the centre, and it turns negative once the arc
  // exceeds a half turn. From (0, 0) to (2, 0) with bulge 0.4142 the angle is 90 degrees, the
  // radius 1.414 and this distance 1, so the centre is (1, 1).
  const double sagitta = radius * std::cos(angle / 2);
  const AcGePoint2d middle(from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2);
  const AcGePoint2d centre = middle + left * (bulge > 0 ? sagitta : -sagitta);
  const double start = std::atan2(from.y - centre.y, from.x - centre.x);
  // The direction needs its own call: cairo_arc raises an end angle below the start by full turns,
  // and would draw the complement of a clockwise arc.
  if (bulge > 0) cairo_arc(cr, centre.x, centre.y, std::fabs(radius), start, start + angle);
  else cairo_arc_negative(cr, centre.x, centre.y, std::fabs(radius), start, start + angle);
}

void CurveTo(cairo_t* cr, const AcGeCurve2d* pCurve, bool first) {
  auto to = [&](const AcGePoint2d& p, bool move) {
    if (move) cairo_move_to(cr, p.x, p.y);
    else cairo_line_to(cr, p.x, p.y);
  };
  if (pCurve->type() == AcGe::kCircArc2d || pCurve->type() == AcGe::kEllipArc2d) {
    const auto* pArc = pCurve->type() == AcGe::kCircArc2d ? static_cast<const AcGeCircArc2d*>(pCurve) : nullptr;
    const auto* pEllipse = pArc ? nullptr : static_cast<const AcGeEllipArc2d*>(pCurve);
    double a0 = pArc ? pArc->startAng() : pEllipse->startAng();
    double a1 = pArc ? pArc->endAng() : pEllipse->endAng();
    // An arc that passes angle zero gets an end above its start, and equal angles become a full
    // turn.
    if (a1 <= a0) a1 += 2 * kPi;
    for (int i = 0; i <= kArcSteps; ++i) {
      const double a = a0 + (a1 - a0) * i / kArcSteps;
      // Only the loop's very first point moves the pen. Later edges are joined by lines, which
      // keeps the loop one closed contour for filling.
      to(pArc ? pArc->pointAt(a) : pEllipse->pointAt(a), first && i == 0);
    }
    return;
  }
  to(pCurve->startPoint(), first);
  to(pCurve->endPoint(), false);
}

// Dashes of a linetype for cairo: on and off lengths alternating from an "on", with the
// offset that starts the pattern where the linetype starts it; empty for a solid line.
std::vector<double> CairoDashes(const std::vector<double>& pattern, double scale, double dotLength, double& offset) {
  std::vector<double> lengths;  // signed: positive on, negative off
  for (double dash : pattern) {
    double d = dash * scale;
    // A zero dash is a dot. It gets a small positive length from the caller and from here on
    // counts as an "on" run.
    if (d == 0) d = dotLength;
    // Neighbours of the same sign are merged, since cairo's list holds no signs and simply
    // alternates.
    if (!lengths.empty() && (lengths.back() >= 0) == (d >= 0)) lengths.back() += d;
    else lengths.push_back(d);
  }
  offset = 0;
  // A single run has nothing to alternate with, so the line is drawn solid.
  if (lengths.size() < 2) return {};
  if (lengths.front() < 0) {
    offset = 0;
    // The leading gap is moved to the end, and the offset skips all before it. Runs {-3, 5} become
    // {5, -3} with offset 5, so the line still begins with the gap of 3.
    for (size_t i = 1; i < lengths.size(); ++i) offset += std::fabs(lengths[i]);
    std::rotate(lengths.begin(), lengths.begin() + 1, lengths.end());
  }
  if (lengths.back() >= 0 && lengths.size() % 2) {  // on ... on: the last joins the first
    // Runs {5, -3, 2} become {7, -3} with offset 2: the line starts with the remaining 5, and the
    // last 2 run on into the next 5 as they do when the pattern repeats.
    lengths.front() += lengths.back();
    offset += lengths.back();
    lengths.pop_back();
  }
  std::vector<double> out;
  // Cairo puts the whole context into an error state when every dash length is zero, so no length
  // falls below this floor.
  for (double d : lengths) out.push_back(std::max(std::fabs(d), 1e-3));
  if (out.size() % 2) out.push_back(1e-3);
  return out;
}

}  // namespace

struct Painter::Context {
  cairo_matrix_t matrix;          // block coordinates to device
  double scale = 1;               // device units per block unit
  uint32_t byBlockColor = kBlack;
  int byBlockWeight = kDefaultLineWeight;
  AcDbObjectId byBlockLinetype;
  AcDbObjectId zeroLayer;         // the layer that entities on layer 0 take (a reference's)
  bool exploded = false;          // painting the parts of an exploded entity
};

// Nothing here is still ByLayer or ByBlock once ResolveStyle has returned true. The weight is in
// hundredths of a millimetre and not negative, and a null linetype is solid.
struct Painter::Style {
  uint32_t rgb = kBlack;
  int weight = kDefaultLineWeight;
  AcDbObjectId linetype;
  double linetypeScale = 1;
  AcDbObjectId layer;
};

Painter::Painter(cairo_t* cr, AcDbDatabase* pDb, const PaperScale& paper) : m_cr(cr), m_pDb(pDb), m_paper(paper) {}

Painter::~Painter() {
  // A null entry marks a path whose image failed to load. The surfaces are owned here, whereas the
  // cairo context and the database are left to whoever passed them in.
  for (auto& [path, surface] : m_images)
    if (surface) cairo_surface_destroy(surface);
}

bool Painter::PaintModelSpace(std::u16string& error) {
  Context context;
  // The y axis is turned over and the paper origin lands on device (0, 0). With 2 device units per
  // drawing unit and origin (10, 50), the point (15, 40) goes to (10, 20).
  cairo_matrix_init(&context.matrix, m_paper.unitsToDevice, 0, 0, -m_paper.unitsToDevice,
                    -m_paper.originX * m_paper.unitsToDevice, m_paper.originY * m_paper.unitsToDevice);
  context.scale = m_paper.unitsToDevice;
  cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
  AcDbObjectIdArray ids;
  // Only an unreadable model space fails the plot. Below it, an entity that does not open or a
  // block that cannot be listed is passed over.
  if (!DrawOrder(m_pDb->modelSpaceId(), ids, error)) return false;
  // Blocks nested however deep are painted where their references stand, walked without
  // recursion.
  BlockWalk<Context> walk(m_pDb->modelSpaceId(), std::move(ids), context);
  AcDbObjectId id;
  while (walk.next(id, context)) {
    AcDbEntity* pEntity = nullptr;
    if (acdbOpenObject(pEntity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (const auto* pReference = AcDbBlockReference::cast(pEntity)) {
      Style style;
      Context inner;
      AcDbObjectIdArray blockIds;
      std::u16string blockError;
      // A reference that is invisible or on a layer not shown takes its whole block with it,
      // whatever layers the contents are on.
      if (ResolveStyle(pEntity, context, style) && DrawOrder(pReference->blockTableRecord(), blockIds, blockError)) {
        inner = context;
        const cairo_matrix_t block = Affine(pReference->blockTransform());
        // Cairo applies the first matrix first: block coordinates go through the reference, then
        // through everything around it. Swapped operands would misplace nested blocks.
        cairo_matrix_multiply(&inner.matrix, &block, &context.matrix);
        // Dashes and polyline widths need a single factor, so the root of the area change is used:
        // a block scaled 4 by 1 counts as 2. The absolute value covers mirrored blocks.
        inner.scale = context.scale * std::sqrt(std::fabs(block.xx * block.yy - block.xy * block.yx));
        // These values are already resolved, so ByBlock inside several nested blocks finds the
        // nearest reference that sets a real value.
        inner.byBlockColor = style.rgb;
        inner.byBlockWeight = style.weight;
        inner.byBlockLinetype = style.linetype;
        inner.zeroLayer = style.layer;
        // A refused block is not entered, which keeps the walk finite, and its name is kept for
        // later use.
        if (!walk.enter(pReference->blockTableRecord(), std::move(blockIds), inner))
          m_selfContained.insert(RecordName(pReference->blockTableRecord()));
      }
    } else {
      PaintEntity(pEntity, context);
    }
    pEntity->close();
  }
  return true;
}

bool Painter::DrawOrder(AcDbObjectId blockId, AcDbObjectIdArray& ids, std::u16string& error) {
  AcDbBlockTableRecord* pBlock = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pBlock, blockId, AcDb::kForRead);
  if (es != Acad::eOk) {
    error = acadErrorStatusText(es);
    return false;
  }
  AcDbSortentsTable* pOrder = nullptr;
  // A block without a sort table is listed in the order of its own iterator instead.
  if (pBlock->getSortentsTable(pOrder, AcDb::kForRead) == Acad::eOk && pOrder) {
    es = pOrder->getFullDrawOrder(ids);
    pOrder->close();
  } else {
    AcDbBlockTableRecordIterator* pIt = nullptr;
    es = pBlock->newIterator(pIt);
    for (; es == Acad::eOk && !pIt->done(); pIt->step()) {
      AcDbObjectId id;
      if (pIt->getEntityId(id) == Acad::eOk) ids.append(id);
    }
    delete pIt;
  }
  // The block is closed before the status is looked at, so a failed listing does not leave it
  // open.
  pBlock->close();
  if (es != Acad::eOk) {
    error = acadErrorStatusText(es);
    return false;
  }
  return true;
}

// Returns false when the entity is not to be painted; the style is then only partly filled and
// must not be used.
bool Painter::ResolveStyle(const AcDbEntity* pEntity, const Context& context, Style& style) const {
  if (pEntity->visibility() != AcDb::kVisible) return false;
  style.layer = pEntity->layerId();
  // Layer 0 inside a block means the layer of the reference. At the top level zeroLayer is null
  // and layer 0 is an ordinary layer.
  if (style.layer == m_pDb->layerZero() && !context.zeroLayer.isNull()) style.layer = context.zeroLayer;
  AcCmColor layerColor;
  AcDb::LineWeight layerWeight = AcDb::kLnWtByLwDefault;
  AcDbObjectId layerLinetype;
  AcDbLayerTableRecord* pLayer = nullptr;
  // If the layer does not open, the entity is still painted, with the defaults set above in place
  // of the layer's properties.
  if (acdbOpenObject(pLayer, style.layer, AcDb::kForRead) == Acad::eOk) {
    const bool shown = !pLayer->isOff() && !pLayer->isFrozen() && pLayer->isPlottable();
    layerColor = pLayer->color();
    layerWeight = pLayer->lineWeight();
    layerLinetype = pLayer->linetypeObjectId();
    pLayer->close();
    if (!shown) return false;
  }
  const AcCmColor color = pEntity->color();
  style.rgb = color.isByLayer() ? PlainRgb(layerColor) : color.isByBlock() ? context.byBlockColor : PlainRgb(color);
  int weight = pEntity->lineWeight();
  if (weight == AcDb::kLnWtByLayer) weight = layerWeight;
  else if (weight == AcDb::kLnWtByBlock) weight = context.byBlockWeight;
  // The layer's weight can itself be the negative "default" marker, so this test comes after
  // ByLayer and ByBlock are replaced.
  style.weight = weight < 0 ? kDefaultLineWeight : weight;
  style.linetype = pEntity->linetypeId();
  if (style.linetype == m_pDb->byLayerLinetype()) style.linetype = layerLinetype;
  else if (style.linetype == m_pDb->byBlockLinetype()) style.linetype = context.byBlockLinetype;
  style.linetypeScale = pEntity->linetypeScale();
  return true;
}

// Strokes the current path (in block coordinates) with the style's lineweight, or a
// wider width in device units, and its linetype.
void Painter::Stroke(const Style& style, const Context& context, double widthDevice, bool butt) {
  // A weight of 25 is 0.25 mm, or 2.5 device units at 10 units per millimetre. Very thin lines are
  // raised to the thinnest the paper setup allows.
  const double weight = std::max(style.weight / 100.0 * m_paper.mmToDevice, m_paper.thinnest);
  const double width = std::max(weight, widthDevice);
  cairo_save(m_cr);
  // Cairo has already transformed the path's points, so dropping the matrix now affects only pen
  // and dashes. The pen therefore stays round in a block scaled unevenly.
  cairo_identity_matrix(m_cr);
  cairo_set_line_width(m_cr, width);
  cairo_set_line_cap(m_cr, butt ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(m_cr, butt ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  AcDbLinetypeTableRecord* pType = nullptr;
  if (!style.linetype.isNull() && acdbOpenObject(pType, style.linetype, AcDb::kForRead) == Acad::eOk) {
    std::vector<double> pattern;
    for (int i = 0; i < pType->numDashes(); ++i) pattern.push_back(pType->dashLengthAt(i));
    pType->close();
    double offset = 0;
    // The drawing's scale, the entity's scale and the block's scale all multiply the dash lengths,
    // giving device units that match the identity matrix.
    const double scale = m_pDb->ltscale() * style.linetypeScale * context.scale;
    const std::vector<double> dashes = CairoDashes(pattern, scale, width, offset);
    if (!dashes.empty()) cairo_set_dash(m_cr, dashes.data(), static_cast<int>(dashes.size()), offset);
  }
  SetRgb(m_cr, style.rgb);
  // Stroking consumes the path, so a caller with more to draw must build a new one.
  cairo_stroke(m_cr);
  cairo_restore(m_cr);
}

// The order of the casts matters where one class derives from another: a wipeout is also a raster
// image, and an attribute definition is also a text, so each is singled out before the general
// case applies.
void Painter::PaintEntity(const AcDbEntity* pEntity, const Context& context) {
  Style style;
  if (!ResolveStyle(pEntity, context, style)) return;
  cairo_save(m_cr);
  // This replaces the matrix instead of adding to it, since context.matrix already leads all the
  // way to the device. The final restore also undoes the clips and transforms made by the
  // functions called below.
  cairo_set_matrix(m_cr, &context.matrix);
  cairo_new_path(m_cr);
  if (const auto* pLine = AcDbLine::cast(pEntity)) {
    cairo_move_to(m_cr, pLine->startPoint().x, pLine->startPoint().y);
    cairo_line_to(m_cr, pLine->endPoint().x, pLine->endPoint().y);
    Stroke(style, context);
  } else if (const auto* pPolyline = AcDbPolyline::cast(pEntity)) {
    PaintPolyline(pPolyline, style, context);
  } else if (const auto* pArc = AcDbArc::cast(pEntity)) {
    double end = pArc->endAngle();
    // An arc from 350 to 10 degrees is drawn up to 370, and equal angles give the full circle.
    if (end <= pArc->startAngle()) end += 2 * kPi;
    cairo_arc(m_cr, pArc->center().x, pArc->center().y, pArc->radius(), pArc->startAngle(), end);
    Stroke(style, context);
  } else if (const auto* pCircle = AcDbCircle::cast(pEntity)) {
    cairo_arc(m_cr, pCircle->center().x, pCircle->center().y, pCircle->radius(), 0, 2 * kPi);
    cairo_close_path(m_cr);
    Stroke(style, context);
  } else if (const auto* pEllipse = AcDbEllipse::cast(pEntity)) {
    const AcGeVector3d major = pEllipse->majorAxis();
    const double length = major.length();
    // A zero axis would give a matrix that cannot be inverted, which cairo treats as a lasting
    // error.
    if (length > 0) {
      cairo_save(m_cr);
      cairo_translate(m_cr, pEllipse->center().x, pEllipse->center().y);
      cairo_rotate(m_cr, std::atan2(major.y, major.x));
      // The path is a unit circle seen through this matrix, so the parameters serve directly as
      // angles. A normal pointing down mirrors the minor axis and with it the direction of travel.
      cairo_scale(m_cr, length, length * pEllipse->radiusRatio() * (pEllipse->normal().z < 0 ? -1 : 1));
      double end = pEllipse->endParam();
      if (end <= pEllipse->startParam()) end += 2 * kPi;
      cairo_arc(m_cr, 0, 0, 1, pEllipse->startParam(), end);
      // The path survives the restore because cairo does not keep it in the saved state.
      cairo_restore(m_cr);
      Stroke(style, context);
    }
  } else if (const auto* pSolid = AcDbSolid::cast(pEntity)) {
    // The corners in the order 1, 2, 4, 3: a solid's third and fourth points cross over.
    static const Adesk::UInt16 kOrder[] = {0, 1, 3, 2};
    for (Adesk::UInt16 index : kOrder) {
      AcGePoint3d p;
      // After the new path above, the first line_to has no current point and acts as a move.
      if (pSolid->getPointAt(index, p) == Acad::eOk) cairo_line_to(m_cr, p.x, p.y);
    }
    cairo_close_path(m_cr);
    SetRgb(m_cr, style.rgb);
    // The path is kept so that the outline can be stroked too, which lets even a solid of no area
    // show as a line.
    cairo_fill_preserve(m_cr);
    Stroke(style, context, 0, false);
  } else if (const auto* pHatch = AcDbHatch::cast(pEntity)) {
    PaintHatch(pHatch, style, context);
  } else if (const auto* pMText = AcDbMText::cast(pEntity)) {
    PaintMText(pMText, style, context);
  } else if (const auto* pText = AcDbText::cast(pEntity)) {
    if (!AcDbAttributeDefinition::cast(pEntity)) PaintText(pText, style, context);
  } else if (const auto* pWipeout = AcDbWipeout::cast(pEntity)) {
    PaintWipeout(m_cr, pWipeout);
  } else if (const auto* pImage = AcDbRasterImage::cast(pEntity)) {
    PaintImage(pImage, style, context);
  } else if (!AcDbBlockBegin::cast(pEntity) && !AcDbBlockEnd::cast(pEntity) && !AcDbBlockReference::cast(pEntity)) {
    // Kinds drawn by their parts, with the entity's own properties; parts of parts are
    // not followed (nothing this host explodes has them).
    AcDbVoidPtrArray parts;
    if (pEntity->explode(parts) == Acad::eOk) {
      for (int i = 0; i < parts.length(); ++i) {
        // explode hands over newly made entities, so each is owned before the test below and is
        // freed even when it is not painted.
        std::unique_ptr<AcDbEntity> pPart(static_cast<AcDbEntity*>(parts[i]));
        if (context.exploded) continue;
        Context inner = context;
        inner.exploded = true;
        PaintEntity(pPart.get(), inner);
      }
    }
  }
  cairo_restore(m_cr);
}

void Painter::PaintPolyline(const AcDbPolyline* pLine, const Style& style, const Context& context) {
  const unsigned int count = pLine->numVerts();
  if (count == 0) return;
  // A closed line has one more segment, from the last vertex to the first; point() wraps its index
  // for that.
  const unsigned int segments = pLine->isClosed() ? count : count - 1;
  double constant = 0;
  // Asking for the constant width fails when the segments differ, which selects the loop at the
  // end. Without widths, constant stays 0 and the lineweight alone decides.
  const bool uniform = !pLine->hasWidth() || pLine->getConstantWidth(constant) == Acad::eOk;
  auto point = [&](unsigned int i) {
    AcGePoint2d p;
    pLine->getPointAt(i % count, p);
    return p;
  };
  auto bulge = [&](unsigned int i) {
    double b = 0;
    pLine->getBulgeAt(i, b);
    return b;
  };
  if (uniform) {
    const AcGePoint2d first = point(0);
    cairo_move_to(m_cr, first.x, first.y);
    for (unsigned int i = 0; i < segments; ++i) BulgeTo(m_cr, point(i), point(i + 1), bulge(i));
    if (pLine->isClosed()) cairo_close_path(m_cr);
    // A lone vertex gets a segment of no length, which round caps turn into a dot.
    if (count == 1) cairo_line_to(m_cr, first.x, first.y);
    // The width is in block units and is scaled to the device here. Stroke still uses the
    // lineweight if that is wider. Lines with a real width end square at their vertices.
    Stroke(style, context, constant * context.scale, constant > 0);
    return;
  }
  // Segments of their own widths (their mean where a segment tapers).
  for (unsigned int i = 0; i < segments; ++i) {
    double start = 0, end = 0;
    pLine->getWidthsAt(i, start, end);
    const AcGePoint2d from = point(i);
    cairo_move_to(m_cr, from.x, from.y);
    BulgeTo(m_cr, from, point(i + 1), bulge(i));
    // Widths 0 and 4 are drawn as an even 2. Every segment is a stroke of its own, so its linetype
    // pattern starts afresh at each vertex.
    Stroke(style, context, (start + end) / 2 * context.scale, true);
  }
}

void Painter::PaintHatch(const AcDbHatch* pHatch, const Style& style, const Context& context) {
  for (int i = 0; i < pHatch->numLoops(); ++i) {
    Adesk::Int32 type = 0;
    if (pHatch->loopTypeAt(i) & AcDbHatch::kPolyline) {
      AcGePoint2dArray vertices;
      AcGeDoubleArray bulges;
      if (pHatch->getLoopAt(i, type, vertices, bulges) != Acad::eOk || vertices.isEmpty()) continue;
      cairo_move_to(m_cr, vertices[0].x, vertices[0].y);
      for (int k = 0; k < vertices.length(); ++k)
        BulgeTo(m_cr, vertices[k], vertices[(k + 1) % vertices.length()], k < bulges.length() ? bulges[k] : 0);
    } else {
      AcGeVoidPointerArray edges;
      AcGeIntArray edgeTypes;
      if (pHatch->getLoopAt(i, type, edges, edgeTypes) != Acad::eOk) continue;
      for (int k = 0; k < edges.length(); ++k) CurveTo(m_cr, static_cast<const AcGeCurve2d*>(edges[k]), k == 0);
    }
    // Closing each loop keeps the next one a separate contour within the same path.
    cairo_close_path(m_cr);
  }
  // With this rule a loop inside another cuts a hole whichever way it runs. It governs the fill
  // and also the clip used for pattern lines.
  cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (pHatch->isSolidFill()) {
    SetRgb(m_cr, style.rgb);
    cairo_fill(m_cr);
    return;
  }
  // Pattern lines: each family of parallel lines crosses the boundary's box and is
  // clipped to the boundary.
  double x0, y0, x1, y1;
  // The box must be read first, because clipping consumes the path.
  cairo_path_extents(m_cr, &x0, &y0, &x1, &y1);
  cairo_clip(m_cr);
  const double weight = std::max(style.weight / 100.0 * m_paper.mmToDevice, m_paper.thinnest);
  for (int n = 0; n < pHatch->numPatternDefinitions(); ++n) {
    double angle, baseX, baseY, offsetX, offsetY;
    AcGeDoubleArray dashes;
    if (pHatch->getPatternDefinitionAt(n, angle, baseX, baseY, offsetX, offsetY, dashes) != Acad::eOk) continue;
    const double a = angle;  // radians
    const AcGeVector2d along(std::cos(a), std::sin(a)), across(-along.y, along.x);
    const AcGeVector2d offset(offsetX, offsetY);
    // This is the spacing measured at right angles to the lines; the rest of the offset slides
    // each line along itself. At angle 0 an offset of (1, 2) gives a step of 2 and a slide of 1.
    const double step = offset.dotProduct(across);
    // Lines without spacing would all coincide, and the step is a divisor below.
    if (std::fabs(step) < 1e-9) continue;
    const AcGePoint2d base(baseX, baseY);
    double lo = 1e300, hi = -1e300, tlo = 1e300, thi = -1e300;
    for (const AcGePoint2d& corner : {AcGePoint2d(x0, y0), AcGePoint2d(x1, y0), AcGePoint2d(x0, y1), AcGePoint2d(x1, y1)}) {
      const AcGeVector2d d = corner - base;
      lo = std::min(lo, d.dotProduct(across) / step);
      hi = std::max(hi, d.dotProduct(across) / step);
      tlo = std::min(tlo, d.dotProduct(along));
      thi = std::max(thi, d.dotProduct(along));
    }
    if (hi - lo > kMaxPatternLines) {
      SetRgb(m_cr, style.rgb);
      // The clip confines this half-transparent coat to the hatch.
      cairo_paint_with_alpha(m_cr, 0.5);
      continue;
    }
    std::vector<double> pattern;
    double period = 0;
    for (int k = 0; k < dashes.length(); ++k) {
      pattern.push_back(dashes[k]);
      period += std::fabs(dashes[k]);
    }
    for (long k = static_cast<long>(std::floor(lo)); k <= static_cast<long>(std::ceil(hi)); ++k) {
      const AcGePoint2d origin = base + offset * static_cast<double>(k);
      const double shift = (origin - base).dotProduct(along);
      // Start a whole number of pattern lengths before the box, so dashes stay in phase.
      double from = tlo - shift - 1, to = thi - shift + 1;
      // With a pattern length of 6, a start at -8 moves back to floor(-1.33) * 6 = -12, so the
      // first dash begins where the pattern does.
      if (period > 0) from = std::floor(from / period) * period;
      const AcGePoint2d p = origin + along * from, q = origin + along * to;
      cairo_new_path(m_cr);
      cairo_move_to(m_cr, p.x, p.y);
      cairo_line_to(m_cr, q.x, q.y);
      cairo_save(m_cr);
      cairo_identity_matrix(m_cr);
      cairo_set_line_width(m_cr, weight);
      cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
      double dashOffset = 0;
      // Only the block scale applies here; the drawing's and the entity's linetype scales play no
      // part in hatch patterns. Dots are a quarter of the pen's width long, before the round caps.
      const std::vector<double> device = CairoDashes(pattern, context.scale, weight / 4, dashOffset);
      if (!device.empty()) cairo_set_dash(m_cr, device.data(), static_cast<int>(device.size()), dashOffset);
      SetRgb(m_cr, style.rgb);
      cairo_stroke(m_cr);
      cairo_restore(m_cr);
    }
  }
}

void Painter::PaintMText(const AcDbMText* pText, const Style& style, const Context& context) {
  const MTextInput input = MTextInputOf(*pText);
  const MTextLayout layout = LayOutMText(input);
  const AcGeVector3d x = pText->direction().normal();
  const AcGeVector3d normal = pText->normal();
  const AcGeVector3d y = normal.crossProduct(x);
  const AcGePoint3d origin = pText->location();
  cairo_matrix_t place;
  cairo_matrix_init(&place, x.x, x.y, y.x, y.y, origin.x, origin.y);
  // The layout works in text space, with x along the writing direction and y towards the top of
  // the text. This is added to the block matrix and lasts until PaintEntity restores the state.
  cairo_transform(m_cr, &place);
  for (const MTextPiece& piece : layout.pieces) {
    uint32_t rgb = style.rgb;
    // A piece's true colour wins over its index, index 0 takes the reference's colour, and any
    // index outside 0 to 255 leaves the entity's own colour in place.
    if (piece.trueColor >= 0) rgb = static_cast<uint32_t>(piece.trueColor);
    else if (piece.colorIndex == 0) rgb = context.byBlockColor;
    else if (piece.colorIndex > 0 && piece.colorIndex < 256) {
      AcCmColor color;
      color.setColorIndex(static_cast<Adesk::UInt16>(piece.colorIndex));
      rgb = PlainRgb(color);
    }
    SetRgb(m_cr, rgb);
    const double em = TextEm(piece.font, piece.height);
    cairo_save(m_cr);
    cairo_translate(m_cr, piece.x, piece.baseline);
    // Text space has y upwards, glyphs are painted with y downwards.
    cairo_scale(m_cr, 1, -1);
    gm::PaintTextLine(m_cr, piece.font.family, piece.font.bold, piece.font.italic, em, piece.font.widthFactor, piece.text);
    cairo_restore(m_cr);
    for (const double y0 : {piece.underline ? -0.2 * piece.height : -1.0, piece.overline ? 1.25 * piece.height : -1.0}) {
      if (y0 == -1.0) continue;
      cairo_new_path(m_cr);
      cairo_move_to(m_cr, piece.x, piece.baseline + y0);
      cairo_line_to(m_cr, piece.x + piece.width, piece.baseline + y0);
      Style line = style;
      line.rgb = rgb;
      // A null linetype keeps underlines and overlines solid even when the text has a dashed
      // linetype.
      line.linetype = AcDbObjectId();
      Stroke(line, context, piece.height / 14 * context.scale, true);
    }
  }
}

void Painter::PaintText(const AcDbText* pText, const Style& style, const Context& /*context*/) {
  // Hosts show a TEXT's \U+XXXX escapes as the characters they name.
  const std::u16string text = mtext::DecodeUnicodeEscapes(pText->textStringConst());
  if (text.empty()) return;
  TextFont font = FontOfStyle(pText->textStyle());
  // The entity's own width factor replaces the style's, unless it is zero or negative. It has to
  // be settled before the width is measured, since the justification depends on that.
  font.widthFactor = pText->widthFactor() > 0 ? pText->widthFactor() : font.widthFactor;
  const double height = pText->height();
  const double width = TextWidth(font, height, text);
  // The insertion point, or the alignment point for the other justifications.
  AcGePoint3d at = pText->isDefaultAlignment() ? pText->position() : pText->alignmentPoint();
  // These shifts are along and across the text itself, because they are applied inside the
  // rotation.
  double dx = 0, dy = 0;
  switch (pText->horizontalMode()) {
    case AcDb::kTextCenter:
    case AcDb::kTextMid: dx = -width / 2; break;
    case AcDb::kTextRight: dx = -width; break;
    case AcDb::kTextAlign:
    case AcDb::kTextFit: at = pText->position(); break;
    default: break;
  }
  switch (pText->verticalMode()) {
    // The painted line hangs on its baseline, so a point at the top of the text puts the baseline
    // one full height lower.
    case AcDb::kTextTop: dy = -height; break;
    case AcDb::kTextVertMid: dy = -height / 2; break;
    case AcDb::kTextBottom: dy = height / 3; break;
    default: break;
  }
  if (pText->horizontalMode() == AcDb::kTextMid && pText->verticalMode() == AcDb::kTextBase) dy = -height / 2;
  // Cairo applies the last of these transforms to the glyphs first: shear, turn upright, shift by
  // the justification, rotate, then move to the point. Another order would swing the shift or the
  // slant around.
  cairo_translate(m_cr, at.x, at.y);
  cairo_rotate(m_cr, pText->rotation());
  cairo_translate(m_cr, dx, dy);
  cairo_scale(m_cr, 1, -1);
  cairo_matrix_t shear;
  // Glyph space has y downwards, so the minus sign makes a positive angle lean right. At 15
  // degrees the top of a letter 10 high moves 2.68 to the right.
  cairo_matrix_init(&shear, 1, 0, -std::tan(pText->oblique()), 1, 0, 0);
  cairo_transform(m_cr, &shear);
  SetRgb(m_cr, style.rgb);
  gm::PaintTextLine(m_cr, font.family, font.bold, font.italic, TextEm(font, height), font.widthFactor, text);
}

// The returned surface belongs to the cache and must not be destroyed by the caller; it lives
// until the painter is destroyed.
cairo_surface_t* Painter::Image(const std::u16string& path) {
  // Failures are found here as null entries too, so a missing file used by many images is tried
  // once.
  if (auto it = m_images.find(path); it != m_images.end()) return it->second;
  std::ifstream in(gm::NativePath(path), std::ios::binary);
  std::string reason;
  cairo_surface_t* surface = nullptr;
  if (!in) {
    reason = "the file cannot be read";
  } else {
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    surface = DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), reason);
  }
  // The reason is kept under the path, apart from the cache.
  if (!surface) m_missingImages[path] = reason;
  return m_images[path] = surface;
}

void Painter::PaintImage(const AcDbRasterImage* pImage, const Style& style, const Context& context) {
  AcGePoint3d origin;
  AcGeVector3d u, v;
  pImage->getOrientation(origin, u, v);
  std::u16string path;
  AcDbRasterImageDef* pDef = nullptr;
  if (acdbOpenObject(pDef, pImage->imageDefId(), AcDb::kForRead) == Acad::eOk) {
    path = pDef->activeFileName() ? pDef->activeFileName() : u"";
    pDef->close();
  }
  // An image without a file name does not reach the cache or the list of missing images, but still
  // gets its frame.
  cairo_surface_t* surface = path.empty() ? nullptr : Image(path);
  if (surface && pImage->isSetDisplayOpt(AcDbRasterImage::kShow)) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Pixel (0, 0) is the image's top-left corner: the origin plus v.
    cairo_matrix_t pixels;
    // One pixel is u / w across and -v / h down, as rows run downwards. The far corner (w, h)
    // lands on origin + u, the bottom right. A u of length 10 over 200 pixels makes each 0.05
    // units wide.
    cairo_matrix_init(&pixels, u.x / w, u.y / w, -v.x / h, -v.y / h, origin.x + v.x, origin.y + v.y);
    cairo_save(m_cr);
    cairo_transform(m_cr, &pixels);
    cairo_rectangle(m_cr, 0, 0, w, h);
    // The padding set below extends the picture without end, so without this clip the paint call
    // would cover everything around it.
    cairo_clip(m_cr);
    cairo_set_source_surface(m_cr, surface, 0, 0);
    // The filter and the extension belong to the current source pattern, so they must be set after
    // the surface has become the source.
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    // Edge pixels keep their colour instead of fading into the clip.
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    return;
  }
  // An image that cannot be shown leaves its frame, as hosts show a missing image.
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, origin.x, origin.y);
  cairo_rel_line_to(m_cr, u.x, u.y);
  cairo_rel_line_to(m_cr, v.x, v.y);
  cairo_rel_line_to(m_cr, -u.x, -u.y);
  cairo_close_path(m_cr);
  Stroke(style, context);
}

}  // namespace gm::cad::plot
