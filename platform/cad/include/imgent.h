// A raster image placed in the drawing: origin (lower-left corner) and the u and v vectors
// of its bottom and left edges over the whole image.
#pragma once
#include <dbmain.h>
#include <gevec2d.h>

struct AcDbDxfItem;

class AcDbImage : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbImage);

 protected:
  AcDbImage() = default;
};

class AcDbRasterImage : public AcDbImage {
  ACRX_DECLARE_MEMBERS(AcDbRasterImage);

 public:
  enum ImageDisplayOpt { kShow = 1, kShowUnAligned = 2, kClip = 4, kTransparent = 8 };

  AcDbRasterImage();

  AcDbObjectId imageDefId() const { return m_imageDefId; }
  Acad::ErrorStatus setImageDefId(AcDbObjectId imageId);
  AcDbObjectId reactorId() const { return m_reactorId; }
  Acad::ErrorStatus setReactorId(AcDbObjectId reactorId);
  // False (nothing changes) when u and v are zero or parallel.
  bool setOrientation(const AcGePoint3d& origin, const AcGeVector3d& uCorner, const AcGeVector3d& vOnPlane);
  void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
  // The pixel size of the definition (0, 0 without one).
  AcGeVector2d imageSize(bool bGetCachedValue = false) const;
  Acad::ErrorStatus setDisplayOpt(ImageDisplayOpt option, bool value);
  bool isSetDisplayOpt(ImageDisplayOpt option) const { return (m_displayOptions & option) != 0; }
  Adesk::Int8 brightness() const { return m_brightness; }
  Acad::ErrorStatus setBrightness(Adesk::Int8 value);
  Adesk::Int8 contrast() const { return m_contrast; }
  Acad::ErrorStatus setContrast(Adesk::Int8 value);
  Adesk::Int8 fade() const { return m_fade; }
  Acad::ErrorStatus setFade(Adesk::Int8 value);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;
  // Reads a group that every image record has: the origin, the vectors of one pixel,
  // the image size in pixels, the display options, the class version, the clipping
  // state, brightness, contrast and fade. False, consuming nothing, for other groups.
  bool readFrameField(AcDbDxfFiler* pFiler, const AcDbDxfItem& item, AcGeVector3d& uPixel, AcGeVector3d& vPixel,
                      AcGePoint2d& size);

  AcDbObjectId m_imageDefId;
  AcDbObjectId m_reactorId;
  AcGePoint3d m_origin;
  AcGeVector3d m_u = AcGeVector3d::kXAxis;
  AcGeVector3d m_v = AcGeVector3d::kYAxis;
  int m_displayOptions = kShow | kShowUnAligned;
  Adesk::Int8 m_brightness = 50;
  Adesk::Int8 m_contrast = 50;
  Adesk::Int8 m_fade = 0;
};
