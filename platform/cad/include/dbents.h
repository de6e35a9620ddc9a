// Lines, circles, arcs, single-line texts, solids, block references, and the begin and
// end markers of a block's definition.
#pragma once
#include <dbcurve.h>
#include <gescl3d.h>
#include <gedblar.h>
#include <gm/EntitySequence.h>

#include <string>

struct AcDbDxfItem;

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
  // The groups attributes and their definitions share after their subclass marker:
  // the tag (2), the flags (70, 0..15), the vertical justification (74) and the class
  // version (280, read before the tag; a later 280 is kept). False for another group.
  bool readAttributeField(AcDbDxfFiler* pFiler, const AcDbDxfItem& item, std::u16string& tag, int& flags);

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

// The value of an attribute of a block reference: a text with its tag and the flags of
// its definition (invisible 1, constant 2, verifiable 4, preset 8).
class AcDbAttribute : public AcDbText {
  ACRX_DECLARE_MEMBERS(AcDbAttribute);

 public:
  AcDbAttribute();
  AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                AcDbObjectId style = AcDbObjectId::kNull);

  // A malloc'ed copy (acutDelString) / the attribute's own tag.
  ACHAR* tag() const;
  const ACHAR* tagConst() const { return m_tag.c_str(); }
  // An empty tag or one holding a space is refused (eInvalidInput).
  Acad::ErrorStatus setTag(const ACHAR* tag);
  bool isInvisible() const { return (m_attFlags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool value);
  bool isConstant() const { return (m_attFlags & 2) != 0; }
  bool isVerifiable() const { return (m_attFlags & 4) != 0; }
  bool isPreset() const { return (m_attFlags & 8) != 0; }
  Adesk::UInt16 fieldLength() const { return m_fieldLength; }
  Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);
  // The tag, text, flags and placement of the definition, placed by the reference's
  // transformation.
  Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* pDefinition, const AcGeMatrix3d& blockTransform);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  std::u16string m_tag;
  int m_attFlags = 0;
  Adesk::UInt16 m_fieldLength = 0;
};

// The end marker of a sequence of vertices or attributes.
class AcDbSequenceEnd : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbSequenceEnd);

 public:
  AcDbSequenceEnd();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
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
  // The attribute (new) joins the reference; a reference in a database must be open for
  // write, and the attribute is added to the database and left open for write.
  Acad::ErrorStatus appendAttribute(AcDbAttribute* pAttribute);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& attributeId, AcDbAttribute* pAttribute);
  AcDbObjectIterator* attributeIterator() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The extents of the block's entities, transformed; eInvalidExtents for an empty block.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;
  gm::cad::EntitySequence* sequence() const override { return &m_attributes; }
  bool acceptsSequenceItem(const AcDbEntity* pEntity) const override;

 private:
  mutable gm::cad::EntitySequence m_attributes;
  AcDbObjectId m_blockId;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  double m_rotation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// The vertices of old-style polylines and meshes. Positions of 2D vertices are in the
// polyline's object coordinate system (z is the polyline's elevation), all others in
// world coordinates.
class AcDbVertex : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbVertex);

 protected:
  AcDbVertex() = default;
};

class AcDb2dVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDb2dVertex);

 public:
  AcDb2dVertex();
  AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0, double endWidth = 0.0);

  AcDb::Vertex2dType vertexType() const;
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  double bulge() const { return m_bulge; }
  Acad::ErrorStatus setBulge(double bulge);
  double startWidth() const { return m_startWidth; }
  Acad::ErrorStatus setStartWidth(double width);
  double endWidth() const { return m_endWidth; }
  Acad::ErrorStatus setEndWidth(double width);
  double tangent() const { return m_tangent; }
  bool isTangentUsed() const { return (m_flags & 2) != 0; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  friend class AcDb2dPolyline;
  AcGePoint3d m_position;
  double m_bulge = 0.0;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  double m_tangent = 0.0;
  int m_flags = 0;
};

