// Deep cloning: an object is copied by writing its fields as a drawing file writes them
// and reading them into a new object of its class, with the references translated
// through the id mapping (the clones of what is cloned), else kept (the same drawing) or
// looked up by name (symbol table records of another drawing).
#include <dbidmap.h>
#include <dbents.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/EntitySequence.h>
#include <gm/Utf.h>

#include <charconv>
#include <cstdio>

#include "DatabaseAccess.h"
#include "OpaqueRecords.h"
#include "ResbufUtil.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

namespace {

// The groups of a text the platform's filer wrote (code and value lines, CRLF).
std::vector<AcDbDxfItem> Groups(const std::string& text) {
  // The items hold views into text, so the text must outlive them and stay unchanged.
  std::vector<AcDbDxfItem> items;
  size_t pos = 0;
  int line = 0;
  // Hands out the next line without its line ending; a last line with no newline still counts, and
  // false means the text is used up.
  auto nextLine = [&](std::string_view& out) {
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    out = std::string_view(text).substr(pos, end - pos);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    pos = end + 1;
    ++line;
    return true;
  };
  std::string_view codeText, value;
  // A code line with no value line after it is dropped, because the second call fails.
  while (nextLine(codeText) && nextLine(value)) {
    while (!codeText.empty() && codeText.front() == ' ') codeText.remove_prefix(1);
    // The code stays 0 when the line does not start with a number.
    int code = 0;
    std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    // The item carries the number of its code line: after the first pair line is 2, so the item
    // gets 1.
    items.push_back({code, line - 1, value});
  }
  return items;
}

// Works in two passes: create makes empty clones and enters them in the map, then fill copies the
// contents. With every clone already in the map, objects may refer to each other in any order,
// even in circles. When fill fails, the caller must call undo.
class Cloner {
 public:
  Cloner(AcDbDatabase* pSource, AcDbDatabase* pDest, AcDbIdMapping& map) : m_pSource(pSource), m_pDest(pDest), m_map(map) {}

  // Makes the (empty) clone of the object and of everything it owns; owner null leaves
  // the clone's owner to be translated from the original's.
  AcDbObjectId create(AcDbObject* pOriginal, AcDbObjectId owner, bool primary) {
    // An object already cloned through this map gives back its clone, so reaching it by two paths
    // makes one copy.
    AcDbIdPair known(pOriginal->objectId(), AcDbObjectId::kNull, false);
    if (m_map.compute(known) && known.isCloned()) return known.value();
    auto* pClone = static_cast<AcDbObject*>(pOriginal->isA()->create());
    // The class alone does not give an opaque object's DXF name, so the name is carried over
    // before the clone enters the database.
    if (auto* p = gm::cad::OpaqueEntity::cast(pClone)) p->m_dxfName = gm::cad::OpaqueEntity::cast(pOriginal)->m_dxfName;
    if (auto* p = gm::cad::OpaqueObject::cast(pClone)) p->m_dxfName = gm::cad::OpaqueObject::cast(pOriginal)->m_dxfName;
    const AcDbObjectId cloneId = DatabaseAccess::Add(m_pDest, pClone, owner, false);
    // Entered before the owned objects are visited, so that a path leading back to this object
    // stops at the check above.
    m_map.assign(AcDbIdPair(pOriginal->objectId(), cloneId, true, primary, true));
    m_made.push_back({pOriginal, pClone, !owner.isNull()});
    // Erased objects get no clone. Owned ones are marked as not primary, and their owner is the
    // new clone rather than the original's owner.
    for (const AcDbObjectId& ownedId : ownedOf(pOriginal))
      if (AcDbObject* pOwned = DatabaseAccess::Object(ownedId); pOwned && !pOwned->isErased()) create(pOwned, cloneId, false);
    return cloneId;
  }

