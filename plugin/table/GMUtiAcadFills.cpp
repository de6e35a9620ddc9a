// Cell fills as solids and fill patterns as hatches.
#include "ExcelConstants.h"
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"
#include "GridmereSetup.h"

#include <ArxUtilsBlocks.h>
#include <acutads.h>
#include <dbwipe.h>

#include <dbents.h>
#include <dbhatch.h>
#include <gept2dar.h>

namespace {

constexpr int kWhite = 0xFFFFFF;

struct CellRectangle {
  double left;
  double top;
  double right;
  double bottom;
};

// The area a fill or pattern covers: the cell, or the merge area from its first
// cell, grown by half the gap on every side with a double border so that it
// reaches the outer stroke. A merge area's top and left borders are its first
// cell's, its right and bottom borders its last cell's. False for a cell inside a
// merge area.
bool GetFillRectangle(const CGridmere& table, int j, int k, CellRectangle& rect) {
  const CGridCell& cell = table.GetRows()[j].GetAt(k);
  if (!CGMUtiAcad::IsDrawingCell(cell)) return false;
  const bool bMerged = CGMUtiAcad::IsMerged(cell);
  const double dWidth = bMerged ? cell.GetMergeWidth() : cell.GetWidth();
  const double dHeight = bMerged ? cell.GetMergeHeight() : cell.GetHeight();
  rect = {cell.GetLeft(), -cell.GetTop(), cell.GetLeft() + dWidth, -cell.GetTop() - dHeight};

  const double dGrow = GridmereSetup::Active().DoubleLineGap / 2;
  const CGridBorders& first = cell.GetBorders();
  const CGridBorders& last = CGMUtiAcad::MergeAreaLastCell(table, j, k).GetBorders();
  auto isDouble = [](const CGridBorder& border) {
    return CGMUtiAcad::GetBorderKind(border) == CGMUtiAcad::kBorderDouble;
  };
  if (isDouble(first[CGridBorders::kLeft])) rect.left -= dGrow;
  if (isDouble(first[CGridBorders::kTop])) rect.top += dGrow;
  if (isDouble(last[CGridBorders::kRight])) rect.right += dGrow;
  if (isDouble(last[CGridBorders::kBottom])) rect.bottom -= dGrow;
  return true;
}

void SetFillLayer(AcDbEntity* pEntity) {
  const CString& strLayer = GridmereSetup::Active().FillLayer;
  if (!strLayer.IsEmpty()) pEntity->setLayer(strLayer);
}

// Appends to the block; a refused entity is reported by the helper and freed here.
bool AppendToBlock(AcDbEntity* pEntity, AcDbObjectId blockId) {
  if (!CUtiFunc::AppendEntityById(pEntity, blockId).isNull()) return true;
  delete pEntity;
  return false;
}

}  // namespace

bool CGMUtiAcad::DrawFill(const CGridmere& table, int j, int k, AcDbObjectId blockId) {
  const CGridInterior& interior = table.GetRows()[j].GetAt(k).GetInterior();
  const int nIndex = interior.GetColorIndex();
  if (nIndex == xlColorIndexNone || nIndex == xlColorIndexAutomatic) return false;
  if (nIndex == 2 && interior.GetColor() == kWhite &&
      !(GridmereSetup::Active().ImportObj & GridmereSetup::kDrawWhiteFills))
    return false;
  CellRectangle rect;
  if (!GetFillRectangle(table, j, k, rect)) return false;

  auto* pSolid = new AcDbSolid(AcGePoint3d(rect.left, rect.top, 0), AcGePoint3d(rect.right, rect.top, 0),
                               AcGePoint3d(rect.left, rect.bottom, 0), AcGePoint3d(rect.right, rect.bottom, 0));
  pSolid->setColor(GetFillColor(interior.GetColor()));
  SetFillLayer(pSolid);
  return AppendToBlock(pSolid, blockId);
}

bool CGMUtiAcad::DrawPattern(const CGridmere& table, int j, int k, AcDbObjectId blockId) {
  const CGridInterior& interior = table.GetRows()[j].GetAt(k).GetInterior();
  if (interior.GetHatchPattern().IsEmpty()) return false;
  CellRectangle rect;
  if (!GetFillRectangle(table, j, k, rect)) return false;

  auto* pHatch = new AcDbHatch;
  SetFillLayer(pHatch);
  // The outline lies in the block's XY plane whatever the user's coordinate system.
  pHatch->setNormal(AcGeVector3d::kZAxis);
  pHatch->setElevation(0);
  pHatch->setAssociative(false);
  pHatch->setHatchStyle(AcDbHatch::kNormal);
  pHatch->setPatternScale(interior.GetScale());
  pHatch->setPatternAngle(interior.GetAngle());
  pHatch->setColor(GetPatternColor(interior.GetPatternColor()));
  // An unknown pattern would leave the hatch solid and cover the cell.
  Acad::ErrorStatus es = pHatch->setPattern(AcDbHatch::kPreDefined, interior.GetHatchPattern());
  if (es == Acad::eOk) {
    AcGePoint2dArray vertices;
    vertices.append(AcGePoint2d(rect.left, rect.top));
    vertices.append(AcGePoint2d(rect.right, rect.top));
    vertices.append(AcGePoint2d(rect.right, rect.bottom));
    vertices.append(AcGePoint2d(rect.left, rect.bottom));
    vertices.append(AcGePoint2d(rect.left, rect.top));
    AcGeDoubleArray bulges;
    for (int i = 0; i < vertices.length(); ++i) bulges.append(0.0);
    es = pHatch->appendLoop(AcDbHatch::kExternal, vertices, bulges);
  }
  if (es == Acad::eOk) es = pHatch->evaluateHatch();
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    delete pHatch;
    return false;
  }
  return AppendToBlock(pHatch, blockId);
}

AcDbWipeout* CGMUtiAcad::AddRectangleWipeout(AcDbObjectId blockId, const AcGePoint3d& corner, double dWidth,
                                             double dHeight) {
  AcGePoint2dArray boundary;
  boundary.append(AcGePoint2d(0, 0));
  boundary.append(AcGePoint2d(dWidth, 0));
  boundary.append(AcGePoint2d(dWidth, dHeight));
  boundary.append(AcGePoint2d(0, dHeight));
  boundary.append(AcGePoint2d(0, 0));
  auto* pWipeout = new AcDbWipeout;
  // Rows of the block run downwards: the frame's second axis points down.
  Acad::ErrorStatus es = pWipeout->setFrom(corner, AcGeVector3d(1, 0, 0), AcGeVector3d(0, -1, 0), boundary);
  if (es == Acad::eOk && appendToBlock(pWipeout, blockId, false).isValid()) return pWipeout;
  if (es != Acad::eOk) GMUTIACAD_ARX_ERROR(es);
  delete pWipeout;
  acutPrintf(_T("\nCannot add the wipeout."));
  return nullptr;
}
