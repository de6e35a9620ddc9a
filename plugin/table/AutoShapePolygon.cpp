// Preset polygons: rectangles, rounded rectangles, octagons, hexagons, triangles
// and block arrows.
#include "AutoShape.h"

#include <GridmereState.h>
#include <dbpl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWhite = 0xFFFFFF;

}  // namespace

// Leaves the outline empty, so Draw has nothing to emit and returns 0 when shapes are drawn.
CPolygonShape::CPolygonShape() : m_nFillColor(0), m_nFillVisible(1) {}

// Builds the whole outline in drawing coordinates, where y grows upwards, so Draw only has to emit
// m_vertices. A type the switch does not know leaves m_vertices empty.
CPolygonShape::CPolygonShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation,
                             double dAdjustment1, double dAdjustment2, int nAutoShapeType)
    : CGridShape(dLeft, dTop, dWidth, dHeight, dRotation), m_nFillColor(0), m_nFillVisible(1) {
  m_nAutoShapeType = nAutoShapeType;
  const double L = m_dLeft, T = m_dTop, R = L + m_dWidth, B = T - m_dHeight, mid = T - m_dHeight / 2;
  // Corner cuts are fractions of the shorter side, so they are equal in both directions: 200 x 100
  // with an adjustment of 0.25 cuts 25.
  const double m = std::min(m_dWidth, m_dHeight);
  m_ptCentre.set(L + m_dWidth / 2, mid, 0);
  auto add = [this](std::initializer_list<AcGePoint2d> points) {
    for (const AcGePoint2d& point : points) m_vertices.append(point);
  };
  switch (nAutoShapeType) {
    case kRectangle:
      // The first point is repeated at the end; Draw recognises a closed outline by that and drops
      // the copy.
      add({{L, T}, {R, T}, {R, B}, {L, B}, {L, T}});
      break;
    case kRoundedRectangle: {
      const double r = std::fabs(dAdjustment1) * m;
      // Runs clockwise from the end of the top left corner, so a corner begins at vertices 1, 3, 5
      // and 7. Draw puts its arcs on the odd vertices and depends on this order.
      add({{L + r, T}, {R - r, T}, {R, T - r}, {R, B + r}, {R - r, B}, {L + r, B}, {L, B + r}, {L, T - r}, {L + r, T}});
      // Turned when drawn, with its bulges.
      return;
    }
    case kOctagon: {
      const double l = m * dAdjustment1;
      add({{L + l, T}, {R - l, T}, {R, T - l}, {R, B + l}, {R - l, B}, {L + l, B}, {L, B + l}, {L, T - l}, {L + l, T}});
      break;
    }
    case kHexagon: {
      const double l = m * dAdjustment1;
      add({{L, mid}, {L + l, T}, {R - l, T}, {R, mid}, {R - l, B}, {L + l, B}, {L, mid}});
      break;
    }
    case kIsoscelesTriangle:
    case kTriangle: {
      const double x = L + m_dWidth * (nAutoShapeType == kTriangle ? 0.5 : dAdjustment1);
      add({{x, T}, {R, B}, {L, B}, {x, T}});
      break;
    }
    case kRightArrow:
    case kLeftArrow:
    case kUpArrow:
    case kDownArrow:
      // Needs m_nAutoShapeType and m_ptCentre, both set above. The arrow's points come out already
      // turned, so the rotation below must not run on them.
      BuildBlockArrow(dAdjustment1, dAdjustment2);
      return;
    default: return;
  }
  // Every outline but the rounded rectangle's is built turned about the centre.
  const double dRadians = m_dRotation * kPi / 180;
  if (std::fabs(dRadians) <= 1e-6) return;
  const AcGePoint2d centre(m_ptCentre.x, m_ptCentre.y);
  for (int i = 0; i < m_vertices.length(); ++i) m_vertices[i].rotateBy(dRadians, centre);
}

