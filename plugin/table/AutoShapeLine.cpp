// Lines, connectors and their arrowheads.
#include "AutoShape.h"
#include "AutoShapeError.h"
#include "GridmereSetup.h"

#include <dbpl.h>
#include <gearc2d.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The point about which both the line and its heads are turned. It is taken from the stored ends,
// not the shortened ones, so the two turn alike.
AcGePoint3d Midpoint(const AcGePoint3d& a, const AcGePoint3d& b) {
  return AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
}

// In radians, counter-clockwise from the x axis. Two equal points give 0, so a head on a line
// without length points to the right.
double DirectionAngle(const AcGePoint3d& from, const AcGePoint3d& to) { return std::atan2(to.y - from.y, to.x - from.x); }

bool DrawsHead(int nStyle) { return nStyle != CLineShape::kArrowNone && nStyle != CLineShape::kArrowMixed; }

// The head's extent along or across the line for an Office size value.
double ArrowheadSize(int nValue) {
  switch (nValue) {
    case CLineShape::kArrowShort: return 5.25;
    case CLineShape::kArrowLong: return 11.25;
    // Medium, and any value that is neither short nor long.
    default: return 7.5;
  }
}

AcGePoint2d Point2d(const AcGePoint3d& point) { return AcGePoint2d(point.x, point.y); }

}  // namespace

CLineShape::CLineShape()
    : m_nBeginArrowheadStyle(kArrowNone),
      m_nEndArrowheadStyle(kArrowNone),
      m_nBeginArrowheadLength(kArrowMedium),
      m_nBeginArrowheadWidth(kArrowMedium),
      m_nEndArrowheadLength(kArrowMedium),
      m_nEndArrowheadWidth(kArrowMedium) {}

// Delegates to the default constructor first, so a new line has no heads until styles are set. The
// flips choose which corners of the rectangle become start and end: left 10, top 20, width 100 and
// height 50 run from (10, -20) to (110, -70), and with a horizontal flip from (110, -20) to (10,
// -70).
CLineShape::CLineShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, int nVerticalFlip,
                       int nHorizontalFlip)
    : CLineShape() {
  m_dLeft = dLeft;
  // The sheet measures downwards and the drawing upwards, so the top changes sign here and the
  // bottom is found by subtracting the height.
  m_dTop = -dTop;
  m_dWidth = dWidth;
  m_dHeight = dHeight;
  m_dRotation = dRotation;
  const double dRight = m_dLeft + m_dWidth;
  const double dBottom = m_dTop - m_dHeight;
  const bool bHorizontal = nHorizontalFlip != 0, bVertical = nVerticalFlip != 0;
  m_ptStart.set(bHorizontal ? dRight : m_dLeft, bVertical ? dBottom : m_dTop, 0);
  m_ptEnd.set(bHorizontal ? m_dLeft : dRight, bVertical ? m_dTop : dBottom, 0);
}

// Draws the head at each end and moves start and end back to where the line should stop. beginFrom
// and endFrom are the neighbouring points on the path and only give each head its direction.
void CLineShape::DrawArrowheads(AcDbObjectId blockId, const AcGePoint3d& beginFrom, AcGePoint3d& start,
                                const AcGePoint3d& endFrom, AcGePoint3d& end) const {
  const AcGePoint3d centre = Midpoint(m_ptStart, m_ptEnd);
  auto drawHead = [&](int nStyle, int nWidth, int nLength, const AcGePoint3d& from, AcGePoint3d& tip) {
    // Without a head the end stays where it is, and the line runs its full length.
    if (!DrawsHead(nStyle)) return;
    // Everything is passed unrotated, together with the line's own rotation and centre; the head
    // turns itself when drawn, just as the path does in DrawPath.
    CArrowShape head(tip, DirectionAngle(from, tip), nStyle, nWidth, nLength, m_dLineWeight, m_dRotation, centre);
    head.SetLineColor(m_nLineColor);
    head.Draw(blockId);
    // The triangle and stealth heads pull the end back so that a wide line does not show past the
    // point. The open, diamond and oval heads return the tip itself.
    tip = head.GetBasePoint();
  };
  drawHead(m_nBeginArrowheadStyle, m_nBeginArrowheadWidth, m_nBeginArrowheadLength, beginFrom, start);
  drawHead(m_nEndArrowheadStyle, m_nEndArrowheadWidth, m_nEndArrowheadLength, endFrom, end);
}

