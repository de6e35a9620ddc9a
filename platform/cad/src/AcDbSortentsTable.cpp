/*
 * Keeps the draw order of one block's entities as pairs of entity and sort handle. An entity
 * without a pair sorts by its own handle, and lower sort handles come first, which is the bottom.
 * The editing methods work alike: they take the full order, reject ids that are not live entities
 * of the block, build the new sequence and pass it to applyOrder, which shares the block's handles
 * out again. Nothing is stored before applyOrder runs, so a refused call leaves the order as it
 * was.
 */
#include <dbfiler.h>
#include <dbsymtb.h>
#include <sorttab.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "DatabaseAccess.h"
#include "RxDefine.h"
#include "Setters.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbSortentsTable, AcDbObject, u"SORTENTSTABLE")

AcDbSortentsTable::AcDbSortentsTable() = default;

Acad::ErrorStatus AcDbSortentsTable::setBlockId(AcDbObjectId blockId) {
  GM_REQUIRE_WRITE();
  if (!AcDbBlockTableRecord::cast(DatabaseAccess::Object(blockId))) return Acad::eInvalidInput;
  m_blockId = blockId;
  return Acad::eOk;
}

// Entities in the block's own sequence, not in draw order. Erased ones are left out, and a block
// that cannot be resolved gives an empty list.
AcDbObjectIdArray AcDbSortentsTable::liveEntities() const {
  AcDbObjectIdArray ids;
  if (auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(m_blockId))
    for (const AcDbObjectId& id : DatabaseAccess::Entities(pBlock))
      if (!id.isErased()) ids.append(id);
  return ids;
}

// A linear search, meant for one id at a time; getRelativeDrawOrder builds a map for many.
AcDbHandle AcDbSortentsTable::sortHandleOf(AcDbObjectId id) const {
  for (const auto& [entity, handle] : m_sortHandles)
    if (entity == id) return handle;
  return id.handle();
}

