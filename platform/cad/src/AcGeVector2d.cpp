/*
 * Measures, compares, rotates and normalizes 2D vectors, with angles in radians.
 */
#include <gevec2d.h>

#include <cmath>
#include <numbers>

const AcGeVector2d AcGeVector2d::kIdentity(1.0, 1.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);

double AcGeVector2d::length() const { return std::hypot(x, y); }

double AcGeVector2d::angle() const {
  double a = std::atan2(y, x);
  // atan2 gives negative angles below the x axis; (0, -1) gives -pi/2, which becomes 3 pi/2.
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
  // The sign of the turn is dropped, so the result lies between 0 and pi.
  return std::fabs(std::atan2(x * v.y - y * v.x, dotProduct(v)));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  AcGeVector2d v(*this);
  return v.normalize(tol);
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
  const double len = length();
  // A vector no longer than the tolerance stays unchanged, which avoids dividing by zero.
  if (len > tol.equalVector()) {
    x /= len;
    y /= len;
  }
  return *this;
}

AcGeVector2d& AcGeVector2d::rotateBy(double a) {
  const double c = std::cos(a), s = std::sin(a);
  const double nx = x * c - y * s;
  // This still needs the old x, so the new one waits in nx.
  y = x * s + y * c;
  x = nx;
  return *this;
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}