namespace gm::cad {
// What the vertices in world coordinates share: a position and the vertex flags (70),
// of which the kind's own bit is always set.
class PointVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(PointVertex);

 public:
  // Simple, control (16) or fit (8) vertex.
  AcDb::Vertex3dType vertexType() const;
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  // The record's subclass and the kind's flag bits.
  PointVertex(const char* subclass, int kindFlags, const AcGePoint3d& position);

 private:
  const char* m_subclass;
  int m_kindFlags;
  AcGePoint3d m_position;
  int m_flags;
};
}  // namespace gm::cad

class AcDb3dPolylineVertex : public gm::cad::PointVertex {
  ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);

 public:
  AcDb3dPolylineVertex();
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position);
};

class AcDbPolygonMeshVertex : public gm::cad::PointVertex {
  ACRX_DECLARE_MEMBERS(AcDbPolygonMeshVertex);

 public:
  AcDbPolygonMeshVertex();
  explicit AcDbPolygonMeshVertex(const AcGePoint3d& position);
};

class AcDbPolyFaceMeshVertex : public gm::cad::PointVertex {
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex);

 public:
  AcDbPolyFaceMeshVertex();
  explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& position);
};

// A face of a polyface mesh: up to four vertex numbers (1-based; 0 for none; an edge that
// follows an invisible vertex number, one given negative, is not drawn).
class AcDbFaceRecord : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDbFaceRecord);

 public:
  AcDbFaceRecord();
  AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3);

  // Index 0..3; the number as given (positive).
  Acad::ErrorStatus getVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16& vertexIndex) const;
  Acad::ErrorStatus setVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16 vertexIndex);
  Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 faceIndex, bool& visible) const;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  Adesk::Int16 m_vertices[4] = {0, 0, 0, 0};
};

// The old-style 2D polyline: vertices with bulges and widths in a plane (normal and
// elevation). Closed (70 bit 1), fitted to a curve or spline (control and fit vertices).
class AcDb2dPolyline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDb2dPolyline);

 public:
  AcDb2dPolyline();
  // Simple vertices at the points (x and y in the plane, z ignored); a bulge each when
  // given (as many as points).
  AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                 bool closed = false, double defStartWidth = 0.0, double defEndWidth = 0.0,
                 const AcGeDoubleArray* pBulges = nullptr);

  // The fitting as read (this host fits no curves itself).
  AcDb::Poly2dType polyType() const { return m_polyType; }
  bool isClosed() const override { return (m_flags & 1) != 0; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  double defaultStartWidth() const { return m_defaultStartWidth; }
  double defaultEndWidth() const { return m_defaultEndWidth; }
  Acad::ErrorStatus setDefaultStartWidth(double width);
  Acad::ErrorStatus setDefaultEndWidth(double width);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  bool isLinetypeGenerationOn() const { return (m_flags & 128) != 0; }

  // The vertex joins the polyline (see AcDbBlockReference::appendAttribute).
  Acad::ErrorStatus appendVertex(AcDb2dVertex* pVertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& vertexId, AcDb2dVertex* pVertex);
  AcDbObjectIterator* vertexIterator() const;
  // The vertex's position in world coordinates.
  AcGePoint3d vertexPosition(const AcDb2dVertex& vertex) const;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;

  // Needs a transformation that scales the plane alike in all directions.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;
  gm::cad::EntitySequence* sequence() const override { return &m_vertices; }
  bool acceptsSequenceItem(const AcDbEntity* pEntity) const override;

 private:
  // The drawn vertices (no spline control vertices), in world coordinates.
  AcGePoint3dArray drawnPoints() const;
  mutable gm::cad::EntitySequence m_vertices;
  AcDb::Poly2dType m_polyType = AcDb::k2dSimplePoly;
  int m_flags = 0;
  int m_curveType = 0;
  double m_defaultStartWidth = 0.0;
  double m_defaultEndWidth = 0.0;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// The polylines and meshes of vertices in world coordinates: 3D polylines, polygon
// meshes (M rows of N vertices) and polyface meshes (vertices and face records).
class AcDb3dPolyline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDb3dPolyline);

 public:
  AcDb3dPolyline();
  AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);

  AcDb::Poly3dType polyType() const { return m_polyType; }
  bool isClosed() const override { return (m_flags & 1) != 0; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* pVertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& vertexId, AcDb3dPolylineVertex* pVertex);
  AcDbObjectIterator* vertexIterator() const;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;
  gm::cad::EntitySequence* sequence() const override { return &m_vertices; }
  bool acceptsSequenceItem(const AcDbEntity* pEntity) const override;

 private:
  AcGePoint3dArray drawnPoints() const;
  mutable gm::cad::EntitySequence m_vertices;
  AcDb::Poly3dType m_polyType = AcDb::k3dSimplePoly;
  int m_flags = 8;
  int m_curveType = 0;
};

