// ArxUtils: entities, blocks, symbol tables, measures and object references.
#include "ArxUtilsBlocks.h"

#include <acdocman.h>
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbcurve.h>
#include <dbdynblk.h>
#include <dblayout.h>
#include <dbmleader.h>
#include <tchar.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "ArxUtilsError.h"
#include "UtiFunc.h"

namespace {

// The result can still be null when the host has no working database, so callers test it, or hand
// it to OpenTable, which refuses null.
AcDbDatabase* DatabaseOrWorking(AcDbDatabase* pDb) {
  return pDb ? pDb : acdbHostApplicationServices()->workingDatabase();
}

// Null and the empty string both count as no name. Callers use this to tell "no filter" or "no
// name given" from a real one.
bool HasName(LPCTSTR pszName) { return pszName && *pszName; }

// Opens the table that holds records of the class.
Acad::ErrorStatus OpenTable(const AcRxClass* pClass, AcDb::OpenMode mode, AcDbDatabase* pDb, AcDbSymbolTable*& pTable) {
  // There is no fallback to the working database here. A caller that accepts a null database has
  // to run it through DatabaseOrWorking first, as collectLayerNames and getTextStyleInfo do.
  if (!pDb || !pClass) return Acad::eInvalidInput;
  struct Kind {
    const AcRxClass* pRecordClass;
    std::function<Acad::ErrorStatus(AcDbSymbolTable*&)> open;
  };
  // Each opener receives the table in a local pointer of its own type, because the host's getters
  // take a reference to that exact pointer type, and then widens it to the base class. The lambdas
  // refer to pDb and mode of this call, so the list cannot be made static.
  const Kind kinds[] = {
      {AcDbBlockTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbBlockTable* p = nullptr; auto es = pDb->getBlockTable(p, mode); t = p; return es; }},
      {AcDbDimStyleTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbDimStyleTable* p = nullptr; auto es = pDb->getDimStyleTable(p, mode); t = p; return es; }},
      {AcDbLayerTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbLayerTable* p = nullptr; auto es = pDb->getLayerTable(p, mode); t = p; return es; }},
      {AcDbLinetypeTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbLinetypeTable* p = nullptr; auto es = pDb->getLinetypeTable(p, mode); t = p; return es; }},
      {AcDbTextStyleTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbTextStyleTable* p = nullptr; auto es = pDb->getTextStyleTable(p, mode); t = p; return es; }},
      {AcDbRegAppTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbRegAppTable* p = nullptr; auto es = pDb->getRegAppTable(p, mode); t = p; return es; }},
      {AcDbUCSTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbUCSTable* p = nullptr; auto es = pDb->getUCSTable(p, mode); t = p; return es; }},
      {AcDbViewTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbViewTable* p = nullptr; auto es = pDb->getViewTable(p, mode); t = p; return es; }},
      {AcDbViewportTableRecord::desc(),
       [&](AcDbSymbolTable*& t) { AcDbViewportTable* p = nullptr; auto es = pDb->getViewportTable(p, mode); t = p; return es; }},
  };
  // The class must be the record class itself, compared by descriptor address. A base class such
  // as the one for symbol table records in general matches nothing and ends in eInvalidInput.
  for (const Kind& kind : kinds)
    if (kind.pRecordClass == pClass) return kind.open(pTable);
  return Acad::eInvalidInput;
}

