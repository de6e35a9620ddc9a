// Lines, circles, arcs, single-line texts, solids, block references, and the begin and
// end markers of a block's definition.
#pragma once
#include <dbcurve.h>
#include <gescl3d.h>

#include <string>

class AcDbBlockBegin : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbBlockBegin);

 public:
  AcDbBlockBegin();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

class AcDbBlockEnd : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbBlockEnd);

 public:
  AcDbBlockEnd();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

class AcDbLine : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbLine);

 public:
  AcDbLine();
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);

  AcGePoint3d startPoint() const { return m_start; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
  AcGePoint3d endPoint() const { return m_end; }
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  AcGePoint3d m_start;
  AcGePoint3d m_end;
  double m_thickness = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

class AcDbCircle : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbCircle);

 public:
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double radius);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  bool isClosed() const override { return true; }
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;

  // Needs a transformation that scales the circle's plane alike in all directions.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  AcGePoint3d m_center;
  double m_radius = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0.0;
};

// Angles are measured in the arc's plane from the x axis of its object coordinate system,
// counter-clockwise about the normal.
class AcDbArc : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbArc);

 public:
  AcDbArc();
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double radius);
  double startAngle() const { return m_startAngle; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_endAngle; }
  Acad::ErrorStatus setEndAngle(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  AcGePoint3d pointAt(double angle) const;
  AcGePoint3d m_center;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0.0;
};

// A single-line text. position() is the insertion point; alignmentPoint() the second
// point that justifications other than left/base use. Points are in world coordinates.
class AcDbText : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbText);

 public:
  AcDbText();
  AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
           double height = 0.0, double rotation = 0.0);

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGePoint3d alignmentPoint() const { return m_alignmentPoint; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
  bool isDefaultAlignment() const { return m_horizontalMode == AcDb::kTextLeft && m_verticalMode == AcDb::kTextBase; }
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double angle);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  double height() const { return m_height; }
  Acad::ErrorStatus setHeight(double height);
  double widthFactor() const { return m_widthFactor; }
  Acad::ErrorStatus setWidthFactor(double factor);
  bool isMirroredInX() const { return (m_generation & 2) != 0; }
  Acad::ErrorStatus mirrorInX(bool mirror);
  bool isMirroredInY() const { return (m_generation & 4) != 0; }
  Acad::ErrorStatus mirrorInY(bool mirror);
  AcDb::TextHorzMode horizontalMode() const { return m_horizontalMode; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
  AcDb::TextVertMode verticalMode() const { return m_verticalMode; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
  // A malloc'ed copy (acutDelString) / the entity's own text.
  ACHAR* textString() const;
  const ACHAR* textStringConst() const { return m_text.c_str(); }
  Acad::ErrorStatus setTextString(const ACHAR* text);
  AcDbObjectId textStyle() const { return m_styleId; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId styleId);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The box of the text from its baseline to its capital height, measured with the
  // style's font and placed by the justification.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;
  // The entity's groups and the first "AcDbText" section, which attribute definitions
  // share; the second section is the text's own.
  void dxfOutTextSection(AcDbDxfFiler* pFiler) const;

 private:
  AcGePoint3d m_position;
  AcGePoint3d m_alignmentPoint;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0.0;
  double m_oblique = 0.0;
  double m_rotation = 0.0;
  double m_height = 0.0;
  double m_widthFactor = 1.0;
  int m_generation = 0;
  AcDb::TextHorzMode m_horizontalMode = AcDb::kTextLeft;
  AcDb::TextVertMode m_verticalMode = AcDb::kTextBase;
  std::u16string m_text;
  AcDbObjectId m_styleId;
};

// An attribute definition of a block: a text (its default value) with a tag, a prompt
// and the flags invisible (1), constant (2), verifiable (4) and preset (8).
class AcDbAttributeDefinition : public AcDbText {
  ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);

 public:
  AcDbAttributeDefinition();
  AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, const ACHAR* prompt,
                          AcDbObjectId style = AcDbObjectId::kNull);

  // Malloc'ed copies (acutDelString) / the definition's own texts.
  ACHAR* tag() const;
  const ACHAR* tagConst() const { return m_tag.c_str(); }
  // An empty tag or one holding a space is refused (eInvalidInput).
  Acad::ErrorStatus setTag(const ACHAR* tag);
  ACHAR* prompt() const;
  const ACHAR* promptConst() const { return m_prompt.c_str(); }
  Acad::ErrorStatus setPrompt(const ACHAR* prompt);
  bool isInvisible() const { return (m_attFlags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool value);
  bool isConstant() const { return (m_attFlags & 2) != 0; }
  Acad::ErrorStatus setConstant(bool value);
  bool isVerifiable() const { return (m_attFlags & 4) != 0; }
  Acad::ErrorStatus setVerifiable(bool value);
  bool isPreset() const { return (m_attFlags & 8) != 0; }
  Acad::ErrorStatus setPreset(bool value);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  Acad::ErrorStatus setFlag(int flag, bool value);
  std::u16string m_tag;
  std::u16string m_prompt;
  int m_attFlags = 0;
};

// A filled quadrilateral (a triangle when the last two points coincide). Points 0..3 in
// the host's order: for a rectangle top-left, top-right, bottom-left, bottom-right.
class AcDbSolid : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbSolid);

 public:
  AcDbSolid();
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3);
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);

  Acad::ErrorStatus getPointAt(Adesk::UInt16 index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(Adesk::UInt16 index, const AcGePoint3d& point);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  AcGePoint3d m_points[4];  // world coordinates
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0.0;
};

class AcDbBlockReference : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbBlockReference);

 public:
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);

  AcDbObjectId blockTableRecord() const { return m_blockId; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId blockId);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeScale3d scaleFactors() const { return m_scale; }
  // Zero factors are refused (eInvalidInput).
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // Block coordinates (less the block's origin) to world coordinates.
  AcGeMatrix3d blockTransform() const;
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& xform);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The extents of the block's entities, transformed; eInvalidExtents for an empty block.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;

 private:
  AcDbObjectId m_blockId;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  double m_rotation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
