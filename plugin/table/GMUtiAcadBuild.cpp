// The table block builder: the font map choice, the drawing steps in their fixed
// order, and the block reference with its drag.
#include "GMUtiAcadBuild.h"

#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"
#include "GridmereKeys.h"
#include "OptionNames.h"

#include <GridmereState.h>
#include <UtiFunc.h>
#include <aced.h>
#include <acedads.h>
#include <adscodes.h>
#include <acutads.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <gemat3d.h>

// Turns a table into an anonymous block and places a reference to it. BuildTableBlock makes the
// table's own setup the current one, settles the font map and prepares the layout, and only then
// creates the block, into which cells, borders, shapes and free cells are drawn in that order.
// InsertTableReference then adds the reference and, on a new import, may let the user drag it. The
// state in CGridmereState decides along the way which font map applies, whether an empty block is
// dropped and whether a reference is made.
void SetIdentityMatrix(ads_matrix matrix) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) matrix[i][j] = i == j ? 1.0 : 0.0;
}

namespace {

FontMapEditor s_fontMapEditor = nullptr;

// The table's font map for this build: from the dialog, one style for all, or the
// global map; an update without the global map keeps the stored one.
void ChooseFontMap(GridmereSetup& setup) {
  if (setup.UseFontOpt != 0) return;
  const int nFuncState = CGridmereState::FuncState;
  // The dialog choice comes first: once this branch is taken the later ones are not tried, so
  // without a registered editor the font map stays as it is. An update skips the dialog and falls
  // through to the options below.
  if (OptionNames::GetDword(OptionNames::kShowFontMap) != 0 && nFuncState != CGridmereState::kUpdate) {
    if (s_fontMapEditor) s_fontMapEditor(setup.FontMap);
  } else if (OptionNames::GetDword(OptionNames::kUseSameTextStyle) != 0) {
    CString strStyle = OptionNames::GetText(OptionNames::kSameTextStyle);
    if (strStyle.IsEmpty()) strStyle = kActiveTextStyle;
    for (INT_PTR i = 0; i < setup.FontMap.GetSize(); ++i) setup.FontMap.ElementAt(i).SetTextStyle(strStyle);
  } else if (nFuncState == CGridmereState::kNewImport ||
             OptionNames::GetDword(OptionNames::kUseGlobalFontmap) != 0) {
    ExcelFontMapArray globalMap;
    globalMap.LoadFromRegistry();
    setup.FontMap.ApplyFrom(globalMap, kActiveTextStyle);
  }
}

// The drawing objects, then the texts of the free cells, on one progress meter.
void DrawShapesAndFreeCells(CGridmere& table, AcDbObjectId blockId) {
  CTypedPtrArray<CObArray, CGridShape*>& shapes = table.GetShapes();
  CArray<CGridCell, const CGridCell&>& freeCells = table.GetFreeCells();
  const int nShapes = static_cast<int>(shapes.GetSize());
  acedSetStatusBarProgressMeter(_T("Drawing the autoshapes..."), 0, nShapes + static_cast<int>(freeCells.GetSize()));
  const CGMUtiAcad::TextOptions options = CGMUtiAcad::TextOptions::Read();
  for (int i = 0; i < nShapes; ++i) {
    shapes[i]->Draw(blockId);
    acedSetStatusBarProgressMeterPos(i);
  }
  for (int i = 0; i < freeCells.GetSize(); ++i) {
    AcDbExtents extents;
    CGMUtiAcad::DrawText(freeCells[i], blockId, extents, false, options);
    // Free cells continue the count of the shapes: with 3 shapes the first free cell sets the
    // meter to 3.
    acedSetStatusBarProgressMeterPos(nShapes + i);
  }
  acedRestoreStatusBar();
}

// The translation from one point to another as a host matrix.
void TranslationMatrix(const AcGePoint3d& from, const AcGePoint3d& to, ads_matrix matrix) {
  SetIdentityMatrix(matrix);
  // Host matrices keep the translation in the fourth column: from (2, 1, 0) to (5, 5, 0) the
  // entries are 3, 4 and 0.
  matrix[0][3] = to.x - from.x;
  matrix[1][3] = to.y - from.y;
  matrix[2][3] = to.z - from.z;
}

AcGePoint3d UcsToWorld(const ads_point point) {
  AcGeMatrix3d ucs;
  AcGePoint3d world(point[X], point[Y], point[Z]);
  // Without a UCS matrix the point is taken as world coordinates unchanged.
  if (acdbUcsMatrix(ucs)) world.transformBy(ucs);
  return world;
}

// Drags the selection set from the base point; moves it to the point the user gives.
int DragSelection(const ads_name selection, LPCTSTR pszPrompt, const AcGePoint3d& basePoint) {
  ads_point picked = {0, 0, 0};
  const int nStatus = acedDragGen(selection, pszPrompt, 0, DragTranslation, picked);
  // Nothing has been moved yet, so a cancelled drag leaves the entities where they were.
  if (nStatus != RTNORM) return nStatus;
  ads_matrix matrix;
  // The picked point comes in UCS coordinates while the base point is already in world
  // coordinates; both must be in the same system before they are subtracted.
  TranslationMatrix(basePoint, UcsToWorld(picked), matrix);
  if (acedXformSS(selection, matrix) != RTNORM) acutPrintf(_T("\nThe table could not be moved to the point."));
  acedRedraw(nullptr, 1);
  return RTNORM;
}

// Whether the block holds no entity (empty cells without borders or fills draw none).
bool IsBlockEmpty(AcDbObjectId blockId) {
  AcDbBlockTableRecord* pBlock = nullptr;
  // A block that cannot be opened counts as not empty, so that BuildTableBlock does not erase it
  // on a mere failure to look.
  if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  bool bEmpty = false;
  if (pBlock->newIterator(pIterator) == Acad::eOk) {
    bEmpty = pIterator->done();
    delete pIterator;
  }
  pBlock->close();
  return bEmpty;
}

}  // namespace

