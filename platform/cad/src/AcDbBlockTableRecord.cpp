/*
 * Keeps a block's ordered list of entities, framed by a begin and an end marker. Entities come in
 * through appendAcDbEntity or move between blocks through assumeOwnershipOf, and both keep the
 * list and the entity's owner in step. References to the block are looked up in an index held by
 * the database, which is tidied as it is read, and the table for sorting entities sits in the
 * extension dictionary. The origin and path are not among the record's own DXF fields, as the
 * begin marker carries them. An iterator over the entities completes the code.
 */
#include <dbdict.h>
#include <dbents.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <sorttab.h>

#include "DatabaseAccess.h"
#include "RxDefine.h"
#include "SymbolTableAccess.h"

#include <algorithm>
#include <vector>

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbBlockTableRecord, AcDbSymbolTableRecord, u"BLOCK_RECORD")

namespace gm::cad {
void SetBlockLayout(AcDbObjectId blockId, AcDbObjectId layoutId) {
  if (auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(blockId)) DatabaseAccess::SetBlockLayout(pBlock, layoutId);
}
}  // namespace gm::cad

namespace {

// A coordinate, length or angle that is no finite number cannot be written to a drawing
// file: the entity is refused as it comes, rather than every later save failing.
bool HoldsOnlyFiniteNumbers(const AcDbEntity& entity) {
  // The entity writes its DXF fields to a filer that only watches for such numbers. The test
  // therefore covers whatever a class writes, with no check needed in each class.
  AcDbDxfFiler check{AcDbDxfFiler::FiniteCheck{}};
  entity.dxfOutFields(&check);
  return !check.wroteNonFinite();
}

}  // namespace

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::subAddedToDatabase(AcDbDatabase* pDb) {
  // A block's definition is framed by its begin and end markers, objects of their own.
  if (m_beginId.isNull()) m_beginId = DatabaseAccess::Add(pDb, new AcDbBlockBegin, objectId(), false);
  // Each marker is made only when its id is null, so a record that already has one does not get a
  // second.
  if (m_endId.isNull()) m_endId = DatabaseAccess::Add(pDb, new AcDbBlockEnd, objectId(), false);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* pEntity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, pEntity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* pEntity) {
  if (!pEntity) return Acad::eNullEntityPointer;
  if (!database()) return Acad::eNoDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (pEntity->database()) return Acad::eAlreadyInDb;
  // The markers are refused as entities: a block has one of each, held in ids of their own outside
  // the list.
  if (pEntity->isKindOf(AcDbBlockBegin::desc()) || pEntity->isKindOf(AcDbBlockEnd::desc())) return Acad::eIllegalEntityType;
  if (!HoldsOnlyFiniteNumbers(*pEntity)) return Acad::eInvalidInput;
  // Up to this point nothing has changed, so after a refusal the entity is still the caller's to
  // delete.
  entityId = DatabaseAccess::Add(database(), pEntity, objectId(), true);
  m_entities.append(entityId);
  return Acad::eOk;
}