// Calls visit for every live record of the block table, open for read.
Acad::ErrorStatus ForEachBlock(AcDbDatabase* pDb, const std::function<void(AcDbBlockTableRecord*)>& visit) {
  // The visitor gets each record open for read and must neither close it nor keep the pointer,
  // since the loop closes it right after the call. The block table stays open for read during the
  // walk, so a visitor cannot open it for write.
  pDb = DatabaseOrWorking(pDb);
  AcDbBlockTable* pTable = nullptr;
  if (!pDb || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return Acad::eInvalidInput;
  AcDbBlockTableIterator* pIterator = nullptr;
  if (pTable->newIterator(pIterator) != Acad::eOk) {
    pTable->close();
    return Acad::eInvalidInput;
  }
  for (; !pIterator->done(); pIterator->step()) {
    AcDbBlockTableRecord* pRecord = nullptr;
    // A record that cannot be opened is passed over, and the walk still ends in eOk. The result
    // therefore tells whether the table could be walked, not whether each block was seen.
    if (pIterator->getRecord(pRecord, AcDb::kForRead) != Acad::eOk) continue;
    visit(pRecord);
    pRecord->close();
  }
  delete pIterator;
  pTable->close();
  return Acad::eOk;
}

// Each skip flag removes one kind of block and bAttributesOnly keeps only blocks with attribute
// definitions. With all four flags false every record passes, layouts included.
bool PassesBlockFlags(const AcDbBlockTableRecord* pRecord, bool bSkipLayouts, bool bSkipReferences,
                      bool bSkipAnonymous, bool bAttributesOnly) {
  if (bSkipLayouts && pRecord->isLayout()) return false;
  if (bSkipReferences && (pRecord->isFromExternalReference() || pRecord->isFromOverlayReference())) return false;
  if (bSkipAnonymous && pRecord->isAnonymous()) return false;
  return !bAttributesOnly || pRecord->hasAttributeDefinitions();
}

// Whether the entity lies on a layer other than a valid one asked for.
bool OnOtherLayer(const AcDbEntity* pEntity, AcDbObjectId layerId) {
  // A null or otherwise invalid layer id means that no layer was asked for, so this answers false
  // and the entity is measured.
  return layerId.isValid() && pEntity->layerId() != layerId;
}

// Opens the entity as T and measures it; 0 when it cannot be opened as T.
template <class T, class Measure>
double MeasureById(AcDbObjectId entityId, AcDbObjectId layerId, Measure measure) {
  // A result of 0 has several causes: the id does not open as T, the entity lies on another layer,
  // or the measure itself is 0. Callers cannot tell them apart.
  T* pEntity = nullptr;
  if (acdbOpenObject(pEntity, entityId, AcDb::kForRead) != Acad::eOk) return 0.0;
  // The layer is tested here because CurveArea knows nothing of layers. The length functions test
  // it again, as they can also be called directly with an open entity.
  const double value = OnOtherLayer(pEntity, layerId) ? 0.0 : measure(pEntity);
  pEntity->close();
  return value;
}

// A curve for which the host cannot give an area counts as 0, so sums over mixed entities go on
// without an error.
double CurveArea(const AcDbCurve* pCurve) {
  double area = 0.0;
  return pCurve->getArea(area) == Acad::eOk ? area : 0.0;
}

// Whether one of the reference's attributes has exactly the tag and the text.
bool HasAttribute(const AcDbBlockReference* pReference, LPCTSTR pszTag, LPCTSTR pszText) {
  // The iterator belongs to the caller and is deleted below. The loop ends at the first match, and
  // each attribute is closed before the next one is opened.
  AcDbObjectIterator* pIterator = pReference->attributeIterator();
  bool bFound = false;
  for (; !bFound && !pIterator->done(); pIterator->step()) {
    AcDbAttribute* pAttribute = nullptr;
    if (acdbOpenObject(pAttribute, pIterator->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    // Both comparisons respect case, and tag and text must match on the same attribute. A
    // reference with TAG1 = "A" and TAG2 = "B" does not match the tag TAG1 with the text "B".
    bFound = _tcscmp(pAttribute->tagConst(), pszTag) == 0 && _tcscmp(pAttribute->textStringConst(), pszText) == 0;
    pAttribute->close();
  }
  delete pIterator;
  return bFound;
}

// References of the named block that stand in a layout block and whose layer passes.
int CountReferences(LPCTSTR pszBlock, const std::function<bool(const ACHAR*)>& onLayer, LPCTSTR pszTag, LPCTSTR pszText,
                    bool bDirectOnly, AcDbDatabase* pDb) {
  AcDbBlockTableRecord* pBlock = nullptr;
  AcDbBlockTable* pTable = nullptr;
  pDb = DatabaseOrWorking(pDb);
  if (!pDb || !pszBlock || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  // The record is opened through the table and stays open after the table is closed. An unknown
  // block name simply gives a count of 0.
  const Acad::ErrorStatus es = pTable->getAt(pszBlock, pBlock, AcDb::kForRead);
  pTable->close();
  if (es != Acad::eOk) return 0;
  AcDbObjectIdArray referenceIds;
  // With bDirectOnly the host lists only direct references to this block; otherwise it also lists
  // references to blocks that contain it.
  pBlock->getBlockReferenceIds(referenceIds, bDirectOnly);
  pBlock->close();

  // The attribute filter works only when both tag and text are given. With an empty text the tag
  // is ignored as well, so this cannot be used to look for attributes without a value.
  const bool bAttributeFilter = HasName(pszTag) && HasName(pszText);
  int nCount = 0;
  for (int i = 0; i < referenceIds.length(); ++i) {
    if (referenceIds[i].isErased()) continue;
    AcDbBlockReference* pReference = nullptr;
    if (acdbOpenObject(pReference, referenceIds[i], AcDb::kForRead) != Acad::eOk) continue;
    // Owner, layer and attributes are read while the reference is open, and it is closed before
    // its owner is opened, so that only one of the two is held at a time.
    const AcDbObjectId ownerId = pReference->ownerId();
    ACHAR* pszRefLayer = pReference->layer();
    const bool bOnLayer = onLayer(pszRefLayer ? pszRefLayer : _T(""));
    // This form of layer() returns a string that the caller must free. The layer test has to come
    // before this line because it reads that string.
    acutDelString(pszRefLayer);
    const bool bHasAttribute = !bAttributeFilter || HasAttribute(pReference, pszTag, pszText);
    pReference->close();
    AcDbBlockTableRecord* pOwner = nullptr;
    if (acdbOpenObject(pOwner, ownerId, AcDb::kForRead) != Acad::eOk) continue;
    // Only references placed directly in model space or a paper-space layout count. One that sits
    // inside another block's definition is left out, however often that other block is inserted.
    const bool bInLayout = pOwner->isLayout();
    pOwner->close();
    if (bInLayout && bOnLayer && bHasAttribute) ++nCount;
  }
  return nCount;
}

// Selects every entity of the type in the drawing (made the working database for the
// while) and appends, each once, those that open as T and whose block is the given one.
template <class T>
void CollectByBlock(LPCTSTR pszType, AcDbObjectId blockId, AcDbObjectIdArray& ids, AcDbDatabase* pDb,
                    const std::function<bool(T*)>& isOfBlock) {
  // Returning here, before the working database is switched, leaves nothing to undo. Further down
  // there is no early return, and one added there would have to restore the database and release
  // the filter.
  if (blockId.isNull()) return;
  AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
  AcDbDatabase* pPrevious = pServices->workingDatabase();
  const bool bSwitch = pDb && pDb != pPrevious;
  if (bSwitch) pServices->setWorkingDatabase(pDb);
  // The filter holds one pair, the entity type under group code 0, and the final 0 ends the
  // argument list. With "X" the host searches the whole drawing without asking the user.
  resbuf* pFilter = acutBuildList(RTDXF0, pszType, 0);
  ads_name selection = {0, 0};
  if (pFilter && acedSSGet(_T("X"), nullptr, nullptr, pFilter, selection) == RTNORM) {
    Adesk::Int32 nLength = 0;
    acedSSLength(selection, &nLength);
    for (Adesk::Int32 i = 0; i < nLength; ++i) {
      ads_name entityName;
      AcDbObjectId entityId;
      T* pEntity = nullptr;
      // The name is turned into an id and the id opened as T. When one of the three steps fails
      // the entity is skipped, and pEntity then needs no close.
      if (acedSSName(selection, i, entityName) != RTNORM || acdbGetObjectId(entityId, entityName) != Acad::eOk ||
          acdbOpenObject(pEntity, entityId, AcDb::kForRead) != Acad::eOk)
        continue;
      // The check against ids also covers what the caller had in the array before, so repeated
      // calls with the same array add no duplicates. The search is linear, so the cost grows with
      // the square of the number of matches.
      if (isOfBlock(pEntity) && findId(ids, entityId) < 0) ids.append(entityId);
      pEntity->close();
    }
    // Selection sets are a limited resource of the host, so the set is freed as soon as its
    // members have been read.
    acedSSFree(selection);
  }
  acutRelRb(pFilter);
  if (bSwitch) pServices->setWorkingDatabase(pPrevious);
}

AcDbObjectId AppendToRecordId(AcDbEntity* pEntity, AcDbObjectId blockId, bool bClose) {
  AcDbBlockTableRecord* pRecord = nullptr;
  // The block is opened for write only for this one append. It must not be open elsewhere at that
  // moment, or the open fails and a null id comes back; a caller that holds the record uses
  // appendToBlockRecord instead.
  if (!pEntity || acdbOpenObject(pRecord, blockId, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  const AcDbObjectId entityId = appendToBlockRecord(pEntity, pRecord, bClose);
  pRecord->close();
  return entityId;
}

// A new record of the block table under the name (the table's naming of "*U" included),
// left open for write.
Acad::ErrorStatus AddBlockRecord(LPCTSTR pszName, AcDbBlockTableRecord*& pRecord, AcDbObjectId& blockId,
                                 AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbBlockTable* pTable = nullptr;
  Acad::ErrorStatus es = pDb ? pDb->getBlockTable(pTable, AcDb::kForWrite) : Acad::eNoDatabase;
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return es;
  }
  // Until add succeeds the new record belongs to this function, and it is deleted on failure.
  // After add it belongs to the database and must be closed, not deleted; that is left to the
  // caller, who gets it open for write.
  auto* pNew = new AcDbBlockTableRecord;
  es = pNew->setName(pszName);
  if (es == Acad::eOk) es = pNew->setPathName(_T(""));
  // For the name "*U" the table assigns a unique anonymous name, such as "*U12". The final name
  // can thus only be read from the record after this call.
  if (es == Acad::eOk) es = pTable->add(blockId, pNew);
  pTable->close();
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    delete pNew;
    pRecord = nullptr;
    return es;
  }
  pRecord = pNew;
  return Acad::eOk;
}

}  // namespace

// A null id means that nothing was appended; the entity is then still open and still the caller's
// to delete. bClose takes effect only on success, after which the caller must not use the pointer
// any more.
AcDbObjectId appendToBlockRecord(AcDbEntity* pEntity, AcDbBlockTableRecord* pRecord, bool bClose) {
  if (!pEntity || !pRecord) return AcDbObjectId::kNull;
  AcDbObjectId entityId;
  if (pRecord->appendAcDbEntity(entityId, pEntity) != Acad::eOk) return AcDbObjectId::kNull;
  if (bClose) pEntity->close();
  return entityId;
}

AcDbObjectId appendToBlock(AcDbEntity* pEntity, AcDbObjectId blockId, bool bClose) {
  return AppendToRecordId(pEntity, blockId, bClose);
}

// The block is looked up in the working database and must exist already. On failure the entity
// stays with the caller, as in appendToBlockRecord.
AcDbObjectId appendToNamedBlock(AcDbEntity* pEntity, LPCTSTR pszBlock, bool bClose) {
  AcDbBlockTableRecord* pRecord = nullptr;
  if (!pEntity || getBlockRecord(pszBlock, pRecord, AcDb::kForWrite, nullptr) != Acad::eOk) return AcDbObjectId::kNull;
  const AcDbObjectId entityId = appendToBlockRecord(pEntity, pRecord, bClose);
  pRecord->close();
  return entityId;
}

// On success the entity is in the database but still open, and the caller has to close it. On
// failure the caller still owns it and has to delete it. addToCurrentSpaceAndClose takes both
// duties over.
Acad::ErrorStatus addToCurrentSpace(AcDbEntity* pEntity, AcDbDatabase* pDb) {
  if (!pEntity) return Acad::eNullEntityPointer;
  AcDbBlockTableRecord* pSpace = openCurrentSpace(AcDb::kForWrite, pDb);
  if (!pSpace) return Acad::eInvalidInput;
  const Acad::ErrorStatus es = pSpace->appendAcDbEntity(pEntity);
  pSpace->close();
  if (es != Acad::eOk) acutPrintf(_T("\nERROR: could not add entity to current space (%s)"), errorStatusText(es));
  return es;
}

Acad::ErrorStatus addToCurrentSpaceAndClose(AcDbEntity* pEntity, AcDbDatabase* pDb) {
  // The entity is used up whatever the result: closed when it was added, deleted when not. The
  // caller must not touch the pointer afterwards. A null entity comes back as eNullEntityPointer,
  // and deleting null does nothing.
  const Acad::ErrorStatus es = addToCurrentSpace(pEntity, pDb);
  if (es == Acad::eOk)
    pEntity->close();
  else
    delete pEntity;
  return es;
}

AcDbObjectId appendToActiveSpace(AcDbEntity* pEntity, AcDbBlockTableRecord* pRecord) {
  // A given record is used as it is and stays open, so it must be open for write. Only without one
  // is the space chosen from the editor's state and opened here.
  if (pRecord) return appendToBlockRecord(pEntity, pRecord, true);
  AcDbDatabase* pDb = DatabaseOrWorking(nullptr);
  if (!pDb) return AcDbObjectId::kNull;
  // The entity goes to paper space only while the user works on the sheet itself. Inside a
  // floating viewport of a layout isPaperSpaceActive is false, and the entity goes to model space.
  return AppendToRecordId(pEntity, isPaperSpaceActive(pDb) ? pDb->paperSpaceId() : pDb->modelSpaceId(), true);
}

AcDbObjectId appendToActiveSpace(AcDbEntity* pEntity, AcDbObjectId blockId) {
  return AppendToRecordId(pEntity, blockId, true);
}

AcDbObjectId appendToSpace(AcDbEntity* pEntity, LPCTSTR pszSpace) {
  // The cast picks the overload that takes a record. A bare nullptr would not say clearly whether
  // the record or the id form is meant.
  if (!HasName(pszSpace)) return appendToActiveSpace(pEntity, static_cast<AcDbBlockTableRecord*>(nullptr));
  return appendToNamedBlock(pEntity, pszSpace, true);
}

// The table comes back open in the given mode and the caller must close it. Null means failure,
// which has been reported already. A null database is refused here, not replaced by the working
// one.
AcDbSymbolTable* openSymbolTable(const AcRxClass* pRecordClass, AcDb::OpenMode mode, AcDbDatabase* pDb) {
  AcDbSymbolTable* pTable = nullptr;
  const Acad::ErrorStatus es = OpenTable(pRecordClass, mode, pDb, pTable);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return nullptr;
  }
  return pTable;
}

// The ids are appended to what the array holds. The iterator is created with the host's defaults,
// which skip erased records.
Acad::ErrorStatus collectSymbolTableIds(const AcRxClass* pRecordClass, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
  AcDbSymbolTable* pTable = openSymbolTable(pRecordClass, AcDb::kForRead, pDb);
  if (!pTable) return Acad::eInvalidInput;
  AcDbSymbolTableIterator* pIterator = nullptr;
  if (pTable->newIterator(pIterator) != Acad::eOk) {
    pTable->close();
    return Acad::eInvalidInput;
  }
  for (; !pIterator->done(); pIterator->step()) {
    AcDbObjectId recordId;
    if (pIterator->getRecordId(recordId) == Acad::eOk) ids.append(recordId);
  }
  delete pIterator;
  pTable->close();
  return Acad::eOk;
}

// Failing to open the table is reported, but a name that is not in the table is only returned as
// the host's status, so that callers can treat a missing record as a normal case.
Acad::ErrorStatus getSymbolTableRecordId(const AcRxClass* pRecordClass, LPCTSTR pszName, AcDbObjectId& recordId,
                                         AcDbDatabase* pDb) {
  AcDbSymbolTable* pTable = openSymbolTable(pRecordClass, AcDb::kForRead, pDb);
  if (!pTable) return Acad::eInvalidInput;
  const Acad::ErrorStatus es = pszName ? pTable->getAt(pszName, recordId) : Acad::eInvalidInput;
  pTable->close();
  return es;
}

bool hasSymbolTableRecord(const AcRxClass* pRecordClass, LPCTSTR pszName, AcDbDatabase* pDb) {
  AcDbSymbolTable* pTable = nullptr;
  // OpenTable is called directly, not through openSymbolTable, so a failure prints nothing and
  // simply answers false.
  if (!pszName || OpenTable(pRecordClass, AcDb::kForRead, pDb, pTable) != Acad::eOk) return false;
  const bool bHas = pTable->has(pszName);
  pTable->close();
  return bHas;
}

Acad::ErrorStatus getSymbolName(AcDbObjectId recordId, CString& strName) {
  if (recordId.isNull()) {
    // The name receives this literal text for a null id although the call fails, so a caller that
    // shows names without checking the status displays it. When the record cannot be opened, the
    // string is left as it was.
    strName = _T("AcDbObjectId::kNull");
    return Acad::eNullObjectId;
  }
  AcDbSymbolTableRecord* pRecord = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pRecord, recordId, AcDb::kForRead);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return Acad::eInvalidInput;
  }
  const ACHAR* pszName = nullptr;
  pRecord->getName(pszName);
  // The name pointer refers to memory of the record, so it is copied before the record is closed.
  strName = pszName ? pszName : _T("");
  pRecord->close();
  return Acad::eOk;
}