// Expects points in unrotated, unscaled coordinates. A linetype that cannot be set is reported,
// but the path is still drawn.
void CLineShape::DrawPath(AcDbObjectId blockId, const AcGePoint2dArray& points) const {
  auto* pPolyline = new AcDbPolyline;
  for (int i = 0; i < points.length(); ++i) pPolyline->addVertexAt(static_cast<unsigned int>(i), points[i]);
  if (!m_strLinetype.IsEmpty()) {
    Acad::ErrorStatus es = pPolyline->setLinetype(m_strLinetype);
    if (es == Acad::eOk) es = pPolyline->setLinetypeScale(GridmereSetup::Active().LinetypeScale);
    if (es != Acad::eOk) AUTOSHAPE_ARX_ERROR(es);
  }
  // Weights from 1 upwards become real polyline width; thinner lines keep the default width.
  // CArrowShape uses the same threshold, so heads grow only where the line does.
  if (m_dLineWeight >= 1) pPolyline->setConstantWidth(m_dLineWeight);
  pPolyline->setColor(ColorOf(m_nLineColor));
  SetLayer(pPolyline);
  // The centre is in unscaled coordinates, so turning has to come before scaling.
  // CArrowShape::Draw keeps the same order, which keeps heads and line joined.
  Rotate(pPolyline, Midpoint(m_ptStart, m_ptEnd), m_dRotation * kPi / 180);
  Scale(pPolyline);
  Append(pPolyline, blockId);
}

int CLineShape::Draw(AcDbObjectId blockId) {
  // Shapes that are switched off count as done, not as failed.
  if (!DrawsShapes()) return 1;
  AcGePoint3d start = m_ptStart, end = m_ptEnd;
  // The heads come first because they shorten start and end, which the path then uses. The
  // directions come from the stored ends, so shortening one end cannot affect the other head.
  DrawArrowheads(blockId, m_ptEnd, start, m_ptStart, end);
  if (m_nLineVisible) {
    AcGePoint2dArray points;
    points.append(Point2d(start));
    points.append(Point2d(end));
    DrawPath(blockId, points);
  }
  return 1;
}

int CLineShape::DrawLine(AcDbObjectId blockId) { return Draw(blockId); }

CConnectorShape::CConnectorShape() : m_nConnectorType(kStraight), m_dElbowPosition(0.5) {}

CConnectorShape::CConnectorShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation,
                                 int nVerticalFlip, int nHorizontalFlip, int nConnectorType, double dElbowPosition)
    : CLineShape(dLeft, dTop, dWidth, dHeight, dRotation, nVerticalFlip, nHorizontalFlip),
      m_nConnectorType(nConnectorType),
      // Measured from the start, which a horizontal flip puts on the right.
      m_dElbowPosition(nHorizontalFlip ? -dElbowPosition : dElbowPosition) {}

// Any type other than kStraight is drawn as three straight segments: along from the start, up or
// down at the elbow, and along to the end.
int CConnectorShape::Draw(AcDbObjectId blockId) {
  if (m_nConnectorType == kStraight) return CLineShape::Draw(blockId);
  if (!DrawsShapes()) return 1;
  // With left 0, width 100 and position 0.3 the elbow is at x = 30. Flipped horizontally, the
  // start is at 100 and the stored position is -0.3, which puts the elbow at 70.
  const double xm = m_ptStart.x + m_dElbowPosition * m_dWidth;
  const AcGePoint3d elbowStart(xm, m_ptStart.y, 0), elbowEnd(xm, m_ptEnd.y, 0);
  AcGePoint3d start = m_ptStart, end = m_ptEnd;
  // Each elbow point has the height of its own end, so the heads lie along the horizontal end
  // segments and not along the diagonal from start to end.
  DrawArrowheads(blockId, elbowStart, start, elbowEnd, end);
  if (m_nLineVisible) {
    AcGePoint2dArray points;
    points.append(Point2d(start));
    points.append(Point2d(elbowStart));
    points.append(Point2d(elbowEnd));
    points.append(Point2d(end));
    DrawPath(blockId, points);
  }
  return 1;
}

