/*
 * Compares and moves 3D points; rotation goes through a matrix, while scaling works on the offset
 * from the fixed point.
 */
#include <gemat3d.h>

const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis, wrtPoint));
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& wrtPoint) {
  return *this = wrtPoint + (*this - wrtPoint) * factor;
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  const auto& e = m.entry;
  const double x = e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3];
  const double y = e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3];
  const double z = e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3];
  const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
  // A matrix with a projective last row can give w other than 1, so (2, 4, 6) with w 2 becomes (1,
  // 2, 3). With w 0 the undivided values are returned.
  if (w != 1.0 && w != 0.0) return {x / w, y / w, z / w};
  return {x, y, z};
}