  // Fills every clone made: fields, owner, extended data, kept groups, sequences.
  Acad::ErrorStatus fill(std::string& error) {
    for (const Made& m : m_made) {
      const Acad::ErrorStatus es = copyFields(m.pOriginal, m.pClone, error);
      if (es != Acad::eOk) return es;
      // An owner given to create stays; otherwise the original's owner is translated, which works
      // here because the map is complete.
      DatabaseAccess::SetOwner(m.pClone, m.ownerGiven ? m.pClone->ownerId() : translate(m.pOriginal->ownerId()));
      // The chain is copied because TakeXData takes ownership, and the original must keep its own.
      if (const resbuf* pXData = DatabaseAccess::XData(m.pOriginal))
        DatabaseAccess::TakeXData(m.pClone, gm::cad::CopyRbChain(pXData));
      auto& followers = DatabaseAccess::Impl(m_pSource).followers;
      if (const auto f = followers.find(DatabaseAccess::Stub(m.pOriginal)); f != followers.end()) {
        AcDbObjectIdArray& cloned = DatabaseAccess::Impl(m_pDest).followers[DatabaseAccess::Stub(m.pClone)];
        for (const AcDbObjectId& id : f->second) cloned.append(translate(id));
      }
      // Erased items have no clone, and within one drawing translate would return the original's
      // id for them. Skipping them keeps the clone from adopting an item of the original.
      if (const gm::cad::EntitySequence* pItems = DatabaseAccess::Sequence(m.pOriginal)) {
        gm::cad::EntitySequence* pCloned = const_cast<gm::cad::EntitySequence*>(DatabaseAccess::Sequence(m.pClone));
        for (const AcDbObjectId& id : pItems->itemIds())
          if (!id.isErased()) pCloned->adopt(translate(id));
        if (!pItems->endId().isNull()) pCloned->adoptEnd(translate(pItems->endId()));
      }
    }
    return Acad::eOk;
  }

  // Erases the clones made (after a failure).
  void undo() {
    // Taking the pairs out of the map matters as much as erasing: a later clone through the same
    // map would otherwise be handed an erased object. The erased clones keep their stubs in the
    // database.
    for (const Made& m : m_made) {
      DatabaseAccess::EraseOwned(m.pClone, true);
      m_map.del(m.pOriginal->objectId());
    }
  }

 private:
  // Neither pointer is owned; the objects belong to their databases. ownerGiven tells fill whether
  // create already set the owner.
  struct Made {
    AcDbObject* pOriginal;
    AcDbObject* pClone;
    bool ownerGiven;
  };

  // Followers are listed in the source database and not by the object itself, so they are added
  // here to be cloned along with it.
  AcDbObjectIdArray ownedOf(AcDbObject* pOriginal) const {
    AcDbObjectIdArray owned;
    DatabaseAccess::OwnedIds(pOriginal, owned);
    auto& followers = DatabaseAccess::Impl(m_pSource).followers;
    if (const auto f = followers.find(DatabaseAccess::Stub(pOriginal)); f != followers.end()) owned.append(f->second);
    return owned;
  }

  AcDbObjectId translate(AcDbObjectId id) const {
    AcDbStub* pStub = resolveStub(id.stub());
    return AcDbObjectId(pStub);
  }

  // Tries three answers in order: the clone from the map, the same stub when cloning within one
  // drawing, and the counterpart by name in the other drawing. A null result leaves the reference
  // without a target.
  AcDbStub* resolveStub(AcDbStub* pStub) const {
    if (!pStub) return nullptr;
    AcDbIdPair pair(AcDbObjectId(pStub), AcDbObjectId::kNull, false);
    if (m_map.compute(pair) && pair.isCloned()) return pair.value().stub();
    if (m_pSource == m_pDest) return pStub;
    return sameNamed(pStub->m_pObject);
  }

