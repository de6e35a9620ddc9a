// Border drawing: the collected border lines and the diagonals as lines or
// constant-width polylines, and the linetypes of the dashed styles.
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"
#include "GridmereSetup.h"

#include <aced.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbpl.h>

namespace {

constexpr int kWhite = 0xFFFFFF;

// Polylines unless BorderObjOpt asks for lines; diagonals and borders agree on it.
bool IsLineMode() { return GridmereSetup::Active().BorderObjOpt != 0; }

// What both strokes of a border line get.
struct BorderStyle {
  AcCmColor color;
  double width = 0;
  AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
  CString linetype;
};

BorderStyle StyleOf(const CGridLine& line) {
  const GridmereSetup& setup = GridmereSetup::Active();
  BorderStyle style;
  style.width = line.Width;
  style.color = CGMUtiAcad::GetBorderColor(line.Color, style.width);
  style.linetype = line.Linetype;
  // Lines show medium and thick borders by lineweight; a line without width is thin
  // even when a medium width of 0 is set.
  if (CUtiFunc::IsGreater(style.width, 1e-6)) {
    if (CUtiFunc::IsEqual(style.width, setup.MediumLineWidth))
      style.lineWeight = AcDb::kLnWt030;
    else if (CUtiFunc::IsEqual(style.width, setup.ThickLineWidth))
      style.lineWeight = AcDb::kLnWt050;
  }
  return style;
}

// Setting a property may fail (a linetype or layer the drawing lacks); the entity
// is drawn all the same.
void SetBorderLayer(AcDbEntity* pEntity) {
  const CString& strLayer = GridmereSetup::Active().BorderLayer;
  if (!strLayer.IsEmpty()) pEntity->setLayer(strLayer);
}

void ApplyCommon(AcDbEntity* pEntity, const AcCmColor& color) {
  pEntity->setColor(color);
  SetBorderLayer(pEntity);
}

AcDbObjectId AppendToBlock(AcDbEntity* pEntity, AcDbObjectId blockId) {
  const AcDbObjectId id = CUtiFunc::AppendEntityById(pEntity, blockId);
  if (id.isNull()) delete pEntity;
  return id;
}

AcDbObjectId AddLine(const AcGePoint3d& start, const AcGePoint3d& end, const BorderStyle& style,
                     AcDbObjectId blockId) {
  auto* pLine = new AcDbLine(start, end);
  ApplyCommon(pLine, style.color);
  if (style.lineWeight != AcDb::kLnWtByLayer) pLine->setLineWeight(style.lineWeight);
  pLine->setLinetype(style.linetype);
  pLine->setLinetypeScale(GridmereSetup::Active().LinetypeScale);
  return AppendToBlock(pLine, blockId);
}

AcDbPolyline* NewTwoPointPolyline(const AcGePoint3d& start, const AcGePoint3d& end) {
  auto* pPolyline = new AcDbPolyline(2);
  pPolyline->addVertexAt(0, AcGePoint2d(start.x, start.y), 0, -1, -1);
  pPolyline->addVertexAt(1, AcGePoint2d(end.x, end.y), 0, -1, -1);
  return pPolyline;
}

AcDbObjectId AddPolyline(const AcGePoint3d& start, const AcGePoint3d& end, const BorderStyle& style,
                         AcDbObjectId blockId) {
  AcDbPolyline* pPolyline = NewTwoPointPolyline(start, end);
  pPolyline->setConstantWidth(style.width);
  ApplyCommon(pPolyline, style.color);
  pPolyline->setLinetype(style.linetype);
  pPolyline->setLinetypeScale(GridmereSetup::Active().LinetypeScale);
  return AppendToBlock(pPolyline, blockId);
}

// Draws one border line; a width polyline goes on the join list.
void DrawBorderLine(const CGridLine& line, AcDbObjectId blockId, AcDbObjectIdArray& joinIds) {
  if (line.Start == line.End) return;
  if ((line.Color & kWhite) == kWhite && !(GridmereSetup::Active().ImportObj & GridmereSetup::kDrawWhiteBorders))
    return;
  const BorderStyle style = StyleOf(line);
  if (IsLineMode()) {
    AddLine(line.Start, line.End, style, blockId);
    if (line.IsDouble()) AddLine(line.SecondStart, line.SecondEnd, style, blockId);
    return;
  }
  const AcDbObjectId id = AddPolyline(line.Start, line.End, style, blockId);
  if (line.IsDouble()) AddPolyline(line.SecondStart, line.SecondEnd, style, blockId);
  if (CUtiFunc::IsGreater(style.width, 1e-6) && !id.isNull()) joinIds.append(id);
}

// How far a diagonal's end is pulled into the cell from a crossing border, so that
// the end of a width polyline does not reach over it. A border that is not drawn
// pulls nothing.
double DiagonalPull(const CGridBorder& border) {
  const GridmereSetup& setup = GridmereSetup::Active();
  switch (CGMUtiAcad::GetBorderKind(border)) {
    case CGMUtiAcad::kBorderDouble: return setup.DoubleLineGap / 2;
    case CGMUtiAcad::kBorderSingle: return setup.LineClrOpt != 2 ? border.GetWidth() / 2 : 0;
    default: return 0;
  }
}

// The diagonal of the cell at (j, k) from start to end (both given at the corners),
// pulled in along x by the borders xStart/xEnd and along y by yStart/yEnd in
// polyline mode. The start meets the first cell's borders and the end the last
// cell's, so that in a merge area both ends stop at the area's outline.
bool DrawDiagonal(const CGridmere& table, int j, int k, int nDiagonal, AcGePoint3d start, AcGePoint3d end,
                  int xStart, int yStart, int xEnd, int yEnd, AcDbObjectId blockId) {
  const CGridBorders& first = table.GetRows()[j].GetAt(k).GetBorders();
  const CGridBorders& last = CGMUtiAcad::MergeAreaLastCell(table, j, k).GetBorders();
  const CGridBorder& diagonal = first[nDiagonal];
  if (diagonal.GetLinetype().IsEmpty()) return false;
  // The borders at each end: left and top are the first cell's, right and bottom the last's.
  auto across = [&first, &last](int nBorder) -> const CGridBorder& {
    return nBorder == CGridBorders::kRight || nBorder == CGridBorders::kBottom ? last[nBorder] : first[nBorder];
  };
  if (!IsLineMode()) {
    const double dx = end.x > start.x ? 1 : -1;
    const double dy = end.y > start.y ? 1 : -1;
    start.x += dx * DiagonalPull(across(xStart));
    start.y += dy * DiagonalPull(across(yStart));
    end.x -= dx * DiagonalPull(across(xEnd));
    end.y -= dy * DiagonalPull(across(yEnd));
  }
  AcDbPolyline* pPolyline = NewTwoPointPolyline(start, end);
  double dWidth = diagonal.GetWidth();
  CGMUtiAcad::ApplyBorderColor(pPolyline, diagonal.GetColor(), dWidth);
  pPolyline->setConstantWidth(dWidth);
  SetBorderLayer(pPolyline);
  return !AppendToBlock(pPolyline, blockId).isNull();
}

}  // namespace