// Takes over the record in all cases: closed after it was added, deleted otherwise, also when the
// table is null. The table stays open for the caller, who must have opened it for write.
Acad::ErrorStatus addSymbolTableRecord(AcDbSymbolTable* pTable, AcDbSymbolTableRecord* pRecord) {
  if (!pTable || !pRecord) {
    delete pRecord;
    return Acad::eInvalidInput;
  }
  const Acad::ErrorStatus es = pTable->add(pRecord);
  if (es == Acad::eOk)
    pRecord->close();
  else
    delete pRecord;
  return es;
}

Acad::ErrorStatus addLayer(LPCTSTR pszLayer, AcDbObjectId linetypeId, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  if (!pDb || !pszLayer) return Acad::eInvalidInput;
  // An existing layer counts as success and keeps its own linetype; linetypeId matters only for a
  // new layer. The check closes the table again, which lets it be opened for write below.
  if (hasSymbolTableRecord(AcDbLayerTableRecord::desc(), pszLayer, pDb)) return Acad::eOk;
  auto* pRecord = new AcDbLayerTableRecord;
  if (pRecord->setName(pszLayer) != Acad::eOk) {
    delete pRecord;
    return Acad::eInvalidInput;
  }
  // Without a valid linetype id the layer gets the Continuous linetype of the same database. An id
  // taken from another database would not fit here.
  pRecord->setLinetypeObjectId(linetypeId.isValid() ? linetypeId : pDb->continuousLinetype());
  AcDbSymbolTable* pTable = openSymbolTable(AcDbLayerTableRecord::desc(), AcDb::kForWrite, pDb);
  if (!pTable) {
    delete pRecord;
    return Acad::eInvalidInput;
  }
  // The record is given away with this call and must not be used or deleted afterwards. Only the
  // table is still ours to close.
  const Acad::ErrorStatus es = addSymbolTableRecord(pTable, pRecord);
  pTable->close();
  // A name the table refuses is a refused name, whoever refuses it.
  return es == Acad::eInvalidSymbolTableName ? Acad::eInvalidInput : es;
}

