/*
 * Reads, adds, replaces and removes the texts an application keeps in an object's extended data,
 * and shows messages and questions in the host. The data operations come in three forms: the
 * entity name form finds the id, the id form opens the object, calls the object form and closes it
 * again, and the object form does the work. That last form gets its own copy of the data chain
 * from the host, writes an edited chain back whole and must release it on every path. The data
 * calls answer 1 for success and 0 otherwise.
 */
#include "ArxUtils.h"

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <tchar.h>
#include <winuser.h>

#include <cmath>

#include "XDataStrings.h"

namespace {

constexpr LPCTSTR kCaption = _T("Gridmere");
constexpr LPCTSTR kSource = _T("ArxUtils");

// The host's main window is the owner, so it stays disabled until the box is closed. The result is
// the id of the button pressed.
int Box(LPCTSTR pszText, UINT nType) {
  return MessageBoxW(adsw_acadMainWnd(), pszText ? pszText : _T(""), kCaption, nType);
}

// Asked before every xData call, because a null name there means the data of all applications and
// not of none.
bool HasApp(LPCTSTR pszApp) { return pszApp && *pszApp; }

// Ignores case, and a null on either side matches nothing, not even another null.
bool SameText(const ACHAR* a, LPCTSTR b) { return a && b && _wcsicmp(a, b) == 0; }

// Opens an object of the id form; the message names the function that failed.
AcDbObject* OpenForForm(AcDbObjectId objectId, AcDb::OpenMode mode, LPCTSTR pszFailure) {
  AcDbObject* pObject = nullptr;
  if (acdbOpenObject(pObject, objectId, mode) != Acad::eOk) {
    // The message is passed as the format itself, so it must hold no percent sign. The reading
    // forms pass null and fail silently.
    if (pszFailure) acutPrintf(pszFailure);
    return nullptr;
  }
  return pObject;
}

bool IdOfName(const ads_name entityName, AcDbObjectId& objectId) {
  return acdbGetObjectId(objectId, entityName) == Acad::eOk;
}

// Writes an edited chain back, upgrading a read-open object first.
Acad::ErrorStatus WriteBack(AcDbObject* pObject, const resbuf* pChain) {
  // Upgrading fails while others have the object open for reading too; the status is then returned
  // and nothing is written. After a successful upgrade the object stays open for write until its
  // opener closes it.
  Acad::ErrorStatus es = pObject->isWriteEnabled() ? Acad::eOk : pObject->upgradeOpen();
  if (es == Acad::eOk) es = pObject->setXData(pChain);
  return es;
}

}  // namespace

bool isEqual(double a, double b) { return std::fabs(a - b) <= 1e-6; }

int deleteXdata(AcDbObject* pObject, LPCTSTR pszApp) {
  if (!pObject || !HasApp(pszApp)) return 0;
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) return 0;
  // The application-name item alone tells the host to drop the application's data.
  resbuf* pRest = pChain->rbnext;
  // Cut off only for the write and joined again afterwards, so that the release below frees the
  // whole chain and not just its first item.
  pChain->rbnext = nullptr;
  const Acad::ErrorStatus es = pObject->setXData(pChain);
  pChain->rbnext = pRest;
  acutRelRb(pChain);
  return es == Acad::eOk ? 1 : 0;
}

int deleteXdata(AcDbObjectId objectId, LPCTSTR pszApp) {
  // Opened for write at once, since the object form called here writes directly and does not
  // upgrade a read-open object.
  AcDbObject* pObject = OpenForForm(objectId, AcDb::kForWrite, _T("acdbOpenEntity failed in deleteXdata function"));
  if (!pObject) return 0;
  const int nDone = deleteXdata(pObject, pszApp);
  pObject->close();
  return nDone;
}

int deleteXdata(const ads_name entityName, LPCTSTR pszApp) {
  AcDbObjectId objectId;
  return IdOfName(entityName, objectId) ? deleteXdata(objectId, pszApp) : 0;
}

int deleteXdata(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszText) {
  if (!pObject || !HasApp(pszApp)) return 0;
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) return 0;
  // Walks with the item before the candidate, so the match can be unlinked. The head holds the
  // application name and is never a candidate. Only the first match goes: deleting "a" from "A",
  // "b", "a" leaves "b", "a".
  for (resbuf* pBefore = pChain; pBefore->rbnext; pBefore = pBefore->rbnext) {
    resbuf* pItem = pBefore->rbnext;
    if (pItem->restype != AcDb::kDxfXdAsciiString || !SameText(pItem->resval.rstring, pszText)) continue;
    pBefore->rbnext = pItem->rbnext;
    // acutRelRb frees everything linked behind an item, so the match must be detached first or the
    // rest of the chain would go with it.
    pItem->rbnext = nullptr;
    acutRelRb(pItem);
    const Acad::ErrorStatus es = WriteBack(pObject, pChain);
    acutRelRb(pChain);
    return es == Acad::eOk ? 1 : 0;
  }
  acutRelRb(pChain);
  return 0;
}

int deleteXdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszText) {
  // Read access is enough here: WriteBack upgrades the object only when a match was found, so a
  // search without one never needs write access.
  AcDbObject* pObject = OpenForForm(objectId, AcDb::kForRead, _T("acdbOpenEntity failed in deleteXdata function"));
  if (!pObject) return 0;
  const int nDone = deleteXdata(pObject, pszApp, pszText);
  pObject->close();
  return nDone;
}

int deleteXdata(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszText) {
  AcDbObjectId objectId;
  return IdOfName(entityName, objectId) ? deleteXdata(objectId, pszApp, pszText) : 0;
}

int getXdata(const AcDbObject* pObject, LPCTSTR pszApp, CString& strText) {
  if (!pObject || !HasApp(pszApp)) return 0;
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) {
    strText.Empty();
    return 0;
  }
  int nFound = 0;
  // Returning false ends the walk at the first text; the array form below returns true to go on to
  // the next.
  ForEachTopLevelXDataString(pChain, [&](const ACHAR* pszText) {
    strText = pszText;
    nFound = 1;
    return false;
  });
  acutRelRb(pChain);
  return nFound;
}

// Appends to the array without clearing it, and the result tells whether the array holds anything
// at the end. Pass an empty array when the answer is to be about this object alone.
int getXdata(const AcDbObject* pObject, LPCTSTR pszApp, CStringArray& texts) {
  if (!pObject || !HasApp(pszApp)) return 0;
  if (resbuf* pChain = pObject->xData(pszApp)) {
    ForEachTopLevelXDataString(pChain, [&](const ACHAR* pszText) {
      texts.Add(pszText);
      return true;
    });
    acutRelRb(pChain);
  }
  return texts.GetSize() > 0 ? 1 : 0;
}

int getXdata(AcDbObjectId objectId, LPCTSTR pszApp, CString& strText) {
  AcDbObject* pObject = OpenForForm(objectId, AcDb::kForRead, nullptr);
  if (!pObject) return 0;
  const int nFound = getXdata(pObject, pszApp, strText);
  pObject->close();
  return nFound;
}

int getXdata(AcDbObjectId objectId, LPCTSTR pszApp, CStringArray& texts) {
  AcDbObject* pObject = OpenForForm(objectId, AcDb::kForRead, nullptr);
  if (!pObject) return 0;
  const int nFound = getXdata(pObject, pszApp, texts);
  pObject->close();
  return nFound;
}

int getXdata(const ads_name entityName, LPCTSTR pszApp, CString& strText) {
  AcDbObjectId objectId;
  if (!IdOfName(entityName, objectId)) {
    acutPrintf(_T("\nacdbGetObjectId failed in FILE: %s;LINE: %d"), kSource, __LINE__);
    return 0;
  }
  return getXdata(objectId, pszApp, strText);
}

int getXdata(const ads_name entityName, LPCTSTR pszApp, CStringArray& texts) {
  AcDbObjectId objectId;
  if (!IdOfName(entityName, objectId)) {
    acutPrintf(_T("\nacdbGetObjectId failed in FILE: %s;LINE: %d"), kSource, __LINE__);
    return 0;
  }
  return getXdata(objectId, pszApp, texts);
}

// A string as the fourth argument selects this replacing form, a bool the adding form further
// down. All matches are changed: with "A", "b", "a", old text "a" and new text "c" the data
// becomes "c", "b", "c".
int setXdata(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszOldText, LPCTSTR pszNewText) {
  if (!pObject || !HasApp(pszApp)) return 0;
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) return 0;
  bool bReplaced = false;
  for (resbuf* p = pChain->rbnext; p; p = p->rbnext) {
    if (p->restype != AcDb::kDxfXdAsciiString || !SameText(p->resval.rstring, pszOldText)) continue;
    // Frees the old string and stores a copy of the new one, so the chain keeps owning its text.
    acutUpdString(pszNewText ? pszNewText : _T(""), p->resval.rstring);
    bReplaced = true;
  }
  // Without a match the object is neither upgraded nor written, and the answer is 0.
  const Acad::ErrorStatus es = bReplaced ? WriteBack(pObject, pChain) : Acad::eOk;
  acutRelRb(pChain);
  return bReplaced && es == Acad::eOk ? 1 : 0;
}

int setXdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszOldText, LPCTSTR pszNewText) {
  AcDbObject* pObject = OpenForForm(objectId, AcDb::kForRead, _T("acdbOpenEntity failed in setXdata function"));
  if (!pObject) return 0;
  const int nDone = setXdata(pObject, pszApp, pszOldText, pszNewText);
  pObject->close();
  return nDone;
}

