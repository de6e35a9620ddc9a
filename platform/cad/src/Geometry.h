// Plane helpers shared by the planar entities.
#pragma once
#include <dbmain.h>

namespace gm::cad {

// How a transformation maps a plane with this normal: the new normal (so that the
// plane's counter-clockwise sense is kept), the scale of lengths in it, and whether it
// scales all directions of the plane alike.
struct PlaneMapping {
  AcGeVector3d normal;
  double scale = 1.0;
  bool uniform = true;
};
PlaneMapping MapPlane(const AcGeMatrix3d& xform, const AcGeVector3d& normal);

// The angle of a world direction in the object coordinate system of a plane.
double AngleInPlane(const AcGeVector3d& direction, const AcGeVector3d& normal);
// The world direction at an angle in the plane's object coordinate system.
AcGeVector3d DirectionInPlane(double angle, const AcGeVector3d& normal);

// Adds the box of a circular or elliptical arc c + u cos t + v sin t, t from t0 to t1.
void AddArcExtents(AcDbExtents& ext, const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0,
                   double t1);

// A unit normal, or an error for a zero vector.
Acad::ErrorStatus CheckNormal(const AcGeVector3d& normal, AcGeVector3d& unit);

}  // namespace gm::cad