void SetFontMapEditor(FontMapEditor editor) { s_fontMapEditor = editor; }

void CGMUtiAcad::DrawCells(CGridmere& table, AcDbObjectId blockId) {
  const int nImport = table.GetSetup().ImportObj;
  CArray<CGridmereRow, const CGridmereRow&>& rows = table.GetRows();
  const int nRows = static_cast<int>(rows.GetSize());
  // Fills get a pass of their own before the texts, because later entities lie on top by default:
  // filled cell by cell, a neighbour's fill could cover text that runs over its cell.
  if (nImport & GridmereSetup::kDrawFills)
    for (int j = 0; j < nRows; ++j)
      for (int k = 0; k < rows[j].GetCount(); ++k) DrawFill(table, j, k, blockId);
  if (nImport & GridmereSetup::kDrawTexts) DrawCellTexts(table, blockId);
  for (int j = 0; j < nRows; ++j) {
    for (int k = 0; k < rows[j].GetCount(); ++k) {
      if (nImport & GridmereSetup::kDrawHatches) DrawPattern(table, j, k, blockId);
      if (nImport & GridmereSetup::kDrawBorders) {
        DrawDiagonalUp(table, j, k, blockId);
        DrawDiagonalDown(table, j, k, blockId);
      }
    }
  }
}

int DragTranslation(ads_point point, ads_matrix matrix) {
  TranslationMatrix(AcGePoint3d::kOrigin, AcGePoint3d(point[X], point[Y], point[Z]), matrix);
  // RTNORM tells acedDragGen that the matrix has changed and the dragged image must be redrawn.
  return RTNORM;
}

// Gives -1 when no selection set can be made from the entity, otherwise the status of the drag.
// The base point is expected in world coordinates.
int DragEntity(const ads_name entityName, LPCTSTR pszPrompt, const ads_point basePoint) {
  ads_name selection = {0, 0};
  // With a null set name acedSSAdd creates a new set. The host has only a limited number of them,
  // so each path from here on must free it.
  if (acedSSAdd(entityName, nullptr, selection) != RTNORM) return -1;
  Adesk::Int32 nLength = 0;
  if (acedSSLength(selection, &nLength) != RTNORM || nLength == 0) {
    acedSSFree(selection);
    return -1;
  }
  const int nStatus = DragSelection(selection, pszPrompt, AcGePoint3d(basePoint[X], basePoint[Y], basePoint[Z]));
  acedSSFree(selection);
  return nStatus;
}

