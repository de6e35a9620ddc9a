/*
 * Stores a flat figure of three or four corners with a normal and a thickness. The corners are
 * held in world coordinates, while DXF holds them in the coordinates of the figure's plane, so
 * writing and reading convert between the two through the normal. A triangle is kept as four
 * points with the last two equal, which lets the loops here run over four corners without a
 * special case.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbSolid, AcDbEntity, u"SOLID")

AcDbSolid::AcDbSolid() = default;

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3)
    : m_points{pt0, pt1, pt2, pt3} {}

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : m_points{pt0, pt1, pt2, pt2} {}

Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 index, AcGePoint3d& point) const {
  if (index > 3) return Acad::eInvalidIndex;
  point = m_points[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 index, const AcGePoint3d& point) {
  GM_REQUIRE_WRITE();
  if (index > 3) return Acad::eInvalidIndex;
  m_points[index] = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  // Passed as the place for the result; a status other than eOk goes straight back to the caller.
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbSolid::setThickness(double thickness) {
  GM_REQUIRE_WRITE();
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  for (AcGePoint3d& p : m_points) p.transformBy(xform);
  // A normal does not follow a plain matrix product when the scaling is uneven, so it is derived
  // from the mapped plane.
  m_normal = gm::cad::MapPlane(xform, m_normal).normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  for (const AcGePoint3d& p : m_points) extents.addPoint(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  // SOLID uses the subclass name of TRACE in DXF; dxfInFields expects the same one.
  f->writeSubclass("AcDbTrace");
  const AcGeMatrix3d toOcs = AcGeMatrix3d::worldToPlane(m_normal);
  for (int i = 0; i < 4; ++i) f->writePoint(10 + i, toOcs * m_points[i]);
  // Zero thickness and a Z normal are left out, and the reader leaves its members alone when the
  // codes are absent.
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
  return f->status();
}

Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbTrace")) return f->status();
  AcDbDxfItem item;
  // Held back in plane coordinates, because the normal (210) that converts them may come after the
  // points.
  AcGePoint3d ocs[4];
  bool seen[4] = {false, false, false, false};
  while (f->nextField(item)) {
    if (item.code >= 10 && item.code <= 13) {
      f->readPoint(item, ocs[item.code - 10]);
      seen[item.code - 10] = true;
    } else if (item.code == 39) {
      f->readDouble(item, m_thickness);
    } else if (item.code == 210) {
      if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
        f->fail(item, "a zero normal");
    } else {
      f->keep(item);
    }
  }
  // Three points make a triangle, stored just as the three-point constructor does.
  if (!seen[3]) ocs[3] = ocs[2];
  // Checked only while no other error is set, so that an earlier message is not replaced.
  if (f->status() == Acad::eOk && !(seen[0] && seen[1] && seen[2]))
    f->fail(f->currentLine(), "a SOLID needs its first three points");
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  for (int i = 0; i < 4; ++i) m_points[i] = toWorld * ocs[i];
  return f->status();
}
