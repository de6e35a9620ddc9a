/*
 * Converts between world space and the coordinate system of a plane given by its normal, and
 * bounds arcs given by two axis vectors. The same plane axes serve MapPlane and both angle
 * functions, so an angle measured by one is valid for the other.
 */
#include "Geometry.h"

#include <cmath>
#include <numbers>

namespace gm::cad {

// Transforms the plane's two axes and takes their cross product as the new normal. Mirroring x in
// the world plane turns them into (-1,0,0) and (0,1,0), so the normal becomes (0,0,-1). If the
// plane collapses, the old normal stays.
PlaneMapping MapPlane(const AcGeMatrix3d& xform, const AcGeVector3d& normal) {
  const AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(normal);
  AcGePoint3d o;
  AcGeVector3d u, v, z;
  ocs.getCoordSystem(o, u, v, z);
  const AcGeVector3d u2 = xform * u, v2 = xform * v;
  PlaneMapping m;
  const double lu = u2.length(), lv = v2.length();
  m.scale = lu;
  m.uniform = lu > 0 && std::fabs(lu - lv) <= 1e-9 * lu && std::fabs(u2.dotProduct(v2)) <= 1e-9 * lu * lv;
  const AcGeVector3d n = u2.crossProduct(v2);
  m.normal = n.isZeroLength() ? normal : n.normal();
  return m;
}

double AngleInPlane(const AcGeVector3d& direction, const AcGeVector3d& normal) {
  const AcGeVector3d local = AcGeMatrix3d::worldToPlane(normal) * direction;
  double a = std::atan2(local.y, local.x);
  // Moves the negative half of atan2's range up a turn: -pi/2 becomes 3pi/2.
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

AcGeVector3d DirectionInPlane(double angle, const AcGeVector3d& normal) {
  return AcGeMatrix3d::planeToWorld(normal) * AcGeVector3d(std::cos(angle), std::sin(angle), 0.0);
}

void AddArcExtents(AcDbExtents& ext, const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0,
                   double t1) {
  const double twoPi = 2 * std::numbers::pi;
  while (t1 < t0) t1 += twoPi;
  ext.addPoint(c + u * std::cos(t0) + v * std::sin(t0));
  ext.addPoint(c + u * std::cos(t1) + v * std::sin(t1));
  for (unsigned axis = 0; axis < 3; ++axis) {
    // Extremes along an axis where -sin t u + cos t v has no component on it.
    const double base = std::atan2(v[axis], u[axis]);
    // The base lies between -pi and pi, so these steps reach every extreme of an arc within -2pi
    // to 4pi.
    for (int k = -2; k <= 4; ++k) {
      const double t = base + k * std::numbers::pi;
      if (t >= t0 && t <= t1) ext.addPoint(c + u * std::cos(t) + v * std::sin(t));
    }
  }
}

Acad::ErrorStatus CheckNormal(const AcGeVector3d& normal, AcGeVector3d& unit) {
  // One infinite or NaN component makes the sum non-finite, so a single test covers all three.
  if (normal.isZeroLength() || !std::isfinite(normal.x + normal.y + normal.z)) return Acad::eInvalidInput;
  unit = normal.normal();
  return Acad::eOk;
}

}  // namespace gm::cad
