// ArxUtils: dictionaries, drawing records, binary records and system variables.
#include "ArxUtilsDictionary.h"

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbxrecrd.h>
#include <tchar.h>
#include <winuser.h>

#include <cstdlib>
#include <cstring>

#include "ArxUtilsError.h"
#include "UtiFunc.h"

namespace {

// Looks up, opens and creates dictionaries below a drawing's named-object dictionary or an
// object's extension dictionary, and moves typed values between xrecords, callers and the host's
// system variables. Functions that open a parent themselves close it before handing the child out.
// Reading a record goes through RecordChain, which returns a chain detached from the drawing,
// while saving creates missing levels with OpenOrCreateEntry. System variables are read through
// CHostValue, which frees string answers, and the typed setters all end in the resbuf overload of
// setSysVar. A null database stands for the working one.
AcDbDatabase* DatabaseOrWorking(AcDbDatabase* pDb) {
  return pDb ? pDb : acdbHostApplicationServices()->workingDatabase();
}

bool HasName(LPCTSTR pszName) { return pszName && *pszName; }

// Opens the entry of a dictionary (open for write) as T for write, creating it when the
// key is missing. Another kind of object under the key is left alone: it is not ours to
// replace (eNotThatKindOfClass).
template <class T>
Acad::ErrorStatus OpenOrCreateEntry(AcDbDictionary* pDict, LPCTSTR pszKey, T*& pEntry) {
  AcDbObjectId entryId;
  Acad::ErrorStatus es = pDict->getAt(pszKey, entryId);
  if (es == Acad::eKeyNotFound) {
    auto* pNew = new T;
    // On success the database owns the new object and leaves it open for write, so it reaches the
    // caller in the same state as an existing entry opened below.
    es = pDict->setAt(pszKey, pNew, entryId);
    if (es != Acad::eOk) {
      // The object never entered the database, so it is still ours to delete; once setAt has
      // succeeded only close() may end its use.
      delete pNew;
      return es;
    }
    pEntry = pNew;
    return Acad::eOk;
  }
  if (es != Acad::eOk) return es;
  return acdbOpenObject(pEntry, entryId, AcDb::kForWrite);
}

// Write access to a dictionary the caller opened; one open for write already is fine.
Acad::ErrorStatus UpgradeForWrite(AcDbDictionary* pDict) {
  if (pDict->isWriteEnabled()) return Acad::eOk;
  const Acad::ErrorStatus es = pDict->upgradeOpen();
  return es == Acad::eWasOpenedForWrite ? Acad::eOk : es;
}

// The record's data; null when the dictionary, the record or its data are missing.
resbuf* RecordChain(LPCTSTR pszDictionary, LPCTSTR pszRecord) {
  if (!HasName(pszDictionary) || !HasName(pszRecord)) return nullptr;
  AcDbDictionary* pDict = openNamedDictionary(pszDictionary, nullptr);
  if (!pDict) return nullptr;
  AcDbXrecord* pRecord = nullptr;
  AcDbObjectId recordId;
  const bool bOpen = pDict->getAt(pszRecord, recordId) == Acad::eOk &&
                     acdbOpenObject(pRecord, recordId, AcDb::kForRead) == Acad::eOk;
  pDict->close();
  if (!bOpen) return nullptr;
  resbuf* pChain = nullptr;
  // rbChain allocates the chain for the caller, so it stays valid after the record is closed.
  // Resetting it on failure leaves callers a single null test.
  if (pRecord->rbChain(&pChain) != Acad::eOk) pChain = nullptr;
  pRecord->close();
  return pChain;
}

// Group codes whose value is a string pointer, with handles such as 5 and 1005 among them. 1004 is
// missing from the 1000 to 1003 run because it holds bytes, which IsBinaryCode covers. Codes in
// neither set, such as 40 or 70, keep their number inside the resbuf and need no copy of their
// own.
bool IsTextCode(int code) {
  return code == RTSTR || (code >= 0 && code <= 9) || (code >= 100 && code <= 105) || (code >= 300 && code <= 309) ||
         (code >= 410 && code <= 419) || (code >= 430 && code <= 439) || (code >= 470 && code <= 479) || code == 999 ||
         (code >= 1000 && code <= 1003) || code == 1005;
}

bool IsBinaryCode(int code) { return (code >= 310 && code <= 319) || code == 1004; }

// Gives an item copied out of a chain its own text or bytes, so that it outlives the chain.
void CopyOwnedValue(resbuf& item) {
  if (IsTextCode(item.restype)) {
    item.resval.rstring = acutNewString(item.resval.rstring);
  } else if (IsBinaryCode(item.restype)) {
    const short nLength = item.resval.rbinary.clen;
    const char* pSource = item.resval.rbinary.buf;
    // Cleared first, so that an item without bytes does not keep pointing into the chain that is
    // about to be released.
    item.resval.rbinary.buf = nullptr;
    if (nLength > 0 && pSource) {
      item.resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<size_t>(nLength)));
      std::memcpy(item.resval.rbinary.buf, pSource, static_cast<size_t>(nLength));
    }
  }
}

void ShowSetFailure(LPCTSTR pszName) {
  CString strText;
  strText.Format(_T("Could not set system variable \"%s\"."), pszName ? pszName : _T(""));
  showError(strText);
}

// The host's answer for a variable. A string answer is the caller's to free, also
// when the caller asked for a number: it is freed with this.
class CHostValue {
 public:
  explicit CHostValue(LPCTSTR pszName) : m_bRead(pszName && acedGetVar(pszName, &value) == RTNORM) {}
  ~CHostValue() {
    if (m_bRead && value.restype == RTSTR) acutDelString(value.resval.rstring);
  }
  // A copy would hold the same string pointer, and both destructors would free it.
  CHostValue(const CHostValue&) = delete;
  CHostValue& operator=(const CHostValue&) = delete;
  bool Is(int nType) const { return m_bRead && value.restype == nType; }
  bool IsPoint() const { return Is(RTPOINT) || Is(RT3DPOINT); }

  // Must stay declared above m_bRead: members are initialised in declaration order, so this is
  // zeroed before the initialiser of m_bRead lets acedGetVar fill it. The other way round the
  // answer would be wiped.
  resbuf value{};

 private:
  bool m_bRead;
};

}  // namespace

int getDrawingRecord(LPCTSTR pszDictionary, LPCTSTR pszRecord, resbuf*& pChain) {
  resbuf* pRead = RecordChain(pszDictionary, pszRecord);
  if (!pRead) return 0;
  pChain = pRead;
  return 1;
}

int getDrawingRecordItem(LPCTSTR pszDictionary, LPCTSTR pszRecord, int nIndex, resbuf& item) {
  resbuf* pChain = RecordChain(pszDictionary, pszRecord);
  const resbuf* pFound = pChain;
  // Index 0 takes no step. In a chain of three items index 2 takes two steps to the last one, and
  // index 3 runs off the end and leaves null.
  for (int i = 0; pFound && i < nIndex; ++i) pFound = pFound->rbnext;
  // A negative index skips the loop and would otherwise pass for the first item.
  if (nIndex < 0) pFound = nullptr;
  if (pFound) {
    item.restype = pFound->restype;
    // This copies only the union, so text and bytes still belong to the chain until CopyOwnedValue
    // replaces the pointers. That has to happen before acutRelRb. item.rbnext is not written.
    item.resval = pFound->resval;
    CopyOwnedValue(item);
  }
  acutRelRb(pChain);
  // pFound may point into released memory here; only its being null or not is used.
  return pFound ? 1 : 0;
}

