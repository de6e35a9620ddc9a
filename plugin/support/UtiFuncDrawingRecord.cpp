// The members of CUtiFunc that keep the drawing-wide record in the named-object
// dictionary.
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbxrecrd.h>
#include <tchar.h>

#include <cmath>

#include "UtiFuncError.h"

namespace {

// Opens the entry of a dictionary as T, creating it when the key is missing. Another
// kind of object under the key is left alone: it is not ours to replace.
template <class T>
Acad::ErrorStatus OpenOrCreateEntry(AcDbDictionary* pDict, LPCTSTR pszKey, T*& pEntry) {
  AcDbObjectId entryId;
  Acad::ErrorStatus es = pDict->getAt(pszKey, entryId);
  if (es == Acad::eKeyNotFound) {
    auto* pNew = new T;
    es = pDict->setAt(pszKey, pNew, entryId);
    if (es != Acad::eOk) {
      delete pNew;
      return es;
    }
    pEntry = pNew;
    return Acad::eOk;
  }
  if (es != Acad::eOk) return es;
  return acdbOpenObject(pEntry, entryId, AcDb::kForWrite);
}

// Opens an existing entry as T for read; null when it is missing or of another kind.
template <class T>
T* OpenEntryForRead(AcDbDictionary* pDict, LPCTSTR pszKey) {
  AcDbObjectId entryId;
  T* pEntry = nullptr;
  if (pDict->getAt(pszKey, entryId) != Acad::eOk) return nullptr;
  if (acdbOpenObject(pEntry, entryId, AcDb::kForRead) != Acad::eOk) return nullptr;
  return pEntry;
}

}  // namespace

bool CUtiFunc::SaveDrawingVariables(LPCTSTR pszRecord, const resbuf* pChain) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* pNamed = nullptr;
  if (!pDb || pDb->getNamedObjectsDictionary(pNamed, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(_T("\nFailed to open the named dictionary."));
    return false;
  }
  if (!pszRecord || !*pszRecord || !pChain) {
    pNamed->close();
    acutPrintf(_T("\nFailed to save the drawing variables."));
    return false;
  }
  AcDbDictionary* pMaker = nullptr;
  Acad::ErrorStatus es = OpenOrCreateEntry(pNamed, kMakerDictionary, pMaker);
  pNamed->close();
  AcDbXrecord* pRecord = nullptr;
  if (es == Acad::eOk) {
    es = OpenOrCreateEntry(pMaker, pszRecord, pRecord);
    pMaker->close();
  }
  if (es == Acad::eOk) {
    es = pRecord->setFromRbChain(*pChain);
    pRecord->close();
  }
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    acutPrintf(_T("\nFailed to save the drawing variables."));
    return false;
  }
  return true;
}

bool CUtiFunc::GetDrawingVariable(LPCTSTR pszRecord, int nIndex, resbuf*& pItem) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* pNamed = nullptr;
  if (!pDb || !pszRecord || nIndex < 0 || pDb->getNamedObjectsDictionary(pNamed, AcDb::kForRead) != Acad::eOk)
    return false;
  AcDbDictionary* pMaker = OpenEntryForRead<AcDbDictionary>(pNamed, kMakerDictionary);
  pNamed->close();
  if (!pMaker) return false;
  AcDbXrecord* pRecord = OpenEntryForRead<AcDbXrecord>(pMaker, pszRecord);
  pMaker->close();
  if (!pRecord) return false;
  resbuf* pChain = nullptr;
  const Acad::ErrorStatus es = pRecord->rbChain(&pChain);
  pRecord->close();
  if (es != Acad::eOk) return false;

  resbuf* pFound = pChain;
  for (int i = 0; pFound && i < nIndex; ++i) pFound = pFound->rbnext;
  if (pFound) {
    // Cut the item out of the chain: the caller owns it, the rest is released.
    resbuf* pBefore = pChain;
    if (pFound == pChain) {
      pChain = pFound->rbnext;
    } else {
      while (pBefore->rbnext != pFound) pBefore = pBefore->rbnext;
      pBefore->rbnext = pFound->rbnext;
    }
    pFound->rbnext = nullptr;
    pItem = pFound;
  }
  acutRelRb(pChain);
  return pFound != nullptr;
}

double CUtiFunc::GetCellWidthFactor() {
  resbuf* pItem = nullptr;
  double dFactor = 1.0;
  if (GetDrawingVariable(kDrawingRecord, 1, pItem)) {
    if (pItem->restype == AcDb::kDxfReal && std::isfinite(pItem->resval.rreal) && pItem->resval.rreal > 0.0)
      dFactor = pItem->resval.rreal;
    acutRelRb(pItem);
  }
  return dFactor;
}

bool CUtiFunc::SaveCellWidthFactor(double dFactor) {
  if (!std::isfinite(dFactor) || dFactor <= 0.0) return false;
  resbuf* pChain = acutBuildList(AcDb::kDxfInt16, 1, AcDb::kDxfReal, dFactor, 0);
  if (!pChain) return false;
  const bool bSaved = SaveDrawingVariables(kDrawingRecord, pChain);
  acutRelRb(pChain);
  return bSaved;
}