AcDbObjectId getBlockId(LPCTSTR pszBlock, AcDbDatabase* pDb) { return CUtiFunc::GetBlockId(pszBlock, pDb); }

// On success the record is open in the given mode and the caller closes it; the table is closed
// already.
Acad::ErrorStatus getBlockRecord(LPCTSTR pszBlock, AcDbBlockTableRecord*& pRecord, AcDb::OpenMode mode,
                                 AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbBlockTable* pTable = nullptr;
  Acad::ErrorStatus es = pDb ? pDb->getBlockTable(pTable, AcDb::kForRead) : Acad::eNoDatabase;
  if (es == Acad::eOk) {
    es = pszBlock ? pTable->getAt(pszBlock, pRecord, mode) : Acad::eInvalidInput;
    pTable->close();
  }
  // A missing block is returned without a message because it is an expected answer: defineBlock
  // uses eKeyNotFound to decide that the block must be created.
  if (es != Acad::eOk && es != Acad::eKeyNotFound) ARXUTILS_PRINT_ERROR(es);
  return es;
}

// Returns the record open in the given mode, for the caller to close, or null. The current space
// is the one the database records, which need not be the one isPaperSpaceActive reports.
AcDbBlockTableRecord* openCurrentSpace(AcDb::OpenMode mode, AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbBlockTableRecord* pSpace = nullptr;
  if (!pDb || acdbOpenObject(pSpace, pDb->currentSpaceId(), mode) != Acad::eOk) return nullptr;
  return pSpace;
}

