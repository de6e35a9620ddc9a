// Hatches: boundary loops (polylines with bulges, or edges: lines, circular and elliptical
// arcs) in the hatch's plane, filled solid or with a predefined pattern. The patterns the
// host knows: SOLID, LINE, NET, NET3, DOTS, PLAST, PLASTI, ANSI31 to ANSI38, SQUARE,
// BRICK, CROSS, DASH, GRASS, HEX, HONEY, STARS and ZIGZAG.
#pragma once
#include <dbmain.h>
#include <gedblar.h>
#include <geintarr.h>
#include <gept2dar.h>
#include <gevptar.h>

#include <memory>
#include <string>
#include <vector>

class AcGeCurve2d;

class AcDbHatch : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbHatch);

 public:
  enum HatchObjectType { kHatchObject = 0, kGradientObject = 1 };
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchLoopType {
    kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10,
    kNotClosed = 0x20, kSelfIntersecting = 0x40, kTextIsland = 0x80, kDuplicate = 0x100
  };
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };

  AcDbHatch();
  ~AcDbHatch() override;

  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  bool associative() const { return m_associative; }
  // Boundary objects are not tracked by this host; a hatch is never re-made from them.
  Acad::ErrorStatus setAssociative(bool isAssociative);
  HatchStyle hatchStyle() const { return m_style; }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);
  HatchObjectType hatchObjectType() const { return kHatchObject; }

  // kPreDefined with a name the host knows (else eInvalidInput and nothing changes: an
  // unknown pattern never turns into another fill), or
  // kUserDefined (parallel lines, patternSpace apart; "_USER").
  Acad::ErrorStatus setPattern(HatchPatternType patType, const ACHAR* patName);
  HatchPatternType patternType() const { return m_patternType; }
  const ACHAR* patternName() const { return m_patternName.c_str(); }
  bool isSolidFill() const { return m_solid; }
  double patternAngle() const { return m_patternAngle; }
  Acad::ErrorStatus setPatternAngle(double angle);
  double patternScale() const { return m_patternScale; }
  // Positive scales only (eInvalidInput).
  Acad::ErrorStatus setPatternScale(double scale);
  double patternSpace() const { return m_patternSpace; }
  Acad::ErrorStatus setPatternSpace(double space);
  bool patternDouble() const { return m_patternDouble; }
  Acad::ErrorStatus setPatternDouble(bool isDouble);
  // The pattern's lines with the scale and angle applied (as a drawing file holds them).
  int numPatternDefinitions() const;
  Acad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                                           double& offsetY, AcGeDoubleArray& dashes) const;

  // A polyline loop: one bulge per vertex (or none for straight segments); the loop is
  // closed from the last vertex to the first.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges);
  // An edge loop of AcGeLineSeg2d, AcGeCircArc2d and AcGeEllipArc2d; the hatch copies the
  // curves (the caller keeps its own).
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs, const AcGeIntArray& edgeTypes);
  int numLoops() const { return static_cast<int>(m_loops.size()); }
  Adesk::Int32 loopTypeAt(int loopIndex) const;
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                              AcGeDoubleArray& bulges) const;
  // The pointers stay the hatch's.
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                              AcGeIntArray& edgeTypes) const;
  Acad::ErrorStatus removeLoopAt(int loopIndex);
  // Checks that there is a boundary and that every loop is closed (eInvalidInput, or
  // eAmbiguousOutput for a loop whose edges do not meet).
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);

  // Needs a transformation that scales the plane alike in all directions; the pattern
  // scale and angle follow it.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  struct Loop {
    Adesk::Int32 type = kDefault;
    // Polyline loops.
    AcGePoint2dArray vertices;
    AcGeDoubleArray bulges;
    // Edge loops.
    std::vector<std::unique_ptr<AcGeCurve2d>> edges;
  };
  struct PatternLine {
    double angle, baseX, baseY, offsetX, offsetY;
    std::vector<double> dashes;
  };
  void computePatternLines();

  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_elevation = 0.0;
  bool m_associative = false;
  HatchStyle m_style = kNormal;
  HatchPatternType m_patternType = kPreDefined;
  // A new hatch has no pattern until setPattern gives it one: it fills nothing.
  std::u16string m_patternName;
  bool m_solid = false;
  double m_patternAngle = 0.0;
  double m_patternScale = 1.0;
  double m_patternSpace = 1.0;
  bool m_patternDouble = false;
  std::vector<PatternLine> m_lines;
  std::vector<Loop> m_loops;
};
