// Base of the drawing objects that lie over a worksheet area (AutoShape.h has
// the members of the family). The table owns them and deletes them through this
// class; each draws itself once into the table's block.
//
// Lengths are spreadsheet points and angles degrees. Objects are built in a plane
// frame whose origin is the area's top-left corner, x to the right and y upwards,
// so Top holds the record's top (measured downwards) negated; every entity is
// scaled by the settings' unit factor last.
#pragma once
#include <afx.h>
#include <dbhatch.h>
#include <dbid.h>
#include <dbmain.h>
#include <gepnt3d.h>

class CGridShape : public CObject {
 public:
  ~CGridShape() override;

  // Builds the object's entities into the table's block. 1 when drawn or left
  // out by the settings, 0 when nothing could be drawn.
  virtual int Draw(AcDbObjectId blockId) = 0;
  // Puts the entity on the settings' AutoShapeLayer when one is named.
  virtual void SetLayer(AcDbEntity* pEntity) const;

  // The object's rectangle as a closed polyline, on the object's layer, scaled and
  // appended; false when the block refuses it.
  bool DrawRectangle(AcDbObjectId blockId) const;

  // The linetype of an Office dash style: 1 "CONTINUOUS"; 2, 3 "DOT"; 4, 7
  // "DASHED"; 5, 8 "DASHDOT"; 6 "DIVIDE"; other values change nothing.
  void SetDashStyle(int nDashStyle);

  double GetLeft() const { return m_dLeft; }
  double GetTop() const { return m_dTop; }
  double GetWidth() const { return m_dWidth; }
  double GetHeight() const { return m_dHeight; }
  double GetRotation() const { return m_dRotation; }
  double GetFillTransparency() const { return m_dFillTransparency; }
  double GetLineWeight() const { return m_dLineWeight; }
  int GetLineColor() const { return m_nLineColor; }
  int GetLineVisible() const { return m_nLineVisible; }
  int GetAutoShapeType() const { return m_nAutoShapeType; }
  const CString& GetLinetype() const { return m_strLinetype; }
  void SetFillTransparency(double d) { m_dFillTransparency = d; }
  void SetLineWeight(double d) { m_dLineWeight = d; }
  void SetLineColor(int n) { m_nLineColor = n; }
  void SetLineVisible(int n) { m_nLineVisible = n; }

 protected:
  CGridShape();
  // The rectangle as the record gives it (top measured downwards) and the rotation.
  CGridShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation);

  // Whether the settings draw autoshapes, lines and metafile objects (ImportObj 0x10).
  static bool DrawsShapes();
  // RGB 0 is the foreground colour 7; any other RGB the nearest palette index.
  static AcCmColor ColorOf(int nRGB);
  // Turns the entity about the z axis through the centre; nothing for 0.
  static void Rotate(AcDbEntity* pEntity, const AcGePoint3d& centre, double dRadians);
  // Scales the entity about the origin by the unit factor: points become drawing units.
  static void Scale(AcDbEntity* pEntity);
  // Appends to the table's block; a refused entity is reported and freed.
  static bool Append(AcDbEntity* pEntity, AcDbObjectId blockId);
  // The entity as an object's own: layer, scaling, append.
  bool Finish(AcDbEntity* pEntity, AcDbObjectId blockId) const;
  // A solid fill in the colour, bounded by one outer loop: a polyline boundary of
  // points and bulges, or curve segments (AcGeLineSeg2d, AcGeCircArc2d,
  // AcGeEllipArc2d, which the fill copies). Null, reported, when the host refuses it.
  static AcDbHatch* MakeSolidFill(int nRGB, const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges);
  static AcDbHatch* MakeSolidFill(int nRGB, const AcGeVoidPointerArray& edges, const AcGeIntArray& edgeTypes);
  // The outline's colour and, for a positive weight, the nearest lineweight: the
  // style of ellipses and arcs.
  void SetCurveStyle(AcDbEntity* pEntity) const;
  // The host's standard lineweight nearest to 20 x the weight in points; ties go to
  // the thinner one.
  static AcDb::LineWeight NearestLineWeight(double dPoints);

  double m_dLeft;
  double m_dTop;
  double m_dWidth;
  double m_dHeight;
  double m_dFillTransparency;
  double m_dLineWeight;
  double m_dRotation;
  int m_nLineColor;
  int m_nLineVisible;
  int m_nAutoShapeType;
  // Empty: the host's default linetype.
  CString m_strLinetype;
};
