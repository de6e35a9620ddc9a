/*
 * Implements a polyline whose vertices are separate objects held in m_vertices, all lying in one
 * plane given by the normal and the elevation. Vertex positions are stored in plane coordinates;
 * vertexPosition turns them into world points, and end points, extents and transformation all
 * build on it. The polyline's record holds only its own fields, and its vertices are handed over
 * separately. The type is stored next to the flags and curve kind it corresponds to, so the
 * constructor and the reader must set them consistently.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDb2dPolyline, AcDbCurve, u"POLYLINE")

AcDb2dPolyline::AcDb2dPolyline() = default;

// Derives the stored flags from the arguments: 1 for closed, 2 for curve fitted, 4 for a spline,
// whose kind goes to m_curveType. A closed cubic spline thus gets flags 5 and curve type 6.
AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation, bool closed,
                               double defStartWidth, double defEndWidth, const AcGeDoubleArray* pBulges)
    : m_polyType(type),
      m_flags((closed ? 1 : 0) | (type == AcDb::k2dFitCurvePoly ? 2 : type == AcDb::k2dSimplePoly ? 0 : 4)),
      m_curveType(type == AcDb::k2dQuadSplinePoly ? 5 : type == AcDb::k2dCubicSplinePoly ? 6 : 0),
      m_defaultStartWidth(defStartWidth),
      m_defaultEndWidth(defEndWidth),
      m_elevation(elevation) {
  for (int i = 0; i < vertices.length(); ++i) {
    // The bulge list may be null or shorter than the vertex list; vertices beyond it get straight
    // segments. The z of the given points is dropped in favour of the elevation.
    const double bulge = pBulges && i < pBulges->length() ? (*pBulges)[i] : 0.0;
    AcDbObjectId unused;
    m_vertices.append(this, unused,
                      new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, elevation), bulge, defStartWidth,
                                       defEndWidth));
  }
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
  GM_REQUIRE_WRITE();
  m_flags |= 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
  GM_REQUIRE_WRITE();
  m_flags &= ~1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double width) {
  GM_REQUIRE_WRITE();
  if (width < 0) return Acad::eInvalidInput;
  // Only the default changes; vertices already in the polyline keep their own widths.
  m_defaultStartWidth = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double width) {
  GM_REQUIRE_WRITE();
  if (width < 0) return Acad::eInvalidInput;
  m_defaultEndWidth = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
  GM_REQUIRE_WRITE();
  // The vertices need no update: vertexPosition takes the height from here and not from their z,
  // so this moves the whole polyline.
  m_elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setThickness(double thickness) {
  GM_REQUIRE_WRITE();
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* pVertex) {
  AcDbObjectId vertexId;
  return appendVertex(vertexId, pVertex);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& vertexId, AcDb2dVertex* pVertex) {
  return m_vertices.append(this, vertexId, pVertex);
}

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return m_vertices.newIterator(); }

AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vertex) const {
  // The vertex's own z is ignored, which keeps every vertex in the polyline's plane.
  const AcGePoint3d p = vertex.position();
  return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elevation);
}

// World points of the vertices the curve passes through, in list order. Control points of a spline
// only shape the curve, so they are left out here and thereby from end points and extents.
AcGePoint3dArray AcDb2dPolyline::drawnPoints() const {
  AcGePoint3dArray points;
  for (AcDbEntity* pItem : m_vertices.items())
    if (auto* pVertex = AcDb2dVertex::cast(pItem); pVertex && pVertex->vertexType() != AcDb::k2dSplineCtlVertex)
      points.append(vertexPosition(*pVertex));
  return points;
}

Acad::ErrorStatus AcDb2dPolyline::getStartPoint(AcGePoint3d& point) const {
  const AcGePoint3dArray points = drawnPoints();
  if (points.isEmpty()) return Acad::eDegenerateGeometry;
  point = points.first();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getEndPoint(AcGePoint3d& point) const {
  const AcGePoint3dArray points = drawnPoints();
  if (points.isEmpty()) return Acad::eDegenerateGeometry;
  // A closed polyline ends where it starts.
  point = isClosed() ? points.first() : points.last();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  // Refused before anything is changed, since widths have a single scale factor and cannot follow
  // an uneven one.
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  const AcGeMatrix3d toNewPlane = AcGeMatrix3d::worldToPlane(m.normal);
  // The new elevation is the height of the old plane's point (0, 0, elevation) after the
  // transformation, measured along the new normal. With a Z normal, scaling by 2 about the origin
  // takes elevation 3 to 6.
  const double elevation = (toNewPlane * (xform * (toWorld * AcGePoint3d(0, 0, m_elevation)))).z;
  const Acad::ErrorStatus es = m_vertices.modifyItems([&](AcDbEntity* pItem) {
    auto* pVertex = AcDb2dVertex::cast(pItem);
    if (!pVertex) return;
    // vertexPosition still needs the old normal and elevation, so these members are replaced only
    // after all vertices are done.
    const AcGePoint3d p = toNewPlane * (xform * vertexPosition(*pVertex));
    pVertex->m_position.set(p.x, p.y, elevation);
    pVertex->m_startWidth *= m.scale;
    pVertex->m_endWidth *= m.scale;
  });
  // On failure the polyline's own fields are left as they were.
  if (es != Acad::eOk) return es;
  m_elevation = elevation;
  m_defaultStartWidth *= m.scale;
  m_defaultEndWidth *= m.scale;
  m_thickness *= m.scale;
  m_normal = m.normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  const AcGePoint3dArray points = drawnPoints();
  extents.addPoints(points);
  // Without drawn points the extents stay empty and the result says so.
  return points.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDb2dPolyline::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbCurve::getOwnedIds(ids);
  m_vertices.getOwnedIds(ids);
}

Acad::ErrorStatus AcDb2dPolyline::subAddedToDatabase(AcDbDatabase* pDb) {
  const Acad::ErrorStatus es = AcDbCurve::subAddedToDatabase(pDb);
  // The vertices follow after the base class has dealt with the polyline itself; the result
  // returned is the base class's.
  m_vertices.addToDatabase(this, pDb);
  return es;
}

// Limits what may follow this polyline's record as part of it to 2D vertices.
bool AcDb2dPolyline::acceptsSequenceItem(const AcDbEntity* pEntity) const {
  return AcDb2dVertex::cast(pEntity) != nullptr;
}

Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDb2dPolyline");
  f->writeInt(66, 1);
  // Only the z of this point carries meaning; x and y are written as 0 and ignored on reading.
  f->writePoint(10, AcGePoint3d(0, 0, m_elevation));
  // Zero thickness, widths and curve type, and a normal along Z, are left out of the record.
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  f->writeInt(70, m_flags);
  if (m_defaultStartWidth != 0.0) f->writeDouble(40, m_defaultStartWidth);
  if (m_defaultEndWidth != 0.0) f->writeDouble(41, m_defaultEndWidth);
  if (m_curveType != 0) f->writeInt(75, m_curveType);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
  return f->status();
}

Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDb2dPolyline")) return f->status();
  AcDbDxfItem item;
  AcGePoint3d dummy;
  // Groups may come in any order, so the type is worked out after the loop, when both 70 and 75
  // are known. Flag 2 wins over flag 4, and a spline of any kind other than 5 counts as cubic:
  // flags 5 with kind 6 give a closed cubic spline.
  while (f->nextField(item)) {
    switch (item.code) {
      case 66: break;  // vertices follow: the reader hands them over as they come
      case 10:
        if (f->readPoint(item, dummy)) m_elevation = dummy.z;
        break;
      case 39: f->readDouble(item, m_thickness); break;
      case 70: f->readInt16(item, m_flags); break;
      case 40:
        if (f->readDouble(item, m_defaultStartWidth) && m_defaultStartWidth < 0) f->fail(item, "a negative start width");
        break;
      case 41:
        if (f->readDouble(item, m_defaultEndWidth) && m_defaultEndWidth < 0) f->fail(item, "a negative end width");
        break;
      case 75: f->readInt16(item, m_curveType); break;
      case 210:
        // The normal is checked in place, and one that fails makes the record invalid.
        if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
          f->fail(item, "a zero normal");
        break;
      // Groups not understood here are handed to the filer to keep.
      default: f->keep(item); break;
    }
  }
  // Flags 2: fitted to a curve; 4: to a spline of the kind 75 names (5 quadratic, 6 cubic).
  m_polyType = (m_flags & 2)                            ? AcDb::k2dFitCurvePoly
               : (m_flags & 4) && m_curveType == 5      ? AcDb::k2dQuadSplinePoly
               : (m_flags & 4)                          ? AcDb::k2dCubicSplinePoly
                                                        : AcDb::k2dSimplePoly;
  return f->status();
}