CArrowShape::CArrowShape() : m_nStyle(CLineShape::kArrowTriangle), m_dRadius(0) {}

// Builds the whole outline at once, so weight, style and sizes are fixed here; only the colour is
// set afterwards. GetBasePoint can be used without drawing the head.
CArrowShape::CArrowShape(const AcGePoint3d& tip, double dDirection, int nStyle, int nWidth, int nLength,
                         double dLineWeight, double dRotation, const AcGePoint3d& rotationCentre)
    : m_nStyle(nStyle), m_ptRotationCentre(rotationCentre), m_ptTip(tip), m_dRadius(0) {
  // Has to be set before any outline is built, because Frame, BuildDiamond and BuildOval take the
  // head's size from it.
  m_dLineWeight = dLineWeight;
  m_dRotation = dRotation;
  switch (nStyle) {
    // Two strokes meeting at the tip, left unclosed and unfilled. The base is the tip, so the line
    // runs right up to it.
    case CLineShape::kArrowOpen: {
      const HeadFrame head = Frame(tip, dDirection, nWidth, nLength);
      m_vertices.append(head.leftWing);
      m_vertices.append(head.tip);
      m_vertices.append(head.rightWing);
      m_ptBase = tip;
      break;
    }
    case CLineShape::kArrowStealth:
      // Leaves the triangle's four points in the list and sets only the base to the notch.
      // Inserted at index 2, the notch gives the order tip, left wing, notch, right wing, tip.
      BuildStealth(tip, dDirection, nWidth, nLength);
      // The notch between the wings, where the line ends.
      m_vertices.insertAt(2, Point2d(m_ptBase));
      break;
    case CLineShape::kArrowDiamond: BuildDiamond(tip, dDirection); break;
    case CLineShape::kArrowOval: BuildOval(tip); break;
    default:
      // Sets m_nStyle to kArrowTriangle on the way, so the requested style has to be put back
      // afterwards. Draw fills it all the same, since it singles out only the oval and open
      // styles.
      BuildTriangle(tip, dDirection, nWidth, nLength);
      // Any other style draws as a triangle.
      m_nStyle = nStyle;
      break;
  }
}

// Measures the head backwards from the tip. Tip (0, 0), direction 0, medium sizes and weight 2
// give k = 4 and a depth of 11.5, with wings at (-11.5, 5.75) and (-11.5, -5.75).
CArrowShape::HeadFrame CArrowShape::Frame(const AcGePoint3d& tip, double dDirection, int nWidth, int nLength) const {
  HeadFrame head;
  const double w = ArrowheadSize(nWidth), l = ArrowheadSize(nLength);
  const double k = m_dLineWeight >= 1 ? 2 * m_dLineWeight : 0;
  head.along = AcGeVector2d(std::cos(dDirection), std::sin(dDirection));
  const AcGeVector2d left(-head.along.y, head.along.x);
  head.tip = Point2d(tip);
  head.depth = l + k;
  head.back = head.tip - head.along * head.depth;
  head.leftWing = head.back + left * ((w + k) / 2);
  head.rightWing = head.leftWing - left * (w + k);
  return head;
}

// Clears what an earlier outline left behind, so a Build method can run again on the same object
// without adding to the old vertices.
void CArrowShape::StartOutline(int nStyle, const AcGePoint3d& tip) {
  m_nStyle = nStyle;
  m_ptTip = tip;
  m_dRadius = 0;
  m_vertices.removeAll();
}

void CArrowShape::BuildTriangle(const AcGePoint3d& tip, double dDirection, int nWidth, int nLength) {
  StartOutline(CLineShape::kArrowTriangle, tip);
  const HeadFrame head = Frame(tip, dDirection, nWidth, nLength);
  m_vertices.append(head.tip);
  m_vertices.append(head.leftWing);
  m_vertices.append(head.rightWing);
  // The tip is repeated to close the outline; Draw takes it off again before filling.
  m_vertices.append(head.tip);
  m_ptBase.set(head.back.x, head.back.y, 0);
}

