/*
 * Builds a plane from a point and a normal, and tests points and other planes against it within a
 * tolerance.
 */
#include <gemat3d.h>
#include <geplane.h>

#include <cmath>

const AcGePlane AcGePlane::kXYPlane;

AcGePlane::AcGePlane(const AcGePoint3d& point, const AcGeVector3d& normal) : m_origin(point) {
  AcGeMatrix3d planeToWorld;
  planeToWorld.setToPlaneToWorld(normal);
  AcGePoint3d origin;
  AcGeVector3d zAxis;
  // The matrix's own origin is dropped, since m_origin already holds the given point.
  planeToWorld.getCoordSystem(origin, m_u, m_v, zAxis);
}

bool AcGePlane::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
  return std::fabs(signedDistanceTo(point)) <= tol.equalPoint();
}

bool AcGePlane::isCoplanarTo(const AcGePlane& other, const AcGeTol& tol) const {
  // Opposite normals still count as coplanar, because isParallelTo ignores direction.
  return normal().isParallelTo(other.normal(), tol) && isOn(other.m_origin, tol);
}
