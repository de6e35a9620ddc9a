/*
 * Gives the platform raw access to objects through their stubs, without opening or closing them.
 * An object and its stub point at each other: Add makes both ends at once, while a reader can take
 * a stub from StubForHandle before its object exists and join the two later with Attach. The
 * database state behind Impl is shared by these functions, so whatever makes a stub must also keep
 * byHandle, the stub's position and handseed in step. The rest fills containers and sequences,
 * erases with ownership, and moves a database's whole content into another.
 */
#include "DatabaseAccess.h"

#include <acutads.h>
#include <dbdict.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <dbxrecrd.h>
#include <gm/EntitySequence.h>
#include <tchar.h>

namespace gm::cad {

// The stub is linked before NoteBlockReference and subAddedToDatabase run, because filing a
// reference needs the stub and its database. A null ownerId leaves the object's present owner
// alone.
AcDbObjectId DatabaseAccess::Add(AcDbDatabase* pDb, AcDbObject* pObj, AcDbObjectId ownerId, bool leaveOpen) {
  // Handles already in use are stepped over: with handseed 5 and handles 5 and 6 taken, the object
  // gets 7 and handseed ends at 8.
  AcDbDatabase::Impl& impl = Impl(pDb);
  while (impl.byHandle.count(impl.handseed)) ++impl.handseed;
  AcDbStub& stub = impl.stubs.emplace_back();
  // The deque has already grown, so the first stub gets position 0.
  stub.m_position = impl.stubs.size() - 1;
  stub.m_pDb = pDb;
  stub.m_pObject = pObj;
  stub.m_handle = AcDbHandle(impl.handseed++);
  impl.modified = true;
  stub.m_writer = leaveOpen;
  impl.byHandle.emplace(stub.m_handle.value(), &stub);
  pObj->m_pStub = &stub;
  if (!ownerId.isNull()) pObj->m_ownerId = ownerId;
  NoteBlockReference(pObj);
  pObj->subAddedToDatabase(pDb);
  return AcDbObjectId(&stub);
}

AcDbStub* DatabaseAccess::StubForHandle(AcDbDatabase* pDb, AcDbHandle handle, bool create) {
  AcDbDatabase::Impl& impl = Impl(pDb);
  auto it = impl.byHandle.find(handle.value());
  if (it != impl.byHandle.end()) return it->second;
  if (!create) return nullptr;
  AcDbStub& stub = impl.stubs.emplace_back();
  stub.m_position = impl.stubs.size() - 1;
  stub.m_pDb = pDb;
  stub.m_handle = handle;
  impl.byHandle.emplace(handle.value(), &stub);
  // Keeps handseed above a handle that came from outside: handle 47 with handseed 1 moves it to
  // 48, while a lower handle leaves it alone.
  if (handle.value() >= impl.handseed) impl.handseed = handle.value() + 1;
  return &stub;
}

// Sets the two pointers and nothing else; the owner, the modified flag and the index of block
// references stay as they were.
void DatabaseAccess::Attach(AcDbStub* pStub, AcDbObject* pObj) {
  pStub->m_pObject = pObj;
  pObj->m_pStub = pStub;
}

void DatabaseAccess::NoteBlockReference(const AcDbObject* pObj) {
  const auto* pRef = AcDbBlockReference::cast(pObj);
  // For anything but a block reference both stubs are null, so the function ends at the test
  // below.
  AcDbStub* pStub = pRef ? pObj->m_pStub : nullptr;
  const AcDbStub* pBlockStub = pRef ? pRef->blockTableRecord().stub() : nullptr;
  if (!pStub || !pStub->m_pDb || !pBlockStub) return;
  std::vector<AcDbStub*>& refs = Impl(pStub->m_pDb).referencesByBlock[pBlockStub];
  // A reference set to the block it already names (the common repeat) is filed once.
  if (refs.empty() || refs.back() != pStub) refs.push_back(pStub);
}

const resbuf* DatabaseAccess::XrecordData(const AcDbXrecord* pXrecord) { return pXrecord->m_pData; }

// The object owns pChain from here on. The old chain is released first, so pChain must not be the
// one the object already holds; null just clears the data.
void DatabaseAccess::TakeXData(AcDbObject* pObj, resbuf* pChain) {
  if (pObj->m_pXData) acutRelRb(pObj->m_pXData);
  pObj->m_pXData = pChain;
}

void DatabaseAccess::ReplaceContent(AcDbDatabase* pTarget, AcDbDatabase* pSource) {
  AcDbDatabase::Impl& target = Impl(pTarget);
  AcDbDatabase::Impl& source = Impl(pSource);
  // The old objects go; their stubs stay, dead, so that old ids fail cleanly. Moving a
  // deque keeps its elements where they are, so no live stub changes address.
  for (AcDbStub& stub : target.stubs) {
    AcDbObject* pObj = stub.m_pObject;
    stub.m_pObject = nullptr;
    stub.m_pDb = nullptr;
    stub.m_erased = true;
    if (pObj) {
      // The object loses its stub before it is deleted, so its destructor finds no link to a stub
      // that is already dead.
      pObj->m_pStub = nullptr;
      delete pObj;
    }
  }
  // The retired stubs must be taken out before target is assigned, since the assignment replaces
  // that member too and old ids still point at these stubs.
  std::vector<std::deque<AcDbStub>> retired = std::move(target.retired);
  retired.push_back(std::move(target.stubs));
  for (auto& stubs : source.retired) retired.push_back(std::move(stubs));
  target = std::move(source);
  target.retired = std::move(retired);
  // A moved-from Impl has no dependable values, so source gets a fresh one, with handseed back at
  // 1.
  source = AcDbDatabase::Impl();
  // The moved stubs still name pSource; until this is set, Object would work but the stub's
  // database would be the wrong one.
  for (AcDbStub& stub : target.stubs) stub.m_pDb = pTarget;
}

bool DatabaseAccess::HasOpenObjects(const AcDbDatabase* pDb) {
  for (const AcDbStub& stub : Impl(pDb).stubs)
    if (stub.m_writer || stub.m_readers > 0 || stub.m_notify) return true;
  return false;
}

// Sets the flag before going down, and passes over owned objects already in the wanted state
// together with what they own. With erasing false, owned objects that had been erased earlier on
// their own come back too.
void DatabaseAccess::EraseOwned(AcDbObject* pObj, bool erasing) {
  if (!pObj->m_pStub) return;
  pObj->m_pStub->m_erased = erasing;
  if (pObj->m_pStub->m_pDb) Impl(pObj->m_pStub->m_pDb).modified = true;
  AcDbObjectIdArray owned;
  pObj->getOwnedIds(owned);
  for (const AcDbObjectId& id : owned)
    if (AcDbObject* pOwned = Object(id); pOwned && pOwned->isErased() != erasing) EraseOwned(pOwned, erasing);
}

void DatabaseAccess::SetBlockLayout(AcDbBlockTableRecord* pBlock, AcDbObjectId layoutId) { pBlock->m_layoutId = layoutId; }

void DatabaseAccess::SetBlockGeometry(AcDbBlockTableRecord* pBlock, const AcGePoint3d& origin,
                                      const std::u16string& path) {
  pBlock->m_origin = origin;
  pBlock->m_pathName = path;
}

void DatabaseAccess::AppendRecord(AcDbSymbolTable* pTable, AcDbObjectId id) { pTable->appendRecord(id); }

AcDbObjectId DatabaseAccess::AddAnonymousBlock(AcDbDatabase* pDb, std::u16string_view name) {
  // The symbol table's face: it names the anonymous block as AcDbBlockTable::add does.
  AcDbSymbolTable* pTable = ObjectAs<AcDbBlockTable>(Impl(pDb).blockTable);
  std::u16string prepared(name);
  if (!pTable || pTable->prepareName(prepared) != Acad::eOk) return AcDbObjectId::kNull;
  auto* pBlock = new AcDbBlockTableRecord;
  // The block has no stub or owner yet, so deleting it is enough to back out.
  if (pBlock->setName(prepared.c_str()) != Acad::eOk) {
    delete pBlock;
    return AcDbObjectId::kNull;
  }
  const AcDbObjectId id = Add(pDb, pBlock, Impl(pDb).blockTable, false);
  pTable->appendRecord(id);
  return id;
}

void DatabaseAccess::AppendEntity(AcDbBlockTableRecord* pBlock, AcDbObjectId id) { pBlock->m_entities.append(id); }

void DatabaseAccess::SetBlockEnds(AcDbBlockTableRecord* pBlock, AcDbObjectId beginId, AcDbObjectId endId) {
  pBlock->m_beginId = beginId;
  pBlock->m_endId = endId;
}

const AcDbObjectIdArray& DatabaseAccess::Entities(const AcDbBlockTableRecord* pBlock) { return pBlock->m_entities; }

void DatabaseAccess::BlockEnds(const AcDbBlockTableRecord* pBlock, AcDbObjectId& beginId, AcDbObjectId& endId) {
  beginId = pBlock->m_beginId;
  endId = pBlock->m_endId;
}

void DatabaseAccess::OwnedIdsButEntities(const AcDbBlockTableRecord* pBlock, AcDbObjectIdArray& ids) {
  // The qualified call runs the base class's version even if the block's class overrides it, which
  // keeps the entities out.
  pBlock->AcDbObject::getOwnedIds(ids);
  if (!pBlock->m_beginId.isNull()) ids.append(pBlock->m_beginId);
  if (!pBlock->m_endId.isNull()) ids.append(pBlock->m_endId);
}

const AcDbObjectIdArray& DatabaseAccess::Records(const AcDbSymbolTable* pTable) { return pTable->m_records; }

const EntitySequence* DatabaseAccess::Sequence(const AcDbObject* pObj) {
  const auto* pEntity = AcDbEntity::cast(pObj);
  return pEntity ? pEntity->sequence() : nullptr;
}

bool DatabaseAccess::AdoptFollower(AcDbObjectId ownerId, AcDbEntity* pFollower) {
  auto* pOwner = ObjectAs<AcDbEntity>(ownerId);
  EntitySequence* pSequence = pOwner ? pOwner->sequence() : nullptr;
  // An end marker closes the sequence: after vertex, vertex, end, a further vertex is refused.
  if (!pSequence || !pSequence->endId().isNull()) return false;
  if (AcDbSequenceEnd::cast(pFollower)) {
    pSequence->adoptEnd(pFollower->objectId());
    return true;
  }
  if (!pOwner->acceptsSequenceItem(pFollower)) return false;
  pSequence->adopt(pFollower->objectId());
  return true;
}

// Compares one UTF-16 unit at a time after upper-casing, so names of different length never match.
// UpperName uses the same mapping, so two names are the same here exactly when their UpperName
// results are equal.
bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (towupper16(a[i]) != towupper16(b[i])) return false;
  return true;
}

std::u16string UpperName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = towupper16(c);
  return out;
}

}  // namespace gm::cad
