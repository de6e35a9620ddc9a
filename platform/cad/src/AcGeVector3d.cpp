/*
 * Measures, compares and transforms 3D vectors. The direction tests normalize both sides first, so
 * lengths do not affect them unless a vector is too short to normalize.
 */
#include <gemat3d.h>

#include <cmath>
#include <numbers>

const AcGeVector3d AcGeVector3d::kIdentity(1.0, 1.0, 1.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
  return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  // The vectors need not be unit length, as both arguments scale by the same product of lengths.
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const {
  double a = angleTo(v);
  // The reference picks the side from which the turn is seen: from x to y is pi/2 about +z but 3
  // pi/2 about -z.
  if (crossProduct(v).dotProduct(ref) < 0) a = 2 * std::numbers::pi - a;
  return a;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  AcGeVector3d v(*this);
  return v.normalize(tol);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  const double len = length();
  // Too short a vector is left as it is, so callers cannot count on a unit result.
  if (len > tol.equalVector()) *this /= len;
  return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const {
  // The drawing format's arbitrary-axis rule, so that OCS x axes agree with other readers.
  const AcGeVector3d n = normal();
  const double limit = 1.0 / 64.0;
  // Near the z axis, z cross n would almost vanish, so the y axis is used instead. A normal of (0,
  // 0, 1) gives (1, 0, 0), and (1, 0, 0) gives (0, 1, 0).
  AcGeVector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? kYAxis.crossProduct(n) : kZAxis.crossProduct(n);
  return ax.normalize();
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  // For unit vectors this length is the sine of the angle, so opposite directions pass too.
  return normal().crossProduct(v.normal()).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  // Opposite unit vectors differ by length 2 and fail here, unlike in isParallelTo.
  return (normal() - v.normal()).length() <= tol.equalVector();
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  const auto& e = m.entry;
  // The translation column is left out, because moving space does not change a direction.
  return {e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z, e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
          e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
}
