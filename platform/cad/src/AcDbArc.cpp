/*
 * Models a circular arc as a centre, a radius, a normal and two angles measured in the plane of
 * that normal. The end points and the transform both rest on pointAt, which turns an angle into a
 * world point, and the extents use two radius vectors of the same plane. In DXF the circle's
 * fields come first, through helpers, and the arc's angles follow in a section of their own.
 */
#include <dbents.h>
#include <dbfiler.h>

#include <cmath>
#include <numbers>

#include "CircleDxf.h"
#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbArc, AcDbCurve, u"ARC")

AcDbArc::AcDbArc() = default;

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_center(center), m_radius(radius), m_startAngle(startAngle), m_endAngle(endAngle) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : m_center(center), m_radius(radius), m_startAngle(startAngle), m_endAngle(endAngle) {
  gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) {
  GM_REQUIRE_WRITE();
  m_center = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
  GM_REQUIRE_WRITE();
  // Written as a negated comparison so that NaN is refused along with zero and negative radii.
  if (!(radius > 0)) return Acad::eInvalidInput;
  m_radius = radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
  GM_REQUIRE_WRITE();
  m_startAngle = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
  GM_REQUIRE_WRITE();
  m_endAngle = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbArc::setThickness(double thickness) {
  GM_REQUIRE_WRITE();
  m_thickness = thickness;
  return Acad::eOk;
}

AcGePoint3d AcDbArc::pointAt(double angle) const {
  return m_center + gm::cad::DirectionInPlane(angle, m_normal) * m_radius;
}

Acad::ErrorStatus AcDbArc::getStartPoint(AcGePoint3d& point) const {
  point = pointAt(m_startAngle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndPoint(AcGePoint3d& point) const {
  point = pointAt(m_endAngle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  // Nothing has been changed yet, so a refused matrix leaves the arc as it was. Uneven scaling
  // would turn the circle into an ellipse, which these fields cannot hold.
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  // Both end points must be taken before the centre, radius and normal change, because pointAt
  // reads all three. The angles are then measured afresh from the new centre in the new plane: an
  // arc from 0 to 90 degrees about Z, turned by 90 degrees, comes out as 90 to 180.
  const AcGePoint3d start = xform * pointAt(m_startAngle);
  const AcGePoint3d end = xform * pointAt(m_endAngle);
  m_center.transformBy(xform);
  m_radius *= m.scale;
  m_normal = m.normal;
  m_startAngle = gm::cad::AngleInPlane(start - m_center, m_normal);
  m_endAngle = gm::cad::AngleInPlane(end - m_center, m_normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  // These are the radius vectors at 0 and 90 degrees, so a point of the arc at angle a is centre +
  // u cos a + v sin a.
  const AcGeVector3d u = gm::cad::DirectionInPlane(0.0, m_normal) * m_radius;
  const AcGeVector3d v = gm::cad::DirectionInPlane(std::numbers::pi / 2, m_normal) * m_radius;
  gm::cad::AddArcExtents(extents, m_center, u, v, m_startAngle, m_endAngle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  gm::cad::WriteCircleFields(f, m_thickness, m_center, m_radius, m_normal);
  f->writeSubclass("AcDbArc");
  f->writeAngle(50, m_startAngle);
  f->writeAngle(51, m_endAngle);
  return f->status();
}

Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk ||
      !gm::cad::ReadCircleFields(f, m_thickness, m_center, m_radius, m_normal))
    return f->status();
  // The circle's section has to be read to its end before this marker can be expected.
  if (!f->expectSubclass("AcDbArc")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    if (item.code == 50) f->readAngle(item, m_startAngle);
    if (item.code == 51) f->readAngle(item, m_endAngle);
  }
  return f->status();
}