int setXdata(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszOldText, LPCTSTR pszNewText) {
  AcDbObjectId objectId;
  return IdOfName(entityName, objectId) ? setXdata(objectId, pszApp, pszOldText, pszNewText) : 0;
}

// Adds a text behind the existing ones or puts it in their place. With "A", "b" stored, adding "c"
// gives "A", "b", "c" when keepExisting is true and "c" alone when it is false. Adding "B" with
// keepExisting finds "b", writes nothing and still answers 1.
int setXdata(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszText, bool keepExisting) {
  if (!pObject || !HasApp(pszApp)) return 0;
  if (!pszText) pszText = _T("");
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) {
    // RTERROR also means "registered already"; an unregistered name fails the write.
    acdbRegApp(pszApp);
    // A new chain must begin with the application name, as the host takes from it whose data
    // follows. Both strings are host copies, because acutRelRb frees them with the chain.
    pChain = acutNewRb(AcDb::kDxfRegAppName);
    pChain->resval.rstring = acutNewString(pszApp);
  } else if (keepExisting) {
    for (const resbuf* p = pChain; p; p = p->rbnext) {
      if (p->restype == AcDb::kDxfXdAsciiString && SameText(p->resval.rstring, pszText)) {
        acutRelRb(pChain);
        return 1;
      }
    }
  } else if (pChain->rbnext) {
    // Only the application name stays; the items behind it are freed before the link is cleared,
    // or they would leak.
    acutRelRb(pChain->rbnext);
    pChain->rbnext = nullptr;
  }
  resbuf* pLast = pChain;
  while (pLast->rbnext) pLast = pLast->rbnext;
  pLast->rbnext = acutNewRb(AcDb::kDxfXdAsciiString);
  pLast->rbnext->resval.rstring = acutNewString(pszText);
  // The host refuses data over its limits; the caller must learn that nothing changed.
  const Acad::ErrorStatus es = WriteBack(pObject, pChain);
  acutRelRb(pChain);
  return es == Acad::eOk ? 1 : 0;
}

int setXdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszText, bool keepExisting) {
  AcDbObject* pObject = OpenForForm(objectId, AcDb::kForRead, _T("acdbOpenEntity failed in setXdata function"));
  if (!pObject) return 0;
  const int nDone = setXdata(pObject, pszApp, pszText, keepExisting);
  pObject->close();
  return nDone;
}

int setXdata(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszText, bool keepExisting) {
  AcDbObjectId objectId;
  return IdOfName(entityName, objectId) ? setXdata(objectId, pszApp, pszText, keepExisting) : 0;
}

// Silent on eOk, so a call's status can be passed on without a test.
void printArxError(Acad::ErrorStatus es, LPCTSTR pszFile, int nLine) {
  if (es == Acad::eOk) return;
  acutPrintf(_T("\nARX ERROR: %s. %s: %d"), errorStatusText(es), pszFile ? pszFile : _T(""), nLine);
}

void showArxError(Acad::ErrorStatus es, LPCTSTR pszFile, int nLine) {
  if (es == Acad::eOk) return;
  CString strText;
  strText.Format(_T("ARX ERROR: %s. %s: %d"), errorStatusText(es), pszFile ? pszFile : _T(""), nLine);
  Box(strText, MB_OK | MB_ICONWARNING);
}

// The text belongs to the host and must not be freed.
const ACHAR* errorStatusText(Acad::ErrorStatus es) { return acadErrorStatusText(es); }

void showWarning(LPCTSTR pszText) { Box(pszText, MB_OK | MB_ICONWARNING); }

void showInformation(LPCTSTR pszText) { Box(pszText, MB_OK | MB_ICONINFORMATION); }

void showError(LPCTSTR pszText) { Box(pszText, MB_OK | MB_ICONERROR); }

int askYesNo(LPCTSTR pszText, int nDefault) {
  // Any default other than IDYES puts the focus on No, so a stray Enter does not confirm.
  return Box(pszText, MB_YESNO | MB_ICONQUESTION | (nDefault == IDYES ? MB_DEFBUTTON1 : MB_DEFBUTTON2));
}

int askYesNoCancel(LPCTSTR pszText, int nDefault) {
  // A default that is neither IDYES nor IDNO selects Cancel, which is also the answer when the box
  // is closed with Escape.
  const UINT nButton = nDefault == IDYES ? MB_DEFBUTTON1 : nDefault == IDNO ? MB_DEFBUTTON2 : MB_DEFBUTTON3;
  return Box(pszText, MB_YESNOCANCEL | MB_ICONQUESTION | nButton);
}

void showNotImplemented(LPCTSTR pszName) {
  CString strText;
  strText.Format(_T("Not Implemented Yet: %s"), pszName ? pszName : _T(""));
  Box(strText, MB_OK | MB_ICONINFORMATION);
}

void printNotImplemented(LPCTSTR pszName) { acutPrintf(_T("\nNot Implemented Yet: %s"), pszName ? pszName : _T("")); }
