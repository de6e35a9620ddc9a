#include <dbfiler.h>
#include <dbwipe.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbWipeout, AcDbRasterImage, u"WIPEOUT")

namespace {

// A file's clip boundary types: two opposite corners, or a polygon.
constexpr int kRectangleBoundary = 1;
constexpr int kPolygonBoundary = 2;

void Close(AcGePoint2dArray& points) {
  if (points.length() > 0 && points.first() != points.last()) points.append(points.first());
}

// The four corners of a rectangle given by two opposite ones, closed.
AcGePoint2dArray Corners(const AcGePoint2d& a, const AcGePoint2d& b) {
  AcGePoint2dArray corners;
  corners.append(a);
  corners.append(AcGePoint2d(b.x, a.y));
  corners.append(b);
  corners.append(AcGePoint2d(a.x, b.y));
  Close(corners);
  return corners;
}

}  // namespace

AcDbWipeout::AcDbWipeout() {
  // Shown, also when not aligned with the screen, and clipped to its boundary.
  m_displayOptions = kShow | kShowUnAligned | kClip;
  m_boundary = Corners(AcGePoint2d(-0.5, -0.5), AcGePoint2d(0.5, 0.5));
}

Acad::ErrorStatus AcDbWipeout::setFrom(const AcGePoint3d& origin, const AcGeVector3d& uAxis,
                                       const AcGeVector3d& vAxis, const AcGePoint2dArray& points) {
  GM_REQUIRE_WRITE();
  if (points.length() < 3 || uAxis.isZeroLength() || vAxis.isZeroLength() || uAxis.isParallelTo(vAxis))
    return Acad::eInvalidInput;
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (int i = 1; i < points.length(); ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  const double width = maxX - minX, height = maxY - minY;
  if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))) return Acad::eInvalidInput;
  m_origin = origin + uAxis * minX + vAxis * minY;
  m_u = uAxis * width;
  m_v = vAxis * height;
  // Pixel rows run against v: the frame's top edge (along v) is row -0.5.
  m_boundary.removeAll();
  for (const AcGePoint2d& p : points) m_boundary.append(AcGePoint2d((p.x - minX) / width - 0.5, 0.5 - (p.y - minY) / height));
  Close(m_boundary);
  return Acad::eOk;
}

void AcDbWipeout::getVertices(AcGePoint3dArray& vertices) const {
  vertices.removeAll();
  for (const AcGePoint2d& p : m_boundary) vertices.append(m_origin + m_u * (p.x + 0.5) + m_v * (0.5 - p.y));
}

Acad::ErrorStatus AcDbWipeout::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  AcGePoint3dArray vertices;
  getVertices(vertices);
  for (const AcGePoint3d& p : vertices) extents.addPoint(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbWipeout::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbWipeout");
  f->writeInt(90, 0);
  f->writePoint(10, m_origin);
  // The frame is one pixel: the vectors of a pixel are the frame's edges.
  f->writeVector(11, m_u);
  f->writeVector(12, m_v);
  f->writePoint2d(13, AcGePoint2d(1, 1));
  // No image definition and no reactor.
  f->writeObjectId(340, AcDbObjectId::kNull);
  f->writeInt(70, m_displayOptions);
  f->writeInt(280, 1);
  f->writeInt(281, m_brightness);
  f->writeInt(282, m_contrast);
  f->writeInt(283, m_fade);
  f->writeObjectId(360, AcDbObjectId::kNull);
  f->writeInt(71, kPolygonBoundary);
  f->writeInt(91, m_boundary.length());
  for (const AcGePoint2d& p : m_boundary) f->writePoint2d(14, p);
  f->writeInt(290, 0);
  return f->status();
}

Acad::ErrorStatus AcDbWipeout::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbWipeout")) return f->status();
  AcDbDxfItem item, boundaryItem;
  AcGeVector3d uPixel = AcGeVector3d::kXAxis, vPixel = AcGeVector3d::kYAxis;
  AcGePoint2d size(1, 1);
  AcGePoint2dArray vertices;
  int boundaryType = kPolygonBoundary, declared = -1, value = 0;
  AcDbObjectId ignored;
  while (f->nextField(item)) {
    if (readFrameField(f, item, uPixel, vPixel, size)) continue;
    switch (item.code) {
      // A wipeout shows no picture: whatever definition another program names is not used.
      case 340:
      case 360: f->readObjectId(item, ignored); break;
      case 71:
        boundaryItem = item;
        if (f->readInt16(item, boundaryType) && boundaryType != kRectangleBoundary && boundaryType != kPolygonBoundary)
          f->fail(item, "clip boundary type " + std::to_string(boundaryType) + " is neither 1 nor 2");
        break;
      case 91:
        if (f->readInt32(item, declared) && declared < 0) f->fail(item, "a negative number of boundary vertices");
        break;
      case 14: {
        AcGePoint2d p;
        if (f->readPoint2d(item, p)) vertices.append(p);
        break;
      }
      case 290:  // clip mode (inside)
        f->readInt16(item, value);
        break;
      default: f->keep(item); break;
    }
  }
  if (f->status() != Acad::eOk) return f->status();
  m_u = uPixel * size.x;
  m_v = vPixel * size.y;
  // Messages about the boundary as a whole name its type's line, else the object's last.
  AcDbDxfItem where = boundaryItem;
  if (where.line == 0) where.line = f->currentLine();
  if (declared >= 0 && declared != vertices.length())
    return f->fail(where, "the wipeout declares " + std::to_string(declared) + " boundary vertices and has " +
                              std::to_string(vertices.length())),
           f->status();
  if (boundaryType == kRectangleBoundary && vertices.length() == 2) vertices = Corners(vertices[0], vertices[1]);
  if (vertices.length() < 3) {
    f->noteRepair(where, "a WIPEOUT without a boundary polygon covers its whole frame");
    m_boundary = Corners(AcGePoint2d(-0.5, -0.5), AcGePoint2d(0.5, 0.5));
    return f->status();
  }
  // Pixel coordinates of a frame of any size, as those of a frame of one pixel.
  m_boundary.removeAll();
  for (const AcGePoint2d& p : vertices)
    m_boundary.append(AcGePoint2d((p.x + 0.5) / size.x - 0.5, (p.y + 0.5) / size.y - 0.5));
  Close(m_boundary);
  return f->status();
}
