// A circular arc in the plane. Angles are measured from the reference vector,
// counter-clockwise, or clockwise for a clockwise arc; the arc runs from the
// start angle to the end angle in its own sense.
#pragma once
#include <gecurv2d.h>

class AcGeCircArc2d : public AcGeCurve2d {
 public:
  AcGeCircArc2d();
  // A full circle.
  AcGeCircArc2d(const AcGePoint2d& center, double radius);
  AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  // The arc through three points (start, a point on the arc, end); collinear points give a zero radius.
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
  // The arc between two points with a polyline bulge (tan of a quarter of the included angle).
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge, bool bulgeFlag = true);

  AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
  AcGeCurve2d* copy() const override { return new AcGeCircArc2d(*this); }
  AcGePoint2d startPoint() const override { return pointAt(m_startAngle); }
  AcGePoint2d endPoint() const override { return pointAt(m_endAngle); }

  AcGePoint2d center() const { return m_center; }
  double radius() const { return m_radius; }
  double startAng() const { return m_startAngle; }
  double endAng() const { return m_endAngle; }
  bool isClockWise() const { return m_clockwise; }
  AcGeVector2d refVec() const { return m_refVec; }
  bool isClosed() const;
  // The point at an angle measured in the arc's own sense from its reference vector.
  AcGePoint2d pointAt(double angle) const;

  AcGeCircArc2d& setCenter(const AcGePoint2d& center);
  AcGeCircArc2d& setRadius(double radius);
  AcGeCircArc2d& setAngles(double startAngle, double endAngle);
  AcGeCircArc2d& setRefVec(const AcGeVector2d& refVec);
  AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
  AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                     const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge, bool bulgeFlag = true);

 private:
  AcGePoint2d m_center;
  double m_radius = 1.0;
  double m_startAngle = 0.0;
  double m_endAngle;
  AcGeVector2d m_refVec = AcGeVector2d::kXAxis;
  bool m_clockwise = false;
};
