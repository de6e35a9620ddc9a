// 4 x 4 transformation matrix acting on column vectors: p' = M p.
#pragma once
#include <gepnt3d.h>
#include <gescl3d.h>

// Since points are columns, the last column carries the translation and the first three carry the
// images of the x, y and z axes. In a product the right-hand matrix acts first, so the order of
// factors matters.
class AcGeMatrix3d {
 public:
  AcGeMatrix3d();

  static const AcGeMatrix3d kIdentity;

  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  // A *= B leaves A x B: B now acts on a point before the old A does.
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m) { return postMultBy(m); }
  // Equality is within the default tolerance, not bit for bit.
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }
  // Indices run from 0 to 3 and are not checked.
  double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
  double& operator()(unsigned row, unsigned column) { return entry[row][column]; }

  AcGeMatrix3d& setToIdentity();
  // this = this x m (m acts first).
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& m);
  // this = m x this (m acts last).
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& m);
  // The result is a x b, so b acts first.
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);
  // An inverse exists only for a non-singular matrix; isSingular is the test to make beforehand.
  // inverse returns the result and leaves this matrix as it is.
  AcGeMatrix3d& invert();
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d& transposeIt();
  AcGeMatrix3d transpose() const;
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  // True when the matrix keeps angles and scales all directions alike.
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  double det() const;
  // The largest factor by which the matrix stretches a unit vector's axis.
  double scale() const;

  // Concerns the translation part of an existing matrix, whereas setToTranslation makes the whole
  // matrix a pure translation.
  AcGeMatrix3d& setTranslation(const AcGeVector3d& v);
  AcGeVector3d translation() const;
  // The axes and the origin become the columns, which maps local coordinates to the outer system:
  // with origin (5, 0, 0) and world axes, local (1, 2, 0) becomes (6, 2, 0).
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                               const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) const;

  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // The centre stays fixed: factor 2 about (1, 0, 0) moves (3, 0, 0) to (5, 0, 0).
  AcGeMatrix3d& setToScaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(const AcGeScale3d& factors, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // A reflection reverses handedness, so its determinant is -1.
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& point, const AcGeVector3d& normal);
  // Carries the from system onto the to system: a point keeps its coordinates, now measured along
  // the to axes.
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                   const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                   const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  // Object coordinate system of a plane with this normal (the arbitrary-axis rule of the drawing format).
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
  // The inverse of setToPlaneToWorld for the same normal.
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);

  // With an argument this builds a new matrix; the overload without one reads the translation of
  // an existing matrix.
  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(const AcGeScale3d& factors, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d mirroring(const AcGePoint3d& point, const AcGeVector3d& normal);
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                    const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                    const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);

  // Row first, then column: entry[0][3] is the x translation.
  double entry[4][4];
};
