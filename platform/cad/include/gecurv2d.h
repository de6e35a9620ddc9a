// Base of the 2D curves that hatch boundaries are built from.
#pragma once
#include <gepnt2d.h>

class AcGeCurve2d {
 public:
  virtual ~AcGeCurve2d() = default;
  virtual AcGe::EntityId type() const = 0;
  bool isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity2d || id == AcGe::kCurve2d || id == type(); }
  virtual AcGeCurve2d* copy() const = 0;
  virtual AcGePoint2d startPoint() const = 0;
  virtual AcGePoint2d endPoint() const = 0;
};