void CArrowShape::BuildStealth(const AcGePoint3d& tip, double dDirection, int nWidth, int nLength) {
  BuildTriangle(tip, dDirection, nWidth, nLength);
  m_nStyle = CLineShape::kArrowStealth;
  const HeadFrame head = Frame(tip, dDirection, nWidth, nLength);
  // Two thirds of the way from tip to wings: a depth of 7.5 puts the notch 5 behind the tip.
  // Ending the line there keeps it from leaving a gap between the wings.
  const AcGePoint2d notch = head.tip - head.along * (head.depth * 2 / 3);
  m_ptBase.set(notch.x, notch.y, 0);
}

void CArrowShape::BuildDiamond(const AcGePoint3d& tip, double dDirection) {
  StartOutline(CLineShape::kArrowDiamond, tip);
  // Half the diagonal. The diamond is centred on the line's end and so reaches s beyond it; weight
  // 2 gives 5.75. Width and length settings have no effect on it.
  const double s = (m_dLineWeight >= 1 ? 7.5 + 2 * m_dLineWeight : 7.5) / 2;
  const AcGeVector2d along(std::cos(dDirection), std::sin(dDirection));
  const AcGeVector2d left(-along.y, along.x);
  const AcGePoint2d t = Point2d(tip);
  m_vertices.append(t + along * s);
  m_vertices.append(t + left * s);
  m_vertices.append(t - along * s);
  m_vertices.append(t - left * s);
  m_vertices.append(t + along * s);
  m_ptBase = tip;
}

void CArrowShape::BuildOval(const AcGePoint3d& tip) {
  StartOutline(CLineShape::kArrowOval, tip);
  // Half of 7.5 plus twice the weight, the same measure as the diamond, so both heads have equal
  // extent at the same weight.
  m_dRadius = m_dLineWeight >= 1 ? 3.75 + m_dLineWeight : 3.75;
  m_ptBase = tip;
}

// Returns 1 when the head was added or shapes are switched off, and 0 when no fill could be made
// or the block did not take it.
int CArrowShape::Draw(AcDbObjectId blockId) {
  if (!DrawsShapes()) return 1;
  AcDbEntity* pEntity = nullptr;
  if (m_nStyle == CLineShape::kArrowOval) {
    AcGeCircArc2d circle(Point2d(m_ptTip), m_dRadius);
    AcGeVoidPointerArray edges;
    edges.append(&circle);
    AcGeIntArray types;
    types.append(AcDbHatch::kCirArc);
    pEntity = MakeSolidFill(m_nLineColor, edges, types);
  } else if (m_nStyle == CLineShape::kArrowOpen) {
    auto* pPolyline = new AcDbPolyline;
    for (int i = 0; i < m_vertices.length(); ++i) pPolyline->addVertexAt(static_cast<unsigned int>(i), m_vertices[i]);
    if (m_dLineWeight >= 1) pPolyline->setConstantWidth(m_dLineWeight);
    pPolyline->setColor(ColorOf(m_nLineColor));
    pEntity = pPolyline;
  } else {
    // The loop closes itself: the repeated tip is left out.
    AcGePoint2dArray loop = m_vertices;
    // The length test also covers a default-constructed head, whose list is empty and has no first
    // or last point to compare.
    if (loop.length() > 1 && loop.first().isEqualTo(loop.last())) loop.removeLast();
    AcGeDoubleArray bulges;
    // One bulge for each vertex of the loop; 0 makes the edge that follows it straight.
    for (int i = 0; i < loop.length(); ++i) bulges.append(0.0);
    pEntity = MakeSolidFill(m_nLineColor, loop, bulges);
  }
  if (!pEntity) return 0;
  SetLayer(pEntity);
  Rotate(pEntity, m_ptRotationCentre, m_dRotation * kPi / 180);
  Scale(pEntity);
  return Append(pEntity, blockId) ? 1 : 0;
}
