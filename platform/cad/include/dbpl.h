// The lightweight polyline: 2D vertices in its plane (normal and elevation) with bulges
// (tan of a quarter of a segment's included angle; positive turns counter-clockwise)
// and start and end widths per segment.
#pragma once
#include <dbcurve.h>
#include <gepnt2d.h>

#include <vector>

class AcDbPolyline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbPolyline);

 public:
  // kCoincident: the segment's ends coincide; kPoint: the polyline has one vertex;
  // kEmpty: no vertex, or an index beyond the last segment.
  enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

  AcDbPolyline();
  explicit AcDbPolyline(unsigned int numVerts);

  unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
  // index may equal numVerts() (appending); eInvalidIndex beyond.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0);
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
  // The vertex in world coordinates.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  // Sets every start and end width; getConstantWidth fails (eAmbiguousOutput) when the
  // widths differ.
  Acad::ErrorStatus setConstantWidth(double width);
  Acad::ErrorStatus getConstantWidth(double& width) const;
  bool hasWidth() const;
  SegType segType(unsigned int index) const;
  bool hasBulges() const;
  bool isOnlyLines() const { return !hasBulges(); }
  bool isClosed() const override { return m_closed; }
  void setClosed(bool closed);
  bool hasPlinegen() const { return m_plinegen; }
  void setPlinegen(bool plinegen);
  double elevation() const { return m_elevation; }
  void setElevation(double elevation);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;

  // Needs a transformation that scales the plane alike in all directions.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
  };
  std::vector<Vertex> m_vertices;
  bool m_closed = false;
  bool m_plinegen = false;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
