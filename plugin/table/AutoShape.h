// The drawing objects of a worksheet: lines, connectors and arrowheads,
// preset polygons, ovals and elliptical arcs, form controls, pictures and
// metafile objects. The receiver builds them from shape records in points
// (rectangle with its top measured downwards, rotation counter-clockwise in
// degrees); the table owns them and draws each once after its cells.
#pragma once
#include "CGridShape.h"

#include <dbelipse.h>
#include <gept2dar.h>
#include <gevec2d.h>
#include <gevec3d.h>

class CLineShape : public CGridShape {
 public:
  // Office arrowhead styles, lengths and widths.
  enum { kArrowMixed = -2, kArrowNone = 1, kArrowTriangle = 2, kArrowOpen = 3, kArrowStealth = 4,
         kArrowDiamond = 5, kArrowOval = 6 };
  enum { kArrowShort = 1, kArrowMedium = 2, kArrowLong = 3 };

  CLineShape();
  // Start and end follow the flips: without any the line runs from the top-left to
  // the bottom-right corner.
  CLineShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, int nVerticalFlip,
             int nHorizontalFlip);

  int Draw(AcDbObjectId blockId) override;
  // The same drawing under a second name.
  int DrawLine(AcDbObjectId blockId);

  void SetBeginArrowheadStyle(int n) { m_nBeginArrowheadStyle = n; }
  void SetEndArrowheadStyle(int n) { m_nEndArrowheadStyle = n; }
  void SetBeginArrowheadLength(int n) { m_nBeginArrowheadLength = n; }
  void SetBeginArrowheadWidth(int n) { m_nBeginArrowheadWidth = n; }
  void SetEndArrowheadLength(int n) { m_nEndArrowheadLength = n; }
  void SetEndArrowheadWidth(int n) { m_nEndArrowheadWidth = n; }
  const AcGePoint3d& GetStart() const { return m_ptStart; }
  const AcGePoint3d& GetEnd() const { return m_ptEnd; }

 protected:
  // Draws the begin head at the start, pointing away from the point given, and the
  // end head likewise; the ends move to where the heads want the line to stop.
  void DrawArrowheads(AcDbObjectId blockId, const AcGePoint3d& beginFrom, AcGePoint3d& start,
                      const AcGePoint3d& endFrom, AcGePoint3d& end) const;
  // The line's polyline through the points, with its linetype, width, colour,
  // layer, rotation about the middle of start and end, and scaling.
  void DrawPath(AcDbObjectId blockId, const AcGePoint2dArray& points) const;

  int m_nBeginArrowheadStyle;
  int m_nEndArrowheadStyle;
  int m_nBeginArrowheadLength;
  int m_nBeginArrowheadWidth;
  int m_nEndArrowheadLength;
  int m_nEndArrowheadWidth;
  AcGePoint3d m_ptStart;
  AcGePoint3d m_ptEnd;
};

class CConnectorShape : public CLineShape {
 public:
  enum { kStraight = 1, kElbow = 2, kCurved = 3 };

  CConnectorShape();
  // dElbowPosition is the middle segment's place as a fraction of the width,
  // measured from the start.
  CConnectorShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, int nVerticalFlip,
                  int nHorizontalFlip, int nConnectorType, double dElbowPosition);

  // Straight connectors draw as lines; elbow and curved ones as an elbow.
  int Draw(AcDbObjectId blockId) override;

  int GetConnectorType() const { return m_nConnectorType; }
  double GetElbowPosition() const { return m_dElbowPosition; }

 private:
  int m_nConnectorType;
  double m_dElbowPosition;
};

class CPolygonShape : public CGridShape {
 public:
  // Office autoshape types with a preset outline.
  enum { kRectangle = 1, kRoundedRectangle = 5, kOctagon = 6, kIsoscelesTriangle = 7, kHexagon = 10,
         kRightArrow = 33, kLeftArrow = 34, kUpArrow = 35, kDownArrow = 36, kTriangle = 81 };