int saveDrawingRecord(LPCTSTR pszDictionary, LPCTSTR pszRecord, const resbuf* pChain) {
  AcDbDatabase* pDb = DatabaseOrWorking(nullptr);
  AcDbDictionary* pNamed = nullptr;
  if (!pDb || pDb->getNamedObjectsDictionary(pNamed, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(_T("\nFailed to open the named dictionary."));
    return 0;
  }
  // A record without names or data cannot be kept: say so rather than claim it was.
  if (!HasName(pszDictionary) || !HasName(pszRecord) || !pChain) {
    pNamed->close();
    acutPrintf(_T("\nFailed to save the drawing variables."));
    return 0;
  }
  AcDbDictionary* pDict = nullptr;
  Acad::ErrorStatus es = OpenOrCreateEntry(pNamed, pszDictionary, pDict);
  pNamed->close();
  AcDbXrecord* pRecord = nullptr;
  if (es == Acad::eOk) {
    es = OpenOrCreateEntry(pDict, pszRecord, pRecord);
    pDict->close();
  }
  if (es == Acad::eOk) {
    // The contents are replaced, not appended to, so a second save under the same name leaves only
    // the newer values.
    es = pRecord->setFromRbChain(*pChain);
    pRecord->close();
  }
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    acutPrintf(_T("\nFailed to save the drawing variables."));
    return 0;
  }
  return 1;
}

bool writeBinaryRecord(AcDbObject* pObject, CFile* pFile, LPCTSTR pszRecord) {
  return CUtiFunc::WriteXrecordChunks(pObject, pFile, pszRecord);
}

int readBinaryRecord(const AcDbObject* pObject, LPCTSTR pszRecord, CFile* pFile) {
  return CUtiFunc::ReadXrecordChunks(pObject, pszRecord, pFile) ? 1 : 0;
}

AcDbObjectId getNamedDictionaryId(LPCTSTR pszName, bool bCreate, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbDictionary* pNamed = nullptr;
  if (!pDb) return AcDbObjectId::kNull;
  // Read access is enough even with bCreate set, since getSubDictionaryId upgrades the parent
  // itself once it finds the name missing.
  const Acad::ErrorStatus es = pDb->getNamedObjectsDictionary(pNamed, AcDb::kForRead);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return AcDbObjectId::kNull;
  }
  const AcDbObjectId dictId = getSubDictionaryId(pszName, bCreate, pNamed);
  pNamed->close();
  return dictId;
}

AcDbObjectId getSubDictionaryId(LPCTSTR pszName, bool bCreate, AcDbDictionary* pParent) {
  if (!pParent || !HasName(pszName)) return AcDbObjectId::kNull;
  AcDbObjectId dictId;
  Acad::ErrorStatus es = pParent->getAt(pszName, dictId);
  // The entry is not opened, so its class is not looked at here; a caller learns of another kind
  // of object when opening the id.
  if (es == Acad::eOk) return dictId;
  if (es != Acad::eKeyNotFound) {
    ARXUTILS_SHOW_ERROR(es);
    return AcDbObjectId::kNull;
  }
  if (!bCreate) return AcDbObjectId::kNull;
  es = UpgradeForWrite(pParent);
  if (es != Acad::eOk) {
    ARXUTILS_SHOW_ERROR(es);
    return AcDbObjectId::kNull;
  }
  auto* pNew = new AcDbDictionary;
  es = pParent->setAt(pszName, pNew, dictId);
  if (es != Acad::eOk) {
    delete pNew;
    ARXUTILS_SHOW_ERROR(es);
    return AcDbObjectId::kNull;
  }
  // setAt left the new dictionary open for write. Only its id is returned, so nobody else could
  // close it, and later opens would be refused.
  pNew->close();
  return dictId;
}

AcDbDictionary* openSubDictionary(LPCTSTR pszName, AcDbObjectId dictionaryId) {
  if (dictionaryId.isNull()) return nullptr;
  AcDbDictionary* pParent = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pParent, dictionaryId, AcDb::kForRead);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  AcDbDictionary* pDict = getSubDictionary(pszName, pParent);
  pParent->close();
  return pDict;
}

AcDbDictionary* getSubDictionary(LPCTSTR pszName, const AcDbDictionary* pParent) {
  if (!pParent || !HasName(pszName)) return nullptr;
  AcDbObjectId dictId;
  AcDbDictionary* pDict = nullptr;
  // A missing name and an entry that is not a dictionary look the same to the caller: null, with
  // nothing printed.
  if (pParent->getAt(pszName, dictId) != Acad::eOk || acdbOpenObject(pDict, dictId, AcDb::kForRead) != Acad::eOk)
    return nullptr;
  return pDict;
}

