/*
 * Places a picture in the drawing as a parallelogram: an origin corner and two edge vectors that
 * span the whole picture, not one pixel. The pixel counts are not held here; they come from the
 * definition that m_imageDefId names, so imageSize() and the DXF output depend on that object. DXF
 * stores the edges per pixel: dxfOutFields divides them by the pixel counts and dxfInFields
 * multiplies them back. The setters ask for write access first and leave the old value in place
 * when they refuse a new one.
 */
#include <dbfiler.h>
#include <imgdef.h>
#include <imgent.h>

#include "DatabaseAccess.h"
#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE_ABSTRACT(AcDbImage, AcDbEntity)
GM_RX_DEFINE(AcDbRasterImage, AcDbImage, u"IMAGE")

AcDbRasterImage::AcDbRasterImage() = default;

// The id has to resolve to an image definition at the moment of the call, so the definition must
// be in the database before it is linked.
Acad::ErrorStatus AcDbRasterImage::setImageDefId(AcDbObjectId imageId) {
  GM_REQUIRE_WRITE();
  if (!AcDbRasterImageDef::cast(DatabaseAccess::Object(imageId))) return Acad::eInvalidInput;
  m_imageDefId = imageId;
  return Acad::eOk;
}

// Taken without a type check, unlike the definition id. A null id is accepted as well; getOwnedIds
// then reports no reactor.
Acad::ErrorStatus AcDbRasterImage::setReactorId(AcDbObjectId reactorId) {
  GM_REQUIRE_WRITE();
  m_reactorId = reactorId;
  return Acad::eOk;
}

bool AcDbRasterImage::setOrientation(const AcGePoint3d& origin, const AcGeVector3d& uCorner, const AcGeVector3d& vOnPlane) {
  if (!assertWriteEnabled()) return false;
  // Such vectors would flatten the picture to a line or a point. They need not be perpendicular or
  // equally long.
  if (uCorner.isZeroLength() || vOnPlane.isZeroLength() || uCorner.isParallelTo(vOnPlane)) return false;
  m_origin = origin;
  m_u = uCorner;
  m_v = vOnPlane;
  return true;
}

void AcDbRasterImage::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const {
  origin = m_origin;
  u = m_u;
  v = m_v;
}

// Pixel columns and rows, or (0, 0) when the definition cannot be found.
AcGeVector2d AcDbRasterImage::imageSize(bool) const {
  if (auto* pDef = DatabaseAccess::ObjectAs<AcDbRasterImageDef>(m_imageDefId)) return pDef->size();
  return AcGeVector2d(0, 0);
}

