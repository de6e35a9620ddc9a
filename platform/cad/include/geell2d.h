// An elliptical arc in the plane; the angles are parameters of the ellipse.
#pragma once
#include <gecurv2d.h>

// The end points are not stored: startPoint and endPoint evaluate pointAt at the two stored
// parameters, so they follow any change made through set.
class AcGeEllipArc2d : public AcGeCurve2d {
 public:
  AcGeEllipArc2d();
  AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                 double majorRadius, double minorRadius);
  AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);

  AcGe::EntityId type() const override { return AcGe::kEllipArc2d; }
  // Allocated with new and owned by the caller, who can delete it through the base pointer because
  // AcGeCurve2d has a virtual destructor.
  AcGeCurve2d* copy() const override { return new AcGeEllipArc2d(*this); }
  AcGePoint2d startPoint() const override { return pointAt(m_startAngle); }
  AcGePoint2d endPoint() const override { return pointAt(m_endAngle); }

  AcGePoint2d center() const { return m_center; }
  AcGeVector2d majorAxis() const { return m_majorAxis; }
  AcGeVector2d minorAxis() const { return m_minorAxis; }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_startAngle; }
  double endAng() const { return m_endAngle; }
  // Counter-clockwise unless the minor axis points to the right of the major axis.
  bool isClockWise() const;
  // The parameter equals the polar angle only on the axes or with equal radii: for radii 4 and 2,
  // parameter pi/4 gives about (2.83, 1.41) along the axes, a direction near 26.6 degrees.
  AcGePoint2d pointAt(double parameter) const;

  AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle, double endAngle);

 private:
  AcGePoint2d m_center;
  AcGeVector2d m_majorAxis = AcGeVector2d::kXAxis;
  AcGeVector2d m_minorAxis = AcGeVector2d::kYAxis;
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_startAngle = 0.0;
  // No default value here, so every constructor must set it before endPoint reads it.
  double m_endAngle;
};
