// The AcDbCircle subclass of a drawing file, which an arc writes and reads as well.
#pragma once
#include <dbfiler.h>
#include <gepnt3d.h>
#include <gevec3d.h>

namespace gm::cad {

// Writes the subclass marker, 39 (when not 0), the centre in the plane's object
// coordinates (10), 40 and 210 (when not the Z axis).
void WriteCircleFields(AcDbDxfFiler* f, double thickness, const AcGePoint3d& center, double radius,
                       const AcGeVector3d& normal);
// Reads the subclass up to the next marker; the centre is returned in world coordinates.
// False when the marker is missing or a field fails (the filer holds the status).
bool ReadCircleFields(AcDbDxfFiler* f, double& thickness, AcGePoint3d& center, double& radius,
                      AcGeVector3d& normal);

}  // namespace gm::cad
