/*
 * Represents directions and offsets in the plane, the base on which the point and 3D headers
 * build. Arithmetic operators return new vectors, while compound assignments and methods such as
 * negate change the vector and return it for chaining. Comparisons and normalizing take a
 * tolerance that defaults to the global one.
 */
#pragma once
#include <gegbl.h>

class AcGeMatrix2d;

class AcGeVector2d {
 public:
  AcGeVector2d() = default;
  AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGeVector2d kIdentity;
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-() const { return {-x, -y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  // The divisor must not be zero; it is not tested here.
  AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  // Compares within the default tolerance, so nearly equal vectors count as equal.
  bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  double length() const;
  // Avoids the square root, enough for comparing lengths: (3, 4) gives 25, not 5.
  double lengthSqrd() const { return x * x + y * y; }
  // Angle from the x axis, in [0, 2 pi).
  double angle() const;
  double angleTo(const AcGeVector2d& v) const;
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  // Returns a unit-length copy; normalize changes this vector instead.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  AcGeVector2d& negate() { x = -x; y = -y; return *this; }
  AcGeVector2d& rotateBy(double angle);
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  double x = 0.0;
  double y = 0.0;
};

// Lets the factor stand on the left; the result is the same as v * s.
inline AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }
