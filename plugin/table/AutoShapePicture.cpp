// Pictures and charts as raster images, and other objects as imported metafiles.
#include "AutoShape.h"
#include "AutoShapeError.h"
#include "GridmereSetup.h"

#include <acedCmdNF.h>
#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbents.h>
#include <imgdef.h>
#include <imgent.h>
#include <shlwapi.h>
#include <windows.h>

namespace {

constexpr double kTol = 1e-6;

// The path relative to the drawing's folder when the drawing has a file and
// Windows can form one; otherwise the path as given.
CString RelativeToDrawing(AcDbDatabase* pDb, const CString& strPath) {
  const ACHAR* pszDrawing = nullptr;
  if (!pDb || pDb->getFilename(pszDrawing) != Acad::eOk || !pszDrawing || !*pszDrawing) return strPath;
  TCHAR szRelative[MAX_PATH] = {};
  // The attribute 0 marks the drawing's path as a file, so the result starts from its folder. The
  // call fails when the two have no common root, for instance on different drives, and the path is
  // then kept as given.
  if (!PathRelativePathToW(szRelative, pszDrawing, 0, strPath, 0)) return strPath;
  return szRelative;
}

// The file's name without folder and extension: the image dictionary's key.
CString ImageName(const CString& strPath) {
  CString strName = PathFindFileNameW(strPath);
  const int nDot = strName.ReverseFind(_T('.'));
  // A dot in first place does not start an extension, so a name like .png stays whole. Only the
  // last dot counts: plan.v2.png gives plan.v2.
  return nDot > 0 ? strName.Left(nDot) : strName;
}

// The last entity of the current space; null without one.
AcDbObjectId LastEntity() {
  ads_name name = {0, 0};
  AcDbObjectId id;
  if (acdbEntLast(name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

// Gives -1 when the table cannot be read. If that happens both before and after an import, the
// comparison in CWmfShape::Draw finds no new block and stops.
int CountBlocks(AcDbDatabase* pDb) {
  AcDbBlockTable* pTable = nullptr;
  if (!pDb || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return -1;
  AcDbBlockTableIterator* pIterator = nullptr;
  int nCount = 0;
  if (pTable->newIterator(pIterator) == Acad::eOk) {
    for (; !pIterator->done(); pIterator->step()) ++nCount;
    delete pIterator;
  }
  pTable->close();
  return nCount;
}

// Erases an entity that failed to find its place; reported when even that fails.
void EraseEntity(AcDbEntity* pEntity) {
  const Acad::ErrorStatus es = pEntity->erase();
  if (es != Acad::eOk) AUTOSHAPE_ARX_ERROR(es);
  // Closes the entity even if erasing failed, so the caller must have it open for writing and must
  // not use the pointer afterwards.
  pEntity->close();
}

}  // namespace

CPictureShape::CPictureShape() : m_nKind(kPicture) {}

// The rotation parameter has no name because it is ignored: pictures are always placed upright. A
// null path becomes an empty one, which Draw answers with 0.
CPictureShape::CPictureShape(double dLeft, double dTop, double dWidth, double dHeight, double, LPCTSTR pszFilePath,
                             int nKind)
    : CGridShape(dLeft, dTop, dWidth, dHeight, 0), m_strFilePath(pszFilePath ? pszFilePath : _T("")), m_nKind(nKind) {}

// Pictures go to the configured image layer; with no layer configured the entity keeps the one it
// has.
void CPictureShape::SetLayer(AcDbEntity* pEntity) const {
  const CString& strLayer = GridmereSetup::Active().ImageLayer;
  if (pEntity && !strLayer.IsEmpty()) pEntity->setLayer(strLayer);
}

// Finds the definition by name or makes one, gives it the path and loads it. Returns its id, or
// null after reporting the error, with everything it opened closed again.
AcDbObjectId CPictureShape::FindOrAddImageDefinition(AcDbDatabase* pDb, LPCTSTR pszName, LPCTSTR pszPath) {
  AcDbObjectId dictId;
  Acad::ErrorStatus es = AcDbRasterImageDef::createImageDictionary(pDb, dictId);
  AcDbDictionary* pDict = nullptr;
  if (es == Acad::eOk) es = acdbOpenObject(pDict, dictId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    AUTOSHAPE_ARX_ERROR(es);
    return AcDbObjectId::kNull;
  }
  AcDbObjectId defId;
  AcDbRasterImageDef* pDef = nullptr;
  bool bNew = false;
  if (pDict->getAt(pszName, defId) == Acad::eOk && acdbOpenObject(pDef, defId, AcDb::kForWrite) != Acad::eOk)
    pDef = nullptr;
  // Reached with no definition both when the name is unknown and when its entry exists but cannot
  // be opened; either way a new one is stored under the name.
  if (!pDef) {
    pDef = new AcDbRasterImageDef;
    es = pDict->setAt(pszName, pDef, defId);
    if (es != Acad::eOk) {
      AUTOSHAPE_ARX_ERROR(es);
      // Not yet in the database, so it is still ours to delete. Once setAt has succeeded, the
      // definition may only be closed or erased.
      delete pDef;
      pDict->close();
      return AcDbObjectId::kNull;
    }
    bNew = true;
  }
  pDict->close();
  es = pDef->setSourceFileName(pszPath);
  // Loading reads the file, which also provides the image's size.
  if (es == Acad::eOk) es = pDef->load();
  if (es != Acad::eOk) {
    // An image without a size cannot be shown; a definition made for it goes again.
    AUTOSHAPE_ARX_ERROR(es);
    if (bNew) pDef->erase();
    pDef->close();
    return AcDbObjectId::kNull;
  }
  pDef->close();
  return defId;
}

// Links the image and its definition through a reactor object, so that the image is told of
// changes to the definition. The image must already be in the database, because it is opened by id
// and its database receives the reactor.
bool CPictureShape::AttachReactor(AcDbObjectId imageId, AcDbObjectId defId) {
  AcDbRasterImage* pImage = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pImage, imageId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    AUTOSHAPE_ARX_ERROR(es);
    return false;
  }
  auto* pReactor = new AcDbRasterImageDefReactor;
  // Adding an object to the database does not give it an owner, so the image is named as owner
  // here.
  pReactor->setOwnerId(imageId);
  AcDbObjectId reactorId;
  es = pImage->database()->addAcDbObject(reactorId, pReactor);
  if (es != Acad::eOk) {
    AUTOSHAPE_ARX_ERROR(es);
    delete pReactor;
    pImage->close();
    return false;
  }
  pReactor->close();
  // The id exists only once the reactor has been added. The image keeps it here, and the
  // definition lists it as a persistent reactor below.
  pImage->setReactorId(reactorId);
  pImage->close();
  AcDbRasterImageDef* pDef = nullptr;
  es = acdbOpenObject(pDef, defId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    AUTOSHAPE_ARX_ERROR(es);
    return false;
  }
  pDef->addPersistentReactor(reactorId);
  pDef->close();
  return true;
}

int CPictureShape::Draw(AcDbObjectId blockId) {
  const int nImport = GridmereSetup::Active().ImportObj;
  // ImportObj is a set of flags, one for each kind. A kind that is switched off counts as done and
  // returns 1.
  if ((m_nKind == kPicture && !(nImport & GridmereSetup::kDrawPictures)) ||
      (m_nKind == kChart && !(nImport & GridmereSetup::kDrawCharts)))
    return 1;
  // Tests the path as given, not the relative one, which Windows would resolve from the process's
  // current folder instead of the drawing's.
  if (m_strFilePath.IsEmpty() || !PathFileExistsW(m_strFilePath)) return 0;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  const CString strPath = RelativeToDrawing(pDb, m_strFilePath);
  const AcDbObjectId defId = FindOrAddImageDefinition(pDb, ImageName(m_strFilePath), strPath);
  if (defId.isNull()) return 0;

  auto* pImage = new AcDbRasterImage;
  pImage->setImageDefId(defId);
  // A raster image is placed by its lower left corner, while the shape stores its top. Left 10,
  // top -20, width 100 and height 50 give the origin (10, -70), and the two vectors span the full
  // size.
  pImage->setOrientation(AcGePoint3d(m_dLeft, m_dTop - m_dHeight, 0), AcGeVector3d(m_dWidth, 0, 0),
                         AcGeVector3d(0, m_dHeight, 0));
  pImage->setDisplayOpt(AcDbRasterImage::kTransparent, true);
  SetLayer(pImage);
  Scale(pImage);
  const AcDbObjectId imageId = CUtiFunc::AppendEntityById(pImage, blockId);
  if (imageId.isNull()) {
    // Without an id the image has not joined the database, so it is freed here.
    delete pImage;
    return 0;
  }
  return AttachReactor(imageId, defId) ? 1 : 0;
}

CWmfShape::CWmfShape() : m_nKind(0) {}

CWmfShape::CWmfShape(double dLeft, double dTop, double dWidth, double dHeight, double, LPCTSTR pszFilePath, int nKind)
    : CGridShape(dLeft, dTop, dWidth, dHeight, 0), m_strFilePath(pszFilePath ? pszFilePath : _T("")), m_nKind(nKind) {}

// Imports the metafile with a host command, which returns no id. The result is found by comparing
// the block count and the last entity before and after, and PlaceReference then fits it into the
// shape's rectangle.
int CWmfShape::Draw(AcDbObjectId blockId) {
  if (!DrawsShapes()) return 1;
  if (m_strFilePath.IsEmpty()) return 0;
  if (!PathFileExistsW(m_strFilePath)) {
    acutPrintf(_T("\nCannot find %s. Please confirm you have the write permission of Gridmere pictures folder."),
               m_strFilePath.GetString());
    return 0;
  }
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  const AcDbObjectId lastId = LastEntity();
  resbuf echo{};
  // Remembered so that the user's setting can be put back after the command; it is restored only
  // if it could be read.
  const bool bEchoSaved = acedGetVar(_T("CMDECHO"), &echo) == RTNORM;
  resbuf quiet{};
  quiet.restype = RTSHORT;
  quiet.resval.rint = 0;
  acedSetVar(_T("CMDECHO"), &quiet);
  const int nBlocks = CountBlocks(pDb);

  // The full path: the host command resolves a relative one from its own folder.
  // A failed import ends the command at the file and cancels the answers after it.
  const ads_point origin = {0, 0, 0};
  // Answers the prompts in order: file, insertion point, the two scales and the rotation. Origin
  // and scale 1 are deliberate, since PlaceReference relies on the extents being in the block's
  // own coordinates.
  acedCommandS(RTSTR, _T("_.wmfin"), RTSTR, m_strFilePath.GetString(), RT3DPOINT, origin, RTREAL, 1.0, RTREAL, 1.0,
               RTREAL, 0.0, RTNONE);

  if (bEchoSaved) acedSetVar(_T("CMDECHO"), &echo);
  // The metafile is used up whether or not the import worked, so another Draw of the same shape
  // stops at the file test.
  DeleteFileW(m_strFilePath);
  if (CountBlocks(pDb) <= nBlocks) return 0;
  const AcDbObjectId referenceId = LastEntity();
  // Without a new last entity, the id would belong to something already in the drawing, and
  // PlaceReference would resize and move that instead.
  if (referenceId.isNull() || referenceId == lastId) return 0;
  return PlaceReference(referenceId, blockId);
}

int CWmfShape::PlaceReference(AcDbObjectId referenceId, AcDbObjectId blockId) const {
  AcDbBlockReference* pReference = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pReference, referenceId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    AUTOSHAPE_ARX_ERROR(es);
    return 0;
  }
  AcDbExtents extents;
  es = pReference->getGeomExtents(extents);
  const double dx = extents.maxPoint().x - extents.minPoint().x;
  const double dy = extents.maxPoint().y - extents.minPoint().y;
  // Failed extents, or a width or height near zero, would make the scale factors below
  // meaningless, so the imported reference is removed.
  if (es != Acad::eOk || dx < kTol || dy < kTol) {
    EraseEntity(pReference);
    return 0;
  }
  const double sx = m_dWidth / dx, sy = m_dHeight / dy;
  // Brings the scaled upper left corner to the shape's. For left 10, top -20, width 100, height 50
  // and extents from (0, 0) to (200, 100), both scales are 0.5 and the position is (10, -70).
  pReference->setPosition(AcGePoint3d(m_dLeft - extents.minPoint().x * sx, m_dTop - extents.maxPoint().y * sy, 0));
  pReference->setScaleFactors(AcGeScale3d(sx, sy, 1));
  SetLayer(pReference);
  Scale(pReference);
  // Closed before the transfer, which works by id. The pointer is not valid after this, so the
  // failure path below opens the reference again.
  pReference->close();

  AcDbBlockTableRecord* pBlock = nullptr;
  es = acdbOpenObject(pBlock, blockId, AcDb::kForWrite);
  if (es == Acad::eOk) {
    AcDbObjectIdArray ids;
    ids.append(referenceId);
    // The command put the reference in the current space; this moves it into the target block
    // without making a copy.
    es = pBlock->assumeOwnershipOf(ids);
    pBlock->close();
  }
  if (es == Acad::eOk) return 1;
  AUTOSHAPE_ARX_ERROR(es);
  // A failed transfer would leave the picture behind in the current space, so it is erased there.
  if (acdbOpenObject(pReference, referenceId, AcDb::kForWrite) == Acad::eOk) EraseEntity(pReference);
  return 0;
}
