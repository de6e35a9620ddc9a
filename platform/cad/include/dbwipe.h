// A wipeout: an area that covers what lies below it in the background colour. It is an
// image without a picture whose frame is one pixel: the polygon of its clip boundary is
// what it covers. The boundary is kept in the frame's pixel coordinates, (-0.5, -0.5)
// the frame's top-left corner and (0.5, 0.5) its bottom-right, closed (the first vertex
// repeated last), as files keep it.
#pragma once
#include <gept2dar.h>
#include <gept3dar.h>
#include <imgent.h>

class AcDbWipeout : public AcDbRasterImage {
  ACRX_DECLARE_MEMBERS(AcDbWipeout);

 public:
  AcDbWipeout();

  // The wipeout covers the polygon of the points, given in the frame of the origin and
  // the two axes (a point (x, y) lies at origin + x * u + y * v); its frame is the
  // points' bounding box. eInvalidInput, with nothing changed, for fewer than three
  // points, points that span no area along an axis, or zero or parallel axes.
  Acad::ErrorStatus setFrom(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis,
                            const AcGePoint2dArray& points);
  const AcGePoint2dArray& clipBoundary() const { return m_boundary; }
  // The boundary in the drawing, closed.
  void getVertices(AcGePoint3dArray& vertices) const;

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  AcGePoint2dArray m_boundary;
};
