/*
 * Writes and reads the fields of a circle, turning the centre from world to plane coordinates on
 * the way out and back again on the way in.
 */
#include "CircleDxf.h"

#include <gemat3d.h>

#include "Geometry.h"

namespace gm::cad {

void WriteCircleFields(AcDbDxfFiler* f, double thickness, const AcGePoint3d& center, double radius,
                       const AcGeVector3d& normal) {
  f->writeSubclass("AcDbCircle");
  if (thickness != 0.0) f->writeDouble(39, thickness);
  f->writePoint(10, AcGeMatrix3d::worldToPlane(normal) * center);
  f->writeDouble(40, radius);
  if (normal != AcGeVector3d::kZAxis) f->writeVector(210, normal);
}

// Thickness and normal keep the caller's values when 39 or 210 is absent, so set them to 0 and the
// Z axis first.
bool ReadCircleFields(AcDbDxfFiler* f, double& thickness, AcGePoint3d& center, double& radius,
                      AcGeVector3d& normal) {
  if (!f->expectSubclass("AcDbCircle")) return false;
  AcDbDxfItem item;
  AcGePoint3d ocsCenter;
  while (f->nextField(item)) {
    switch (item.code) {
      case 39: f->readDouble(item, thickness); break;
      case 10: f->readPoint(item, ocsCenter); break;
      case 40: f->readDouble(item, radius); break;
      case 210:
        if (f->readVector(item, normal) && CheckNormal(normal, normal) != Acad::eOk) f->fail(item, "a zero normal");
        break;
      default: f->keep(item); break;
    }
  }
  // Converted after the loop, since the normal may be read after the centre.
  center = AcGeMatrix3d::planeToWorld(normal) * ocsCenter;
  return f->status() == Acad::eOk;
}

}  // namespace gm::cad
