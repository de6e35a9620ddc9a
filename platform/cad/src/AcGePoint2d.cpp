/*
 * Compares 2D points within a tolerance and rotates or scales them in place by working on their
 * offset from a fixed point.
 */
#include <gepnt2d.h>

const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint) {
  AcGeVector2d v = *this - wrtPoint;
  v.rotateBy(angle);
  return *this = wrtPoint + v;
}

AcGePoint2d& AcGePoint2d::scaleBy(double factor, const AcGePoint2d& wrtPoint) {
  return *this = wrtPoint + (*this - wrtPoint) * factor;
}
