/*
 * Holds a polygon mesh: a sequence of vertices, its sizes in the M and N directions, and the
 * settings for smoothing. Closure and smoothing are bits of m_flags, which goes to DXF group 70 as
 * it stands. The vertices are entities of their own in m_vertices, so transforms, extents and
 * ownership are passed on to that sequence. After reading, m_type is worked out from the flags and
 * the surface type together.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbPolygonMesh, AcDbEntity, u"POLYLINE")

AcDbPolygonMesh::AcDbPolygonMesh() = default;

// Builds group 70 from its parts: 16 for a polygon mesh, 1 for closed in M, 32 for closed in N and
// 4 for smoothed. A cubic mesh closed only in M gets 16 + 1 + 4 = 21. A vertex entity is made for
// each point, in the order of the array.
AcDbPolygonMesh::AcDbPolygonMesh(AcDb::PolyMeshType type, Adesk::Int16 mSize, Adesk::Int16 nSize,
                                 const AcGePoint3dArray& vertices, bool mClosed, bool nClosed)
    : m_type(type),
      m_flags(16 | (mClosed ? 1 : 0) | (nClosed ? 32 : 0) | (type == AcDb::kSimpleMesh ? 0 : 4)),
      m_surfaceType(type),
      m_mSize(mSize),
      m_nSize(nSize) {
  for (int i = 0; i < vertices.length(); ++i) {
    AcDbObjectId unused;
    m_vertices.append(this, unused, new AcDbPolygonMeshVertex(vertices[i]));
  }
}

Acad::ErrorStatus AcDbPolygonMesh::setMSize(Adesk::Int16 size) {
  GM_REQUIRE_WRITE();
  // Zero is accepted here and in the other size and density setters; only negative values are
  // refused.
  if (size < 0) return Acad::eInvalidInput;
  m_mSize = size;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::setNSize(Adesk::Int16 size) {
  GM_REQUIRE_WRITE();
  if (size < 0) return Acad::eInvalidInput;
  m_nSize = size;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::setMSurfaceDensity(Adesk::Int16 density) {
  GM_REQUIRE_WRITE();
  if (density < 0) return Acad::eInvalidInput;
  m_mDensity = density;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::setNSurfaceDensity(Adesk::Int16 density) {
  GM_REQUIRE_WRITE();
  if (density < 0) return Acad::eInvalidInput;
  m_nDensity = density;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::makeMClosed() {
  GM_REQUIRE_WRITE();
  m_flags |= 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::makeMOpen() {
  GM_REQUIRE_WRITE();
  // Clears one bit and leaves the others: flags of 21 become 20, still a smoothed polygon mesh.
  m_flags &= ~1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::makeNClosed() {
  GM_REQUIRE_WRITE();
  m_flags |= 32;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::makeNOpen() {
  GM_REQUIRE_WRITE();
  m_flags &= ~32;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbPolygonMeshVertex* pVertex) {
  AcDbObjectId vertexId;
  return appendVertex(vertexId, pVertex);
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbObjectId& vertexId, AcDbPolygonMeshVertex* pVertex) {
  return m_vertices.append(this, vertexId, pVertex);
}

AcDbObjectIterator* AcDbPolygonMesh::vertexIterator() const { return m_vertices.newIterator(); }

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  // Every item goes through the transform, without the cast the polyface mesh needs, because this
  // sequence takes vertices only.
  return m_vertices.modifyItems([&](AcDbEntity* pItem) { pItem->transformBy(xform); });
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  for (AcDbEntity* pItem : m_vertices.items())
    if (auto* pVertex = AcDbPolygonMeshVertex::cast(pItem)) extents.addPoint(pVertex->position());
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDbPolygonMesh::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbEntity::getOwnedIds(ids);
  m_vertices.getOwnedIds(ids);
}

Acad::ErrorStatus AcDbPolygonMesh::subAddedToDatabase(AcDbDatabase* pDb) {
  const Acad::ErrorStatus es = AcDbEntity::subAddedToDatabase(pDb);
  m_vertices.addToDatabase(this, pDb);
  return es;
}

// Face records are turned away here, though both kinds of mesh are POLYLINE entities.
bool AcDbPolygonMesh::acceptsSequenceItem(const AcDbEntity* pEntity) const {
  return AcDbPolygonMeshVertex::cast(pEntity) != nullptr;
}

Acad::ErrorStatus AcDbPolygonMesh::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbPolygonMesh");
  f->writeInt(66, 1);
  // The point is a placeholder: the vertices carry the positions, and the reader parses it and
  // drops it.
  f->writePoint(10, AcGePoint3d::kOrigin);
  f->writeInt(70, m_flags);
  f->writeInt(71, m_mSize);
  f->writeInt(72, m_nSize);
  // Densities and surface type are optional groups, left out when they are 0.
  if (m_mDensity != 0) f->writeInt(73, m_mDensity);
  if (m_nDensity != 0) f->writeInt(74, m_nDensity);
  if (m_surfaceType != 0) f->writeInt(75, m_surfaceType);
  return f->status();
}

// The mesh type is settled after the loop because it needs both 70 and 75, which may come in
// either order. Flags of 20 with a 75 of 5 give a quadratic surface; the same flags with a 75 of 0
// fall through to cubic, and flags of 16 give a simple mesh whatever 75 says.
Acad::ErrorStatus AcDbPolygonMesh::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbPolygonMesh")) return f->status();
  AcDbDxfItem item;
  AcGePoint3d dummy;
  int value = 0;
  auto readCount = [&](Adesk::Int16& out) {
    // When the field cannot be read the member keeps its value. A negative number puts the filer
    // in error, which the final status reports.
    if (!f->readInt16(item, value)) return;
    if (value < 0) f->fail(item, "a negative mesh size or density");
    out = static_cast<Adesk::Int16>(value);
  };
  while (f->nextField(item)) {
    switch (item.code) {
      case 66: break;  // vertices follow: the reader hands them over as they come
      case 10: f->readPoint(item, dummy); break;
      case 70:
        // Bit 16 is set even if the file left it out, so the mesh is written back as a polygon
        // mesh.
        if (f->readInt16(item, m_flags)) m_flags |= 16;
        break;
      case 71: readCount(m_mSize); break;
      case 72: readCount(m_nSize); break;
      case 73: readCount(m_mDensity); break;
      case 74: readCount(m_nDensity); break;
      case 75: f->readInt16(item, m_surfaceType); break;
      default: f->keep(item); break;
    }
  }
  // Flag 4: smoothed, into the surface 75 names (5 quadratic, 6 cubic, 8 Bezier).
  m_type = !(m_flags & 4)          ? AcDb::kSimpleMesh
           : m_surfaceType == 5    ? AcDb::kQuadSurfaceMesh
           : m_surfaceType == 8    ? AcDb::kBezierSurfaceMesh
                                   : AcDb::kCubicSurfaceMesh;
  return f->status();
}
