/*
 * Compares scale factors within an absolute tolerance; a scale is proportional when sy and sz both
 * match sx.
 */
#include <gescl3d.h>

#include <cmath>

const AcGeScale3d AcGeScale3d::kIdentity(1.0, 1.0, 1.0);

bool AcGeScale3d::isProportional(double tol) const {
  return std::fabs(sx - sy) <= tol && std::fabs(sx - sz) <= tol;
}

bool AcGeScale3d::isEqualTo(const AcGeScale3d& s, double tol) const {
  return std::fabs(sx - s.sx) <= tol && std::fabs(sy - s.sy) <= tol && std::fabs(sz - s.sz) <= tol;
}