class AcDbPolygonMesh : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbPolygonMesh);

 public:
  AcDbPolygonMesh();
  // M rows of N vertices at the points, row by row.
  AcDbPolygonMesh(AcDb::PolyMeshType type, Adesk::Int16 mSize, Adesk::Int16 nSize, const AcGePoint3dArray& vertices,
                  bool mClosed = false, bool nClosed = false);

  // The smoothing as read (this host smooths no surfaces itself).
  AcDb::PolyMeshType polyMeshType() const { return m_type; }
  Adesk::Int16 mSize() const { return m_mSize; }
  Adesk::Int16 nSize() const { return m_nSize; }
  Acad::ErrorStatus setMSize(Adesk::Int16 size);
  Acad::ErrorStatus setNSize(Adesk::Int16 size);
  Adesk::Int16 mSurfaceDensity() const { return m_mDensity; }
  Adesk::Int16 nSurfaceDensity() const { return m_nDensity; }
  Acad::ErrorStatus setMSurfaceDensity(Adesk::Int16 density);
  Acad::ErrorStatus setNSurfaceDensity(Adesk::Int16 density);
  bool isMClosed() const { return (m_flags & 1) != 0; }
  bool isNClosed() const { return (m_flags & 32) != 0; }
  Acad::ErrorStatus makeMClosed();
  Acad::ErrorStatus makeMOpen();
  Acad::ErrorStatus makeNClosed();
  Acad::ErrorStatus makeNOpen();
  Acad::ErrorStatus appendVertex(AcDbPolygonMeshVertex* pVertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& vertexId, AcDbPolygonMeshVertex* pVertex);
  AcDbObjectIterator* vertexIterator() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;
  gm::cad::EntitySequence* sequence() const override { return &m_vertices; }
  bool acceptsSequenceItem(const AcDbEntity* pEntity) const override;

 private:
  mutable gm::cad::EntitySequence m_vertices;
  AcDb::PolyMeshType m_type = AcDb::kSimpleMesh;
  int m_flags = 16;
  int m_surfaceType = 0;
  Adesk::Int16 m_mSize = 0;
  Adesk::Int16 m_nSize = 0;
  Adesk::Int16 m_mDensity = 0;
  Adesk::Int16 m_nDensity = 0;
};

class AcDbPolyFaceMesh : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMesh);

 public:
  AcDbPolyFaceMesh();

  Adesk::Int16 numVertices() const;
  Adesk::Int16 numFaces() const;
  Acad::ErrorStatus appendVertex(AcDbPolyFaceMeshVertex* pVertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& vertexId, AcDbPolyFaceMeshVertex* pVertex);
  Acad::ErrorStatus appendFaceRecord(AcDbFaceRecord* pFace);
  Acad::ErrorStatus appendFaceRecord(AcDbObjectId& faceId, AcDbFaceRecord* pFace);
  // The vertices and then the face records, as they stand.
  AcDbObjectIterator* vertexIterator() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;
  gm::cad::EntitySequence* sequence() const override { return &m_vertices; }
  bool acceptsSequenceItem(const AcDbEntity* pEntity) const override;

 private:
  mutable gm::cad::EntitySequence m_vertices;
};