  // The object of the other drawing that stands for one of the source drawing: a symbol
  // table, a record of the same name, the named-object dictionary.
  AcDbStub* sameNamed(AcDbObject* pObject) const {
    AcDbDatabase::Impl& source = DatabaseAccess::Impl(m_pSource);
    AcDbDatabase::Impl& dest = DatabaseAccess::Impl(m_pDest);
    // Pointers to members let one entry pick the same table on both sides, source.*table and
    // dest.*table.
    const AcDbObjectId AcDbDatabase::Impl::*tables[] = {
        &AcDbDatabase::Impl::blockTable,   &AcDbDatabase::Impl::layerTable,     &AcDbDatabase::Impl::linetypeTable,
        &AcDbDatabase::Impl::textStyleTable, &AcDbDatabase::Impl::regAppTable,  &AcDbDatabase::Impl::viewportTable,
        &AcDbDatabase::Impl::viewTable,    &AcDbDatabase::Impl::ucsTable,       &AcDbDatabase::Impl::dimStyleTable,
        &AcDbDatabase::Impl::namedObjects};
    if (!pObject) return nullptr;
    for (const auto table : tables) {
      if (pObject->objectId() == source.*table) return (dest.*table).stub();
      // The record's owner decides which table is searched, so a layer named A cannot resolve to a
      // linetype named A. An object that is neither a table, a record nor the named-object
      // dictionary ends at the null return.
      if (auto* pRecord = AcDbSymbolTableRecord::cast(pObject); pRecord && pRecord->ownerId() == source.*table) {
        const ACHAR* name = nullptr;
        pRecord->getName(name);
        return gm::cad::FindRecord(m_pDest, dest.*table, name).stub();
      }
    }
    return nullptr;
  }

  // Copies through text: the original writes its groups into a string, and the clone reads them
  // back with handles translated on the way.
  Acad::ErrorStatus copyFields(AcDbObject* pOriginal, AcDbObject* pClone, std::string& error) {
    std::string text;
    AcDbDxfFiler writer([&text](std::string_view piece) { text.append(piece); return 0; },
                        [](AcDbObjectId id) { return id.isValid() && !id.isErased(); });
    auto& kept = DatabaseAccess::Impl(m_pSource).keptGroups;
    const auto k = kept.find(DatabaseAccess::Stub(pOriginal));
    // Groups the original's class did not understand when it was read are written after its own
    // fields by writeKept; null means there are none.
    writer.setKept(k == kept.end() ? nullptr : &k->second);
    pOriginal->dxfOutFields(&writer);
    writer.writeKept();
    if (writer.finishWriting() != Acad::eOk) {
      error = writer.errorText();
      return writer.status();
    }
    // The items point into text, which therefore has to live until the reader is finished.
    const std::vector<AcDbDxfItem> items = Groups(text);
    // The reader starts at the second group, so the writer must have produced at least one.
    // Handles in the text belong to the source drawing: they are looked up there without making
    // missing stubs, then passed to resolveStub. An unknown handle becomes a null stub.
    AcDbDxfFiler reader(m_pDest, items.data() + 1, items.data() + items.size(),
                        [this](AcDbHandle handle, int) { return resolveStub(DatabaseAccess::StubForHandle(m_pSource, handle, false)); });
    if (pClone->dxfInFields(&reader) != Acad::eOk) {
      error = gm::ToUtf8(pOriginal->isA()->name()) + ": " + reader.errorText();
      return Acad::eInvalidInput;
    }
    // Groups the clone's class left unread are kept, so they travel with the clone and are written
    // back like the original's. This must run before takeKept.
    AcDbDxfItem item;
    while (reader.next(item)) reader.keep(item);
    if (AcDbDxfKeptGroups cloneKept = reader.takeKept(); !cloneKept.empty())
      DatabaseAccess::Impl(m_pDest).keptGroups[DatabaseAccess::Stub(pClone)] = std::move(cloneKept);
    return Acad::eOk;
  }