bool collectLayerNames(CStringArray& names, AcDbDatabase* pDb) {
  names.RemoveAll();
  AcDbObjectIdArray ids;
  // False means only that the layer table could not be listed. A single layer whose name cannot be
  // read is left out and the result is still true.
  if (collectSymbolTableIds(AcDbLayerTableRecord::desc(), ids, DatabaseOrWorking(pDb)) != Acad::eOk) return false;
  for (int i = 0; i < ids.length(); ++i) {
    CString strName;
    if (getSymbolName(ids[i], strName) == Acad::eOk) names.Add(strName);
  }
  return true;
}

bool collectTextStyleNames(CStringArray& names, AcDbDatabase* pDb) {
  names.RemoveAll();
  return CUtiFunc::GetTextStyleNames(names, pDb);
}

double getDefaultTextHeight(AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  if (!pDb) return 0.0;
  double dHeight = pDb->textsize();
  AcDbTextStyleTableRecord* pStyle = nullptr;
  if (acdbOpenObject(pStyle, pDb->textstyle(), AcDb::kForRead) == Acad::eOk) {
    // A text style with a fixed height overrides the drawing's text size, while height 0 means
    // that the style leaves it open. With a drawing size of 2.5, a style height of 0 gives 2.5 and
    // one of 3.5 gives 3.5.
    if (pStyle->textSize() > 1e-5) dHeight = pStyle->textSize();
    pStyle->close();
  }
  return dHeight;
}

CString getCurrentTextStyleName(AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  AcDbTextStyleTableRecord* pStyle = nullptr;
  if (!pDb || acdbOpenObject(pStyle, pDb->textstyle(), AcDb::kForRead) != Acad::eOk) return CString();
  const ACHAR* pszName = nullptr;
  pStyle->getName(pszName);
  CString strName(pszName ? pszName : _T(""));
  pStyle->close();
  return strName;
}

// Looks in the working database only. The four outputs are set together or not at all: on an error
// they keep what the caller put in them.
Acad::ErrorStatus getTextStyleInfo(LPCTSTR pszStyle, CString& strFontFile, double& dHeight, double& dWidthFactor,
                                   double& dObliquingAngle) {
  AcDbObjectId styleId;
  Acad::ErrorStatus es =
      getSymbolTableRecordId(AcDbTextStyleTableRecord::desc(), pszStyle, styleId, DatabaseOrWorking(nullptr));
  if (es != Acad::eOk) return es;
  AcDbTextStyleTableRecord* pStyle = nullptr;
  es = acdbOpenObject(pStyle, styleId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  const ACHAR* pszFile = nullptr;
  es = pStyle->fileName(pszFile);
  if (es == Acad::eOk) {
    strFontFile = pszFile ? pszFile : _T("");
    dHeight = pStyle->textSize();
    dWidthFactor = pStyle->xScale();
    dObliquingAngle = pStyle->obliquingAngle();
  }
  pStyle->close();
  return es;
}

CString getLayoutName(AcDbObjectId blockId) {
  if (!blockId.isValid()) return CString();
  AcDbBlockTableRecord* pRecord = nullptr;
  if (acdbOpenObject(pRecord, blockId, AcDb::kForRead) != Acad::eOk) return CString();
  // The layout id is copied so that the block record can be closed before the layout is opened. An
  // ordinary block yields a null id here and so an empty name.
  const AcDbObjectId layoutId = pRecord->isLayout() ? pRecord->getLayoutId() : AcDbObjectId::kNull;
  pRecord->close();
  AcDbLayout* pLayout = nullptr;
  if (layoutId.isNull() || acdbOpenObject(pLayout, layoutId, AcDb::kForRead) != Acad::eOk) return CString();
  const ACHAR* pszName = nullptr;
  CString strName;
  if (pLayout->getLayoutName(pszName) == Acad::eOk && pszName) strName = pszName;
  pLayout->close();
  return strName;
}

bool isPaperSpaceActive(AcDbDatabase* pDb) {
  pDb = DatabaseOrWorking(pDb);
  // With tilemode on, the Model tab is active and there is no paper space to be in, so the
  // viewport variable need not be asked.
  if (!pDb || pDb->tilemode()) return false;
  // The editor's current viewport: 1 is the paper-space viewport of the layout.
  resbuf viewport{};
  return acedGetVar(_T("CVPORT"), &viewport) == RTNORM && viewport.restype == RTSHORT && viewport.resval.rint == 1;
}

bool isOnLockedLayer(const AcDbEntity* pEntity, bool bVerbose) {
  if (!pEntity) return false;
  AcDbLayerTableRecord* pLayer = nullptr;
  // If the layer cannot be opened the entity counts as not locked, after a message. The form that
  // takes an id answers differently when the entity itself cannot be opened.
  const Acad::ErrorStatus es = acdbOpenObject(pLayer, pEntity->layerId(), AcDb::kForRead);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return false;
  }
  const bool bLocked = pLayer->isLocked();
  pLayer->close();
  if (bLocked && bVerbose) acutPrintf(_T("\nSelected entity is on a locked layer."));
  return bLocked;
}

bool isOnLockedLayer(AcDbObjectId entityId, bool bVerbose) {
  AcDbEntity* pEntity = nullptr;
  // An entity that cannot be opened counts as locked, and nothing is printed even with bVerbose.
  // True therefore means "leave it alone" more than "its layer is locked".
  if (acdbOpenObject(pEntity, entityId, AcDb::kForRead) != Acad::eOk) return true;
  const bool bLocked = isOnLockedLayer(pEntity, bVerbose);
  pEntity->close();
  return bLocked;
}

Acad::ErrorStatus collectBlockIds(AcDbObjectIdArray& ids, bool bSkipLayouts, bool bSkipReferences, bool bSkipAnonymous,
                                  bool bAttributesOnly, AcDbDatabase* pDb) {
  return ForEachBlock(pDb, [&](AcDbBlockTableRecord* pRecord) {
    if (PassesBlockFlags(pRecord, bSkipLayouts, bSkipReferences, bSkipAnonymous, bAttributesOnly))
      ids.append(pRecord->objectId());
  });
}

