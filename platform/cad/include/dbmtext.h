// Multiline text: its properties, and its measures from the host's layout of the
// contents with their format codes (fonts, heights, stacks, paragraphs, wrapping at the
// reference width), measured with the real fonts.
#pragma once
#include <dbmain.h>

#include <memory>
#include <string>

class AcDbMText : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbMText);

 public:
  enum AttachmentPoint {
    kTopLeft = 1, kTopCenter = 2, kTopRight = 3, kMiddleLeft = 4, kMiddleCenter = 5, kMiddleRight = 6,
    kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9
  };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

  AcDbMText();

  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& point);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // The text's x axis in world coordinates.
  AcGeVector3d direction() const { return m_direction; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
  // The angle of the direction in the text's plane (object coordinate system).
  double rotation() const;
  Acad::ErrorStatus setRotation(double angle);
  // The reference width (0: no wrapping).
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double width);
  double height() const { return m_definedHeight; }
  Acad::ErrorStatus setHeight(double height);
  double textHeight() const { return m_textHeight; }
  Acad::ErrorStatus setTextHeight(double height);
  AttachmentPoint attachment() const { return m_attachment; }
  Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
  FlowDirection flowDirection() const { return m_flowDirection; }
  Acad::ErrorStatus setFlowDirection(FlowDirection direction);
  AcDbObjectId textStyle() const { return m_styleId; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId styleId);
  // A malloc'ed copy of the contents with their format codes (acutDelString).
  ACHAR* contents() const;
  const ACHAR* contentsConst() const { return m_contents.c_str(); }
  Acad::ErrorStatus setContents(const ACHAR* text);
  double lineSpacingFactor() const { return m_lineSpacingFactor; }
  // 0.25 to 4.0 (eInvalidInput outside).
  Acad::ErrorStatus setLineSpacingFactor(double factor);
  AcDb::LineSpacingStyle lineSpacingStyle() const { return m_lineSpacingStyle; }
  Acad::ErrorStatus setLineSpacingStyle(AcDb::LineSpacingStyle style);

  // The laid-out text's width (its widest line) and height (top of the first line to the
  // bottom of the last).
  double actualWidth() const;
  double actualHeight() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The box of the laid-out lines, placed by attachment, direction and location;
  // eInvalidExtents for empty contents.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // One single-line text per line and format (a stack gives one per part), with this
  // text's style, properties and rotation; underline and overline as %%u and %%o.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;

 private:
  // The last layout with what it was made from; a text is measured several times in a row.
  struct LayoutCache;
  std::shared_ptr<const LayoutCache> layOut() const;

  AcGePoint3d m_location;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGeVector3d m_direction = AcGeVector3d::kXAxis;
  double m_width = 0.0;
  double m_definedHeight = 0.0;
  double m_textHeight = 0.0;
  AttachmentPoint m_attachment = kTopLeft;
  FlowDirection m_flowDirection = kLtoR;
  AcDbObjectId m_styleId;
  std::u16string m_contents;
  double m_lineSpacingFactor = 1.0;
  AcDb::LineSpacingStyle m_lineSpacingStyle = AcDb::kAtLeast;
  mutable std::shared_ptr<const LayoutCache> m_pLayout;
};
