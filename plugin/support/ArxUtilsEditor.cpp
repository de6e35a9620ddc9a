// ArxUtils: coordinate systems, selection and dragging, prompts, files and fonts,
// combo and list boxes.
#include "ArxUtilsEditor.h"

#include <acdocman.h>
#include <acedads.h>
#include <acutads.h>
#include <afxwin.h>
#include <dbapserv.h>
#include <tchar.h>
#include <wingdi.h>

#include <cmath>

#include "ArxUtilsError.h"
#include "UtiFunc.h"

namespace {

// Converts points, vectors and entities between the user, world, display and object coordinate
// systems, and wraps editor tasks: picking and dragging entities, prompting, sending input,
// finding files and searching list controls. Conversions between user and world coordinates start
// from UcsMatrix, whose matrix takes UCS values to world ones and falls back to the identity; the
// opposite direction uses its inverse. The object-coordinate functions all build on getEcsMatrix.
// A drag runs from dragEntity through dragSelection, which uses dragTranslation both as the
// callback during the drag and to build the final move.
AcGeMatrix3d UcsMatrix(AcDbDatabase* pDb) {
  AcGeMatrix3d matrix;
  if (!acdbUcsMatrix(matrix, pDb)) matrix.setToIdentity();
  return matrix;
}

void UcsFrame(AcDbDatabase* pDb, AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) {
  UcsMatrix(pDb).getCoordSystem(origin, xAxis, yAxis, zAxis);
}

resbuf SystemCode(short code) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = code;
  return rb;
}

}  // namespace

AcGePoint3d ucsToWcs(const AcGePoint3d& point) { return UcsMatrix(nullptr) * point; }

// A vector is turned but not shifted. With an unrotated UCS at (10, 0, 0) the point (1, 2, 0)
// becomes (11, 2, 0), while the vector (1, 2, 0) stays as it is.
AcGeVector3d ucsToWcs(const AcGeVector3d& vector) { return UcsMatrix(nullptr) * vector; }

void ucsToWcs(AcGePoint3dArray& points) {
  const AcGeMatrix3d matrix = UcsMatrix(nullptr);
  for (int i = 0; i < points.length(); ++i) points[i].transformBy(matrix);
}

AcGePoint3d wcsToUcs(const AcGePoint3d& point) { return UcsMatrix(nullptr).inverse() * point; }

AcGeVector3d wcsToUcs(const AcGeVector3d& vector) { return UcsMatrix(nullptr).inverse() * vector; }

void wcsToUcs(AcGePoint3dArray& points) {
  const AcGeMatrix3d matrix = UcsMatrix(nullptr).inverse();
  for (int i = 0; i < points.length(); ++i) points[i].transformBy(matrix);
}

Acad::ErrorStatus transformUcsToWcs(AcDbEntity* pEntity, AcDbDatabase* pDb) {
  if (!pEntity) return Acad::eNullEntityPointer;
  return pEntity->transformBy(UcsMatrix(pDb));
}

Acad::ErrorStatus transformWcsToUcs(AcDbEntity* pEntity, AcDbDatabase* pDb) {
  if (!pEntity) return Acad::eNullEntityPointer;
  return pEntity->transformBy(UcsMatrix(pDb).inverse());
}

AcGePoint3d dcsToUcs(const AcGePoint2d& point) {
  const ads_point display = {point.x, point.y, 0.0};
  ads_point ucs = {point.x, point.y, 0.0};
  const resbuf from = SystemCode(2), to = SystemCode(1);
  acedTrans(display, &from, &to, 0, ucs);
  return AcGePoint3d(ucs[0], ucs[1], ucs[2]);
}

AcGePoint2d ucsToDcs(const AcGePoint3d& point) {
  const ads_point ucs = {point.x, point.y, point.z};
  ads_point display = {point.x, point.y, point.z};
  const resbuf from = SystemCode(1), to = SystemCode(2);
  acedTrans(ucs, &from, &to, 0, display);
  // The depth along the view is dropped, so dcsToUcs cannot bring back a point that lay off the
  // display plane.
  return AcGePoint2d(display[0], display[1]);
}

void getUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* pDb) { matrix = UcsMatrix(pDb); }

void getWcsToUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* pDb) { matrix = UcsMatrix(pDb).inverse(); }