Acad::ErrorStatus collectBlockIds(AcDbObjectIdArray& ids, bool bSkipLayouts, bool bSkipReferences, bool bSkipAnonymous,
                                  AcDbDatabase* pDb) {
  return collectBlockIds(ids, bSkipLayouts, bSkipReferences, bSkipAnonymous, false, pDb);
}

Acad::ErrorStatus collectBlockNames(CStringArray& names, bool bSkipLayouts, bool bSkipReferences, bool bSkipAnonymous,
                                    AcDbDatabase* pDb) {
  return ForEachBlock(pDb, [&](AcDbBlockTableRecord* pRecord) {
    const ACHAR* pszName = nullptr;
    if (PassesBlockFlags(pRecord, bSkipLayouts, bSkipReferences, bSkipAnonymous, false) &&
        pRecord->getName(pszName) == Acad::eOk && pszName)
      names.Add(pszName);
  });
}

Acad::ErrorStatus collectAttributeTags(CStringArray& tags) {
  return ForEachBlock(nullptr, [&](AcDbBlockTableRecord* pRecord) {
    // Layouts, external references and anonymous blocks are passed over, as are blocks without
    // attribute definitions, so the tags come from named blocks of the drawing itself.
    if (!PassesBlockFlags(pRecord, true, true, true, true)) return;
    AcDbObjectIdArray ids;
    CStringArray blockTags, prompts, defaults;
    CUtiFunc::GetAttributeDefinitions(pRecord, ids, blockTags, prompts, defaults);
    for (int i = 0; i < blockTags.GetSize(); ++i) {
      bool bKnown = false;
      // The comparison respects case and runs over the whole array, including tags the caller had
      // in it before the call.
      for (int j = 0; j < tags.GetSize() && !bKnown; ++j) bKnown = tags[j] == blockTags[i];
      if (!bKnown) tags.Add(blockTags[i]);
    }
  });
}

Acad::ErrorStatus collectAttributeTags(CStringArray& tags, LPCTSTR pszBlock) {
  AcDbBlockTableRecord* pRecord = nullptr;
  const Acad::ErrorStatus es = getBlockRecord(pszBlock, pRecord, AcDb::kForRead, nullptr);
  if (es != Acad::eOk) {
    // A missing block is reported too: the caller asked for its tags by name.
    if (es == Acad::eKeyNotFound) ARXUTILS_PRINT_ERROR(es);
    return es;
  }
  AcDbObjectIdArray ids;
  CStringArray prompts, defaults;
  const bool bWalked = CUtiFunc::GetAttributeDefinitions(pRecord, ids, tags, prompts, defaults);
  pRecord->close();
  if (!bWalked) {
    ARXUTILS_PRINT_ERROR(Acad::eInvalidInput);
    return Acad::eInvalidInput;
  }
  return Acad::eOk;
}

bool collectAttributeDefinitions(AcDbObjectIdArray& ids, CStringArray& tags, AcDbObjectId blockId) {
  CStringArray prompts, defaults;
  return CUtiFunc::GetAttributeDefinitionsById(blockId, ids, tags, prompts, defaults);
}

int countBlockReferences(LPCTSTR pszBlock, LPCTSTR pszLayer, LPCTSTR pszTag, LPCTSTR pszText, bool bDirectOnly,
                         AcDbDatabase* pDb) {
  // No layer, an empty one and "*All*" in any case mean the same: no layer filter. A real layer
  // name is compared without regard to case.
  const bool bAnyLayer = !HasName(pszLayer) || _wcsicmp(pszLayer, _T("*All*")) == 0;
  return CountReferences(pszBlock, [&](const ACHAR* pszRefLayer) { return bAnyLayer || _wcsicmp(pszRefLayer, pszLayer) == 0; },
                         pszTag, pszText, bDirectOnly, pDb);
}

int countBlockReferences(const CStringArray& blocks, const CStringArray& layers, LPCTSTR pszTag, LPCTSTR pszText,
                         bool bDirectOnly, AcDbDatabase* pDb) {
  // An empty list lets each layer pass. Otherwise names must match including case, unlike the form
  // for a single layer, and "*All*" has no special meaning in the list.
  auto onListedLayer = [&](const ACHAR* pszRefLayer) {
    if (layers.GetSize() == 0) return true;
    for (int i = 0; i < layers.GetSize(); ++i)
      if (layers[i] == pszRefLayer) return true;
    return false;
  };
  int nCount = 0;
  // The counts are added block by block, so a name that stands twice in the list is counted twice.
  for (int i = 0; i < blocks.GetSize(); ++i) nCount += CountReferences(blocks[i], onListedLayer, pszTag, pszText, bDirectOnly, pDb);
  return nCount;
}

void collectBlockReferences(AcDbObjectId blockId, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
  CollectByBlock<AcDbBlockReference>(_T("INSERT"), blockId, ids, pDb, [&](AcDbBlockReference* pReference) {
    // A dynamic block whose properties were changed is inserted through an anonymous copy, so its
    // blockTableRecord is not the block asked for. The second test leads back to the dynamic
    // definition and finds those references too.
    return pReference->blockTableRecord() == blockId ||
           AcDbDynBlockReference(pReference).dynamicBlockTableRecord() == blockId;
  });
}

void collectMLeaders(AcDbObjectId blockId, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
  CollectByBlock<AcDbMLeader>(_T("MULTILEADER"), blockId, ids, pDb,
                              [&](AcDbMLeader* pLeader) { return pLeader->blockContentId() == blockId; });
}

Acad::ErrorStatus createAnonymousBlockRecord(AcDbObjectId& blockId) { return CUtiFunc::CreateAnonymousBlock(blockId); }

Acad::ErrorStatus createUnnamedBlock(AcDbBlockTableRecord*& pRecord, AcDbObjectId& blockId, AcDbDatabase* pDb) {
  return AddBlockRecord(_T("*U"), pRecord, blockId, pDb);
}

Acad::ErrorStatus createUnnamedBlock(AcDbBlockTableRecord*& pRecord, AcDbDatabase* pDb) {
  AcDbObjectId blockId;
  return createUnnamedBlock(pRecord, blockId, pDb);
}

