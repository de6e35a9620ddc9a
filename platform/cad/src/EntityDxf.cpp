/*
 * Reads and writes the colour groups, checks line weights and picks an entity's class from a
 * subclass marker. Groups 62 and 420 may arrive in either order: a true colour replaces an index
 * read before it and is not replaced by one read after it.
 */
#include "EntityDxf.h"

#include <dbents.h>

#include <map>

namespace gm::cad {

// Red 255, green 128, blue 0 is written to 420 as 0xFF8000.
void WriteColor(AcDbDxfFiler* f, const AcCmColor& color, bool negate) {
  const int index = color.colorIndex();
  f->writeInt(62, negate ? -index : index);
  if (color.isByColor()) f->writeInt(420, (color.red() << 16) | (color.green() << 8) | color.blue());
}

// With pNegative given, -7 sets the flag and yields index 7; without it, -7 fails the range check.
// The flag is not reset for other values, so the caller must initialise it.
bool ReadColorIndex(AcDbDxfFiler* f, const AcDbDxfItem& item, AcCmColor& color, bool* pNegative) {
  int index = 0;
  if (!f->readInt16(item, index)) return false;
  if (index < 0 && pNegative) {
    *pNegative = true;
    index = -index;
  }
  if (index < 0 || index > 256) return f->fail(item, "colour index " + std::to_string(index) + " is out of range 0..256");
  // A true colour (420) read before keeps its components.
  if (!color.isByColor()) color.setColorIndex(static_cast<Adesk::UInt16>(index));
  return true;
}

bool ReadTrueColor(AcDbDxfFiler* f, const AcDbDxfItem& item, AcCmColor& color) {
  long long rgb = 0;
  if (!f->readInt(item, rgb, 0, 0xFFFFFF)) return false;
  color.setRGB(static_cast<Adesk::UInt8>(rgb >> 16), static_cast<Adesk::UInt8>(rgb >> 8), static_cast<Adesk::UInt8>(rgb));
  return true;
}

// Only exact members of the list pass: 9 and 13 do, 10 does not.
bool ValidLineWeight(int v) {
  static const int kWeights[] = {-3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53,
                                 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int w : kWeights)
    if (w == v) return true;
  return false;
}

// The map is built on the first call and keeps the class pointers that desc() returns then.
AcRxClass* EntityClassOfSubclass(AcRxClass* pClass, std::string_view marker) {
  static const std::map<std::string_view, AcRxClass*> kinds = {
      {"AcDb2dPolyline", AcDb2dPolyline::desc()},
      {"AcDb3dPolyline", AcDb3dPolyline::desc()},
      {"AcDbPolyFaceMesh", AcDbPolyFaceMesh::desc()},
      {"AcDbPolygonMesh", AcDbPolygonMesh::desc()},
      {"AcDb2dVertex", AcDb2dVertex::desc()},
      {"AcDb3dPolylineVertex", AcDb3dPolylineVertex::desc()},
      {"AcDbPolyFaceMeshVertex", AcDbPolyFaceMeshVertex::desc()},
      {"AcDbPolygonMeshVertex", AcDbPolygonMeshVertex::desc()},
      {"AcDbFaceRecord", AcDbFaceRecord::desc()},
  };
  if (marker == "AcDbMInsertBlock") return pClass == AcDbBlockReference::desc() ? nullptr : pClass;
  const auto it = kinds.find(marker);
  return it == kinds.end() ? pClass : it->second;
}

}  // namespace gm::cad
