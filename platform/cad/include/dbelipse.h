// An ellipse or elliptical arc: centre, major axis (direction and half length), normal,
// minor-to-major radius ratio, and start and end parameters (0 to 2 pi for a full one).
#pragma once
#include <dbcurve.h>

class AcDbEllipse : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbEllipse);

 public:
  AcDbEllipse();
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);

  // eInvalidInput for a zero axis, a normal not perpendicular to the axis, or a ratio
  // outside (0, 1].
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                        double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d majorAxis() const { return m_majorAxis; }
  AcGeVector3d minorAxis() const;
  double radiusRatio() const { return m_radiusRatio; }
  Acad::ErrorStatus setRadiusRatio(double ratio);
  double startAngle() const { return m_startParam; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_endParam; }
  Acad::ErrorStatus setEndAngle(double angle);
  double startParam() const { return m_startParam; }
  double endParam() const { return m_endParam; }
  bool isClosed() const override;
  AcGePoint3d pointAtParam(double param) const;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGeVector3d m_majorAxis = AcGeVector3d::kXAxis;
  double m_radiusRatio = 1.0;
  double m_startParam = 0.0;
  double m_endParam = 6.28318530717958647692;
};