AcDbDictionary* openNamedDictionary(LPCTSTR pszName, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  if (!pDb) return nullptr;
  AcDbDictionary* pNamed = nullptr;
  const Acad::ErrorStatus es = pDb->getNamedObjectsDictionary(pNamed, AcDb::kForRead);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  AcDbDictionary* pDict = getSubDictionary(pszName, pNamed);
  pNamed->close();
  return pDict;
}

AcDbDictionary* openSubDictionaryForWrite(LPCTSTR pszName, bool bCreate, AcDbObjectId parentId) {
  AcDbDictionary* pParent = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pParent, parentId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  AcDbDictionary* pDict = getOrCreateSubDictionary(pszName, bCreate, pParent);
  pParent->close();
  return pDict;
}

AcDbDictionary* getOrCreateSubDictionary(LPCTSTR pszName, bool bCreate, AcDbDictionary* pParent) {
  if (!pParent || !HasName(pszName)) return nullptr;
  AcDbDictionary* pDict = nullptr;
  AcDbObjectId dictId;
  Acad::ErrorStatus es = pParent->getAt(pszName, dictId);
  if (es == Acad::eOk) {
    es = acdbOpenObject(pDict, dictId, AcDb::kForWrite);
    if (es != Acad::eOk) ARXUTILS_PRINT_ERROR(es);
    return es == Acad::eOk ? pDict : nullptr;
  }
  if (es != Acad::eKeyNotFound) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  if (!bCreate) return nullptr;
  es = UpgradeForWrite(pParent);
  if (es == Acad::eOk) {
    pDict = new AcDbDictionary;
    es = pParent->setAt(pszName, pDict, dictId);
  }
  if (es != Acad::eOk) {
    // When the upgrade failed pDict is still null and the delete does nothing. When setAt failed
    // the object was never taken over and has to be freed here.
    delete pDict;
    acutPrintf(_T("\nERROR: could not create dictionary \"%s\" (%s)"), pszName, errorStatusText(es));
    return nullptr;
  }
  return pDict;
}

AcDbDictionary* getOrCreateNamedDictionary(LPCTSTR pszName, bool bCreate, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  if (!pDb) return nullptr;
  AcDbDictionary* pNamed = nullptr;
  const Acad::ErrorStatus es = pDb->getNamedObjectsDictionary(pNamed, AcDb::kForWrite);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  AcDbDictionary* pDict = getOrCreateSubDictionary(pszName, bCreate, pNamed);
  pNamed->close();
  return pDict;
}

AcDbDictionary* openExtensionDictionary(const AcDbObject* pObject) {
  if (!pObject || pObject->extensionDictionary().isNull()) return nullptr;
  AcDbDictionary* pDict = nullptr;
  if (acdbOpenObject(pDict, pObject->extensionDictionary(), AcDb::kForRead) != Acad::eOk) return nullptr;
  return pDict;
}

AcDbDictionary* openExtensionDictionary(AcDbObject* pObject, bool bCreate) {
  if (!pObject) return nullptr;
  // bCreate has no effect on an object that already has an extension dictionary. Creating one
  // requires pObject to be open for write.
  if (pObject->extensionDictionary().isNull() && bCreate) {
    const Acad::ErrorStatus es = pObject->createExtensionDictionary();
    if (es != Acad::eOk) {
      ARXUTILS_PRINT_ERROR(es);
      return nullptr;
    }
    if (pObject->extensionDictionary().isNull()) {
      acutPrintf(_T("\nERROR: Could not create an extension dictionary."));
      return nullptr;
    }
  }
  if (pObject->extensionDictionary().isNull()) return nullptr;
  AcDbDictionary* pDict = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pDict, pObject->extensionDictionary(), AcDb::kForWrite);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  return pDict;
}

bool getEntryName(AcDbObjectId objectId, CString& strName) {
  AcDbObject* pObject = nullptr;
  if (acdbOpenObject(pObject, objectId, AcDb::kForRead) != Acad::eOk) return false;
  const AcDbObjectId ownerId = pObject->ownerId();
  pObject->close();
  AcDbDictionary* pOwner = nullptr;
  // Fails for an owner that is not a dictionary, such as the block record that owns a line, and
  // the result is then false.
  if (acdbOpenObject(pOwner, ownerId, AcDb::kForRead) != Acad::eOk) return false;
  ACHAR* pszKey = nullptr;
  const bool bFound = pOwner->nameAt(objectId, pszKey) == Acad::eOk;
  pOwner->close();
  if (bFound) strName = pszKey;
  acutDelString(pszKey);
  return bFound;
}