// Lays out each arrow as if it pointed along a local x axis, then maps the points to the drawing
// with two unit vectors. Len is the size along the arrow, Th the size across it.
void CPolygonShape::BuildBlockArrow(double dAdjustment1, double dAdjustment2) {
  const int nType = m_nAutoShapeType;
  const bool bAlongWidth = nType == kRightArrow || nType == kLeftArrow;
  const double Len = bAlongWidth ? m_dWidth : m_dHeight, Th = bAlongWidth ? m_dHeight : m_dWidth;
  const double m = std::min(m_dWidth, m_dHeight);
  const bool bRightOrDown = nType == kRightArrow || nType == kDownArrow;
  double o, s, h;
  if (CGridmereState::ExcelMajorVersion > 11) {
    // In both branches o + h is Th / 2, so the head spans the full thickness. Here a right arrow
    // of 200 x 100 with adjustments 0.5 and 0.5 gets o = 25, s = 150 and h = 25.
    o = (bRightOrDown ? dAdjustment1 : 1 - dAdjustment1) * Th / 2;
    s = Len - m * dAdjustment2;
    h = (bRightOrDown ? 1 - dAdjustment1 : dAdjustment1) * Th / 2;
  } else {
    o = (0.5 - dAdjustment2) * Th;
    s = Len * (bRightOrDown ? dAdjustment1 : 1 - dAdjustment1);
    h = Th * dAdjustment2;
  }
  const double dTurn = nType == kRightArrow ? 0 : nType == kLeftArrow ? 180 : nType == kUpArrow ? 90 : -90;
  const double dAngle = (m_dRotation + dTurn) * kPi / 180;
  const AcGeVector2d x(std::cos(dAngle), std::sin(dAngle)), y(-x.y, x.x);
  // The middle of the tail, half a length back from the centre, which keeps the arrow centred at
  // any angle.
  const AcGePoint2d origin = AcGePoint2d(m_ptCentre.x, m_ptCentre.y) - x * (Len / 2);
  const double frame[][2] = {{0, o}, {s, o}, {s, o + h}, {Len, 0}, {s, -o - h}, {s, -o}, {0, -o}, {0, o}};
  for (const auto& p : frame) m_vertices.append(origin + x * p[0] + y * p[1]);
}

int CPolygonShape::Draw(AcDbObjectId blockId) {
  if (!DrawsShapes()) return 1;
  if (m_vertices.isEmpty()) return 0;
  const bool bRounded = m_nAutoShapeType == kRoundedRectangle;
  AcGePoint2dArray outline = m_vertices;
  // Four points are the least for a closed shape: a triangle and its repeated first point.
  // setClosed supplies the last edge, so keeping the copy would add a segment of zero length.
  const bool bClosed = outline.length() > 3 && outline.first().isEqualTo(outline.last());
  if (bClosed) outline.removeLast();
  // A bulge is the tangent of a quarter of the arc's angle, negative for clockwise: a 90 degree
  // corner gives -tan(22.5 degrees), about -0.414.
  AcGeDoubleArray bulges;
  // The rounded rectangle's odd vertices start clockwise quarter arcs.
  for (int i = 0; i < outline.length(); ++i) bulges.append(bRounded && i % 2 == 1 ? -std::tan(kPi / 8) : 0.0);

  auto* pPolyline = new AcDbPolyline;
  for (int i = 0; i < outline.length(); ++i)
    pPolyline->addVertexAt(static_cast<unsigned int>(i), outline[i], bulges[i]);
  pPolyline->setClosed(bClosed);
  pPolyline->setColor(ColorOf(m_nLineColor));
  if (m_dLineWeight >= 1) pPolyline->setConstantWidth(m_dLineWeight);

  const double dTurn = bRounded ? m_dRotation * kPi / 180 : 0;
  // Only an opaque, visible fill that is not white is drawn; the mask ignores bits above the 24
  // colour bits.
  if (std::fabs(m_dFillTransparency) <= 1e-6 && m_nFillVisible && (m_nFillColor & kWhite) != kWhite) {
    // The fill is appended before the outline so that the outline lies on top. Without a hatch the
    // outline is still drawn.
    if (AcDbHatch* pFill = MakeSolidFill(m_nFillColor, outline, bulges)) {
      SetLayer(pFill);
      Rotate(pFill, m_ptCentre, dTurn);
      Scale(pFill);
      Append(pFill, blockId);
    }
  }
  if (!m_nLineVisible) {
    // The polyline has not been appended to a block, so it still belongs to this method and must
    // be freed here.
    delete pPolyline;
    return 1;
  }
  SetLayer(pPolyline);
  Rotate(pPolyline, m_ptCentre, dTurn);
  Scale(pPolyline);
  Append(pPolyline, blockId);
  return 1;
}
