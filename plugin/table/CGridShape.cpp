/*
 * Supplies the steps from which the derived drawing objects build their entities: geometry in
 * points, style, fill, layer, scaling and appending to the table's block. A derived Draw builds an
 * entity in the y-up frame, turns it if needed and passes it to Finish, which sets the layer,
 * scales and appends. Rotation has to come before scaling because its centre is given in points.
 * The unit factor, the layer and the drawing switch are read from the active settings at each
 * call, so the right table's settings must be current while drawing.
 */
#include "CGridShape.h"

#include "AutoShapeError.h"
#include "GMUtiAcad.h"
#include "GridmereSetup.h"

#include <dbpl.h>
#include <gemat3d.h>

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// A solid hatch in the block's XY plane (whatever the user's coordinate system)
// without a boundary yet.
AcDbHatch* NewSolidHatch(const AcCmColor& color) {
  // Until it is appended to a block, the hatch belongs to the caller, who must append or delete
  // it.
  auto* pHatch = new AcDbHatch;
  pHatch->setNormal(AcGeVector3d::kZAxis);
  pHatch->setElevation(0);
  pHatch->setAssociative(false);
  pHatch->setHatchStyle(AcDbHatch::kNormal);
  pHatch->setColor(color);
  return pHatch;
}

// The host status of adding the loop, then the pattern and the evaluation. Null,
// reported, on failure.
AcDbHatch* EvaluatedFill(AcDbHatch* pHatch, Acad::ErrorStatus es) {
  // Each step runs only if the one before succeeded, so es ends up holding the first failure. This
  // function owns the hatch from here on and deletes it on failure, so the caller must use only
  // the returned pointer.
  if (es == Acad::eOk) es = pHatch->setPattern(AcDbHatch::kPreDefined, _T("SOLID"));
  if (es == Acad::eOk) es = pHatch->evaluateHatch();
  if (es == Acad::eOk) return pHatch;
  AUTOSHAPE_ARX_ERROR(es);
  delete pHatch;
  return nullptr;
}

}  // namespace

CGridShape::CGridShape() : CGridShape(0, 0, 0, 0, 0) {}

CGridShape::CGridShape(double dLeft, double dTop, double dWidth, double dHeight, double dRotation)
    : m_dLeft(dLeft),
      m_dTop(-dTop),
      m_dWidth(dWidth),
      m_dHeight(dHeight),
      m_dFillTransparency(0),
      m_dLineWeight(0),
      m_dRotation(dRotation),
      m_nLineColor(0),
      m_nLineVisible(1),
      m_nAutoShapeType(0) {}

CGridShape::~CGridShape() = default;

void CGridShape::SetLayer(AcDbEntity* pEntity) const {
  const CString& strLayer = GridmereSetup::Active().AutoShapeLayer;
  if (pEntity && !strLayer.IsEmpty()) pEntity->setLayer(strLayer);
}

void CGridShape::SetDashStyle(int nDashStyle) {
  switch (nDashStyle) {
    case 1: m_strLinetype = _T("CONTINUOUS"); break;
    case 2:
    case 3: m_strLinetype = _T("DOT"); break;
    case 4:
    case 7: m_strLinetype = _T("DASHED"); break;
    case 5:
    case 8: m_strLinetype = _T("DASHDOT"); break;
    case 6: m_strLinetype = _T("DIVIDE"); break;
    default: break;
  }
}

bool CGridShape::DrawRectangle(AcDbObjectId blockId) const {
  // The top is already negated, so the bottom lies below it by subtraction: a record with top 30
  // and height 20 spans y from -30 to -50.
  const double dRight = m_dLeft + m_dWidth, dBottom = m_dTop - m_dHeight;
  auto* pPolyline = new AcDbPolyline;
  pPolyline->addVertexAt(0, AcGePoint2d(m_dLeft, m_dTop));
  pPolyline->addVertexAt(1, AcGePoint2d(dRight, m_dTop));
  pPolyline->addVertexAt(2, AcGePoint2d(dRight, dBottom));
  pPolyline->addVertexAt(3, AcGePoint2d(m_dLeft, dBottom));
  pPolyline->setClosed(true);
  return Finish(pPolyline, blockId);
}

