#include <dbents.h>
#include <dbfiler.h>

#include <cmath>
#include <numbers>

#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbCircle, AcDbCurve, u"CIRCLE")

AcDbCircle::AcDbCircle() = default;

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_radius(radius) {
  gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
  GM_REQUIRE_WRITE();
  m_center = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
  GM_REQUIRE_WRITE();
  if (!(radius > 0)) return Acad::eInvalidInput;
  m_radius = radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbCircle::setThickness(double thickness) {
  GM_REQUIRE_WRITE();
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getStartPoint(AcGePoint3d& point) const {
  point = m_center + gm::cad::DirectionInPlane(0.0, m_normal) * m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndPoint(AcGePoint3d& point) const { return getStartPoint(point); }

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  m_center.transformBy(xform);
  m_radius *= m.scale;
  m_normal = m.normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  const AcGeVector3d u = gm::cad::DirectionInPlane(0.0, m_normal) * m_radius;
  const AcGeVector3d v = gm::cad::DirectionInPlane(std::numbers::pi / 2, m_normal) * m_radius;
  gm::cad::AddArcExtents(extents, m_center, u, v, 0.0, 2 * std::numbers::pi);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbCircle");
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  // The centre is written in the object coordinate system of the circle's plane.
  f->writePoint(10, AcGeMatrix3d::worldToPlane(m_normal) * m_center);
  f->writeDouble(40, m_radius);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
  return f->status();
}

Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbCircle")) return f->status();
  AcDbDxfItem item;
  AcGePoint3d ocsCenter;
  while (f->nextField(item)) {
    switch (item.code) {
      case 39: f->readDouble(item, m_thickness); break;
      case 10: f->readPoint(item, ocsCenter); break;
      case 40: f->readDouble(item, m_radius); break;
      case 210:
        if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
          f->fail(item, "a zero normal");
        break;
      default: f->keep(item); break;
    }
  }
  m_center = AcGeMatrix3d::planeToWorld(m_normal) * ocsCenter;
  return f->status();
}
