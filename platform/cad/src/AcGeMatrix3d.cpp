/*
 * Implements a 4x4 transformation stored as entry[row][column], with the axes in the first three
 * columns and the translation in the fourth. It acts on column vectors, so in a product the
 * right-hand matrix applies first. The setTo methods overwrite the object and return it, and the
 * static functions run them on a temporary. Transformations about a point are built as a linear
 * part first, followed by the translation that keeps that point in place.
 */
#include <gemat3d.h>

#include <algorithm>
#include <cmath>
#include <utility>

// Filled by a constructor at start-up, so static initializers in other source files cannot rely on
// it being set yet.
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += entry[r][k] * m.entry[k][c];
      out.entry[r][c] = sum;
    }
  return out;
}

// The product is built in a separate matrix before the assignment, so m may be this same object.
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& m) { return *this = *this * m; }

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& m) { return *this = m * *this; }

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) { return *this = a * b; }

AcGeMatrix3d& AcGeMatrix3d::invert() {
  // Gauss-Jordan with partial pivoting; a singular matrix is left unchanged.
  double a[4][8];
  // The left half starts as this matrix and the right half as the identity; once the left is
  // reduced to the identity, the right holds the inverse.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? entry[r][c] : (c - 4 == r ? 1.0 : 0.0);
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // Only the local array has changed so far, so the early return leaves the matrix intact. The
    // caller gets no signal, and inverse() then returns a plain copy of the matrix.
    if (std::fabs(a[pivot][col]) < 1e-300) return *this;
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    // The pivot is copied first because the loop overwrites it with 1 on the way; the factor f
    // below is copied for the same reason.
    const double d = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0.0) continue;
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = a[r][c + 4];
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d m(*this);
  return m.invert();
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d m(*this);
  return m.transposeIt();
}

// Reduces a copy to triangular form and multiplies the pivots. Each row swap flips the sign, so a
// matrix that merely exchanges x and y yields -1.
double AcGeMatrix3d::det() const {
  double a[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[r][c] = entry[r][c];
  double d = 1.0;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (a[pivot][col] == 0.0) return 0.0;
    if (pivot != col) {
      for (int c = 0; c < 4; ++c) std::swap(a[pivot][c], a[col][c]);
      d = -d;
    }
    d *= a[col][col];
    for (int r = col + 1; r < 4; ++r) {
      const double f = a[r][col] / a[col][col];
      for (int c = col; c < 4; ++c) a[r][c] -= f * a[col][c];
    }
  }
  return d;
}

// The limit is absolute while the determinant grows with the cube of a uniform scale: scaling by
// 0.001 gives 1e-9.
bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const { return std::fabs(det()) <= tol.equalVector(); }

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector()) return false;
  return true;
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  AcGePoint3d o;
  AcGeVector3d x, y, z;
  getCoordSystem(o, x, y, z);
  const double s = x.length();
  // The allowance grows with the scale above 1. Dot products carry a squared length, so they are
  // compared with eps * s. At scale 2, lengths may differ by 2000 times equalPoint() and dot
  // products by 4000 times. Handedness is not tested, so a mirroring passes too.
  const double eps = tol.equalPoint() * (s > 1.0 ? s : 1.0) * 1e3;
  return s > 0 && std::fabs(y.length() - s) <= eps && std::fabs(z.length() - s) <= eps &&
         std::fabs(x.dotProduct(y)) <= eps * s && std::fabs(y.dotProduct(z)) <= eps * s &&
         std::fabs(x.dotProduct(z)) <= eps * s;
}

double AcGeMatrix3d::scale() const {
  AcGePoint3d o;
  AcGeVector3d x, y, z;
  getCoordSystem(o, x, y, z);
  // The longest column wins: factors 1, 2 and 3 give 3. Lengths carry no sign, so a mirroring
  // gives 1.
  return std::max(x.length(), std::max(y.length(), z.length()));
}

