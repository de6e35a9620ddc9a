/*
 * Stores a circle as centre, radius, normal and thickness, and derives its points and extents from
 * these on demand. Each changing method asks for write access before it touches a field. Start
 * point, end point and extents use the same in-plane zero direction, so they agree for a tilted
 * normal too.
 */
#include <dbents.h>
#include <dbfiler.h>

#include <cmath>
#include <numbers>

#include "CircleDxf.h"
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
  // The negated comparison refuses NaN as well as zero and negative values.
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

// A circle is closed, so it ends where it starts.
Acad::ErrorStatus AcDbCircle::getEndPoint(AcGePoint3d& point) const { return getStartPoint(point); }

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  // The mapping is worked out from the old normal before any field changes, so a non-uniform
  // scale, which would make an ellipse, is refused with the circle intact.
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  m_center.transformBy(xform);
  m_radius *= m.scale;
  m_normal = m.normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  // Two radius-long vectors at 0 and 90 degrees span the circle's plane for the full sweep.
  const AcGeVector3d u = gm::cad::DirectionInPlane(0.0, m_normal) * m_radius;
  const AcGeVector3d v = gm::cad::DirectionInPlane(std::numbers::pi / 2, m_normal) * m_radius;
  gm::cad::AddArcExtents(extents, m_center, u, v, 0.0, 2 * std::numbers::pi);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  gm::cad::WriteCircleFields(f, m_thickness, m_center, m_radius, m_normal);
  return f->status();
}

Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk ||
      !gm::cad::ReadCircleFields(f, m_thickness, m_center, m_radius, m_normal))
    return f->status();
  return f->status();
}
