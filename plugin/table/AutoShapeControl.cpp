// Spreadsheet form controls drawn as simple geometry.
#include "AutoShape.h"

#include <dbents.h>
#include <dbpl.h>
#include <gearc2d.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Keeps sides that differ only by rounding, and thumb lines that fall on a button edge, from
// passing the comparisons in DrawScrollBar.
constexpr double kTol = 1e-6;

// Lets the drawing methods write their vertices inline as braced coordinates; the order given is
// the order of the polyline's vertices.
AcGePoint2dArray Points(std::initializer_list<AcGePoint2d> points) {
  AcGePoint2dArray array;
  for (const AcGePoint2d& point : points) array.append(point);
  return array;
}

}  // namespace

CFormControl::CFormControl() : m_nValue(0), m_nMin(0), m_nMax(0), m_nControlType(kButton), m_dTextWidth(0) {}

// nMax comes before nMin here although the members run the other way. Both are plain integers, so
// a swapped call still compiles and turns the scroll bar's thumb position round.
CFormControl::CFormControl(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, int nValue,
                           int nMax, int nMin, int nControlType, double dTextWidth)
    : CGridShape(dLeft, dTop, dWidth, dHeight, dRotation),
      m_nValue(nValue),
      m_nMin(nMin),
      m_nMax(nMax),
      m_nControlType(nControlType),
      m_dTextWidth(dTextWidth) {}

// The points arrive unrotated, and the finished polyline is turned about centre by dRadians. Parts
// of one control therefore stay together only if they all pass the same centre and angle.
void CFormControl::DrawPolyline(AcDbObjectId blockId, const AcGePoint2dArray& points, bool bClosed,
                                const AcGePoint3d& centre, double dRadians) const {
  auto* pPolyline = new AcDbPolyline;
  for (int i = 0; i < points.length(); ++i) pPolyline->addVertexAt(static_cast<unsigned int>(i), points[i]);
  pPolyline->setClosed(bClosed);
  Rotate(pPolyline, centre, dRadians);
  Finish(pPolyline, blockId);
}

void CFormControl::DrawCheckBox(AcDbObjectId blockId) {
  m_dLeft += 2.1;
  const double L = m_dLeft, yc = m_dTop - m_dHeight / 2;
  DrawPolyline(blockId, Points({{L, yc + 5.125}, {L + 10.25, yc + 5.125}, {L + 10.25, yc - 5.125},
                                              {L, yc - 5.125}}),
                             true);
  // Only the value 1 gets a tick; any other value leaves the box empty.
  if (m_nValue == 1)
    DrawPolyline(blockId, Points({{L + 1.025, yc}, {L + 3.5875, yc - 4.1}, {L + 9.225, yc + 3.075}}), false);
}

void CFormControl::DrawOptionButton(AcDbObjectId blockId) {
  m_dLeft += 2.1;
  const AcGePoint3d centre(m_dLeft + 5.125, m_dTop - m_dHeight / 2, 0);
  Finish(new AcDbCircle(centre, AcGeVector3d::kZAxis, 5.125), blockId);
  // The dot is drawn whatever the value: the control's picture, not its state.
  AcGeCircArc2d dot(AcGePoint2d(centre.x, centre.y), 3.075);
  AcGeVoidPointerArray edges;
  edges.append(&dot);
  AcGeIntArray types;
  types.append(AcDbHatch::kCirArc);
  AcDbHatch* pFill = MakeSolidFill(0, edges, types);
  if (pFill) Finish(pFill, blockId);
}

