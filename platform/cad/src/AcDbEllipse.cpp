/*
 * Stores an ellipse or elliptical arc as a centre, a unit normal, a major axis vector, a radius
 * ratio and two parameters, and reads, writes and transforms it. The minor axis is not stored but
 * derived by minorAxis(), so the two axes cannot disagree. The ratio has to stay in (0, 1], which
 * the setters, the transformation and the DXF reader each enforce.
 */
#include <dbelipse.h>
#include <dbfiler.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbEllipse, AcDbCurve, u"ELLIPSE")

AcDbEllipse::AcDbEllipse() = default;

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle) {
  set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
  GM_REQUIRE_WRITE();
  AcGeVector3d normal;
  // All checks come before the first assignment, so refused input changes nothing. The zero test
  // must precede majorAxis.normal(), which needs a length. The negated range test also refuses a
  // ratio that is not a number.
  if (gm::cad::CheckNormal(unitNormal, normal) != Acad::eOk || majorAxis.isZeroLength() ||
      std::fabs(normal.dotProduct(majorAxis.normal())) > 1e-9 || !(radiusRatio > 0 && radiusRatio <= 1.0))
    return Acad::eInvalidInput;
  m_center = center;
  m_normal = normal;
  m_majorAxis = majorAxis;
  m_radiusRatio = radiusRatio;
  m_startParam = startAngle;
  m_endParam = endAngle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
  GM_REQUIRE_WRITE();
  m_center = center;
  return Acad::eOk;
}

// The cross product with the unit normal is as long as the major axis, and the ratio shortens it.
// Normal (0,0,1), major axis (4,0,0) and ratio 0.5 give (0,2,0).
AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_majorAxis) * m_radiusRatio; }

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
  GM_REQUIRE_WRITE();
  if (!(ratio > 0 && ratio <= 1.0)) return Acad::eInvalidInput;
  m_radiusRatio = ratio;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) {
  GM_REQUIRE_WRITE();
  m_startParam = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) {
  GM_REQUIRE_WRITE();
  m_endParam = angle;
  return Acad::eOk;
}

// Closed means that the end lies one full turn after the start; equal parameters do not count as
// closed.
bool AcDbEllipse::isClosed() const { return std::fabs(m_endParam - m_startParam - 2 * std::numbers::pi) < 1e-10; }

// The parameter is not the angle seen from the centre. With the half axes 4 and 2, pi/4 gives
// about (2.83, 1.41), which lies at roughly 26.6 degrees.
AcGePoint3d AcDbEllipse::pointAtParam(double param) const {
  return m_center + m_majorAxis * std::cos(param) + minorAxis() * std::sin(param);
}

Acad::ErrorStatus AcDbEllipse::getStartPoint(AcGePoint3d& point) const {
  point = pointAtParam(m_startParam);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndPoint(AcGePoint3d& point) const {
  point = pointAtParam(m_endParam);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  // The images of the axes are conjugate half diameters; the new principal axes lie at the
  // parameter t0 where the image's radius is largest.
  const AcGeVector3d a = xform * m_majorAxis, b = xform * minorAxis();
  // Example with half axes (2,0) and (0,1), y scaled by 3: a = (2,0), b = (0,3), atan2(0, -5) =
  // pi, so t0 = pi/2. The new major axis is (0,3) and the minor one (-2,0).
  const double t0 = 0.5 * std::atan2(2 * a.dotProduct(b), a.lengthSqrd() - b.lengthSqrd());
  AcGeVector3d major = a * std::cos(t0) + b * std::sin(t0);
  AcGeVector3d minor = b * std::cos(t0) - a * std::sin(t0);
  double shift = t0;
  // Ensures that the major axis is the longer one. Swapping moves the parameter origin by a
  // quarter turn, and the minus sign keeps the direction of rotation.
  if (minor.length() > major.length()) {
    const AcGeVector3d oldMajor = major;
    major = minor;
    minor = -oldMajor;
    shift += std::numbers::pi / 2;
  }
  // Tested before any member changes, so a matrix that flattens the ellipse leaves it as it was.
  if (major.isZeroLength() || minor.isZeroLength()) return Acad::eDegenerateGeometry;
  // Must be read before the parameters change. A full ellipse then gets exactly 0 and 2 pi, so
  // rounding cannot open it.
  const bool full = isClosed();
  m_center.transformBy(xform);
  // Taken from the new axes, so a mirroring matrix turns the normal over and the start and end
  // need not be exchanged.
  m_normal = major.crossProduct(minor).normal();
  m_majorAxis = major;
  // Rounding could push the ratio of two equal axes just above 1, which set() would refuse.
  m_radiusRatio = std::min(1.0, minor.length() / major.length());
  if (full) {
    m_startParam = 0.0;
    m_endParam = 2 * std::numbers::pi;
  } else {
    const double span = m_endParam - m_startParam;
    // The same points now have parameters smaller by shift. In the example above, start 0 becomes
    // -pi/2 and then 3 pi/2, which is again the point (2,0). Only the start is brought into one
    // turn; the end follows by the old span and may exceed 2 pi.
    m_startParam = std::remainder(m_startParam - shift, 2 * std::numbers::pi);
    if (m_startParam < 0) m_startParam += 2 * std::numbers::pi;
    m_endParam = m_startParam + span;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  gm::cad::AddArcExtents(extents, m_center, m_majorAxis, minorAxis(), m_startParam, m_endParam);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbEllipse");
  f->writePoint(10, m_center);
  f->writeVector(11, m_majorAxis);
  f->writeVector(210, m_normal);
  // The two parameters go out in radians, hence writeDouble() and not writeAngle().
  f->writeDouble(40, m_radiusRatio);
  f->writeDouble(41, m_startParam);
  f->writeDouble(42, m_endParam);
  return f->status();
}

Acad::ErrorStatus AcDbEllipse::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbEllipse")) return f->status();
  AcDbDxfItem item;
  // The results of the reads need no test here: a failed one sets the status, and nextField() then
  // ends the loop.
  while (f->nextField(item)) {
    switch (item.code) {
      case 10: f->readPoint(item, m_center); break;
      case 11: f->readVector(item, m_majorAxis); break;
      case 210:
        if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
          f->fail(item, "a zero normal");
        break;
      case 40:
        if (f->readDouble(item, m_radiusRatio) && !(m_radiusRatio > 0 && m_radiusRatio <= 1.0))
          f->fail(item, "an ellipse's radius ratio must lie in (0, 1]");
        break;
      case 41: f->readDouble(item, m_startParam); break;
      case 42: f->readDouble(item, m_endParam); break;
      default: f->keep(item); break;
    }
  }
  // The groups can come in any order, so the axis is judged only after the last one.
  if (f->status() == Acad::eOk && m_majorAxis.isZeroLength()) f->fail(f->currentLine(), "an ellipse with a zero axis");
  return f->status();
}
