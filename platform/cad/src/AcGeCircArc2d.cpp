/*
 * Represents a circular arc as centre, radius, reference vector, sense of rotation and two angles
 * measured from that vector in that sense. Arcs given by three points or by a bulge are converted
 * to this form, and all constructors but the default one go through the set overloads. pointAt
 * turns an angle back into a point by the same convention.
 */
#include <gearc2d.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// Angle of v from ref in the given sense, in [0, 2 pi).
double AngleFrom(const AcGeVector2d& ref, const AcGeVector2d& v, bool clockwise) {
  // The cross and dot products give a signed angle. From (1, 0) to (0, -1) it is -pi/2, which
  // becomes 3 pi/2 counter-clockwise and pi/2 clockwise.
  double a = std::atan2(ref.x * v.y - ref.y * v.x, ref.dotProduct(v));
  if (clockwise) a = -a;
  if (a < 0) a += kTwoPi;
  return a;
}
}  // namespace

AcGeCircArc2d::AcGeCircArc2d() : m_endAngle(kTwoPi) {}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius) : m_endAngle(kTwoPi) { set(center, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, bool isClockWise) {
  set(center, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint) {
  set(startPoint, point, endPoint);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge, bool bulgeFlag) {
  set(startPoint, endPoint, bulge, bulgeFlag);
}

// The small allowance absorbs rounding when an end angle was computed as a start plus a full turn.
bool AcGeCircArc2d::isClosed() const { return std::fabs(m_endAngle - m_startAngle) >= kTwoPi - 1e-12; }

AcGePoint2d AcGeCircArc2d::pointAt(double angle) const {
  AcGeVector2d v = m_refVec.normal() * m_radius;
  // Angles grow in the arc's own sense, so a clockwise arc rotates the reference vector by the
  // negative angle.
  v.rotateBy(m_clockwise ? -angle : angle);
  return m_center + v;
}

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& center) {
  m_center = center;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double radius) {
  m_radius = radius;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAngle, double endAngle) {
  m_startAngle = startAngle;
  m_endAngle = endAngle;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& refVec) {
  // The angles stay as they are, so a new reference vector turns the whole arc about its centre.
  m_refVec = refVec.normal();
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius) {
  return set(center, radius, 0.0, kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                                  const AcGeVector2d& refVec, bool isClockWise) {
  m_center = center;
  m_radius = radius;
  m_startAngle = startAngle;
  m_endAngle = endAngle;
  m_refVec = refVec.normal();
  m_clockwise = isClockWise;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& s, const AcGePoint2d& p, const AcGePoint2d& e) {
  // Circumcentre of the three points.
  const double d = 2 * (s.x * (p.y - e.y) + p.x * (e.y - s.y) + e.x * (s.y - p.y));
  // d is four times the signed area of the triangle, so it vanishes for coincident or collinear
  // points. The result is then an arc of radius zero at the start point.
  if (std::fabs(d) < 1e-300) return set(s, 0.0, 0.0, 0.0);
  const double s2 = s.x * s.x + s.y * s.y, p2 = p.x * p.x + p.y * p.y, e2 = e.x * e.x + e.y * e.y;
  const AcGePoint2d c((s2 * (p.y - e.y) + p2 * (e.y - s.y) + e2 * (s.y - p.y)) / d,
                      (s2 * (e.x - p.x) + p2 * (s.x - e.x) + e2 * (p.x - s.x)) / d);
  // Counter-clockwise when the end lies to the left of start -> middle point.
  const bool clockwise = (p.x - s.x) * (e.y - s.y) - (p.y - s.y) * (e.x - s.x) < 0;
  const AcGeVector2d ref = AcGeVector2d::kXAxis;
  // The end is the start plus the sweep, so it may exceed 2 pi but never falls below the start.
  // Points (1, 0), (0, 1), (-1, 0) give centre (0, 0), radius 1 and angles 0 to pi.
  return set(c, c.distanceTo(s), AngleFrom(ref, s - c, clockwise),
             AngleFrom(ref, s - c, clockwise) + AngleFrom(s - c, e - c, clockwise), ref, clockwise);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& s, const AcGePoint2d& e, double bulge, bool) {
  const double chord = s.distanceTo(e);
  // A straight segment, or one without length, becomes an arc of radius zero at its start; the
  // divisions below need a nonzero chord and sine.
  if (bulge == 0.0 || chord == 0.0) return set(s, 0.0, 0.0, 0.0);
  // The bulge is the tangent of a quarter of the included angle. From (0, 0) to (2, 0) with bulge
  // 1 this gives pi, radius 1, centre (1, 0) and angles pi to 2 pi, passing through (1, -1).
  const double included = 4 * std::atan(std::fabs(bulge));
  const double radius = chord / (2 * std::sin(included / 2));
  const AcGeVector2d along = (e - s) / chord;
  const AcGeVector2d left(-along.y, along.x);
  // Sagitta direction: a positive bulge turns counter-clockwise, so the arc bows to the right.
  const double toCentre = radius * std::cos(included / 2);
  const bool clockwise = bulge < 0;
  const AcGePoint2d mid(s.x + (e.x - s.x) / 2, s.y + (e.y - s.y) / 2);
  const AcGePoint2d c = mid + left * (clockwise ? -toCentre : toCentre);
  const double start = AngleFrom(AcGeVector2d::kXAxis, s - c, clockwise);
  return set(c, radius, start, start + included, AcGeVector2d::kXAxis, clockwise);
}