void getUcsToWcsMatrix(AcGeMatrix3d& matrix, const AcGePoint3d& point, AcDbDatabase* pDb) {
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis, zAxis;
  UcsFrame(pDb, origin, xAxis, yAxis, zAxis);
  matrix.setToAlignCoordSys(origin + point.asVector(), xAxis, yAxis, zAxis, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                            AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
}

void getUcsXAxis(AcGeVector3d& axis, AcDbDatabase* pDb) {
  AcGePoint3d origin;
  AcGeVector3d yAxis, zAxis;
  UcsFrame(pDb, origin, axis, yAxis, zAxis);
}

void getUcsYAxis(AcGeVector3d& axis, AcDbDatabase* pDb) {
  AcGePoint3d origin;
  AcGeVector3d xAxis, zAxis;
  UcsFrame(pDb, origin, xAxis, axis, zAxis);
}

void getUcsZAxis(AcGeVector3d& axis, AcDbDatabase* pDb) { axis = CUtiFunc::GetUcsZAxis(pDb); }

void getUcsPlane(AcGePlane& plane, AcDbDatabase* pDb) {
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis, zAxis;
  UcsFrame(pDb, origin, xAxis, yAxis, zAxis);
  plane.set(origin, xAxis, yAxis);
}

void getEcsMatrix(const AcGePoint3d& origin, const AcGeVector3d& normal, AcGeMatrix3d& matrix) {
  if (normal == AcGeVector3d::kZAxis) {
    matrix.setToIdentity();
    // The identity of the world; a point other than the origin still places it.
    matrix.setTranslation(origin.asVector());
    return;
  }
  // Two vectors that are nearly parallel give no usable cross product, so a normal within 1/64 of
  // the Z axis in both x and y is crossed with Y instead of Z. The normal (0, 0, -1) takes Y and
  // gives the x axis (-1, 0, 0); (1, 0, 0) takes Z and gives (0, 1, 0).
  const AcGeVector3d reference =
      std::fabs(normal.x) < 0.015625 && std::fabs(normal.y) < 0.015625 ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis;
  const AcGeVector3d xAxis = reference.crossProduct(normal).normal();
  const AcGeVector3d yAxis = normal.crossProduct(xAxis).normal();
  // The normal goes in as given, so it has to be of unit length for the matrix to keep lengths.
  matrix.setCoordSystem(origin, xAxis, yAxis, normal);
}

void getEcsPlane(const AcGePoint3d& point, const AcGeVector3d& normal, AcGePlane& plane, AcGeVector3d& xAxis) {
  AcGeMatrix3d matrix;
  getEcsMatrix(point, normal, matrix);
  AcGePoint3d origin;
  AcGeVector3d yAxis, zAxis;
  matrix.getCoordSystem(origin, xAxis, yAxis, zAxis);
  plane.set(point, xAxis, yAxis);
}

void getEcsPlane(const AcGeVector3d& normal, AcGePlane& plane) {
  AcGeVector3d xAxis;
  getEcsPlane(AcGePoint3d::kOrigin, normal, plane, xAxis);
}

void getEcsXAxis(const AcGeVector3d& normal, AcGeVector3d& xAxis) {
  AcGePlane plane;
  getEcsPlane(AcGePoint3d::kOrigin, normal, plane, xAxis);
}

AcGePoint3d ecsToWcs(const AcGePoint3d& point, const AcGeVector3d& normal) {
  AcGeMatrix3d matrix;
  getEcsMatrix(AcGePoint3d::kOrigin, normal, matrix);
  // Object coordinates share the world origin. With the normal (1, 0, 0) the axes are Y, Z and X,
  // so (2, 3, 4) becomes (4, 2, 3).
  return matrix * point;
}

AcGeVector3d ecsToWcs(const AcGeVector3d& vector, const AcGeVector3d& normal) {
  AcGeMatrix3d matrix;
  getEcsMatrix(AcGePoint3d::kOrigin, normal, matrix);
  return matrix * vector;
}

AcGePoint3d midpoint(const AcGePoint3d& a, const AcGePoint3d& b) {
  return AcGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

void drawPolyline(const AcGePoint3dArray& points, bool bClosed, bool bHighlightColor) {
  const int nColor = bHighlightColor ? 6 : 7;
  const int nCount = points.length();
  // These are temporary screen vectors, not entities, and acedGrDraw reads the points as UCS
  // coordinates. The loop draws one segment fewer than there are points, and nothing for an empty
  // array or a single point.
  for (int i = 0; i + 1 < nCount; ++i) {
    const ads_point from = {points[i].x, points[i].y, points[i].z};
    const ads_point to = {points[i + 1].x, points[i + 1].y, points[i + 1].z};
    acedGrDraw(from, to, nColor, 0);
  }
  if (bClosed && nCount > 1) {
    const ads_point from = {points[0].x, points[0].y, points[0].z};
    const ads_point to = {points[nCount - 1].x, points[nCount - 1].y, points[nCount - 1].z};
    acedGrDraw(from, to, nColor, 0);
  }
}

bool selectEntityId(LPCTSTR pszPrompt, AcDbObjectId& entityId) {
  ads_name entityName = {0, 0};
  ads_point pick;
  // Any answer but a pick ends here, whether the user cancelled or hit empty space, and entityId
  // is left unchanged.
  if (acedEntSel(pszPrompt ? pszPrompt : _T("\nSelect an entity: "), entityName, pick) != RTNORM) {
    acutPrintf(_T("\nNothing selected."));
    return false;
  }
  const Acad::ErrorStatus es = acdbGetObjectId(entityId, entityName);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return false;
  }
  return true;
}

AcDbEntity* selectEntity(LPCTSTR pszPrompt, AcDb::OpenMode mode) {
  AcDbObjectId entityId;
  if (!selectEntityId(pszPrompt, entityId)) return nullptr;
  AcDbEntity* pEntity = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pEntity, entityId, mode);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  return pEntity;
}

