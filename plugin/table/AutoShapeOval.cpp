// Ovals and elliptical arcs.
#include "AutoShape.h"

#include <acutads.h>
#include <geell2d.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-6;
constexpr int kWhite = 0xFFFFFF;

// Excel's quadrants of an angle, each from its lower bound: 1 is 0 to 90, 2 is 90
// to 180, 3 is -180 to -90 and 4 is -90 to 0 degrees. The angle is first brought
// into -180..180 (180 itself is -180), so every direction has a quadrant. 0 for a
// value that is no angle.
int Quadrant(double& dDegrees) {
  if (!std::isfinite(dDegrees)) return 0;
  dDegrees = std::fmod(dDegrees, 360.0);
  if (dDegrees >= 180) dDegrees -= 360;
  if (dDegrees < -180) dDegrees += 360;
  if (dDegrees >= 90) return 2;
  if (dDegrees >= 0) return 1;
  if (dDegrees >= -90) return 4;
  return 3;
}

double AbsCos(double dDegrees) { return std::fabs(std::cos(dDegrees * kPi / 180)); }
double AbsSin(double dDegrees) { return std::fabs(std::sin(dDegrees * kPi / 180)); }

// The full ellipse of an arc whose rectangle encloses only the part from P to Q
// (degrees): half axes a (along x) and b (along y) and the centre (cy measured
// downwards). False when an angle has no quadrant.
bool FullEllipse(double P, double Q, double L, double T, double W, double H, double& a, double& b, double& cx,
                 double& cy) {
  const int p = Quadrant(P), q = Quadrant(Q);
  if (!p || !q) return false;
  const double cP = AbsCos(P), sP = AbsSin(P), cQ = AbsCos(Q), sQ = AbsSin(Q);
  auto set = [&](double aa, double bb, double x, double y) { a = aa, b = bb, cx = x, cy = y; };
  // The centre often depends on the half axes just found.
  switch (p * 10 + q) {
    case 11:
      if (Q > P + kTol) return set(W / cP, H / sQ, L, T + H), true;
      break;
    case 12: a = W / (cP + cQ); return set(a, H, L + cQ * a, T + H), true;
    case 13: a = W / (cP + 1), b = H / (sQ + 1); return set(a, b, L + a, T + b), true;
    case 14: a = W / (std::max(cP, cQ) + 1), b = H / 2; return set(a, b, L + a, T + b), true;
    case 21: a = W / 2, b = H / (std::max(sP, sQ) + 1); return set(a, b, L + a, T + std::max(sP, sQ) * b), true;
    case 22:
      if (Q > P - kTol) return set(W / cQ, H / sP, L + W, T + H), true;
      break;
    case 23: b = H / (sP + sQ); return set(W, b, L + W, T + sP * b), true;
    case 24: a = W / (cQ + 1), b = H / (sP + 1); return set(a, b, L + a, T + sP * b), true;
    case 31: a = W / (cP + 1), b = H / (sQ + 1); return set(a, b, L + cP * a, T + sQ * b), true;
    case 32:
      a = W / (std::max(cP, cQ) + 1), b = H / 2;
      return set(a, b, L + std::max(cP, cQ) * a, T + b), true;
    case 33:
      if (Q > P + kTol) return set(W / cP, H / sQ, L + W, T), true;
      break;
    case 34: a = W / (cP + cQ); return set(a, H, L + cP * a, T), true;
    case 41: b = H / (sP + sQ); return set(W, b, L, T + sQ * b), true;
    case 42: a = W / (cQ + 1), b = H / (sP + 1); return set(a, b, L + cQ * a, T + b), true;
    case 43: a = W / 2, b = H / (std::max(sP, sQ) + 1); return set(a, b, L + a, T + b), true;
    case 44:
      if (Q > P + kTol) return set(W / cQ, H / sP, L, T), true;
      break;
    default: break;
  }
  // Both in one quadrant the wrong way round: the ellipse inscribed in the rectangle.
  set(W / 2, H / 2, L + W / 2, T + H / 2);
  return true;
}

}  // namespace

CEllipseAxes::CEllipseAxes() : MajorAxis(0, 0, 0), Normal(AcGeVector3d::kZAxis), AxisRatio(1) {}

CEllipseAxes::CEllipseAxes(double dLeft, double dTop, double dWidth, double dHeight, double dRotation)
    : Centre(dLeft + dWidth / 2, -(dTop + dHeight / 2), 0), Normal(AcGeVector3d::kZAxis) {
  const double r = dRotation * kPi / 180;
  const AcGeVector3d along(std::cos(r), std::sin(r), 0), across(-along.y, along.x, 0);
  if (std::fabs(dWidth - dHeight) <= kTol) {
    AxisRatio = 1;
    MajorAxis = along * (dWidth / 2);
  } else if (dWidth > dHeight) {
    AxisRatio = dHeight / dWidth;
    MajorAxis = along * (dWidth / 2);
  } else {
    AxisRatio = dWidth / dHeight;
    MajorAxis = across * (dHeight / 2);
  }
}

