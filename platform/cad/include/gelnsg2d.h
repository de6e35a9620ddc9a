/*
 * A straight segment stored as its two end points and used through the common curve interface.
 */
#pragma once
#include <gecurv2d.h>

class AcGeLineSeg2d : public AcGeCurve2d {
 public:
  /* Both ends start at the origin, so the length is zero until set is called. */
  AcGeLineSeg2d() = default;
  AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end) : m_start(start), m_end(end) {}

  AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
  /* The caller owns the new object. */
  AcGeCurve2d* copy() const override { return new AcGeLineSeg2d(*this); }
  AcGePoint2d startPoint() const override { return m_start; }
  AcGePoint2d endPoint() const override { return m_end; }
  double length() const { return m_start.distanceTo(m_end); }
  AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGePoint2d& end) {
    m_start = start;
    m_end = end;
    return *this;
  }

 private:
  AcGePoint2d m_start;
  AcGePoint2d m_end;
};