int dragTranslation(ads_point cursor, ads_matrix matrix) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) matrix[i][j] = i == j ? 1.0 : 0.0;
  // The translation sits in the last column: (4, 1, 0) gives the rows 1 0 0 4, 0 1 0 1, 0 0 1 0
  // and 0 0 0 1.
  for (int i = 0; i < 3; ++i) matrix[i][3] = cursor[i];
  return RTNORM;
}

int dragSelection(ads_name selection, LPCTSTR pszPrompt, const AcGePoint3d& basePoint) {
  Adesk::Int32 nLength = 0;
  if (acedSSLength(selection, &nLength) != RTNORM || nLength == 0) {
    // The set is freed on every path of this function, so the caller must not use or free it
    // afterwards.
    acedSSFree(selection);
    return RTCAN;
  }
  ads_point picked = {0, 0, 0};
  const int nResult = acedDragGen(selection, pszPrompt ? pszPrompt : _T(""), 0, dragTranslation, picked);
  if (nResult == RTNORM) {
    // The picked point is converted to world coordinates before basePoint is subtracted, so
    // basePoint has to be a world point. A target of (5, 3, 0) and a base of (1, 2, 0) move the
    // set by (4, 1, 0).
    const AcGePoint3d target = ucsToWcs(AcGePoint3d(picked[0], picked[1], picked[2]));
    ads_matrix move;
    ads_point offset = {target.x - basePoint.x, target.y - basePoint.y, target.z - basePoint.z};
    dragTranslation(offset, move);
    acedXformSS(selection, move);
  } else {
    // Every other result, a keyword or a cancel alike, erases the dragged entities, so this suits
    // entities just made for placing and not ones that must survive an Escape.
    for (Adesk::Int32 i = 0; i < nLength; ++i) {
      ads_name entityName;
      if (acedSSName(selection, i, entityName) == RTNORM) acdbEntDel(entityName);
    }
  }
  acedSSFree(selection);
  return nResult;
}

int dragEntity(AcDbObjectId entityId, LPCTSTR pszPrompt, const AcGePoint3d& basePoint) {
  ads_name entityName = {0, 0};
  ads_name selection = {0, 0};
  // A null second name makes acedSSAdd create a new set with this one entity; dragSelection frees
  // it.
  if (acdbGetAdsName(entityName, entityId) != Acad::eOk || acedSSAdd(entityName, nullptr, selection) != RTNORM)
    return RTCAN;
  return dragSelection(selection, pszPrompt, basePoint);
}

int getFileName(bool bSave, LPCTSTR pszTitle, LPCTSTR pszDefault, LPCTSTR pszExtension, CString& strResult,
                bool bFlagA, bool bFlagB) {
  // Each option adds its own bit: saving with only bFlagA set gives 1 + 2 + 16 = 19, and opening
  // with neither flag gives 2.
  const int nFlags = (bSave ? 1 : 0) + 2 + (bFlagB ? 4 : 0) + (bFlagA ? 16 : 0);
  resbuf result{};
  if (acedGetFileD(pszTitle, pszDefault, pszExtension, nFlags, &result) != RTNORM || result.restype != RTSTR)
    return Acad::eInvalidInput;
  strResult = result.resval.rstring;
  acutDelString(result.resval.rstring);
  return Acad::eOk;
}

int getOpenFileName(LPCTSTR pszTitle, LPCTSTR pszDefault, LPCTSTR pszExtension, CString& strResult, bool bFlagA,
                    bool bFlagB) {
  return getFileName(false, pszTitle, pszDefault, pszExtension, strResult, bFlagA, bFlagB);
}

int getSaveFileName(LPCTSTR pszTitle, LPCTSTR pszDefault, LPCTSTR pszExtension, CString& strResult, bool bFlagA,
                    bool bFlagB) {
  return getFileName(true, pszTitle, pszDefault, pszExtension, strResult, bFlagA, bFlagB);
}

