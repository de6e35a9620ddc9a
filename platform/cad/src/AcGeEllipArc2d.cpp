/*
 * Represents an elliptical arc by its centre, two unit axes, two radii and a parameter range. The
 * non-default constructors go through set, which normalizes the axes, and pointAt evaluates the
 * curve from them.
 */
#include <geell2d.h>

#include <cmath>
#include <numbers>

AcGeEllipArc2d::AcGeEllipArc2d() : m_endAngle(2 * std::numbers::pi) {}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                               const AcGeVector2d& minorAxis, double majorRadius, double minorRadius)
    : m_endAngle(2 * std::numbers::pi) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, 2 * std::numbers::pi);
}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                               const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

bool AcGeEllipArc2d::isClockWise() const {
  // The sense is not stored but follows from the axes: reversing the minor axis reverses the arc.
  return m_majorAxis.x * m_minorAxis.y - m_majorAxis.y * m_minorAxis.x < 0;
}

// t is the ellipse parameter, not the angle seen from the centre. With radii 2 and 1 along x and
// y, t = pi/4 gives (1.414, 0.707), which lies at about 26.6 degrees.
AcGePoint2d AcGeEllipArc2d::pointAt(double t) const {
  return m_center + m_majorAxis * (m_majorRadius * std::cos(t)) + m_minorAxis * (m_minorRadius * std::sin(t));
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                                    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  m_center = center;
  m_majorAxis = majorAxis.normal();
  m_minorAxis = minorAxis.normal();
  m_majorRadius = majorRadius;
  m_minorRadius = minorRadius;
  m_startAngle = startAngle;
  m_endAngle = endAngle;
  return *this;
}