Acad::ErrorStatus AcDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value) {
  GM_REQUIRE_WRITE();
  // Touches just the bits of the option: with options 5, clearing option 4 gives 5 & ~4 = 1.
  m_displayOptions = value ? (m_displayOptions | option) : (m_displayOptions & ~option);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setBrightness(Adesk::Int8 value) {
  GM_REQUIRE_WRITE();
  // Both ends are allowed; readFrameField applies the same range to codes 281 to 283.
  if (value < 0 || value > 100) return Acad::eInvalidInput;
  m_brightness = value;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setContrast(Adesk::Int8 value) {
  GM_REQUIRE_WRITE();
  if (value < 0 || value > 100) return Acad::eInvalidInput;
  m_contrast = value;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setFade(Adesk::Int8 value) {
  GM_REQUIRE_WRITE();
  if (value < 0 || value > 100) return Acad::eInvalidInput;
  m_fade = value;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  // The origin is a point and takes the whole transform; the edges are vectors, which a
  // translation leaves alone. A move by (5, 0, 0) shifts the origin and keeps the size.
  m_origin.transformBy(xform);
  m_u = xform * m_u;
  m_v = xform * m_v;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  // The edges are straight, so four corners are enough: origin (1, 1), u (4, 0) and v (0, 3) give
  // a box from (1, 1) to (5, 4).
  extents.addPoint(m_origin);
  extents.addPoint(m_origin + m_u);
  extents.addPoint(m_origin + m_v);
  extents.addPoint(m_origin + m_u + m_v);
  return Acad::eOk;
}

void AcDbRasterImage::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbImage::getOwnedIds(ids);
  if (!m_reactorId.isNull()) ids.append(m_reactorId);
}

void AcDbRasterImage::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  AcDbImage::getHardReferenceIds(ids);
  if (!m_imageDefId.isNull()) ids.append(m_imageDefId);
}

Acad::ErrorStatus AcDbRasterImage::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  // The file keeps the vectors of one pixel; an image without a known size counts as one pixel.
  AcGeVector2d size = imageSize();
  // Written as a negation so that a NaN also falls back to one pixel, and the divisions below have
  // no zero divisor.
  if (!(size.x > 0 && size.y > 0)) size.set(1, 1);
  f->writeSubclass("AcDbRasterImage");
  f->writeInt(90, 0);
  f->writePoint(10, m_origin);
  // An edge 800 long over 400 pixels is written as 2; dxfInFields turns it back into 2 * 400 =
  // 800.
  f->writeVector(11, m_u / size.x);
  f->writeVector(12, m_v / size.y);
  f->writePoint2d(13, AcGePoint2d(size.x, size.y));
  f->writeObjectId(340, m_imageDefId);
  f->writeInt(70, m_displayOptions);
  f->writeInt(280, 0);
  f->writeInt(281, m_brightness);
  f->writeInt(282, m_contrast);
  f->writeInt(283, m_fade);
  f->writeObjectId(360, m_reactorId);
  // A clip boundary read from a file is kept as it came; a new image gets the whole picture.
  if (f->hasKeptFields()) return f->status();
  f->writeInt(71, 1);
  f->writeInt(91, 2);
  // Whole numbers are pixel centres, so a 400 by 300 picture runs from (-0.5, -0.5) to (399.5,
  // 299.5).
  f->writePoint2d(14, AcGePoint2d(-0.5, -0.5));
  f->writePoint2d(14, AcGePoint2d(size.x - 0.5, size.y - 0.5));
  f->writeInt(290, 0);
  return f->status();
}

// True means the code belongs to the frame, not that its value was good; errors are reported
// through the filer.
bool AcDbRasterImage::readFrameField(AcDbDxfFiler* f, const AcDbDxfItem& item, AcGeVector3d& uPixel,
                                     AcGeVector3d& vPixel, AcGePoint2d& size) {
  int value = 0;
  switch (item.code) {
    case 10: f->readPoint(item, m_origin); return true;
    case 11: f->readVector(item, uPixel); return true;
    case 12: f->readVector(item, vPixel); return true;
    case 13:
      if (f->readPoint2d(item, size) && !(size.x > 0 && size.y > 0)) f->fail(item, "an image size must be positive");
      return true;
    case 70: f->readInt16(item, m_displayOptions); return true;
    case 90:   // the class version
    case 280:  // clipping state: written from the clip boundary
      // Read and dropped, because dxfOutFields writes its own 90 and 280. Left to the caller, they
      // would be kept as unknown fields.
      f->readInt16(item, value);
      return true;
    case 281:
    case 282:
    case 283:
      if (f->readInt16(item, value) && (value < 0 || value > 100)) f->fail(item, "a value out of range 0..100");
      (item.code == 281 ? m_brightness : item.code == 282 ? m_contrast : m_fade) = static_cast<Adesk::Int8>(value);
      return true;
    default: return false;
  }
}

Acad::ErrorStatus AcDbRasterImage::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbRasterImage")) return f->status();
  AcDbDxfItem item;
  // Used for codes the file leaves out: one pixel of one unit each way.
  AcGeVector3d uPixel = AcGeVector3d::kXAxis, vPixel = AcGeVector3d::kYAxis;
  AcGePoint2d size(1, 1);
  while (f->nextField(item)) {
    if (readFrameField(f, item, uPixel, vPixel, size)) continue;
    switch (item.code) {
      case 340: f->readObjectId(item, m_imageDefId); break;
      case 360: f->readObjectId(item, m_reactorId); break;
      default: f->keep(item); break;
    }
  }
  // Scaled after the loop, because the size (13) may follow the vectors (11, 12).
  m_u = uPixel * size.x;
  m_v = vPixel * size.y;
  return f->status();
}
