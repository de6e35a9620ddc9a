// The members of CUtiFunc that append, create, look up and erase objects of the drawing.
#include <acdocman.h>
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <wingdi.h>

#include "UtiFuncError.h"

#include <map>
#include <string>

namespace {

// Null stands for the host's working database. The result can still be null when no drawing is
// current, so each caller tests it before use.
AcDbDatabase* DatabaseOrWorking(AcDbDatabase* pDb) {
  return pDb ? pDb : acdbHostApplicationServices()->workingDatabase();
}

// The current document stays locked for writing while the object lives. Without a
// document (a drawing the host has not opened as one) there is nothing to lock.
class CDocumentWriteLock {
 public:
  CDocumentWriteLock() : m_pDoc(acDocManager->curDocument()) {
    // A refused lock leaves m_bLocked false, so the destructor releases only a lock this object
    // obtained.
    m_bLocked = m_pDoc && acDocManager->lockDocument(m_pDoc, AcAp::kWrite) == Acad::eOk;
  }
  ~CDocumentWriteLock() {
    if (m_bLocked) acDocManager->unlockDocument(m_pDoc);
  }
  // A copy would unlock the same document a second time, so copying is ruled out.
  CDocumentWriteLock(const CDocumentWriteLock&) = delete;
  CDocumentWriteLock& operator=(const CDocumentWriteLock&) = delete;
  // Having no document does not count as a failure; only a document that refused the lock does.
  bool Failed() const { return m_pDoc && !m_bLocked; }

 private:
  AcApDocument* m_pDoc;
  bool m_bLocked = false;
};

// Carries the answer from the enumeration callback back to FindInstalledFont.
struct FontQuery {
  int nCharset;
  int nPitchAndFamily;
};

// lParam is the address of a FontQuery on the stack of FindInstalledFont. That holds because
// EnumFontFamiliesExW makes its callbacks before it returns.
int CALLBACK TakeFirstFont(const LOGFONTW* pFont, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  auto* pQuery = reinterpret_cast<FontQuery*>(lParam);
  pQuery->nCharset = pFont->lfCharSet;
  pQuery->nPitchAndFamily = pFont->lfPitchAndFamily;
  return 0;  // the first font answers the question
}

}  // namespace

// eOk prints nothing, so a status may be passed on without testing it first.
void CUtiFunc::PrintArxError(Acad::ErrorStatus es, LPCTSTR pszFile, int nLine) {
  if (es == Acad::eOk) return;
  acutPrintf(_T("\n%s(%d): ARX ERROR: %s\n"), pszFile ? pszFile : _T(""), nLine, acadErrorStatusText(es));
}

// On success the entity belongs to the database and is closed here, so the caller must go on with
// the returned id and not the pointer. On a null result the entity was neither closed nor deleted
// and is still the caller's.
AcDbObjectId CUtiFunc::AppendEntityById(AcDbEntity* pEntity, AcDbObjectId blockId) {
  if (!pEntity) return AcDbObjectId::kNull;
  // A null or invalid id selects the current space of the working database, that is, model space
  // or the active paper space.
  if (blockId.isNull() || !blockId.isValid()) {
    AcDbDatabase* pDb = DatabaseOrWorking(nullptr);
    if (!pDb) {
      UTIFUNC_ARX_ERROR(Acad::eNoDatabase);
      return AcDbObjectId::kNull;
    }
    blockId = pDb->currentSpaceId();
  }
  AcDbBlockTableRecord* pRecord = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pRecord, blockId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    return AcDbObjectId::kNull;
  }
  AcDbObjectId entityId;
  es = pRecord->appendAcDbEntity(entityId, pEntity);
  // The block record was opened here, so it is closed before the status is looked at, whether or
  // not the append succeeded.
  pRecord->close();
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    return AcDbObjectId::kNull;
  }
  pEntity->close();
  return entityId;
}

// Appends to a record the caller already holds open for write and leaves that record open, so
// several entities can be added in one go. A null record falls back to the current space.
// Ownership of the entity passes as in AppendEntityById.
AcDbObjectId CUtiFunc::AppendEntity(AcDbEntity* pEntity, AcDbBlockTableRecord* pRecord) {
  if (!pRecord) return AppendEntityById(pEntity, AcDbObjectId::kNull);
  if (!pEntity) return AcDbObjectId::kNull;
  AcDbObjectId entityId;
  const Acad::ErrorStatus es = pRecord->appendAcDbEntity(entityId, pEntity);
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    return AcDbObjectId::kNull;
  }
  pEntity->close();
  return entityId;
}

