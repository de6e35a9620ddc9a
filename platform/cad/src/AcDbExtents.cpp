/*
 * Maintains an axis-aligned 3D box that grows to take in points, with an inverted box standing for
 * "nothing yet". Growing, merging and transforming work through addPoint, while set replaces both
 * corners outright.
 */
#include <dbmain.h>

#include <algorithm>
#include <limits>

namespace {
constexpr double kBig = std::numeric_limits<double>::max();
}

// With min at +kBig and max at -kBig, the first added point becomes both corners without a special
// case.
AcDbExtents::AcDbExtents() : m_min(kBig, kBig, kBig), m_max(-kBig, -kBig, -kBig) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : AcDbExtents() {
  addPoint(min);
  addPoint(max);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max) {
  // Reversed corners are refused here, whereas the two-point constructor sorts them by adding each
  // as a point.
  if (min.x > max.x || min.y > max.y || min.z > max.z) return Acad::eInvalidExtents;
  m_min = min;
  m_max = max;
  return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
}

void AcDbExtents::addPoints(const AcGePoint3dArray& points) {
  for (const AcGePoint3d& p : points) addPoint(p);
}

void AcDbExtents::addExt(const AcDbExtents& e) {
  // The inverted corners of an empty box, added as points, would stretch this one to the full
  // range of double.
  if (e.isEmpty()) return;
  addPoint(e.m_min);
  addPoint(e.m_max);
}

void AcDbExtents::expandBy(const AcGeVector3d& v) {
  if (isEmpty()) return;
  addPoint(m_min + v);
  addPoint(m_max + v);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& m) {
  if (isEmpty()) return;
  // The corners are copied because the reset below wipes them. The bits of i pick a corner: i = 5
  // takes hi.x, lo.y and hi.z. After a rotation, any of the eight may be the outermost.
  const AcGePoint3d lo = m_min, hi = m_max;
  *this = AcDbExtents();
  for (int i = 0; i < 8; ++i)
    addPoint(m * AcGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
}