// Replaces only the fourth column and keeps the linear part, unlike setToTranslation, which resets
// the matrix first.
AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& v) {
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  // Supplies the bottom row 0 0 0 1, which the loop does not touch. The axes go in as given, so
  // their lengths act as scale factors.
  setToIdentity();
  for (int r = 0; r < 3; ++r) {
    entry[r][0] = xAxis[r];
    entry[r][1] = yAxis[r];
    entry[r][2] = zAxis[r];
    entry[r][3] = origin[r];
  }
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  for (unsigned r = 0; r < 3; ++r) {
    xAxis[r] = entry[r][0];
    yAxis[r] = entry[r][1];
    zAxis[r] = entry[r][2];
    origin[r] = entry[r][3];
  }
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  return setTranslation(v);
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  const AcGeVector3d u = axis.normal();
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  setToIdentity();
  // Rotation about a unit axis, which is why the axis is normalized above. A quarter turn about z
  // has c = 0, s = 1, t = 1, so entry[1][0] is 1 and the x axis goes to y.
  entry[0][0] = t * u.x * u.x + c;
  entry[0][1] = t * u.x * u.y - s * u.z;
  entry[0][2] = t * u.x * u.z + s * u.y;
  entry[1][0] = t * u.x * u.y + s * u.z;
  entry[1][1] = t * u.y * u.y + c;
  entry[1][2] = t * u.y * u.z - s * u.x;
  entry[2][0] = t * u.x * u.z - s * u.y;
  entry[2][1] = t * u.y * u.z + s * u.x;
  entry[2][2] = t * u.z * u.z + c;
  // Keep the centre fixed: p' = R (p - c) + c.
  const AcGeVector3d rc = *this * center.asVector();
  return setTranslation(center.asVector() - rc);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double factor, const AcGePoint3d& center) {
  return setToScaling(AcGeScale3d(factor), center);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& f, const AcGePoint3d& center) {
  setToIdentity();
  entry[0][0] = f.sx;
  entry[1][1] = f.sy;
  entry[2][2] = f.sz;
  // Solves f * c + t = c for the translation. With factor 2 and centre x = 3 it is -3, and 3 maps
  // to 6 - 3 = 3.
  return setTranslation({center.x * (1 - f.sx), center.y * (1 - f.sy), center.z * (1 - f.sz)});
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& point, const AcGeVector3d& normal) {
  const AcGeVector3d n = normal.normal();
  setToIdentity();
  for (unsigned r = 0; r < 3; ++r)
    for (unsigned c = 0; c < 3; ++c) entry[r][c] -= 2.0 * n[r] * n[c];
  const AcGeVector3d moved = *this * point.asVector();
  return setTranslation(point.asVector() - moved);
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  AcGeMatrix3d from, to;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  // The inverse takes a point into coordinates of the source system, and to places those
  // coordinates in the target. The source axes must be linearly independent, as inverse() would
  // otherwise hand back the source matrix itself.
  return *this = to * from.inverse();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  const AcGeVector3d z = normal.normal();
  const AcGeVector3d x = z.perpVector();
  // The order z cross x makes the system right-handed.
  const AcGeVector3d y = z.crossProduct(x).normal();
  return setCoordSystem(AcGePoint3d::kOrigin, x, y, z);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  setToPlaneToWorld(normal);
  // Transposing inverts here only because the axes are orthonormal and the origin is zero; a
  // translation would end up in the bottom row.
  return transposeIt();
}

// The setter returns a reference to the temporary, and returning by value copies it out before the
// temporary is gone. The factories below work the same way.
AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double factor, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(factor, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(const AcGeScale3d& factors, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(factors, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& point, const AcGeVector3d& normal) {
  return AcGeMatrix3d().setToMirroring(point, normal);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis, toYAxis,
                                           toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) { return AcGeMatrix3d().setToPlaneToWorld(normal); }

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) { return AcGeMatrix3d().setToWorldToPlane(normal); }