  CPolygonShape();
  // Builds the preset outline of the autoshape type from the two adjustments; a
  // type without a preset has no vertices and draws nothing.
  CPolygonShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, double dAdjustment1,
                double dAdjustment2, int nAutoShapeType);

  int Draw(AcDbObjectId blockId) override;

  void SetFillColor(int n) { m_nFillColor = n; }
  void SetFillVisible(int n) { m_nFillVisible = n; }
  int GetFillColor() const { return m_nFillColor; }
  int GetFillVisible() const { return m_nFillVisible; }
  const AcGePoint2dArray& GetVertices() const { return m_vertices; }
  const AcGePoint3d& GetCentre() const { return m_ptCentre; }

 protected:
  AcGePoint3d m_ptCentre;
  AcGePoint2dArray m_vertices;
  int m_nFillColor;
  int m_nFillVisible;

 private:
  void BuildBlockArrow(double dAdjustment1, double dAdjustment2);
};

// An arrowhead; made only while a line or connector draws.
class CArrowShape : public CPolygonShape {
 public:
  CArrowShape();
  // The head at the tip, pointing in the direction (radians, towards the tip), with
  // the Office style, width and length values, the line's weight and its rotation
  // (degrees) about the centre given.
  CArrowShape(const AcGePoint3d& tip, double dDirection, int nStyle, int nWidth, int nLength, double dLineWeight,
              double dRotation, const AcGePoint3d& rotationCentre);

  int Draw(AcDbObjectId blockId) override;

  // Outlines of one style at the tip, pointing in the direction (radians), sized by
  // the Office width and length values and the head's line weight; each replaces the
  // head's style, outline and base point. The stealth outline here has no notch: its
  // wings meet straight across, and the line still ends two thirds back from the tip.
  void BuildTriangle(const AcGePoint3d& tip, double dDirection, int nWidth, int nLength);
  void BuildStealth(const AcGePoint3d& tip, double dDirection, int nWidth, int nLength);
  void BuildDiamond(const AcGePoint3d& tip, double dDirection);
  void BuildOval(const AcGePoint3d& tip);

  // Where the line is to end so that it does not run through the head.
  const AcGePoint3d& GetBasePoint() const { return m_ptBase; }
  int GetStyle() const { return m_nStyle; }
  double GetRadius() const { return m_dRadius; }

 private:
  // The tip, the direction towards it, the head's depth along it, the middle of its
  // back and the two wings (left and right looking along the direction).
  struct HeadFrame {
    AcGePoint2d tip;
    AcGeVector2d along;
    double depth = 0;
    AcGePoint2d back;
    AcGePoint2d leftWing;
    AcGePoint2d rightWing;
  };
  HeadFrame Frame(const AcGePoint3d& tip, double dDirection, int nWidth, int nLength) const;
  void StartOutline(int nStyle, const AcGePoint3d& tip);

  int m_nStyle;
  AcGePoint3d m_ptBase;
  AcGePoint3d m_ptRotationCentre;
  // The oval head's circle.
  AcGePoint3d m_ptTip;
  double m_dRadius;
};

// The ellipse of an oval or arc: inscribed in a rectangle (top measured
// downwards), its major axis along the rotation (degrees) or across it, lying in
// the block's plane.
struct CEllipseAxes {
  CEllipseAxes();
  CEllipseAxes(double dLeft, double dTop, double dWidth, double dHeight, double dRotation);

  // A zero major axis or axis ratio: nothing to draw.
  bool IsDegenerate() const;
  // A new ellipse from start to end parameter (radians); null when the host refuses
  // the axes.
  AcDbEllipse* MakeEllipse(double dStart, double dEnd) const;

  AcGePoint3d Centre;
  // Direction and half length of the major axis.
  AcGeVector3d MajorAxis;
  AcGeVector3d Normal;
  // Minor to major, at most 1.
  double AxisRatio;
};

class COvalShape : public CGridShape {
 public:
  COvalShape();
  COvalShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation);

  int Draw(AcDbObjectId blockId) override;

  void SetFillColor(int n) { m_nFillColor = n; }
  void SetFillVisible(int n) { m_nFillVisible = n; }
  int GetFillColor() const { return m_nFillColor; }
  int GetFillVisible() const { return m_nFillVisible; }
  const CEllipseAxes& GetAxes() const { return m_axes; }

 private:
  CEllipseAxes m_axes;
  int m_nFillColor;
  int m_nFillVisible;
};