int InsertTableReference(const AcGePoint3d& point, AcDbObjectId blockId, bool bDrag) {
  const int nFuncState = CGridmereState::FuncState;
  // An edit or update gets no new reference, yet reports RTNORM; the caller works on with the
  // block id.
  if (nFuncState == CGridmereState::kEdit || nFuncState == CGridmereState::kUpdate) return RTNORM;

  AcGePoint3d position = point;
  // With drag mode off the point is asked for beforehand and replaces the one passed in, so there
  // is nothing left to drag.
  if (CGridmereState::DragMode == 0) {
    ads_point picked = {0, 0, 0};
    const int nStatus = acedGetPoint(nullptr, _T("\nDragging mode is closed. Specify insertion point:"), picked);
    if (nStatus != RTNORM) return nStatus;
    position = UcsToWorld(picked);
    bDrag = false;
  }

  const GridmereSetup& setup = GridmereSetup::Active();
  auto* pReference = new AcDbBlockReference(position, blockId);
  pReference->setScaleFactors(setup.BlockScale);
  pReference->setRotation(setup.Rotation);
  // The reference takes a layer only when borders and texts share one, compared without case, as
  // with "Grid" and "GRID"; otherwise it keeps its default layer.
  if (!setup.BorderLayer.IsEmpty() && setup.BorderLayer.CompareNoCase(setup.TextLayer) == 0)
    pReference->setLayer(setup.BorderLayer);
  const AcDbObjectId referenceId = CUtiFunc::AppendEntity(pReference);
  // A null id means the database did not take ownership, so the reference is still ours to delete.
  if (referenceId.isNull()) {
    delete pReference;
    return RTERROR;
  }

  ads_name entityName = {0, 0};
  // The reference is already in the drawing, so from here on every exit reports success, dragged
  // or not.
  if (!bDrag || acdbGetAdsName(entityName, referenceId) != Acad::eOk || nFuncState != CGridmereState::kNewImport)
    return RTNORM;
  // Mode 2 blanks the entity on screen only; the database is untouched.
  acedRedraw(entityName, 2);
  ads_name selection = {0, 0};
  if (acedSSAdd(entityName, nullptr, selection) != RTNORM) return RTNORM;
  // A drag that ends without a point leaves the table where it was put.
  DragSelection(selection, _T("\nSpecify insertion point: "), position);
  acedSSFree(selection);
  return RTNORM;
}

// A null id means no block; pNothingDrawn tells an empty table from a failed block creation. A
// valid id does not mean a reference exists: a cancelled insertion still returns the block, with
// the reason in pInsertStatus. Both pointers may be null.
AcDbObjectId BuildTableBlock(CGridmere& table, const AcGePoint3d& point, bool bDrag, int* pInsertStatus,
                             bool* pNothingDrawn) {
  if (pInsertStatus) *pInsertStatus = RTNORM;
  if (pNothingDrawn) *pNothingDrawn = false;
  const bool bHasCells = table.GetRowCount() > 0 && table.GetColumnCount() > 0;
  if (!bHasCells && table.GetShapes().IsEmpty()) {
    if (pNothingDrawn) *pNothingDrawn = true;
    return AcDbObjectId::kNull;
  }
  // After an import of several areas a later table was constructed last; this one
  // draws with its own settings.
  GridmereSetup& setup = table.GetSetup();
  // The pointer stays set after the build, so the table must outlive any later use of the current
  // setup.
  CurrentSetup = &setup;
  ChooseFontMap(setup);

  CGMUtiAcad::PrepareLayout(table);
  AcDbObjectId blockId;
  const Acad::ErrorStatus es = CUtiFunc::CreateAnonymousBlock(blockId);
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    return AcDbObjectId::kNull;
  }
  CGMUtiAcad::DrawCells(table, blockId);
  if (setup.ImportObj & GridmereSetup::kDrawBorders) CGMUtiAcad::DrawBorders(table, blockId);
  DrawShapesAndFreeCells(table, blockId);
  // Only a new import drops an empty block; in other states its id is still returned to the
  // caller.
  if (CGridmereState::FuncState == CGridmereState::kNewImport && IsBlockEmpty(blockId)) {
    CUtiFunc::EraseObject(blockId);
    if (pNothingDrawn) *pNothingDrawn = true;
    return AcDbObjectId::kNull;
  }

  const int nInsert = InsertTableReference(point, blockId, bDrag);
  if (pInsertStatus) *pInsertStatus = nInsert;
  return blockId;
}
