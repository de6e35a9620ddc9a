/*
 * Stores one vertex of a 2D polyline: its position, the bulge and widths of the segment it starts,
 * and flags that tell how it came about. The setters and the reader both reject negative widths.
 * The polyline reads the type from the flags to decide which vertices are drawn.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE_ABSTRACT(AcDbVertex, AcDbEntity)
GM_RX_DEFINE(AcDb2dVertex, AcDbVertex, u"VERTEX")

AcDb2dVertex::AcDb2dVertex() = default;

AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth)
    : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth) {}

// The order of the tests settles combined flags: a control point is reported as such whatever else
// is set, and flags 9 (8 and 1) give a spline fit vertex.
AcDb::Vertex2dType AcDb2dVertex::vertexType() const {
  // Flags: 1 made by curve fitting, 8 made by spline fitting, 16 a spline's control point.
  if (m_flags & 16) return AcDb::k2dSplineCtlVertex;
  if (m_flags & 8) return AcDb::k2dSplineFitVertex;
  if (m_flags & 1) return AcDb::k2dCurveFitVertex;
  return AcDb::k2dVertex;
}

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& position) {
  GM_REQUIRE_WRITE();
  // The z is stored, but the polyline uses its own elevation instead when it places the vertex.
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setBulge(double bulge) {
  GM_REQUIRE_WRITE();
  m_bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setStartWidth(double width) {
  GM_REQUIRE_WRITE();
  if (width < 0) return Acad::eInvalidInput;
  m_startWidth = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setEndWidth(double width) {
  GM_REQUIRE_WRITE();
  if (width < 0) return Acad::eInvalidInput;
  m_endWidth = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbVertex");
  f->writeSubclass("AcDb2dVertex");
  f->writePoint(10, m_position);
  if (m_startWidth != 0.0) f->writeDouble(40, m_startWidth);
  if (m_endWidth != 0.0) f->writeDouble(41, m_endWidth);
  if (m_bulge != 0.0) f->writeDouble(42, m_bulge);
  f->writeInt(70, m_flags);
  // Flag 2 says that the vertex has a tangent direction; without it the angle is not written, even
  // if one is stored.
  if (m_flags & 2) f->writeAngle(50, m_tangent);
  return f->status();
}

Acad::ErrorStatus AcDb2dVertex::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk) return f->status();
  // The result is not checked, so a record without this marker is still read; the next marker is
  // required.
  f->atSubclass("AcDbVertex");
  if (!f->expectSubclass("AcDb2dVertex")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    switch (item.code) {
      case 10: f->readPoint(item, m_position); break;
      case 40:
        if (f->readDouble(item, m_startWidth) && m_startWidth < 0) f->fail(item, "a negative start width");
        break;
      case 41:
        if (f->readDouble(item, m_endWidth) && m_endWidth < 0) f->fail(item, "a negative end width");
        break;
      case 42: f->readDouble(item, m_bulge); break;
      // Stored whether or not flag 2 has been read yet, since the groups may come in any order.
      case 50: f->readAngle(item, m_tangent); break;
      case 70: f->readInt16(item, m_flags); break;
      default: f->keep(item); break;
    }
  }
  return f->status();
}