class CArcShape : public CGridShape {
 public:
  CArcShape();
  // The angles (degrees, counter-clockwise, the record's two adjustments) bound the
  // drawn part of an ellipse whose drawn part alone the rectangle encloses.
  CArcShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, double dStartAngle,
            double dEndAngle, int nVerticalFlip, int nHorizontalFlip);

  int Draw(AcDbObjectId blockId) override;

  // Ellipse parameters (radians).
  double GetStartAngle() const { return m_dStartAngle; }
  double GetEndAngle() const { return m_dEndAngle; }
  const CEllipseAxes& GetAxes() const { return m_axes; }

 private:
  CEllipseAxes m_axes;
  double m_dStartAngle;
  double m_dEndAngle;
};

class CFormControl : public CGridShape {
 public:
  enum { kButton = 0, kCheckBox = 1, kDropDown = 2, kEditBox = 3, kGroupBox = 4, kLabel = 5, kListBox = 6,
         kOptionButton = 7, kScrollBar = 8, kSpinner = 9 };

  CFormControl();
  // dTextWidth: the estimated width of the caption in points (the group box leaves
  // a gap for it).
  CFormControl(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, int nValue, int nMax,
               int nMin, int nControlType, double dTextWidth);

  // Drawn whatever the settings' object switches hold; 0 for the kinds that have
  // no drawing of their own (edit box, label, list box, spinner).
  int Draw(AcDbObjectId blockId) override;

  int GetControlType() const { return m_nControlType; }

 private:
  void DrawCheckBox(AcDbObjectId blockId);
  void DrawOptionButton(AcDbObjectId blockId);
  void DrawScrollBar(AcDbObjectId blockId) const;
  // A polyline of the points with the control's layer and scaling, turned about the
  // centre by the angle (radians) first.
  void DrawPolyline(AcDbObjectId blockId, const AcGePoint2dArray& points, bool bClosed,
                    const AcGePoint3d& centre = AcGePoint3d::kOrigin, double dRadians = 0) const;

  int m_nValue;
  int m_nMin;
  int m_nMax;
  int m_nControlType;
  double m_dTextWidth;
};

// A picture or chart exported as an image file, drawn as a raster image.
class CPictureShape : public CGridShape {
 public:
  // Office shape types of the exported objects.
  enum { kChart = 3, kPicture = 13 };

  CPictureShape();
  // The rotation is not kept.
  CPictureShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, LPCTSTR pszFilePath,
                int nKind);

  int Draw(AcDbObjectId blockId) override;
  // Pictures go to the settings' ImageLayer when one is named.
  void SetLayer(AcDbEntity* pEntity) const override;

  const CString& GetFilePath() const { return m_strFilePath; }
  int GetKind() const { return m_nKind; }

 private:
  // The image definition filed under the name in the drawing's image dictionary,
  // pointed at the file and loaded; null when it cannot be had.
  static AcDbObjectId FindOrAddImageDefinition(AcDbDatabase* pDb, LPCTSTR pszName, LPCTSTR pszPath);
  static bool AttachReactor(AcDbObjectId imageId, AcDbObjectId defId);

  CString m_strFilePath;
  // The record's Office shape type.
  int m_nKind;
};

// Any other worksheet object, exported as a Windows metafile and brought in with
// the host's metafile import, then fitted to the object's rectangle.
class CWmfShape : public CGridShape {
 public:
  CWmfShape();
  // The rotation is not kept.
  CWmfShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation, LPCTSTR pszFilePath,
            int nKind);

  int Draw(AcDbObjectId blockId) override;

  const CString& GetFilePath() const { return m_strFilePath; }
  int GetKind() const { return m_nKind; }

 private:
  // Fits the imported reference to the rectangle and moves it into the table's
  // block; on failure it is erased.
  int PlaceReference(AcDbObjectId referenceId, AcDbObjectId blockId) const;

  CString m_strFilePath;
  int m_nKind;
};

