/*
 * Stores a line as two points, a thickness and a normal, and reads and writes them as DXF. The
 * setters need write access first, and setNormal also checks its vector. Output leaves out a
 * thickness of zero and a normal along Z, which are the values DXF assumes when those groups are
 * missing.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbLine, AcDbCurve, u"LINE")

AcDbLine::AcDbLine() = default;

AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
  GM_REQUIRE_WRITE();
  m_start = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
  GM_REQUIRE_WRITE();
  m_end = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setThickness(double thickness) {
  GM_REQUIRE_WRITE();
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  // The helper checks the vector and puts its result straight into the member.
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const {
  point = m_start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const {
  point = m_end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  m_start.transformBy(xform);
  m_end.transformBy(xform);
  // The normal is mapped as that of a plane, because under uneven scaling it does not transform
  // like an ordinary vector.
  m_normal = gm::cad::MapPlane(xform, m_normal).normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const {
  // Fresh extents drop whatever the caller passed in; the box then spans the two end points and
  // takes no account of the thickness.
  extents = AcDbExtents();
  extents.addPoint(m_start);
  extents.addPoint(m_end);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbLine");
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  f->writePoint(10, m_start);
  f->writePoint(11, m_end);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
  return f->status();
}

Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbLine")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    switch (item.code) {
      case 39: f->readDouble(item, m_thickness); break;
      case 10: f->readPoint(item, m_start); break;
      case 11: f->readPoint(item, m_end); break;
      case 210: f->readVector(item, m_normal); break;
      default: f->keep(item); break;
    }
  }
  return f->status();
}