bool CGridShape::DrawsShapes() { return (GridmereSetup::Active().ImportObj & GridmereSetup::kDrawShapes) != 0; }

AcCmColor CGridShape::ColorOf(int nRGB) {
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(nRGB == 0 ? 7 : CGMUtiAcad::NearestColorIndex(nRGB)));
  return color;
}

void CGridShape::Rotate(AcDbEntity* pEntity, const AcGePoint3d& centre, double dRadians) {
  // The angle here is in radians while the shape's own rotation is in degrees, so callers convert
  // first. Angles too small to matter skip the transformation.
  if (std::fabs(dRadians) <= 1e-6) return;
  pEntity->transformBy(AcGeMatrix3d::rotation(dRadians, AcGeVector3d::kZAxis, centre));
}

void CGridShape::Scale(AcDbEntity* pEntity) {
  // Scaling about the origin moves the entity as well as resizing it, which keeps its place
  // relative to the area's corner: at a factor of 0.5, a point at x = 30 lands at 15.
  pEntity->transformBy(AcGeMatrix3d::scaling(GridmereSetup::Active().GetUnitFactor(), AcGePoint3d::kOrigin));
}

bool CGridShape::Append(AcDbEntity* pEntity, AcDbObjectId blockId) {
  if (!CUtiFunc::AppendEntityById(pEntity, blockId).isNull()) return true;
  // The entity is gone after a refusal, so a caller that gets false must not touch or delete it
  // again.
  delete pEntity;
  return false;
}

bool CGridShape::Finish(AcDbEntity* pEntity, AcDbObjectId blockId) const {
  SetLayer(pEntity);
  Scale(pEntity);
  return Append(pEntity, blockId);
}

AcDbHatch* CGridShape::MakeSolidFill(int nRGB, const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges) {
  AcDbHatch* pHatch = NewSolidHatch(ColorOf(nRGB));
  return EvaluatedFill(pHatch, pHatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, vertices, bulges));
}

AcDbHatch* CGridShape::MakeSolidFill(int nRGB, const AcGeVoidPointerArray& edges, const AcGeIntArray& edgeTypes) {
  AcDbHatch* pHatch = NewSolidHatch(ColorOf(nRGB));
  return EvaluatedFill(pHatch, pHatch->appendLoop(AcDbHatch::kExternal, edges, edgeTypes));
}

void CGridShape::SetCurveStyle(AcDbEntity* pEntity) const {
  pEntity->setColor(ColorOf(m_nLineColor));
  // A weight of 0 or less leaves the entity's lineweight as it was.
  if (m_dLineWeight > 0) pEntity->setLineWeight(NearestLineWeight(m_dLineWeight));
}

AcDb::LineWeight CGridShape::NearestLineWeight(double dPoints) {
  static const AcDb::LineWeight kWeights[] = {
      AcDb::kLnWt000, AcDb::kLnWt005, AcDb::kLnWt009, AcDb::kLnWt013, AcDb::kLnWt015, AcDb::kLnWt018,
      AcDb::kLnWt020, AcDb::kLnWt025, AcDb::kLnWt030, AcDb::kLnWt035, AcDb::kLnWt040, AcDb::kLnWt050,
      AcDb::kLnWt053, AcDb::kLnWt060, AcDb::kLnWt070, AcDb::kLnWt080, AcDb::kLnWt090, AcDb::kLnWt100,
      AcDb::kLnWt106, AcDb::kLnWt120, AcDb::kLnWt140, AcDb::kLnWt158, AcDb::kLnWt200, AcDb::kLnWt211};
  // The enum values are hundredths of a millimetre, so they compare directly with this number:
  // 0.75 points give 15 and kLnWt015.
  const double dWanted = 20 * dPoints;
  AcDb::LineWeight best = kWeights[0];
  // The list must stay in ascending order, since the strict comparison keeps the earlier entry on
  // a tie: 2.25 points give 45, midway between 40 and 50, and kLnWt040 wins. Anything above the
  // range ends at kLnWt211.
  for (AcDb::LineWeight weight : kWeights)
    if (std::fabs(static_cast<int>(weight) - dWanted) < std::fabs(static_cast<int>(best) - dWanted)) best = weight;
  return best;
}
