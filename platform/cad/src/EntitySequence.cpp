/*
 * Holds the entities that belong to an owner entity, in two forms: pointers in m_pending while the
 * owner is in no database, and ids in m_ids once it is in one. addToDatabase moves the first form
 * to the second. An end marker is added with the first item that enters the database, so an owner
 * without items has none. AcDbObjectIterator walks a copy of both lists.
 */
#include <gm/EntitySequence.h>

#include <dbents.h>

#include "DatabaseAccess.h"

namespace gm::cad {

// Only pending items are owned here; those in m_ids belong to the database.
EntitySequence::~EntitySequence() {
  for (AcDbEntity* pItem : m_pending) delete pItem;
}

// On an error nothing has been stored, so the item stays with the caller. On success without a
// database the sequence owns it and itemId is null.
Acad::ErrorStatus EntitySequence::append(AcDbEntity* pOwner, AcDbObjectId& itemId, AcDbEntity* pItem) {
  if (!pItem) return Acad::eNullEntityPointer;
  if (pItem->database()) return Acad::eAlreadyInDb;
  if (!pOwner->assertWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDatabase* pDb = pOwner->database();
  if (!pDb) {
    m_pending.push_back(pItem);
    itemId.setNull();
    return Acad::eOk;
  }
  pItem->setPropertiesFrom(pOwner);
  // The item stays open for write, as an entity appended to a block does.
  itemId = DatabaseAccess::Add(pDb, pItem, pOwner->objectId(), true);
  m_ids.append(itemId);
  if (m_endId.isNull()) m_endId = DatabaseAccess::Add(pDb, new AcDbSequenceEnd, pOwner->objectId(), false);
  return Acad::eOk;
}

// The owner needs its object id by now, because the items are added under it.
void EntitySequence::addToDatabase(AcDbEntity* pOwner, AcDbDatabase* pDb) {
  for (AcDbEntity* pItem : m_pending) {
    pItem->setPropertiesFrom(pOwner);
    m_ids.append(DatabaseAccess::Add(pDb, pItem, pOwner->objectId(), false));
  }
  const bool any = !m_pending.empty();
  // Gives up ownership; otherwise the destructor would delete objects that the database holds.
  m_pending.clear();
  if (any && m_endId.isNull()) m_endId = DatabaseAccess::Add(pDb, new AcDbSequenceEnd, pOwner->objectId(), false);
}

void EntitySequence::getOwnedIds(AcDbObjectIdArray& ids) const {
  ids.append(m_ids);
  if (!m_endId.isNull()) ids.append(m_endId);
}

// The caller owns the iterator. Erased ids are included and left to its skip test.
AcDbObjectIterator* EntitySequence::newIterator() const {
  std::vector<AcDbObjectIterator::Item> items;
  for (AcDbEntity* pItem : m_pending) items.push_back({AcDbObjectId::kNull, pItem});
  for (const AcDbObjectId& id : m_ids) items.push_back({id, nullptr});
  return new AcDbObjectIterator(std::move(items));
}

std::vector<AcDbEntity*> EntitySequence::items() const {
  std::vector<AcDbEntity*> out(m_pending);
  for (const AcDbObjectId& id : m_ids)
    if (auto* pItem = DatabaseAccess::ObjectAs<AcDbEntity>(id); pItem && !pItem->isErased()) out.push_back(pItem);
  return out;
}

// Checks all items before changing the first, so an open one makes the call fail with nothing
// changed. Each stub is marked as having a writer just while its item is changed.
Acad::ErrorStatus EntitySequence::modifyItems(const std::function<void(AcDbEntity*)>& change) {
  const std::vector<AcDbEntity*> all = items();
  for (AcDbEntity* pItem : all) {
    const AcDbStub* pStub = DatabaseAccess::Stub(pItem);
    if (pStub && (pStub->m_writer || pStub->m_readers > 0 || pStub->m_notify)) return Acad::eWasOpenedForRead;
  }
  for (AcDbEntity* pItem : all) {
    AcDbStub* pStub = DatabaseAccess::Stub(pItem);
    if (pStub) pStub->m_writer = true;
    change(pItem);
    if (pStub) pStub->m_writer = false;
  }
  return Acad::eOk;
}

}  // namespace gm::cad

// With three items of which the last is erased, starting at the end moves from index 2 to 1.
void AcDbObjectIterator::start(bool atEnd) {
  m_index = atEnd ? static_cast<int>(m_items.size()) - 1 : 0;
  while (!done() && skip(m_index)) m_index += atEnd ? -1 : 1;
}

void AcDbObjectIterator::step(bool backwards, bool skipDeleted) {
  do {
    m_index += backwards ? -1 : 1;
  } while (skipDeleted && !done() && skip(m_index));
}

// The index is not checked here, so callers test done() first.
bool AcDbObjectIterator::skip(int index) const {
  const Item& item = m_items[static_cast<size_t>(index)];
  return !item.pEntity && item.id.isErased();
}

// Items held by pointer carry a null id and are passed over, so a null id cannot match them. A
// failed search leaves the position as it was.
Acad::ErrorStatus AcDbObjectIterator::setPosition(AcDbObjectId id) {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (!m_items[i].pEntity && m_items[i].id == id) {
      m_index = static_cast<int>(i);
      return Acad::eOk;
    }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbObjectIterator::setPosition(AcDbEntity* pEntity) {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].pEntity == pEntity || (pEntity && !m_items[i].pEntity && m_items[i].id == pEntity->objectId())) {
      m_index = static_cast<int>(i);
      return Acad::eOk;
    }
  return Acad::eInvalidInput;
}
