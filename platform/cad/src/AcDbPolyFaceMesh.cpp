/*
 * Holds a polyface mesh as one sequence, m_vertices, in which vertices and face records are mixed
 * and told apart by their class. Counting, transforming and measuring walk that sequence and pick
 * the items they need by cast. The DXF methods here handle only the header of the mesh; its items
 * are separate entities that the reader hands over one by one.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbPolyFaceMesh, AcDbEntity, u"POLYLINE")

AcDbPolyFaceMesh::AcDbPolyFaceMesh() = default;

// Counted afresh on each call, since the sequence also holds face records and its length would be
// too high.
Adesk::Int16 AcDbPolyFaceMesh::numVertices() const {
  Adesk::Int16 count = 0;
  for (AcDbEntity* pItem : m_vertices.items()) count += AcDbPolyFaceMeshVertex::cast(pItem) ? 1 : 0;
  return count;
}

Adesk::Int16 AcDbPolyFaceMesh::numFaces() const {
  Adesk::Int16 count = 0;
  for (AcDbEntity* pItem : m_vertices.items()) count += AcDbFaceRecord::cast(pItem) ? 1 : 0;
  return count;
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* pVertex) {
  // For callers that do not need the id: it is received here and dropped.
  AcDbObjectId vertexId;
  return appendVertex(vertexId, pVertex);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbObjectId& vertexId, AcDbPolyFaceMeshVertex* pVertex) {
  return m_vertices.append(this, vertexId, pVertex);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* pFace) {
  AcDbObjectId faceId;
  return appendFaceRecord(faceId, pFace);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbObjectId& faceId, AcDbFaceRecord* pFace) {
  return m_vertices.append(this, faceId, pFace);
}

AcDbObjectIterator* AcDbPolyFaceMesh::vertexIterator() const { return m_vertices.newIterator(); }

Acad::ErrorStatus AcDbPolyFaceMesh::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  return m_vertices.modifyItems([&](AcDbEntity* pItem) {
    // Face records name vertices by index and have no position of their own, so they stay as they
    // are.
    if (AcDbPolyFaceMeshVertex::cast(pItem)) pItem->transformBy(xform);
  });
}

Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  for (AcDbEntity* pItem : m_vertices.items())
    if (auto* pVertex = AcDbPolyFaceMeshVertex::cast(pItem)) extents.addPoint(pVertex->position());
  // Without a vertex the box stays empty and the call returns eInvalidExtents.
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDbPolyFaceMesh::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbEntity::getOwnedIds(ids);
  m_vertices.getOwnedIds(ids);
}

// The sequence follows the mesh into the database, so items appended earlier get there with their
// owner.
Acad::ErrorStatus AcDbPolyFaceMesh::subAddedToDatabase(AcDbDatabase* pDb) {
  const Acad::ErrorStatus es = AcDbEntity::subAddedToDatabase(pDb);
  m_vertices.addToDatabase(this, pDb);
  return es;
}

bool AcDbPolyFaceMesh::acceptsSequenceItem(const AcDbEntity* pEntity) const {
  return AcDbPolyFaceMeshVertex::cast(pEntity) || AcDbFaceRecord::cast(pEntity);
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbPolyFaceMesh");
  f->writeInt(66, 1);
  f->writePoint(10, AcGePoint3d::kOrigin);
  // 64 marks a POLYLINE as a polyface mesh. AcDbPolygonMesh uses the same entity name with 16.
  f->writeInt(70, 64);
  f->writeInt(71, numVertices());
  f->writeInt(72, numFaces());
  return f->status();
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbPolyFaceMesh")) return f->status();
  AcDbDxfItem item;
  AcGePoint3d dummy;
  int value = 0;
  while (f->nextField(item)) {
    switch (item.code) {
      case 66: break;  // vertices and faces follow: the reader hands them over as they come
      case 10: f->readPoint(item, dummy); break;
      // Flags and counts: the vertices and faces themselves say them.
      case 70:
      case 71:
      case 72: f->readInt16(item, value); break;
      default: f->keep(item); break;
    }
  }
  return f->status();
}