void CFormControl::DrawScrollBar(AcDbObjectId blockId) const {
  double x = m_dLeft, y = m_dTop, w = m_dWidth, h = m_dHeight;
  const AcGePoint3d c(x + w / 2, y - h / 2, 0);
  double dRadians = m_dRotation * kPi / 180;
  if (w > h + kTol) {
    // A horizontal bar is built upright and turned into place.
    std::swap(w, h);
    x = c.x - w / 2;
    y = c.y + h / 2;
    dRadians = kPi / 2;
  }
  // The outline, then one line at distance w from each end, which cuts off a square for each arrow
  // button.
  DrawPolyline(blockId, Points({{x, y}, {x + w, y}, {x + w, y - h}, {x, y - h}}), true, c, dRadians);
  DrawPolyline(blockId, Points({{x, y - h + w}, {x + w, y - h + w}}), false, c, dRadians);
  DrawPolyline(blockId, Points({{x, y - w}, {x + w, y - w}}), false, c, dRadians);
  // Without a range the thumb has no place.
  if (m_nMax != m_nMin) {
    // g is the value's share of the range and f the thumb's middle, measured down from the top.
    // With w = 20, h = 100 and a value halfway, the track is 60, f is 50 and the thumb's edges lie
    // 47 and 53 below the top.
    const double g = static_cast<double>(m_nValue - m_nMin) / (static_cast<double>(m_nMax) - m_nMin);
    const double dTrack = h - 2 * w;
    const double f = dTrack * g + w;
    // At g = 0.05 the upper edge would fall exactly on the upper button's line, and below that
    // inside the button, so it is left out. The test against 0.95 does the same at the lower end.
    if (g > 0.05 + kTol) {
      const double yy = y - f + 0.05 * dTrack;
      DrawPolyline(blockId, Points({{x, yy}, {x + w, yy}}), false, c, dRadians);
    }
    if (g < 0.95 - kTol) {
      const double yy = y - f - 0.05 * dTrack;
      DrawPolyline(blockId, Points({{x, yy}, {x + w, yy}}), false, c, dRadians);
    }
  }
  DrawPolyline(
      blockId, Points({{x + 0.5 * w, y - h + 0.15 * w}, {x + 0.15 * w, y - h + 0.85 * w}, {x + 0.85 * w, y - h + 0.85 * w}}),
      true, c, dRadians);
  DrawPolyline(
      blockId, Points({{x + 0.5 * w, y - 0.15 * w}, {x + 0.15 * w, y - 0.85 * w}, {x + 0.85 * w, y - 0.85 * w}}), true,
      c, dRadians);
}

// Returns 1 for a known control type and 0 for an unknown one, which draws nothing.
int CFormControl::Draw(AcDbObjectId blockId) {
  const double L = m_dLeft, T = m_dTop, R = L + m_dWidth, B = T - m_dHeight, H = m_dHeight;
  switch (m_nControlType) {
    case kButton: DrawRectangle(blockId); return 1;
    case kCheckBox: DrawCheckBox(blockId); return 1;
    case kDropDown:
      DrawRectangle(blockId);
      // The divider stands one control height from the right edge, which makes the arrow's button
      // square. With R = 100 and H = 20 it is at x = 80, and the triangle spans 84 to 96 with its
      // point at 90.
      Finish(new AcDbLine(AcGePoint3d(R - H, T, 0), AcGePoint3d(R - H, B, 0)), blockId);
      DrawPolyline(blockId, Points({{R - 0.8 * H, T - 0.4 * H}, {R - 0.2 * H, T - 0.4 * H}, {R - 0.5 * H, T - 0.8 * H}}),
                   true);
      return 1;
    // An open outline that starts at the gap's left end and runs round to its right end, with the
    // top edge 6 below the control's top. A text width of 30 leaves the gap from L + 2 to L + 32.
    case kGroupBox:
      // The gap in the top edge leaves room for the caption.
      DrawPolyline(blockId, Points({{L + 2, T - 6}, {L, T - 6}, {L, B}, {R, B}, {R, T - 6}, {L + 2 + m_dTextWidth, T - 6}}),
                   false);
      return 1;
    case kOptionButton: DrawOptionButton(blockId); return 1;
    case kScrollBar: DrawScrollBar(blockId); return 1;
    default: return 0;
  }
}
