// The members of CUtiFunc that look up blocks, groups and objects by name.
#include <dbapserv.h>
#include <dbdict.h>
#include <dbents.h>
#include <tchar.h>

#include "UtiFuncError.h"

namespace {

// The working database can itself be null, so callers test the result before using it.
AcDbDatabase* DatabaseOrWorking(AcDbDatabase* pDb) {
  return pDb ? pDb : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

// Appends to the four arrays in step, so one index describes one attribute in all of them. They
// are not cleared first, and a block without attributes still returns true. The block must already
// be open for reading, and it stays open for the caller to close.
bool CUtiFunc::GetAttributeDefinitions(const AcDbBlockTableRecord* pBlock, AcDbObjectIdArray& ids,
                                       CStringArray& tags, CStringArray& prompts, CStringArray& defaults) {
  if (!pBlock) return false;
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  if (pBlock->newIterator(pIterator) != Acad::eOk) return false;
  for (; !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    // An entity that cannot be opened is skipped and was never opened, so it needs no close.
    if (pIterator->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
    // The cast yields null for other entity types. Constant attributes are left out because their
    // value is fixed in the definition and cannot be filled in per insertion.
    if (const AcDbAttributeDefinition* pDef = AcDbAttributeDefinition::cast(pEntity); pDef && !pDef->isConstant()) {
      ids.append(pDef->objectId());
      tags.Add(pDef->tagConst());
      prompts.Add(pDef->promptConst());
      defaults.Add(pDef->textStringConst());
    }
    // Closed whether or not it was an attribute definition; an entity left open would block later
    // opens for writing.
    pEntity->close();
  }
  delete pIterator;
  return true;
}

bool CUtiFunc::GetAttributeDefinitionsByName(LPCTSTR pszBlock, AcDbObjectIdArray& ids, CStringArray& tags,
                                             CStringArray& prompts, CStringArray& defaults) {
  AcDbDatabase* pDb = DatabaseOrWorking(nullptr);
  AcDbBlockTable* pTable = nullptr;
  if (!pDb || !pszBlock || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* pBlock = nullptr;
  const Acad::ErrorStatus es = pTable->getAt(pszBlock, pBlock, AcDb::kForRead);
  // The record was opened in its own right, so the table can be closed before the lookup result is
  // examined, which covers the failure path too.
  pTable->close();
  if (es != Acad::eOk) return false;
  const bool bDone = GetAttributeDefinitions(pBlock, ids, tags, prompts, defaults);
  pBlock->close();
  return bDone;
}

// Same result as the lookup by name, but the id already fixes the database, so the working one
// plays no part.
bool CUtiFunc::GetAttributeDefinitionsById(AcDbObjectId blockId, AcDbObjectIdArray& ids, CStringArray& tags,
                                           CStringArray& prompts, CStringArray& defaults) {
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return false;
  const bool bDone = GetAttributeDefinitions(pBlock, ids, tags, prompts, defaults);
  pBlock->close();
  return bDone;
}

// Appends the names of ordinary blocks to the array without clearing it. Anonymous blocks,
// external references, overlays and the layout blocks, such as model space, are filtered out.
bool CUtiFunc::GetBlockNames(CStringArray& names, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbBlockTable* pTable = nullptr;
  if (!pDb || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableIterator* pIterator = nullptr;
  if (pTable->newIterator(pIterator) == Acad::eOk) {
    for (; !pIterator->done(); pIterator->step()) {
      AcDbBlockTableRecord* pRecord = nullptr;
      if (pIterator->getRecord(pRecord, AcDb::kForRead) != Acad::eOk) continue;
      // The pointer refers to text held by the record, so the name is added to the array before
      // the record is closed.
      const ACHAR* pszName = nullptr;
      if (!pRecord->isAnonymous() && !pRecord->isFromExternalReference() && !pRecord->isFromOverlayReference() &&
          !pRecord->isLayout() && !pRecord->isUnloaded() && pRecord->getName(pszName) == Acad::eOk && pszName)
        names.Add(pszName);
      pRecord->close();
    }
    delete pIterator;
  }
  pTable->close();
  return true;
}

// A null id stands for every failure: no database, no name, an unreadable table or an unknown
// block.
AcDbObjectId CUtiFunc::GetBlockId(LPCTSTR pszBlock, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbObjectId blockId;
  AcDbBlockTable* pTable = nullptr;
  if (!pDb || !pszBlock || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return blockId;
  if (pTable->getAt(pszBlock, blockId) != Acad::eOk) blockId.setNull();
  pTable->close();
  return blockId;
}

// On success the group is returned open in the given mode, and the caller must close it. Null
// means nothing was left open.
AcDbObject* CUtiFunc::GetGroup(LPCTSTR pszGroup, AcDb::OpenMode mode, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbDictionary* pNamed = nullptr;
  if (!pDb || !pszGroup || pDb->getNamedObjectsDictionary(pNamed, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObjectId groupsId;
  // Groups live in a dictionary of their own, stored under this key in the named objects
  // dictionary, hence the two lookups.
  const Acad::ErrorStatus es = pNamed->getAt(_T("ACAD_GROUP"), groupsId);
  pNamed->close();
  AcDbDictionary* pGroups = nullptr;
  if (es != Acad::eOk || acdbOpenObject(pGroups, groupsId, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObject* pGroup = nullptr;
  if (pGroups->getAt(pszGroup, pGroup, mode) != Acad::eOk) pGroup = nullptr;
  pGroups->close();
  return pGroup;
}

// Turns an entity name, which lasts for the drawing session, into an object id and opens that. On
// eOk the caller must close pObject; if the name cannot be converted, pObject is not touched.
Acad::ErrorStatus CUtiFunc::OpenObjectByName(const ads_name entityName, AcDbObject*& pObject, AcDb::OpenMode mode) {
  AcDbObjectId objectId;
  const Acad::ErrorStatus es = acdbGetObjectId(objectId, entityName);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(pObject, objectId, mode);
}