Acad::ErrorStatus CUtiFunc::CreateAnonymousBlock(AcDbObjectId& blockId) {
  AcDbDatabase* pDb = DatabaseOrWorking(nullptr);
  if (!pDb) return Acad::eNoDatabase;
  AcDbBlockTable* pTable = nullptr;
  Acad::ErrorStatus es = pDb->getBlockTable(pTable, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  auto* pRecord = new AcDbBlockTableRecord;
  // The leading asterisk asks for an anonymous block. The host completes the name with a number
  // when the record is added, so the block is to be reached by blockId and not by "*A".
  es = pRecord->setName(_T("*A"));
  // Until add succeeds the record belongs to this function and must be deleted; afterwards the
  // database owns it and it may only be closed.
  if (es == Acad::eOk) es = pTable->add(blockId, pRecord);
  if (es != Acad::eOk) {
    delete pRecord;
    pTable->close();
    return es;
  }
  pRecord->close();
  pTable->close();
  return Acad::eOk;
}

bool CUtiFunc::EraseObject(AcDbObjectId objectId) {
  AcDbObject* pObject = nullptr;
  if (acdbOpenObject(pObject, objectId, AcDb::kForWrite) != Acad::eOk) return false;
  // Erasing only marks the object, which stays open, so it is closed on success and failure alike.
  const Acad::ErrorStatus es = pObject->erase();
  pObject->close();
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    return false;
  }
  return true;
}

// Returns true when the layer exists afterwards. A layer already there is left as it is: its
// colour and linetype are not compared with the arguments or changed.
bool CUtiFunc::CreateLayer(LPCTSTR pszLayer, LPCTSTR pszLinetype, int nColorIndex) {
  // Declared first so that it is destroyed last: the lock is held until the table and record are
  // closed, on every return path.
  CDocumentWriteLock lock;
  if (lock.Failed()) return false;
  AcDbDatabase* pDb = DatabaseOrWorking(nullptr);
  if (!pDb || !pszLayer) return false;
  AcDbLayerTable* pTable = nullptr;
  if (pDb->getLayerTable(pTable, AcDb::kForWrite) != Acad::eOk) return false;
  if (pTable->has(pszLayer)) {
    pTable->close();
    return true;
  }
  auto* pRecord = new AcDbLayerTableRecord;
  Acad::ErrorStatus es = pRecord->setName(pszLayer);
  // Indexes 1 to 255 are real colours. With 0, 256 or a negative number the record keeps the
  // colour it was constructed with, and the layer is still created.
  if (es == Acad::eOk && nColorIndex >= 1 && nColorIndex <= 255) {
    AcCmColor color;
    color.setColorIndex(static_cast<Adesk::UInt16>(nColorIndex));
    es = pRecord->setColor(color);
  }
  if (es == Acad::eOk && pszLinetype && *pszLinetype) {
    AcDbLinetypeTable* pLinetypes = nullptr;
    if (pDb->getLinetypeTable(pLinetypes, AcDb::kForRead) == Acad::eOk) {
      AcDbObjectId linetypeId;
      // An unknown linetype does not stop the layer: CONTINUOUS takes its place, and if that is
      // not found either, the id stays null and the record keeps its default.
      if (pLinetypes->getAt(pszLinetype, linetypeId) != Acad::eOk)
        pLinetypes->getAt(_T("CONTINUOUS"), linetypeId);
      pLinetypes->close();
      if (!linetypeId.isNull()) es = pRecord->setLinetypeObjectId(linetypeId);
    }
  }
  // A record the table refused is still ours: delete it and say so.
  if (es == Acad::eOk) es = pTable->add(pRecord);
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    delete pRecord;
    pTable->close();
    return false;
  }
  pRecord->close();
  pTable->close();
  return true;
}

// A null id means that the style, the database or the table was not available; nothing is
// reported.
AcDbObjectId CUtiFunc::GetTextStyleId(LPCTSTR pszStyle) {
  AcDbDatabase* pDb = DatabaseOrWorking(nullptr);
  AcDbObjectId styleId;
  AcDbTextStyleTable* pTable = nullptr;
  if (!pDb || !pszStyle || pDb->getTextStyleTable(pTable, AcDb::kForRead) != Acad::eOk) return styleId;
  // Clears the id after a failed lookup, so the caller can rely on isNull alone.
  if (pTable->getAt(pszStyle, styleId) != Acad::eOk) styleId.setNull();
  pTable->close();
  return styleId;
}

