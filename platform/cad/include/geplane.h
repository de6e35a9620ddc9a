// An unbounded plane: an origin and two independent axes in it.
#pragma once
#include <gepnt3d.h>
#include <gevec3d.h>

class AcGePlane {
 public:
  // The world XY plane.
  AcGePlane() = default;
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
      : m_origin(origin), m_u(uAxis), m_v(vAxis) {}
  // The plane through the point with the normal; its axes follow the arbitrary-axis rule.
  AcGePlane(const AcGePoint3d& point, const AcGeVector3d& normal);

  AcGePoint3d pointOnPlane() const { return m_origin; }
  AcGeVector3d normal() const { return m_u.crossProduct(m_v).normal(); }
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
    origin = m_origin;
    axis1 = m_u;
    axis2 = m_v;
  }
  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
    m_origin = origin;
    m_u = uAxis;
    m_v = vAxis;
    return *this;
  }
  // Signed distance of a point from the plane along its normal.
  double signedDistanceTo(const AcGePoint3d& point) const { return (point - m_origin).dotProduct(normal()); }
  bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCoplanarTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;

  static const AcGePlane kXYPlane;

 private:
  AcGePoint3d m_origin{0, 0, 0};
  AcGeVector3d m_u{1, 0, 0};
  AcGeVector3d m_v{0, 1, 0};
};
