// The members of CUtiFunc that read and write one text of extended data per application.
#include <acutads.h>
#include <dbapserv.h>
#include <tchar.h>

#include "UtiFuncError.h"
#include "XDataStrings.h"

bool CUtiFunc::GetXDataString(const AcDbObject* pObject, LPCTSTR pszApp, CString& strText) {
  // Without a name the host would hand out every application's data.
  if (!pObject || !pszApp || !*pszApp) return false;
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) {
    strText.Empty();
    return false;
  }
  bool bFound = false;
  ForEachTopLevelXDataString(pChain, [&](const ACHAR* pszText) {
    strText = pszText;
    bFound = true;
    return false;
  });
  acutRelRb(pChain);
  return bFound;
}

bool CUtiFunc::GetXDataStringById(AcDbObjectId objectId, LPCTSTR pszApp, CString& strText) {
  AcDbObject* pObject = nullptr;
  if (acdbOpenObject(pObject, objectId, AcDb::kForRead) != Acad::eOk) return false;
  const bool bFound = GetXDataString(pObject, pszApp, strText);
  pObject->close();
  return bFound;
}

bool CUtiFunc::GetXDataStringByName(const ads_name entityName, LPCTSTR pszApp, CString& strText) {
  AcDbObjectId objectId;
  if (acdbGetObjectId(objectId, entityName) != Acad::eOk) {
    acutPrintf(_T("\nacdbGetObjectId failed in FILE: %s;LINE: %d"), _T("UtiFunc"), __LINE__);
    return false;
  }
  return GetXDataStringById(objectId, pszApp, strText);
}

bool CUtiFunc::SetXDataString(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszText, bool bAppend) {
  if (!pObject || !pszApp || !*pszApp) return false;
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) {
    // acdbRegApp also answers RTERROR for a name that is registered already, so its
    // result decides nothing; an unregistered name makes setXData fail below.
    acdbRegApp(pszApp);
    pChain = acutNewRb(AcDb::kDxfRegAppName);
    pChain->resval.rstring = acutNewString(pszApp);
  } else if (!bAppend && pChain->rbnext) {
    acutRelRb(pChain->rbnext);
    pChain->rbnext = nullptr;
  }
  resbuf* pLast = pChain;
  while (pLast->rbnext) pLast = pLast->rbnext;
  pLast->rbnext = acutNewRb(AcDb::kDxfXdAsciiString);
  pLast->rbnext->resval.rstring = acutNewString(pszText ? pszText : _T(""));

  // An object the caller opened for write is already writable.
  Acad::ErrorStatus es = pObject->isWriteEnabled() ? Acad::eOk : pObject->upgradeOpen();
  // The host refuses data it cannot keep (a text over 255 bytes, more than 16 KB per
  // object); the object then keeps its old data and the caller learns of it.
  if (es == Acad::eOk) es = pObject->setXData(pChain);
  acutRelRb(pChain);
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    return false;
  }
  return true;
}

bool CUtiFunc::setxdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszText, bool bAppend) {
  AcDbObject* pObject = nullptr;
  if (acdbOpenObject(pObject, objectId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(_T("acdbOpenEntity failed in setxdata function"));
    return false;
  }
  const bool bDone = SetXDataString(pObject, pszApp, pszText, bAppend);
  pObject->close();
  return bDone;
}

bool CUtiFunc::SetXDataStringByName(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszText, bool bAppend) {
  AcDbObjectId objectId;
  if (acdbGetObjectId(objectId, entityName) != Acad::eOk) return false;
  return setxdata(objectId, pszApp, pszText, bAppend);
}
