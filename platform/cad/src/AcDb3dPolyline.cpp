/*
 * Models a polyline in space as an owned sequence of vertex entities plus a word of flags and a
 * curve type. Geometry queries go through drawnPoints, which leaves out spline control vertices,
 * while transforms, ownership and entry into a database are handed on to the vertex sequence. The
 * DXF methods carry the polyline's own fields alone, and acceptsSequenceItem decides which of the
 * entities that come after them may join.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDb3dPolyline, AcDbCurve, u"POLYLINE")

AcDb3dPolyline::AcDb3dPolyline() = default;

// The flag word always has 8, with 1 added when closed and 4 when the type is a spline fit. A
// closed cubic polyline gets 8 | 1 | 4 = 13 and curve type 6; an open simple one gets 8 and 0.
AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : m_polyType(type),
      m_flags(8 | (closed ? 1 : 0) | (type == AcDb::k3dSimplePoly ? 0 : 4)),
      m_curveType(type == AcDb::k3dQuadSplinePoly ? 5 : type == AcDb::k3dCubicSplinePoly ? 6 : 0) {
  for (int i = 0; i < vertices.length(); ++i) {
    AcDbObjectId unused;
    m_vertices.append(this, unused, new AcDb3dPolylineVertex(vertices[i]));
  }
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
  GM_REQUIRE_WRITE();
  m_flags |= 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
  GM_REQUIRE_WRITE();
  m_flags &= ~1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* pVertex) {
  AcDbObjectId vertexId;
  return appendVertex(vertexId, pVertex);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& vertexId, AcDb3dPolylineVertex* pVertex) {
  return m_vertices.append(this, vertexId, pVertex);
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const { return m_vertices.newIterator(); }

// Control vertices shape a fitted curve but do not lie on it, so they are dropped here; the rest
// keep their order in the sequence.
AcGePoint3dArray AcDb3dPolyline::drawnPoints() const {
  AcGePoint3dArray points;
  for (AcDbEntity* pItem : m_vertices.items())
    if (auto* pVertex = AcDb3dPolylineVertex::cast(pItem); pVertex && pVertex->vertexType() != AcDb::k3dControlVertex)
      points.append(pVertex->position());
  return points;
}

Acad::ErrorStatus AcDb3dPolyline::getStartPoint(AcGePoint3d& point) const {
  const AcGePoint3dArray points = drawnPoints();
  if (points.isEmpty()) return Acad::eDegenerateGeometry;
  point = points.first();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndPoint(AcGePoint3d& point) const {
  const AcGePoint3dArray points = drawnPoints();
  if (points.isEmpty()) return Acad::eDegenerateGeometry;
  // A closed polyline through A, B and C runs back to A, so its end point is the first one and not
  // C.
  point = isClosed() ? points.first() : points.last();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  return m_vertices.modifyItems([&](AcDbEntity* pItem) { pItem->transformBy(xform); });
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const {
  // The box is emptied first, so nothing the caller had in it survives, even when there are no
  // points and the call fails.
  extents = AcDbExtents();
  const AcGePoint3dArray points = drawnPoints();
  extents.addPoints(points);
  return points.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDb3dPolyline::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbCurve::getOwnedIds(ids);
  m_vertices.getOwnedIds(ids);
}

Acad::ErrorStatus AcDb3dPolyline::subAddedToDatabase(AcDbDatabase* pDb) {
  const Acad::ErrorStatus es = AcDbCurve::subAddedToDatabase(pDb);
  // Vertices made by the constructor are held before any database exists; this is where they enter
  // it along with their owner.
  m_vertices.addToDatabase(this, pDb);
  return es;
}

bool AcDb3dPolyline::acceptsSequenceItem(const AcDbEntity* pEntity) const {
  return AcDb3dPolylineVertex::cast(pEntity) != nullptr;
}

Acad::ErrorStatus AcDb3dPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDb3dPolyline");
  // Both 66 and the point are constants: positions live in the vertices, and the reader drops the
  // point again.
  f->writeInt(66, 1);
  f->writePoint(10, AcGePoint3d::kOrigin);
  f->writeInt(70, m_flags);
  if (m_curveType != 0) f->writeInt(75, m_curveType);
  return f->status();
}

Acad::ErrorStatus AcDb3dPolyline::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDb3dPolyline")) return f->status();
  AcDbDxfItem item;
  AcGePoint3d dummy;
  while (f->nextField(item)) {
    switch (item.code) {
      case 66: break;  // vertices follow: the reader hands them over as they come
      case 10: f->readPoint(item, dummy); break;
      case 70:
        // Bit 8 is put back whatever the file says, so a stored 1 becomes 9.
        if (f->readInt16(item, m_flags)) m_flags |= 8;
        break;
      case 75: f->readInt16(item, m_curveType); break;
      default: f->keep(item); break;
    }
  }
  // Flag 4: fitted to a spline of the kind 75 names (5 quadratic, 6 cubic).
  m_polyType = !(m_flags & 4) ? AcDb::k3dSimplePoly : m_curveType == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly;
  // The type is settled after the loop because 70 and 75 may come in either order. Flags 12 with
  // curve type 5 give the quadratic spline.
  return f->status();
}