// The record is closed here, so the caller holds only an id and can fill the block later, for
// instance with appendToBlock.
Acad::ErrorStatus createUnnamedBlock(AcDbObjectId& blockId, AcDbDatabase* pDb) {
  AcDbBlockTableRecord* pRecord = nullptr;
  const Acad::ErrorStatus es = createUnnamedBlock(pRecord, blockId, pDb);
  if (es == Acad::eOk) pRecord->close();
  return es;
}

Acad::ErrorStatus defineBlock(LPCTSTR pszBlock, AcDbBlockTableRecord*& pRecord, AcDbObjectId& blockId,
                              AcDbDatabase* pDb) {
  if (!HasName(pszBlock)) return Acad::eInvalidInput;
  // The result decides the path: a missing block is created, an existing one is emptied and
  // reused. Either way the caller gets the record open for write and has to close it.
  Acad::ErrorStatus es = getBlockRecord(pszBlock, pRecord, AcDb::kForWrite, pDb);
  if (es == Acad::eKeyNotFound) return AddBlockRecord(pszBlock, pRecord, blockId, pDb);
  if (es != Acad::eOk) return es;
  // The existing record keeps its id, so references already in the drawing go on pointing to the
  // block and take on its new contents.
  blockId = pRecord->objectId();
  // The old contents go, so that the caller fills the block anew.
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  es = pRecord->newIterator(pIterator);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    pRecord->close();
    pRecord = nullptr;
    return es;
  }
  for (; !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    // Entities that cannot be opened for write are skipped and stay in the block, and a failed
    // erase is only reported. The result is eOk in both cases, so the block may not be entirely
    // empty.
    if (pIterator->getEntity(pEntity, AcDb::kForWrite) != Acad::eOk) continue;
    const Acad::ErrorStatus erased = pEntity->erase();
    if (erased != Acad::eOk) ARXUTILS_PRINT_ERROR(erased);
    pEntity->close();
  }
  delete pIterator;
  return Acad::eOk;
}

Acad::ErrorStatus defineBlock(LPCTSTR pszBlock, AcDbBlockTableRecord*& pRecord, AcDbDatabase* pDb) {
  AcDbObjectId blockId;
  return defineBlock(pszBlock, pRecord, blockId, pDb);
}

Acad::ErrorStatus defineBlock(LPCTSTR pszBlock, AcDbObjectId& blockId, AcDbDatabase* pDb) {
  AcDbBlockTableRecord* pRecord = nullptr;
  const Acad::ErrorStatus es = defineBlock(pszBlock, pRecord, blockId, pDb);
  if (es == Acad::eOk) pRecord->close();
  return es;
}

double getArcLength(const AcDbArc* pArc, AcDbObjectId layerId) {
  if (!pArc || OnOtherLayer(pArc, layerId)) return 0.0;
  // The arc runs counter-clockwise from its start angle: through 0 degrees when the end
  // angle is the smaller one.
  double dAngle = pArc->endAngle() - pArc->startAngle();
  // An arc from 350 to 10 degrees gives -340 degrees first and 20 after the full turn is added;
  // with radius 100 its length is about 34.9. Equal angles give 0, not a full circle.
  if (dAngle < 0.0) dAngle += 2.0 * std::numbers::pi;
  return std::fabs(pArc->radius() * dAngle);
}

double getArcLength(AcDbObjectId arcId, AcDbObjectId layerId) {
  return MeasureById<AcDbArc>(arcId, layerId, [&](AcDbArc* pArc) { return getArcLength(pArc, layerId); });
}

double getArcArea(AcDbObjectId arcId, AcDbObjectId layerId) {
  return MeasureById<AcDbArc>(arcId, layerId, CurveArea);
}

double getCircleLength(const AcDbCircle* pCircle, AcDbObjectId layerId) {
  if (!pCircle || OnOtherLayer(pCircle, layerId)) return 0.0;
  return pCircle->radius() * 6.283185307179586;
}

double getCircleLength(AcDbObjectId circleId, AcDbObjectId layerId) {
  return MeasureById<AcDbCircle>(circleId, layerId, [&](AcDbCircle* p) { return getCircleLength(p, layerId); });
}

double getCircleArea(AcDbObjectId circleId, AcDbObjectId layerId) {
  return MeasureById<AcDbCircle>(circleId, layerId, CurveArea);
}

double getLineLength(const AcDbLine* pLine, AcDbObjectId layerId) {
  if (!pLine || OnOtherLayer(pLine, layerId)) return 0.0;
  return pLine->startPoint().distanceTo(pLine->endPoint());
}

double getLineLength(AcDbObjectId lineId, AcDbObjectId layerId) {
  return MeasureById<AcDbLine>(lineId, layerId, [&](AcDbLine* p) { return getLineLength(p, layerId); });
}

double getPolylineLength(const AcDbPolyline* pPolyline, AcDbObjectId layerId) {
  if (!pPolyline || OnOtherLayer(pPolyline, layerId)) return 0.0;
  // An open polyline with 4 vertices has 3 segments and a closed one 4. Without vertices the count
  // is 0, so the loop does not run and the modulo below is not taken by zero.
  const int nSegments = getSegmentCount(pPolyline);
  const unsigned int nVerts = pPolyline->numVerts();
  double dLength = 0.0;
  for (int i = 0; i < nSegments; ++i) {
    AcGePoint2d from, to;
    double bulge = 0.0;
    pPolyline->getPointAt(static_cast<unsigned int>(i), from);
    // The modulo leads the closing segment back to the first vertex: with 4 vertices, segment 3
    // runs from vertex 3 to vertex 0.
    pPolyline->getPointAt((static_cast<unsigned int>(i) + 1) % nVerts, to);
    pPolyline->getBulgeAt(static_cast<unsigned int>(i), bulge);
    const double chord = from.distanceTo(to);
    // Bulge 0 is a straight segment, whose sine below would be 0 and the division invalid.
    // Coinciding end points add nothing.
    if (bulge == 0.0 || chord == 0.0) {
      dLength += chord;
      continue;
    }
    // An arc segment: its radius times its included angle.
    const double angle = 4.0 * std::atan(std::fabs(bulge));
    // The bulge is the tangent of a quarter of the included angle, and its sign gives only the
    // direction. Chord 10 with bulge 1 gives the angle pi, the radius 10 / (2 * 1) = 5 and the
    // length 15.708, a half circle.
    dLength += chord / (2.0 * std::sin(angle / 2.0)) * angle;
  }
  return dLength;
}