  AcDbDatabase* m_pSource;
  AcDbDatabase* m_pDest;
  // The caller's map, which may already hold pairs from earlier cloners; that is how insert lets
  // entities find records cloned before them.
  AcDbIdMapping& m_map;
  // In order of creation, an owner before what it owns. It holds this cloner's work alone, so undo
  // leaves earlier cloners' objects in place.
  std::vector<Made> m_made;
};

// Clones the entities into the block (appended in their order).
Acad::ErrorStatus CloneEntities(AcDbDatabase* pSource, AcDbDatabase* pDest, const AcDbObjectIdArray& ids,
                                AcDbBlockTableRecord* pBlock, AcDbIdMapping& map, std::string& error) {
  // One cloner serves the whole list, so entities that refer to each other end up referring to
  // each other's clones.
  Cloner cloner(pSource, pDest, map);
  AcDbObjectIdArray clones;
  for (const AcDbObjectId& id : ids) clones.append(cloner.create(DatabaseAccess::Object(id), pBlock->objectId(), true));
  const Acad::ErrorStatus es = cloner.fill(error);
  if (es != Acad::eOk) {
    cloner.undo();
    return es;
  }
  // The block lists the clones only after fill has succeeded, so a failure leaves its list of
  // entities as it was.
  for (const AcDbObjectId& id : clones) DatabaseAccess::AppendEntity(pBlock, id);
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& objectIds, const AcDbObjectId& owner,
                                                 AcDbIdMapping& idMap, bool deferXlation) {
  if (deferXlation) {
    std::fprintf(stderr, "AcDbDatabase::deepCloneObjects: deferred translation is not implemented\n");
    return Acad::eNotImplemented;
  }
  // The checks come before the map or the block is touched, so refused input changes nothing. An
  // empty list passes them and returns eOk.
  auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(owner);
  if (!pBlock || pBlock->isErased() || pBlock->database() != this) return Acad::eInvalidInput;
  for (const AcDbObjectId& id : objectIds) {
    auto* pEntity = DatabaseAccess::ObjectAs<AcDbEntity>(id);
    // This host clones entities of one block into a block.
    if (!pEntity || pEntity->database() != this) return Acad::eInvalidInput;
    if (pEntity->isErased()) return Acad::eWasErased;
    // The first entity sets the owner that the others must share.
    if (pEntity->ownerId() != DatabaseAccess::Object(objectIds[0])->ownerId()) return Acad::eInvalidInput;
  }
  idMap.m_pOrigDb = this;
  idMap.m_pDestDb = this;
  idMap.m_context = AcDb::kDcCopy;
  std::string error;
  const Acad::ErrorStatus es = CloneEntities(this, this, objectIds, pBlock, idMap, error);
  if (es != Acad::eOk) std::fprintf(stderr, "AcDbDatabase::deepCloneObjects: %s\n", error.c_str());
  if (es == Acad::eOk) DatabaseAccess::Impl(this).modified = true;
  return es;
}

// Works in three steps: records the drawing lacks, then empty blocks, then the entities of those
// blocks. Later steps find the results of earlier ones through the shared map or by name.
Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* pBlockName, AcDbDatabase* pSource,
                                       bool) {
  if (!pSource || pSource == this || !pBlockName) return Acad::eInvalidInput;
  AcDbDatabase::Impl& dest = DatabaseAccess::Impl(this);
  AcDbDatabase::Impl& source = DatabaseAccess::Impl(pSource);
  // Tested before anything is added, so a taken block name leaves the drawing unchanged.
  if (!gm::cad::FindRecord(this, dest.blockTable, pBlockName).isNull()) return Acad::eDuplicateRecordName;
  AcDbIdMapping map;
  map.m_pOrigDb = pSource;
  map.m_pDestDb = this;
  map.m_context = AcDb::kDcInsert;
  std::string error;
  auto fail = [&](Acad::ErrorStatus es) {
    std::fprintf(stderr, "AcDbDatabase::insert: %s\n", error.c_str());
    return es;
  };

  // The records this drawing lacks, tables in the order their records refer to each other.
  const AcDbObjectId AcDbDatabase::Impl::*tables[] = {&AcDbDatabase::Impl::linetypeTable, &AcDbDatabase::Impl::layerTable,
                                                      &AcDbDatabase::Impl::textStyleTable, &AcDbDatabase::Impl::regAppTable,
                                                      &AcDbDatabase::Impl::dimStyleTable};
  for (const auto table : tables) {
    auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(dest.*table);
    // A record whose name this drawing already has is not copied: if both have a layer WALLS,
    // inserted entities use this drawing's version of it.
    for (const AcDbObjectId& id : DatabaseAccess::Records(DatabaseAccess::ObjectAs<AcDbSymbolTable>(source.*table))) {
      auto* pRecord = DatabaseAccess::ObjectAs<AcDbSymbolTableRecord>(id);
      const ACHAR* name = nullptr;
      if (!pRecord || pRecord->isErased() || pRecord->getName(name) != Acad::eOk ||
          !gm::cad::FindRecord(this, dest.*table, name).isNull())
        continue;
      // A cloner for each record limits undo to that record; those cloned before it stay.
      Cloner cloner(pSource, this, map);
      const AcDbObjectId cloneId = cloner.create(pRecord, dest.*table, false);
      const Acad::ErrorStatus es = cloner.fill(error);
      if (es != Acad::eOk) {
        cloner.undo();
        return fail(es);
      }
      // The record joins its table after its fields are filled, so the table never lists one whose
      // copy failed.
      DatabaseAccess::AppendRecord(pTable, cloneId);
    }
  }

  // Blocks of names this drawing lacks, made first so that references find them by name.
  AcDbBlockTable* pBlocks = nullptr;
  Acad::ErrorStatus es = getBlockTable(pBlocks, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  std::vector<std::pair<AcDbBlockTableRecord*, AcDbBlockTableRecord*>> blocks;  // source, new
  auto addBlock = [&](AcDbBlockTableRecord* pFrom, const ACHAR* name) {
    auto* pNew = new AcDbBlockTableRecord;
    Acad::ErrorStatus added = pNew->setName(name);
    // Model space takes its base point from the drawing's insbase, while other blocks have an
    // origin of their own.
    if (added == Acad::eOk) added = pNew->setOrigin(pFrom == DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(source.modelSpace)
                                                        ? source.insbase
                                                        : pFrom->origin());
    AcDbObjectId newId;
    if (added == Acad::eOk) added = pBlocks->add(newId, pNew);
    if (added != Acad::eOk) {
      // The block was not added, so it still belongs to this function.
      delete pNew;
      return added;
    }
    pNew->close();
    blocks.push_back({pFrom, pNew});
    return Acad::eOk;
  };
  for (const AcDbObjectId& id : DatabaseAccess::Records(DatabaseAccess::ObjectAs<AcDbSymbolTable>(source.blockTable))) {
    auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(id);
    const ACHAR* name = nullptr;
    // Layout blocks are passed over, which leaves out paper space; model space is added separately
    // below under the name asked for.
    if (!pBlock || pBlock->isErased() || pBlock->isLayout() || pBlock->getName(name) != Acad::eOk ||
        !gm::cad::FindRecord(this, dest.blockTable, name).isNull())
      continue;
    // Leaves the loop instead of returning, because the block table is open for write and must be
    // closed below.
    if ((es = addBlock(pBlock, name)) != Acad::eOk) break;
  }
  // Added last on purpose: the end of the function takes blocks.back() as the inserted block.
  if (es == Acad::eOk) es = addBlock(DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(source.modelSpace), pBlockName);
  pBlocks->close();
  if (es != Acad::eOk) {
    error = "a block cannot be added";
    return fail(es);
  }
  // All new blocks exist by now, so a reference to a nested block finds it by name even when that
  // block is still empty.
  for (const auto& [pFrom, pNew] : blocks) {
    AcDbObjectIdArray ids;
    for (const AcDbObjectId& id : DatabaseAccess::Entities(pFrom))
      if (!id.isErased()) ids.append(id);
    es = CloneEntities(pSource, this, ids, pNew, map, error);
    if (es != Acad::eOk) break;
  }
  if (es != Acad::eOk) {
    // Erases each new block together with what it owns, including blocks already filled with
    // entities.
    for (const auto& block : blocks) DatabaseAccess::EraseOwned(block.second, true);
    return fail(es);
  }
  blockId = blocks.back().second->objectId();
  dest.modified = true;
  return Acad::eOk;
}
