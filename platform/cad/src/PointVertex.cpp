/*
 * Implements the vertex that 3D polylines, polygon meshes and polyface meshes share: a position
 * and a flag word, stored as DXF groups 10 and 70. The concrete classes add only a subclass name
 * and their kind bits, which they hand to the base constructor. Those bits are in the flags from
 * construction on and are put back after reading.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"
#include "Setters.h"

namespace gm::cad {
GM_RX_DEFINE_ABSTRACT(PointVertex, AcDbVertex)

PointVertex::PointVertex(const char* subclass, int kindFlags, const AcGePoint3d& position)
    : m_subclass(subclass), m_kindFlags(kindFlags), m_position(position), m_flags(kindFlags) {}

// Bit 16 is tested first, so a vertex with both bits, such as 32 + 16 + 8 = 56, counts as a
// control vertex.
AcDb::Vertex3dType PointVertex::vertexType() const {
  if (m_flags & 16) return AcDb::k3dControlVertex;
  if (m_flags & 8) return AcDb::k3dFitVertex;
  return AcDb::k3dSimpleVertex;
}

Acad::ErrorStatus PointVertex::setPosition(const AcGePoint3d& position) {
  GM_REQUIRE_WRITE();
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus PointVertex::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  m_position.transformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus PointVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbVertex");
  f->writeSubclass(m_subclass);
  f->writePoint(10, m_position);
  f->writeInt(70, m_flags);
  return f->status();
}

Acad::ErrorStatus PointVertex::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk) return f->status();
  f->atSubclass("AcDbVertex");
  // Without the marker of the concrete kind the reading ends here, before any field is taken.
  if (!f->expectSubclass(m_subclass)) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    switch (item.code) {
      case 10: f->readPoint(item, m_position); break;
      case 70:
        // The kind bits survive whatever the file says: a polygon mesh vertex (64) read with 16
        // ends up with 80.
        if (f->readInt16(item, m_flags)) m_flags |= m_kindFlags;
        break;
      default: f->keep(item); break;
    }
  }
  return f->status();
}
}  // namespace gm::cad

// The three classes share one record name, so the name alone does not tell which of them a record
// needs.
GM_RX_DEFINE(AcDb3dPolylineVertex, gm::cad::PointVertex, u"VERTEX")
GM_RX_DEFINE(AcDbPolygonMeshVertex, gm::cad::PointVertex, u"VERTEX")
GM_RX_DEFINE(AcDbPolyFaceMeshVertex, gm::cad::PointVertex, u"VERTEX")

// The kinds' flag bits: 32 a 3D polyline's vertex, 64 a polygon mesh's, 64 and 128 a
// polyface mesh's.
AcDb3dPolylineVertex::AcDb3dPolylineVertex() : PointVertex("AcDb3dPolylineVertex", 32, AcGePoint3d::kOrigin) {}
AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position)
    : PointVertex("AcDb3dPolylineVertex", 32, position) {}
AcDbPolygonMeshVertex::AcDbPolygonMeshVertex() : PointVertex("AcDbPolygonMeshVertex", 64, AcGePoint3d::kOrigin) {}
AcDbPolygonMeshVertex::AcDbPolygonMeshVertex(const AcGePoint3d& position)
    : PointVertex("AcDbPolygonMeshVertex", 64, position) {}
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex() : PointVertex("AcDbPolyFaceMeshVertex", 192, AcGePoint3d::kOrigin) {}
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex(const AcGePoint3d& position)
    : PointVertex("AcDbPolyFaceMeshVertex", 192, position) {}
