#pragma once
#include <dbmain.h>

class AcDbCurve : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbCurve);

 public:
  virtual bool isClosed() const { return false; }
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const = 0;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const = 0;
  // The area the curve encloses: a circle's disc, the region between an arc and its
  // chord, a polyline's outline with its arc segments (closed or not, as if closed);
  // 0 for other curves.
  virtual Acad::ErrorStatus getArea(double& area) const;

 protected:
  AcDbCurve() = default;
};