int pauseForReturn(LPCTSTR pszPrompt) {
  ACHAR szAnswer[256];
  return acedGetString(0, pszPrompt ? pszPrompt : _T("\nPAUSE: Press <RETURN> to continue >>> "), szAnswer);
}

void cancelCommand() {
  // This host has no command-line window to post characters to: the two Escape
  // characters go to the current document's input instead, where the command line
  // would put them.
  if (AcApDocument* pDoc = acDocManager->curDocument())
    acDocManager->sendStringToExecute(pDoc, _T("\x1b\x1b"), false, true, false);
}

void sendCommand(LPCTSTR pszCommand) {
  if (!pszCommand || !*pszCommand) return;
  // The line feed acts as the Return that submits the text. The string is queued, so the command
  // has not run yet when this function returns.
  const CString strCommand = CString(pszCommand) + _T("\n");
  const Acad::ErrorStatus es =
      acDocManager->sendStringToExecute(acDocManager->curDocument(), strCommand, false, true, true);
  ARXUTILS_PRINT_ERROR(es);
}

int findSupportFile(LPCTSTR pszName, CString& strPath) {
  ACHAR szFound[512];
  if (pszName && acedFindFile(pszName, szFound, 512) == RTNORM) {
    strPath = szFound;
    return Acad::eOk;
  }
  CString strText;
  strText.Format(_T("Could not find standard AutoCAD file \"%s\"."), pszName ? pszName : _T(""));
  showWarning(strText);
  return Acad::eInvalidInput;
}

CString getFullPath(LPCTSTR pszPath) {
  if (!pszPath) return CString();
  WCHAR szPrevious[MAX_PATH] = {0};
  // The current directory belongs to the whole process. It is moved to the drawing's folder only
  // for the _wfullpath call and put back before returning, so nothing is changed when the old
  // directory could not be read. For a drawing in C:\Jobs the path img\a.png becomes
  // C:\Jobs\img\a.png.
  const bool bRemembered = GetCurrentDirectoryW(MAX_PATH, szPrevious) > 0;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  const ACHAR* pszFile = nullptr;
  if (bRemembered && pDb && pDb->getFilename(pszFile) == Acad::eOk && pszFile && *pszFile) {
    WCHAR szDrive[_MAX_DRIVE], szDir[_MAX_DIR];
    _wsplitpath(pszFile, szDrive, szDir, nullptr, nullptr);
    const CString strFolder = CString(szDrive) + szDir;
    if (!strFolder.IsEmpty()) SetCurrentDirectoryW(strFolder);
  }
  WCHAR szFull[MAX_PATH];
  const bool bResolved = _wfullpath(szFull, pszPath, MAX_PATH) != nullptr;
  if (bRemembered) SetCurrentDirectoryW(szPrevious);
  return bResolved ? CString(szFull) : CString(pszPath);
}

int getFontInfo(LPCTSTR pszFaceName, int& nCharset, int& nPitchAndFamily) {
  CUtiFunc::GetFontCharsetAndPitch(pszFaceName, nCharset, nPitchAndFamily);
  return 1;
}

int getFontPitchAndFamily(LPCTSTR pszFaceName, int nCharset) {
  int nFound = 0, nPitchAndFamily = 0;
  return CUtiFunc::FindInstalledFont(pszFaceName, nCharset, nFound, nPitchAndFamily) ? nPitchAndFamily : 0;
}

void fitComboDropWidth(CComboBox* pCombo) {
  int nWidestText = 0, nAverageChar = 0, nBlank = 0;
  if (!CUtiFunc::MeasureComboItems(pCombo, nWidestText, nAverageChar, nBlank)) return;
  // Room for the scroll bar is added only when there are items. A widest text of 100, a bar of 17
  // and an nBlank of 4 give 121.
  const int nWidest = pCombo->GetCount() > 0 ? nWidestText + ::GetSystemMetrics(SM_CXVSCROLL) : 0;
  pCombo->SetDroppedWidth(static_cast<UINT>(nWidest + nBlank));
}

int findComboItemData(CComboBox* pCombo, DWORD_PTR value) {
  // Without a window there is nothing to ask, so the answer is the same -1 as for a value not
  // found. When several items carry the value, the first one wins.
  if (!pCombo || !pCombo->GetSafeHwnd()) return -1;
  for (int i = 0; i < pCombo->GetCount(); ++i)
    if (pCombo->GetItemData(i) == value) return i;
  return -1;
}

int findListItemData(CListBox* pList, DWORD_PTR value) {
  if (!pList || !pList->GetSafeHwnd()) return -1;
  for (int i = 0; i < pList->GetCount(); ++i)
    if (pList->GetItemData(i) == value) return i;
  return -1;
}