double getPolylineLength(AcDbObjectId polylineId, AcDbObjectId layerId) {
  return MeasureById<AcDbPolyline>(polylineId, layerId, [&](AcDbPolyline* p) { return getPolylineLength(p, layerId); });
}

double getPolylineArea(AcDbObjectId polylineId, AcDbObjectId layerId) {
  return MeasureById<AcDbPolyline>(polylineId, layerId, CurveArea);
}

int getSegmentCount(const AcDbPolyline* pPolyline) {
  if (!pPolyline) return 0;
  const int nVerts = static_cast<int>(pPolyline->numVerts());
  const int nSegments = pPolyline->isClosed() ? nVerts : nVerts - 1;
  // An open polyline without vertices would give -1, which becomes 0, as for a null polyline.
  return nSegments < 0 ? 0 : nSegments;
}

bool hasVertexWidth(const AcDbPolyline* pPolyline) {
  if (!pPolyline) return false;
  for (unsigned int i = 0; i < pPolyline->numVerts(); ++i) {
    double dStart = 0.0, dEnd = 0.0;
    // One positive width at either end of any segment is enough. A vertex whose widths cannot be
    // read is passed over.
    if (pPolyline->getWidthsAt(i, dStart, dEnd) == Acad::eOk && (dStart > 0.0 || dEnd > 0.0)) return true;
  }
  return false;
}

bool hasDegenerateSegments(const AcDbPolyline* pPolyline) {
  // A null polyline has 0 segments and so answers false. For an open polyline the last vertex
  // starts no segment and is not looked at.
  const int nSegments = getSegmentCount(pPolyline);
  for (int i = 0; i < nSegments; ++i) {
    const AcDbPolyline::SegType type = pPolyline->segType(static_cast<unsigned int>(i));
    if (type == AcDbPolyline::kCoincident || type == AcDbPolyline::kPoint || type == AcDbPolyline::kEmpty) return true;
  }
  return false;
}

// A negative start searches from the beginning, and a start past the end finds nothing. To find
// the next occurrence, pass the last result plus one.
int findId(const AcDbObjectIdArray& ids, AcDbObjectId id, int nStart) {
  for (int i = nStart < 0 ? 0 : nStart; i < ids.length(); ++i)
    if (ids[i] == id) return i;
  return -1;
}

void collectDocuments(CPtrArray& documents) {
  AcApDocumentIterator* pIterator = acDocManager->newAcApDocumentIterator();
  // The array receives plain pointers to documents that the host owns. They must not be deleted,
  // and they are valid only while the document is open.
  for (; !pIterator->done(); pIterator->step()) documents.Add(pIterator->document());
  delete pIterator;
}

Acad::ErrorStatus checkClass(const AcDbObject* pObject, const AcRxClass* pClass) {
  if (!pObject) return Acad::eInvalidInput;
  // This host has no proxy objects: an object passes by its class alone.
  return !pClass || pObject->isKindOf(pClass) ? Acad::eOk : Acad::eWrongObjectType;
}

Acad::ErrorStatus checkEntityReference(const AcDbObject* pObject, AcDbObjectId entityId, const AcRxClass* pClass,
                                       bool bNullAllowed, bool bErasedAllowed) {
  if (!pObject) return Acad::eInvalidInput;
  // The tests run in a fixed order and the first failure decides the result. A null id is settled
  // here because it cannot be opened.
  if (entityId.isNull()) return bNullAllowed ? Acad::eOk : Acad::eNullObjectId;
  AcDbEntity* pEntity = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pEntity, entityId, AcDb::kForRead);
  // An allowed erased entity passes at once, without the tests of database, owner and class, since
  // it was not opened.
  if (es == Acad::eWasErased && bErasedAllowed) return Acad::eOk;
  if (es != Acad::eOk) return es;
  if (pEntity->database() != pObject->database())
    es = Acad::eWrongDatabase;
  else if (pEntity->ownerId() != pObject->ownerId())
    es = static_cast<Acad::ErrorStatus>(131);  // the host's "not in the same block"
  else if (pClass && !pEntity->isKindOf(pClass))
    es = Acad::eWrongObjectType;
  pEntity->close();
  return es;
}

Acad::ErrorStatus handleToId(AcDbDatabase* pDb, LPCTSTR pszHandle, AcDbObjectId& objectId, bool bVerbose) {
  const AcDbHandle handle(pszHandle ? pszHandle : _T(""));
  // The false asks the host only to look up an existing id and not to create one for an unknown
  // handle. A missing, empty or zero handle does not reach the host.
  const Acad::ErrorStatus es = pDb && !handle.isNull() ? pDb->getAcDbObjectId(objectId, false, handle) : Acad::eInvalidInput;
  if (es == Acad::eOk) return Acad::eOk;
  if (bVerbose) acutPrintf(_T("\nERROR: Could not translate handle to objectId (%s)"), errorStatusText(es));
  // Whatever the host answered, the caller gets eInvalidInput; the actual reason appears only in
  // the message.
  return Acad::eInvalidInput;
}

Acad::ErrorStatus adsNameToId(const ads_name entityName, AcDbObjectId& objectId) {
  const Acad::ErrorStatus es = acdbGetObjectId(objectId, entityName);
  ARXUTILS_PRINT_ERROR(es);
  return es;
}

// On success the object is open in the given mode and the caller must close it. A failed step is
// reported where it happens, so the caller need not print it again.
Acad::ErrorStatus openByAdsName(const ads_name entityName, AcDbObject*& pObject, AcDb::OpenMode mode) {
  AcDbObjectId objectId;
  Acad::ErrorStatus es = adsNameToId(entityName, objectId);
  if (es != Acad::eOk) return es;
  es = acdbOpenObject(pObject, objectId, mode);
  ARXUTILS_PRINT_ERROR(es);
  return es;
}

Acad::ErrorStatus idToAdsName(AcDbObjectId objectId, ads_name entityName) {
  // An array parameter arrives as a plain pointer, while the host function wants a reference to
  // the whole ads_name. The cast restores that type, so entityName must point to a full ads_name.
  return acdbGetAdsName(*reinterpret_cast<ads_name*>(entityName), objectId);
}