Acad::ErrorStatus getSysVar(LPCTSTR pszName, int& nValue) {
  const CHostValue host(pszName);
  // Only a short answer is accepted; a real such as 2.5 is refused rather than rounded, and nValue
  // stays as it was.
  if (!host.Is(RTSHORT)) return Acad::eInvalidInput;
  nValue = host.value.resval.rint;
  return Acad::eOk;
}

Acad::ErrorStatus getSysVar(LPCTSTR pszName, double& dValue) {
  const CHostValue host(pszName);
  if (!host.Is(RTREAL)) return Acad::eInvalidInput;
  dValue = host.value.resval.rreal;
  return Acad::eOk;
}

Acad::ErrorStatus getSysVar(LPCTSTR pszName, CString& strValue) {
  const CHostValue host(pszName);
  if (!host.Is(RTSTR)) return Acad::eInvalidInput;
  strValue = host.value.resval.rstring ? host.value.resval.rstring : _T("");
  return Acad::eOk;
}

Acad::ErrorStatus getSysVar(LPCTSTR pszName, AcGePoint2d& point) {
  const CHostValue host(pszName);
  if (!host.IsPoint()) return Acad::eInvalidInput;
  point.set(host.value.resval.rpoint[0], host.value.resval.rpoint[1]);
  return Acad::eOk;
}

Acad::ErrorStatus getSysVar(LPCTSTR pszName, AcGePoint3d& point) {
  const CHostValue host(pszName);
  if (!host.IsPoint()) return Acad::eInvalidInput;
  const double* p = host.value.resval.rpoint;
  // A 2D answer carries no z, so 0 is used: (3, 4) becomes (3, 4, 0).
  point.set(p[0], p[1], host.Is(RT3DPOINT) ? p[2] : 0.0);
  return Acad::eOk;
}

Acad::ErrorStatus setSysVar(LPCTSTR pszName, const resbuf* pValue) {
  // The other setters pass a resbuf from their own stack, so the value is needed only during this
  // call. A null name or value takes the same path as a refusal by the host.
  if (pszName && pValue && acedSetVar(pszName, pValue) == RTNORM) return Acad::eOk;
  ShowSetFailure(pszName);
  return Acad::eInvalidInput;
}

Acad::ErrorStatus setSysVar(LPCTSTR pszName, LPCTSTR pszValue) {
  resbuf value{};
  value.restype = RTSTR;
  // The cast only satisfies the field's type, as the resbuf is handed on as const. A null value
  // sets the empty string.
  value.resval.rstring = const_cast<ACHAR*>(pszValue ? pszValue : _T(""));
  return setSysVar(pszName, &value);
}

Acad::ErrorStatus setSysVar(LPCTSTR pszName, const AcGePoint2d& point) {
  resbuf value{};
  value.restype = RTPOINT;
  value.resval.rpoint[0] = point.x;
  value.resval.rpoint[1] = point.y;
  return setSysVar(pszName, &value);
}

Acad::ErrorStatus setSysVar(LPCTSTR pszName, const AcGePoint3d& point) {
  resbuf value{};
  value.restype = RT3DPOINT;
  value.resval.rpoint[0] = point.x;
  value.resval.rpoint[1] = point.y;
  value.resval.rpoint[2] = point.z;
  return setSysVar(pszName, &value);
}

Acad::ErrorStatus setSysVar(LPCTSTR pszName, short nValue) {
  resbuf value{};
  value.restype = RTSHORT;
  // rint holds a short, so the parameter has the same type and nothing is cut off here.
  value.resval.rint = nValue;
  return setSysVar(pszName, &value);
}

Acad::ErrorStatus setSysVar(LPCTSTR pszName, double dValue) {
  resbuf value{};
  value.restype = RTREAL;
  value.resval.rreal = dValue;
  return setSysVar(pszName, &value);
}
