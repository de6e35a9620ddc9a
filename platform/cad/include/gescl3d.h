/*
 * Holds separate scale factors for the three axes, all 1 by default, so a fresh value changes
 * nothing.
 */
#pragma once

class AcGeScale3d {
 public:
  AcGeScale3d() = default;
  /* Explicit, so a plain number never silently becomes a scale where both overloads exist, as in
     AcGeMatrix3d::setToScaling. */
  explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  static const AcGeScale3d kIdentity;

  AcGeScale3d operator*(const AcGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
  AcGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
  double operator[](unsigned i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  double& operator[](unsigned i) { return i == 0 ? sx : (i == 1 ? sy : sz); }
  /* The tolerance is a plain number, which keeps this header free of includes. */
  bool isProportional(double tol = 1e-10) const;
  bool isEqualTo(const AcGeScale3d& s, double tol = 1e-10) const;
  AcGeScale3d& set(double x, double y, double z) { sx = x; sy = y; sz = z; return *this; }

  double sx = 1.0;
  double sy = 1.0;
  double sz = 1.0;
};