bool CEllipseAxes::IsDegenerate() const {
  return !(MajorAxis.length() > kTol) || !(AxisRatio > kTol) || !std::isfinite(MajorAxis.length()) ||
         !std::isfinite(AxisRatio);
}

AcDbEllipse* CEllipseAxes::MakeEllipse(double dStart, double dEnd) const {
  auto* pEllipse = new AcDbEllipse;
  if (pEllipse->set(Centre, Normal, MajorAxis, AxisRatio, dStart, dEnd) == Acad::eOk) return pEllipse;
  delete pEllipse;
  return nullptr;
}

COvalShape::COvalShape() : m_nFillColor(0), m_nFillVisible(1) {}

COvalShape::COvalShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation)
    : CGridShape(dLeft, dTop, dWidth, dHeight, dRotation),
      m_axes(dLeft, dTop, dWidth, dHeight, dRotation),
      m_nFillColor(0),
      m_nFillVisible(1) {}

int COvalShape::Draw(AcDbObjectId blockId) {
  if (!DrawsShapes()) return 1;
  if (m_axes.IsDegenerate()) return 0;
  AcDbEllipse* pEllipse = m_axes.MakeEllipse(0, 2 * kPi);
  if (!pEllipse) return 0;
  SetCurveStyle(pEllipse);
  const bool bFilled = !(m_dFillTransparency > kTol) && m_nFillVisible && (m_nFillColor & kWhite) != kWhite;
  if (bFilled) {
    const AcGeVector2d major(m_axes.MajorAxis.x, m_axes.MajorAxis.y);
    const AcGeVector2d minorDir(-major.y, major.x);
    AcGeEllipArc2d boundary(AcGePoint2d(m_axes.Centre.x, m_axes.Centre.y), major.normal(), minorDir.normal(),
                            major.length(), major.length() * m_axes.AxisRatio);
    AcGeVoidPointerArray edges;
    edges.append(&boundary);
    AcGeIntArray types;
    types.append(AcDbHatch::kEllArc);
    if (AcDbHatch* pFill = MakeSolidFill(m_nFillColor, edges, types)) Finish(pFill, blockId);
  }
  if (!m_nLineVisible) {
    delete pEllipse;
    return 1;
  }
  Finish(pEllipse, blockId);
  return 1;
}

CArcShape::CArcShape() : m_dStartAngle(0), m_dEndAngle(0) {}

CArcShape::CArcShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, double dStartAngle,
                     double dEndAngle, int nVerticalFlip, int nHorizontalFlip)
    : CGridShape(dLeft, dTop, dWidth, dHeight, dRotation), m_dStartAngle(0), m_dEndAngle(0) {
  double P = dStartAngle, Q = dEndAngle;
  if (P > Q + kTol) std::swap(P, Q);
  if (nVerticalFlip) {
    P = -P, Q = -Q;
    std::swap(P, Q);
  }
  if (nHorizontalFlip) {
    P = P > 0 ? 180 - P : -180 - P;
    Q = Q > 0 ? 180 - Q : -180 - Q;
    std::swap(P, Q);
  }
  double a = 0, b = 0, cx = 0, cy = 0;
  if (!FullEllipse(P, Q, dLeft, dTop, dWidth, dHeight, a, b, cx, cy)) {
    acutPrintf(_T("\nFailed to round the angle: %f."), std::isfinite(P) ? Q : P);
    m_axes.Centre.set(cx, -cy, 0);
    return;
  }
  // The ellipse parameters of the two directions; with a vertical major axis they
  // count from that axis.
  auto parameter = [a, b](double dDegrees) {
    const double x = dDegrees * kPi / 180;
    return std::atan2(std::sin(x) * b, std::cos(x) * a);
  };
  m_dStartAngle = parameter(P);
  m_dEndAngle = parameter(Q);
  if (b > a + kTol) {
    m_dStartAngle -= kPi / 2;
    m_dEndAngle -= kPi / 2;
  }
  // The host's form of the same arc: it starts in [0, 2 pi) and runs counter-clockwise
  // for at most a full turn.
  m_dStartAngle -= 2 * kPi * std::floor(m_dStartAngle / (2 * kPi));
  m_dEndAngle -= 2 * kPi * std::floor((m_dEndAngle - m_dStartAngle) / (2 * kPi));
  if (m_dEndAngle <= m_dStartAngle + kTol) m_dEndAngle += 2 * kPi;
  m_axes = CEllipseAxes(cx - a, cy - b, 2 * a, 2 * b, dRotation);
}

int CArcShape::Draw(AcDbObjectId blockId) {
  if (!DrawsShapes()) return 1;
  if (m_axes.IsDegenerate()) return 0;
  if (!m_nLineVisible) return 1;
  AcDbEllipse* pArc = m_axes.MakeEllipse(m_dStartAngle, m_dEndAngle);
  if (!pArc) return 0;
  SetCurveStyle(pArc);
  Finish(pArc, blockId);
  return 1;
}