// Succeeds for an id without a pair too, giving the entity's own handle.
Acad::ErrorStatus AcDbSortentsTable::getSortHandle(AcDbObjectId id, AcDbHandle& handle) const {
  if (id.isNull()) return Acad::eNullObjectId;
  handle = sortHandleOf(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(AcDbObjectIdArray& entityIds, Adesk::UInt8) const {
  entityIds = liveEntities();
  return getRelativeDrawOrder(entityIds);
}

// Sorts the caller's list in place without checking that the ids belong to the block. With
// entities 1, 2, 3 and the pairs 1 -> 3 and 3 -> 1, the result is 3, 2, 1.
Acad::ErrorStatus AcDbSortentsTable::getRelativeDrawOrder(AcDbObjectIdArray& entityIds, Adesk::UInt8) const {
  // Without reordered entities the sort handles are the handles: often already in order.
  if (m_sortHandles.empty()) {
    const auto byHandle = [](const AcDbObjectId& a, const AcDbObjectId& b) { return a.handle() < b.handle(); };
    if (!std::is_sorted(entityIds.begin(), entityIds.end(), byHandle))
      std::stable_sort(entityIds.begin(), entityIds.end(), byHandle);
    return Acad::eOk;
  }
  // Gathered once, so that the comparisons below do not each search the pair list.
  std::unordered_map<AcDbObjectId, AcDbHandle> sortHandles(m_sortHandles.begin(), m_sortHandles.end());
  auto key = [&](const AcDbObjectId& id) {
    auto it = sortHandles.find(id);
    return it == sortHandles.end() ? id.handle() : it->second;
  };
  std::stable_sort(entityIds.begin(), entityIds.end(),
                   [&](const AcDbObjectId& a, const AcDbObjectId& b) { return key(a) < key(b); });
  return Acad::eOk;
}

// Expects the complete live order, since the old pairs are thrown away. For handles 1, 2, 3 in the
// new order 3, 1, 2 the pairs become 3 -> 1, 1 -> 2 and 2 -> 3.
void AcDbSortentsTable::applyOrder(const AcDbObjectIdArray& order) {
  // The block's own handles, ascending, are handed out in the new order.
  std::vector<AcDbHandle> handles;
  for (const AcDbObjectId& id : order) handles.push_back(id.handle());
  std::sort(handles.begin(), handles.end());
  m_sortHandles.clear();
  // An entity that receives its own handle gets no pair. The order 1, 3, 2 stores just 3 -> 2 and
  // 2 -> 3, and a return to handle order empties the list.
  for (int i = 0; i < order.length(); ++i)
    if (handles[static_cast<size_t>(i)] != order[i].handle()) m_sortHandles.emplace_back(order[i], handles[static_cast<size_t>(i)]);
}

namespace {

// Membership is looked up in sets: a block's order and the moved ids may both be long.
using IdSet = std::unordered_set<AcDbObjectId>;

IdSet SetOf(const AcDbObjectIdArray& ids) { return IdSet(ids.begin(), ids.end()); }

// Whether every id is one of the live ones; the ids are the shorter list as a rule.
bool AllIn(const AcDbObjectIdArray& ids, const AcDbObjectIdArray& live) {
  // Ids are struck out as they turn up, and the search ends with the last one. Repeated ids count
  // once, and an empty list passes.
  IdSet missing = SetOf(ids);
  for (const AcDbObjectId& id : live)
    if (missing.erase(id) && missing.empty()) break;
  return missing.empty();
}

// The moved ids in draw order, each once.
AcDbObjectIdArray Distinct(const AcDbObjectIdArray& ids) {
  // The result follows first appearance in the argument; callers put it in draw order with
  // getRelativeDrawOrder.
  AcDbObjectIdArray out;
  IdSet seen;
  for (const AcDbObjectId& id : ids)
    if (seen.insert(id).second) out.append(id);
  return out;
}

}  // namespace

// The moved entities keep their order among themselves, whatever order the argument has: moving C,
// A in A B C D gives B D A C.
Acad::ErrorStatus AcDbSortentsTable::moveToTop(const AcDbObjectIdArray& entityIds) {
  GM_REQUIRE_WRITE();
  AcDbObjectIdArray order;
  getFullDrawOrder(order);
  if (!AllIn(entityIds, order)) return Acad::eInvalidInput;
  AcDbObjectIdArray moved = Distinct(entityIds);
  // Has to run before applyOrder, while m_sortHandles still describes the old order.
  getRelativeDrawOrder(moved);
  const IdSet movedSet = SetOf(moved);
  AcDbObjectIdArray result;
  for (const AcDbObjectId& id : order)
    if (!movedSet.count(id)) result.append(id);
  result.append(moved);
  applyOrder(result);
  return Acad::eOk;
}

// The mirror of moveToTop: moving C, A in A B C D gives A C B D.
Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const AcDbObjectIdArray& entityIds) {
  GM_REQUIRE_WRITE();
  AcDbObjectIdArray order;
  getFullDrawOrder(order);
  if (!AllIn(entityIds, order)) return Acad::eInvalidInput;
  AcDbObjectIdArray result = Distinct(entityIds);
  getRelativeDrawOrder(result);
  const IdSet movedSet = SetOf(result);
  for (const AcDbObjectId& id : order)
    if (!movedSet.count(id)) result.append(id);
  applyOrder(result);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveAbove(const AcDbObjectIdArray& entityIds, AcDbObjectId targetId) {
  GM_REQUIRE_WRITE();
  AcDbObjectIdArray order;
  getFullDrawOrder(order);
  // A target among the moved ids is refused: the loop skips moved ids, so it would never reach the
  // place to insert them.
  if (!AllIn(entityIds, order) || !order.contains(targetId) || entityIds.contains(targetId)) return Acad::eInvalidInput;
  AcDbObjectIdArray moved = Distinct(entityIds);
  getRelativeDrawOrder(moved);
  const IdSet movedSet = SetOf(moved);
  AcDbObjectIdArray result;
  for (const AcDbObjectId& id : order) {
    if (movedSet.count(id)) continue;
    result.append(id);
    // Follows the target, and so is drawn over it: moving A above C in A B C D gives B C A D.
    if (id == targetId) result.append(moved);
  }
  applyOrder(result);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveBelow(const AcDbObjectIdArray& entityIds, AcDbObjectId targetId) {
  GM_REQUIRE_WRITE();
  AcDbObjectIdArray order;
  getFullDrawOrder(order);
  if (!AllIn(entityIds, order) || !order.contains(targetId) || entityIds.contains(targetId)) return Acad::eInvalidInput;
  AcDbObjectIdArray moved = Distinct(entityIds);
  getRelativeDrawOrder(moved);
  const IdSet movedSet = SetOf(moved);
  AcDbObjectIdArray result;
  for (const AcDbObjectId& id : order) {
    if (movedSet.count(id)) continue;
    // Goes in before the target: moving D below B in A B C D gives A D B C.
    if (id == targetId) result.append(moved);
    result.append(id);
  }
  applyOrder(result);
  return Acad::eOk;
}

// Exchanges two places and leaves the entities between them where they are. Both ids must be live
// entities of the block.
Acad::ErrorStatus AcDbSortentsTable::swapOrder(AcDbObjectId id1, AcDbObjectId id2) {
  GM_REQUIRE_WRITE();
  AcDbObjectIdArray order;
  getFullDrawOrder(order);
  int i = -1, j = -1;
  if (!order.find(id1, i) || !order.find(id2, j)) return Acad::eInvalidInput;
  order.swap(i, j);
  applyOrder(order);
  return Acad::eOk;
}

// Here the order of the argument counts: with A B C D and the list D, B, the places of B and D are
// refilled to give A D C B. Entities not listed stay put.
Acad::ErrorStatus AcDbSortentsTable::setRelativeDrawOrder(const AcDbObjectIdArray& entityIds) {
  GM_REQUIRE_WRITE();
  AcDbObjectIdArray order;
  getFullDrawOrder(order);
  if (!AllIn(entityIds, order)) return Acad::eInvalidInput;
  // The given entities take the places they hold among themselves, in the given order.
  int next = 0;
  // Each place is tested before it is overwritten, and later places still hold their old ids.
  for (AcDbObjectId& id : order)
    if (entityIds.contains(id)) id = entityIds[next++];
  applyOrder(order);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbSortentsTable");
  f->writeObjectId(330, m_blockId);
  for (const auto& [entity, handle] : m_sortHandles) {
    // Skips the pair as a whole, because the entity would be missing from the file and a lone
    // handle would break the 331, 5 sequence.
    if (!f->isWritten(entity)) continue;
    f->writeObjectId(331, entity);
    f->writeHandle(5, handle);
  }
  return f->status();
}

// Pairs arrive as 331 followed by 5, and haveEntity remembers a 331 that still waits for its
// handle. Two 331 codes in a row, or a 5 without a 331, end the reading with an error.
Acad::ErrorStatus AcDbSortentsTable::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbSortentsTable")) return f->status();
  AcDbDxfItem item;
  AcDbObjectId entity;
  bool haveEntity = false;
  while (f->nextField(item)) {
    if (item.code == 330) {
      f->readObjectId(item, m_blockId);
    } else if (item.code == 331) {
      if (haveEntity) return f->fail(item, "a draw-order entry without its sort handle"), f->status();
      haveEntity = f->readObjectId(item, entity);
    } else if (item.code == 5) {
      AcDbHandle handle;
      if (!haveEntity) return f->fail(item, "a sort handle without its entity (331)"), f->status();
      if (f->readHandle(item, handle)) m_sortHandles.emplace_back(entity, handle);
      haveEntity = false;
    } else {
      f->keep(item);
    }
  }
  // Catches a 331 that was the last field, which the loop has no later code to notice by.
  if (f->status() == Acad::eOk && haveEntity) f->fail(f->currentLine(), "a draw-order entry without its sort handle");
  return f->status();
}
