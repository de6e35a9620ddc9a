// The drawing utility library, part three: dictionaries, small records of typed values
// kept in the drawing, files stored as binary chunks, and the host's system variables.
// Dictionaries handed out are open; the caller closes them.
#pragma once
#include <afx.h>
#include <acadstrc.h>
#include <adsdef.h>
#include <dbdict.h>
#include <dbmain.h>
#include <gepnt2d.h>
#include <gepnt3d.h>

// Drawing records: an xrecord under the record name in a dictionary of the named-object
// dictionary. The chain read is the caller's to release (acutRelRb).
int getDrawingRecord(LPCTSTR pszDictionary, LPCTSTR pszRecord, resbuf*& pChain);
// Type code and value of the item at the index (from 0); a text value is a copy the
// caller frees (acutDelString). The item is left untouched when there is none.
int getDrawingRecordItem(LPCTSTR pszDictionary, LPCTSTR pszRecord, int nIndex, resbuf& item);
// Creates what is missing and sets the record's data to a copy of the chain; 0 when
// nothing could be stored.
int saveDrawingRecord(LPCTSTR pszDictionary, LPCTSTR pszRecord, const resbuf* pChain);
// A file's bytes from its current position as group-310 chunks of at most 127 bytes in
// an xrecord of the object's extension dictionary, and back.
bool writeBinaryRecord(AcDbObject* pObject, CFile* pFile, LPCTSTR pszRecord);
int readBinaryRecord(const AcDbObject* pObject, LPCTSTR pszRecord, CFile* pFile);

AcDbObjectId getNamedDictionaryId(LPCTSTR pszName, bool bCreate, AcDbDatabase* pDb);
AcDbObjectId getSubDictionaryId(LPCTSTR pszName, bool bCreate, AcDbDictionary* pParent);
// Opened for read; null when there is none.
AcDbDictionary* openSubDictionary(LPCTSTR pszName, AcDbObjectId dictionaryId);
AcDbDictionary* getSubDictionary(LPCTSTR pszName, const AcDbDictionary* pParent);
AcDbDictionary* openNamedDictionary(LPCTSTR pszName, AcDbDatabase* pDb);
// Opened for write, created first when missing and bCreate is set.
AcDbDictionary* openSubDictionaryForWrite(LPCTSTR pszName, bool bCreate, AcDbObjectId parentId);
AcDbDictionary* getOrCreateSubDictionary(LPCTSTR pszName, bool bCreate, AcDbDictionary* pParent);
AcDbDictionary* getOrCreateNamedDictionary(LPCTSTR pszName, bool bCreate, AcDbDatabase* pDb);
AcDbDictionary* openExtensionDictionary(const AcDbObject* pObject);
AcDbDictionary* openExtensionDictionary(AcDbObject* pObject, bool bCreate);
// The key of the object in its owner dictionary.
bool getEntryName(AcDbObjectId objectId, CString& strName);

// Hands every entry (of the class or derived from it, when one is given) to the
// collection's insert(key, id).
template <class Collection>
Acad::ErrorStatus collectDictionaryEntries(AcDbObjectId dictionaryId, Collection& collection,
                                           const AcRxClass* pClass = nullptr) {
  AcDbDictionary* pDict = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pDict, dictionaryId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbDictionaryIterator* pIterator = pDict->newIterator();
  if (!pIterator) {
    pDict->close();
    return Acad::eInvalidInput;
  }
  for (; !pIterator->done(); pIterator->next()) {
    if (pClass) {
      AcDbObject* pEntry = nullptr;
      if (pIterator->getObject(pEntry) != Acad::eOk) continue;
      const bool bTaken = pEntry->isA()->isDerivedFrom(pClass);
      pEntry->close();
      if (!bTaken) continue;
    }
    collection.insert(CString(pIterator->name()), pIterator->objectId());
  }
  delete pIterator;
  pDict->close();
  return Acad::eOk;
}

// System variables: 0, or 3 (eInvalidInput) when the host does not answer normally;
// the output is then unchanged.
Acad::ErrorStatus getSysVar(LPCTSTR pszName, int& nValue);
Acad::ErrorStatus getSysVar(LPCTSTR pszName, double& dValue);
Acad::ErrorStatus getSysVar(LPCTSTR pszName, CString& strValue);
Acad::ErrorStatus getSysVar(LPCTSTR pszName, AcGePoint2d& point);
Acad::ErrorStatus getSysVar(LPCTSTR pszName, AcGePoint3d& point);
// A refused value shows "Could not set system variable \"%s\"." and gives 3.
Acad::ErrorStatus setSysVar(LPCTSTR pszName, LPCTSTR pszValue);
Acad::ErrorStatus setSysVar(LPCTSTR pszName, const AcGePoint2d& point);
Acad::ErrorStatus setSysVar(LPCTSTR pszName, const AcGePoint3d& point);
Acad::ErrorStatus setSysVar(LPCTSTR pszName, short nValue);
Acad::ErrorStatus setSysVar(LPCTSTR pszName, double dValue);
Acad::ErrorStatus setSysVar(LPCTSTR pszName, const resbuf* pValue);