bool CGMUtiAcad::DrawBorders(CGridmere& table, AcDbObjectId blockId) {
  if (!(GridmereSetup::Active().ImportObj & GridmereSetup::kDrawBorders)) return true;
  CGridLineCollections collections;
  CollectBorders(table, collections);

  AcDbObjectIdArray joinIds;
  const int nCollections = static_cast<int>(collections.GetSize());
  if (nCollections > 0) {
    acedSetStatusBarProgressMeter(_T("Drawing the borders:"), 0, nCollections);
    for (int i = 0; i < nCollections; ++i) {
      const CGridLineCollection& lines = *collections.GetAt(i);
      for (INT_PTR n = 0; n < lines.GetSize(); ++n) DrawBorderLine(lines[n], blockId, joinIds);
      acedSetStatusBarProgressMeterPos(i);
    }
    acedRestoreStatusBar();
  }
  JoinWidthPolylines(blockId, joinIds);
  return true;
}

bool CGMUtiAcad::DrawDiagonalDown(const CGridmere& table, int j, int k, AcDbObjectId blockId) {
  const CGridCell& cell = table.GetRows()[j].GetAt(k);
  const double x = cell.GetLeft(), y = -cell.GetTop();
  return DrawDiagonal(table, j, k, CGridBorders::kDiagonalDown, AcGePoint3d(x, y, 0),
                      AcGePoint3d(x + cell.GetMergeWidth(), y - cell.GetMergeHeight(), 0), CGridBorders::kLeft,
                      CGridBorders::kTop, CGridBorders::kRight, CGridBorders::kBottom, blockId);
}

bool CGMUtiAcad::DrawDiagonalUp(const CGridmere& table, int j, int k, AcDbObjectId blockId) {
  const CGridCell& cell = table.GetRows()[j].GetAt(k);
  const double x = cell.GetLeft(), y = -cell.GetTop();
  return DrawDiagonal(table, j, k, CGridBorders::kDiagonalUp, AcGePoint3d(x, y - cell.GetMergeHeight(), 0),
                      AcGePoint3d(x + cell.GetMergeWidth(), y, 0), CGridBorders::kLeft, CGridBorders::kBottom,
                      CGridBorders::kRight, CGridBorders::kTop, blockId);
}

void CGMUtiAcad::LoadBorderLinetypes() {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb) {
    GMUTIACAD_ARX_ERROR(Acad::eNoDatabase);
    return;
  }
  for (LPCTSTR pszLinetype : {_T("DASHED"), _T("DASHDOT"), _T("DIVIDE"), _T("DOT")}) {
    const Acad::ErrorStatus es = pDb->loadLineTypeFile(pszLinetype, _T("default.lin"));
    if (es != Acad::eOk && es != Acad::eDuplicateRecordName) GMUTIACAD_ARX_ERROR(es);
  }
}