// Names are added behind what the array already holds; it is not emptied first. A null database
// means the working one.
bool CUtiFunc::GetTextStyleNames(CStringArray& names, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbTextStyleTable* pTable = nullptr;
  if (!pDb || pDb->getTextStyleTable(pTable, AcDb::kForRead) != Acad::eOk) return false;
  AcDbTextStyleTableIterator* pIterator = nullptr;
  if (pTable->newIterator(pIterator) == Acad::eOk) {
    for (; !pIterator->done(); pIterator->step()) {
      AcDbTextStyleTableRecord* pRecord = nullptr;
      // A record that cannot be opened is passed over; continue still runs step(), so the loop
      // moves on.
      if (pIterator->getRecord(pRecord, AcDb::kForRead) != Acad::eOk) continue;
      const ACHAR* pszName = nullptr;
      // pszName points into the record, so the name is added before the record is closed.
      if (pRecord->getName(pszName) == Acad::eOk && pszName && *pszName) names.Add(pszName);
      pRecord->close();
    }
    delete pIterator;
  }
  pTable->close();
  return true;
}

// The answer is always true, because a face that is not found gets the fallback values.
bool CUtiFunc::GetFontCharsetAndPitch(LPCTSTR pszFaceName, int& nCharset, int& nPitchAndFamily) {
  // Every cell text and every run asks again; the installed fonts do not change while
  // the host runs, so each face is enumerated once (names compared without case).
  static std::map<std::u16string, FontQuery> known;
  CString strKey(pszFaceName ? pszFaceName : _T(""));
  strKey.MakeLower();
  auto it = known.find(strKey.GetString());
  if (it == known.end()) {
    // These defaults survive when FindInstalledFont returns false, since it writes its outputs
    // only on success. The fallback is cached too, so a missing face is not searched for again.
    FontQuery query{0, VARIABLE_PITCH | FF_SWISS};
    FindInstalledFont(pszFaceName, DEFAULT_CHARSET, query.nCharset, query.nPitchAndFamily);
    it = known.emplace(strKey.GetString(), query).first;
  }
  nCharset = it->second.nCharset;
  nPitchAndFamily = it->second.nPitchAndFamily;
  return true;
}

// Returns false and leaves both outputs untouched when the name is empty or no font matches.
// DEFAULT_CHARSET as the wanted charset matches fonts of every charset.
bool CUtiFunc::FindInstalledFont(LPCTSTR pszFaceName, int nCharsetWanted, int& nCharset, int& nPitchAndFamily) {
  if (!pszFaceName || !*pszFaceName) return false;
  // lfCharSet is a byte from 0 to 255, so -1 can only mean that the callback never ran.
  FontQuery query{-1, 0};
  LOGFONTW lf{};
  lf.lfCharSet = static_cast<BYTE>(nCharsetWanted);
  // A face name has at most 31 characters; a longer one is cut.
  wcsncpy_s(lf.lfFaceName, LF_FACESIZE, pszFaceName, LF_FACESIZE - 1);
  const HWND hView = adsw_acadDocWnd();
  if (HDC hdc = GetDC(hView)) {
    EnumFontFamiliesExW(hdc, &lf, TakeFirstFont, reinterpret_cast<LPARAM>(&query), 0);
    ReleaseDC(hView, hdc);
  }
  if (query.nCharset < 0) return false;
  nCharset = query.nCharset;
  nPitchAndFamily = query.nPitchAndFamily;
  return true;
}

// When the host supplies no UCS matrix, the world Z axis is returned.
AcGeVector3d CUtiFunc::GetUcsZAxis(AcDbDatabase* pDb) {
  AcGeMatrix3d matrix;
  if (!acdbUcsMatrix(matrix, pDb)) return AcGeVector3d::kZAxis;
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis, zAxis;
  matrix.getCoordSystem(origin, xAxis, yAxis, zAxis);
  return zAxis;
}

void CUtiFunc::SwapPoints(AcGePoint3d& a, AcGePoint3d& b) {
  const AcGePoint3d t = a;
  a = b;
  b = t;
}

void CUtiFunc::SendCommandQuietly(LPCTSTR pszCommand) {
  resbuf echo{};
  const bool bSaved = acedGetVar(_T("CMDECHO"), &echo) == RTNORM;
  resbuf quiet{};
  quiet.restype = RTSHORT;
  quiet.resval.rint = 0;
  acedSetVar(_T("CMDECHO"), &quiet);
  acDocManager->sendStringToExecute(acDocManager->curDocument(), pszCommand, false);
  if (bSaved) acedSetVar(_T("CMDECHO"), &echo);
}