// Works in two passes: the first checks each id and the second moves them, so one bad id leaves
// both blocks as they were.
Acad::ErrorStatus AcDbBlockTableRecord::assumeOwnershipOf(const AcDbObjectIdArray& entitiesToMove) {
  if (!database()) return Acad::eNoDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  for (const AcDbObjectId& id : entitiesToMove) {
    auto* pEntity = DatabaseAccess::ObjectAs<AcDbEntity>(id);
    if (!pEntity || id.isErased() || pEntity->isKindOf(AcDbBlockBegin::desc()) ||
        pEntity->isKindOf(AcDbBlockEnd::desc()))
      return Acad::eInvalidInput;
    if (pEntity->database() != database()) return Acad::eWrongDatabase;
    // The present owner must be another block record. This keeps out entities already here, and
    // also attributes and vertices, whose owner is a reference or a polyline.
    if (pEntity->ownerId() == objectId() || !DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(pEntity->ownerId()))
      return Acad::eInvalidInput;
  }
  for (const AcDbObjectId& id : entitiesToMove) {
    auto* pEntity = DatabaseAccess::ObjectAs<AcDbEntity>(id);
    auto* pOldOwner = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(pEntity->ownerId());
    // The list of the old block, the list of this one and the owner must change together. An id
    // given twice passes the checks; on its second turn the old owner is this block, so it is
    // taken out and appended again and still ends up listed once.
    pOldOwner->m_entities.remove(id);
    m_entities.append(id);
    DatabaseAccess::SetOwner(pEntity, objectId());
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning,
                                                    bool skipDeleted) const {
  // The iterator is allocated for the caller, who has to delete it.
  pIterator = new AcDbBlockTableRecordIterator(m_entities, atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_origin = origin;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::pathName(const ACHAR*& pPath) const {
  // Points into the record's own string, so the pointer must not be used after the path is set
  // again.
  pPath = m_pathName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const ACHAR* pPath) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_pathName = pPath ? pPath : u"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::comments(const ACHAR*& pComments) const {
  pComments = m_comments.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setComments(const ACHAR* pComments) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_comments = pComments ? pComments : u"";
  return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const {
  const ACHAR* name = nullptr;
  getName(name);
  // Paper space blocks are matched on their first 12 characters, so "*Paper_Space" and
  // "*Paper_Space0" both count as layouts. The length is tested first, so shorter names fail
  // without a comparison.
  const std::u16string_view n(name);
  return gm::cad::SameName(n, ACDB_MODEL_SPACE) ||
         (n.size() >= 12 && gm::cad::SameName(n.substr(0, 12), ACDB_PAPER_SPACE));
}

bool AcDbBlockTableRecord::isAnonymous() const {
  const ACHAR* name = nullptr;
  getName(name);
  // A leading star marks an anonymous block such as "*U3", except for the layouts, whose names
  // begin with one too. An empty name gives false, as its first character is the terminator.
  return name[0] == u'*' && !isLayout();
}

// Appends to the caller's array without clearing it, and the two unnamed arguments have no effect.
// A block with no entry in the index is not an error and adds nothing.
Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids, bool, bool) const {
  if (!database()) return Acad::eNoDatabase;
  auto& byBlock = DatabaseAccess::Impl(database()).referencesByBlock;
  const auto found = byBlock.find(objectId().stub());
  if (found == byBlock.end()) return Acad::eOk;
  // What no longer names this block goes (it is filed again if it comes back); what is
  // erased stays, for it may be unerased. Found in the order of the database's stubs.
  std::vector<AcDbStub*>& refs = found->second;
  std::erase_if(refs, [&](const AcDbStub* pStub) {
    const auto* pRef = AcDbBlockReference::cast(pStub->m_pObject);
    return !pRef || pRef->blockTableRecord() != objectId();
  });
  const auto before = [](const AcDbStub* a, const AcDbStub* b) { return a->m_position < b->m_position; };
  // True for a neighbour that is out of order or a duplicate, so the list is sorted only when it
  // needs to be. Positions 3, 7, 9 are left alone, while 7, 3, 7 are sorted to 3, 7, 7 and cut to
  // 3, 7.
  const auto notAfter = [](const AcDbStub* a, const AcDbStub* b) { return a->m_position >= b->m_position; };
  if (std::adjacent_find(refs.begin(), refs.end(), notAfter) != refs.end()) {
    std::sort(refs.begin(), refs.end(), before);
    // Removing duplicates relies on the sort just before it, since unique only compares
    // neighbours.
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  }
  for (AcDbStub* pStub : refs)
    if (!pStub->m_erased) ids.append(AcDbObjectId(pStub));
  return Acad::eOk;
}

// Looks the table up in the extension dictionary and, if asked, creates both when they are
// missing. The result pointer is cleared first, so early failures return null.
Acad::ErrorStatus AcDbBlockTableRecord::getSortentsTable(AcDbSortentsTable*& pSortents, AcDb::OpenMode openMode,
                                                         bool createIfNecessary) {
  pSortents = nullptr;
  if (!database()) return Acad::eNoDatabase;
  AcDbObjectId sortId;
  if (auto* pDict = DatabaseAccess::ObjectAs<AcDbDictionary>(extensionDictionary()); pDict && !pDict->isErased())
    pDict->getAt(u"ACAD_SORTENTS", sortId);
  if (sortId.isNull()) {
    if (!createIfNecessary) return Acad::eKeyNotFound;
    // Reading an existing table needs no write access to the record, but creating one does, since
    // the record may gain an extension dictionary.
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (extensionDictionary().isNull() || extensionDictionary().isErased()) {
      const Acad::ErrorStatus es = createExtensionDictionary();
      if (es != Acad::eOk) return es;
    }
    AcDbDictionary* pDict = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(pDict, extensionDictionary(), AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    auto* pTable = new AcDbSortentsTable;
    pTable->setBlockId(objectId());
    es = pDict->setAt(u"ACAD_SORTENTS", pTable, sortId);
    // Closed before the status is looked at, so the dictionary is not left open on the failing
    // path.
    pDict->close();
    if (es != Acad::eOk) {
      // The dictionary did not take the table, so it still belongs to this method.
      delete pTable;
      return es;
    }
    // The new table is open from being added; it has to be closed before it can be opened below in
    // the mode the caller asked for.
    pTable->close();
  }
  return acdbOpenObject(pSortents, sortId, openMode);
}

void AcDbBlockTableRecord::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbSymbolTableRecord::getOwnedIds(ids);
  // The order is begin marker, entities, end marker, with markers not yet made left out.
  if (!m_beginId.isNull()) ids.append(m_beginId);
  ids.append(m_entities);
  if (!m_endId.isNull()) ids.append(m_endId);
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  f->writeSubclass("AcDbBlockTableRecord");
  f->writeString(2, [this] {
    const ACHAR* n = nullptr;
    getName(n);
    return std::u16string_view(n);
  }());
  f->writeObjectId(340, m_layoutId);
  f->writeInt(70, m_insertUnits);
  // 280 and 281 are fixed values, and the reader takes them in without storing them.
  f->writeInt(280, 1);
  f->writeInt(281, 0);
  return f->status();
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (!readHeader(f, "AcDbBlockTableRecord")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    if (item.code == 2) {
      readCommon(f, item);
    } else if (item.code == 70) {
      f->readInt16(item, m_insertUnits);
    } else if (item.code == 340) {
      f->readObjectId(item, m_layoutId);
    } else if (item.code == 280 || item.code == 281) {
      // Explodability and scaling, written as the host's defaults.
      int value = 0;
      f->readInt16(item, value);
    } else {
      f->keep(item);
    }
  }
  return f->status();
}

// The entity iterator walks a snapshot of the block's entities.

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbObjectIdArray& ids, bool atBeginning,
                                                           bool skipDeleted)
    : m_ids(ids), m_skipDeleted(skipDeleted) {
  // Starting also passes over erased entities, so a new iterator already stands on one it may
  // return, or is done.
  start(atBeginning, skipDeleted);
}

// Moves on in the direction of travel until it meets an entity not erased or leaves the list at -1
// or the length, which done() reports. Erasure is tested at each move, so an entity erased during
// the walk is still skipped, although the ids are a snapshot.
void AcDbBlockTableRecordIterator::skipErased(bool forward) {
  if (!m_skipDeleted) return;
  while (m_index >= 0 && m_index < m_ids.length() && m_ids[m_index].isErased()) m_index += forward ? 1 : -1;
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  // An empty list gives 0 forwards and -1 backwards, and both count as done.
  m_index = atBeginning ? 0 : m_ids.length() - 1;
  skipErased(atBeginning);
}

bool AcDbBlockTableRecordIterator::done() const { return m_index < 0 || m_index >= m_ids.length(); }

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  m_index += forward ? 1 : -1;
  skipErased(forward);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
  if (done()) return Acad::eInvalidIndex;
  entityId = m_ids[m_index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode,
                                                          bool openErasedEntity) const {
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenAcDbEntity(pEntity, m_ids[m_index], openMode, openErasedEntity);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
  int index = -1;
  // An unknown id leaves the position as it was. An erased one can be sought, since nothing is
  // skipped here.
  if (!m_ids.find(id, index)) return Acad::eKeyNotFound;
  m_index = index;
  return Acad::eOk;
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (AcDbObjectId id : m_entities) {
    AcDbEntity* pEntity = nullptr;
    // An entity that cannot be opened for reading is passed over and does not end the search.
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool definition = pEntity->isKindOf(AcDbAttributeDefinition::desc());
    // Closed before the early return, so the entity that answers the question is not left open.
    pEntity->close();
    if (definition) return true;
  }
  return false;
}
