/*
 * Holds four signed vertex numbers for one face and exchanges them as DXF groups 71 to 74. The
 * magnitude of a number names the vertex and its sign carries the visibility of the edge, so
 * getVertexAt and isEdgeVisibleAt each read one half of the same stored value.
 */
#include <dbents.h>
#include <dbfiler.h>

#include <cstdlib>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbFaceRecord, AcDbVertex, u"VERTEX")

AcDbFaceRecord::AcDbFaceRecord() = default;

AcDbFaceRecord::AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3)
    : m_vertices{vtx0, vtx1, vtx2, vtx3} {}

Acad::ErrorStatus AcDbFaceRecord::getVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16& vertexIndex) const {
  if (faceIndex > 3) return Acad::eInvalidIndex;
  // Drops the visibility sign: a stored -3 is returned as 3.
  vertexIndex = static_cast<Adesk::Int16>(std::abs(m_vertices[faceIndex]));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::setVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16 vertexIndex) {
  GM_REQUIRE_WRITE();
  if (faceIndex > 3) return Acad::eInvalidIndex;
  // The sign is stored as given, so a negative number is how a caller hides an edge.
  m_vertices[faceIndex] = vertexIndex;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::isEdgeVisibleAt(Adesk::UInt16 faceIndex, bool& visible) const {
  if (faceIndex > 3) return Acad::eInvalidIndex;
  // Zero, an unused slot, also reports visible.
  visible = m_vertices[faceIndex] >= 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbFaceRecord");
  // The point carries no data for a face; dxfInFields reads group 10 into a throwaway variable.
  f->writePoint(10, AcGePoint3d::kOrigin);
  f->writeInt(70, 128);
  // Unused slots are left out, so a triangle held in the first three slots writes 71 to 73 and no
  // 74. The sign goes out with the number.
  for (int i = 0; i < 4; ++i)
    if (m_vertices[i] != 0) f->writeInt(71 + i, m_vertices[i]);
  return f->status();
}

Acad::ErrorStatus AcDbFaceRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk) return f->status();
  f->atSubclass("AcDbVertex");
  if (!f->expectSubclass("AcDbFaceRecord")) return f->status();
  AcDbDxfItem item;
  AcGePoint3d unused;
  int value = 0;
  while (f->nextField(item)) {
    switch (item.code) {
      case 10: f->readPoint(item, unused); break;
      case 70: f->readInt16(item, value); break;
      case 71:
      case 72:
      case 73:
      case 74:
        // Codes 71 to 74 map to slots 0 to 3, and a negative value keeps its hidden-edge meaning.
        if (f->readInt16(item, value)) m_vertices[item.code - 71] = static_cast<Adesk::Int16>(value);
        break;
      default: f->keep(item); break;
    }
  }
  return f->status();
}
