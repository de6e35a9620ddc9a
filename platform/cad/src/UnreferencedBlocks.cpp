/*
 * Finds the anonymous blocks that nothing outside them leads to, by treating them as nodes of a
 * graph. The candidates are gathered first and indexed by stub and by upper-case name, because the
 * scan that follows resolves references through those indexes. The scan turns references by id,
 * handle or name into edges between candidates or into entries from outside. A last walk from the
 * outside entries marks what is kept, and the remaining candidates are returned. Two blocks that
 * refer to one another but are reached from nowhere else are therefore both returned.
 */
#include "UnreferencedBlocks.h"

#include <dbdict.h>
#include <dbents.h>
#include <dbgroup.h>
#include <dblayout.h>
#include <dbsymtb.h>
#include <dbxrecrd.h>
#include <gm/Utf.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "DatabaseAccess.h"
#include "GroupCodes.h"

namespace gm::cad {

namespace {

// Owner chains longer than this are taken for damage: the object then counts as outside
// every block, so what it refers to is kept.
constexpr int kMaxOwnerDepth = 64;

// Holds the state of one search. Unreferenced is meant to run once per object, as a second call
// would append the same candidates again. The database must outlive the object, because m_d refers
// to the database's data.
class BlockReferences {
 public:
  explicit BlockReferences(AcDbDatabase* pDb) : m_pDb(pDb), m_d(DatabaseAccess::Impl(pDb)) {}

  std::unordered_set<const AcDbStub*> Unreferenced() {
    FindCandidates();
    if (m_candidates.empty()) return {};
    // AddEdge indexes this by candidate number, so it must have its full size before the scan
    // starts.
    m_edges.resize(m_candidates.size());
    for (const AcDbStub& stub : m_d.stubs) {
      const AcDbObject* pObj = stub.m_pObject;
      // Erased objects are passed over, so a reference left in one of them keeps no block.
      if (!pObj || stub.m_erased || stub.m_pDb != m_pDb) continue;
      ScanObject(pObj, HomeOf(&stub));
    }
    for (const AcDbDxfKeptGroups* pGroups : {&m_d.keptHeader, &m_d.keptClasses, &m_d.keptSections})
      ScanKept(*pGroups, kOutside);
    return Unkept();
  }

 private:
  // Not a valid index, so it has to be tested for before a block number is used to index m_edges.
  static constexpr int kOutside = -1;

  void FindCandidates() {
    auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(m_d.blockTable);
    if (!pTable) return;
    for (const AcDbObjectId& id : DatabaseAccess::Records(pTable)) {
      auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(id);
      // A named block is no candidate, so HomeOf counts its contents as outside: what they refer
      // to is kept even if nothing uses the named block itself.
      if (!pBlock || pBlock->isErased() || !pBlock->isAnonymous() || id == m_d.modelSpace || id == m_d.paperSpace)
        continue;
      // The position in m_candidates is also the block's number in m_index, m_names and m_edges,
      // so candidates must not be removed or reordered afterwards.
      const int index = static_cast<int>(m_candidates.size());
      m_candidates.push_back(id.stub());
      m_index.emplace(id.stub(), index);
      const ACHAR* name = nullptr;
      pBlock->getName(name);
      m_names.emplace(UpperName(name), index);
    }
  }

  // The block whose contents the object is part of, or kOutside.
  int HomeOf(const AcDbStub* pStub) const {
    // The walk starts at the object itself, so a candidate's own record is at home in that
    // candidate. An entity directly in candidate 2 yields 2 after one step to its owner.
    for (int depth = 0; pStub && depth < kMaxOwnerDepth; ++depth) {
      if (const auto it = m_index.find(pStub); it != m_index.end()) return it->second;
      const AcDbObject* pObj = pStub->m_pDb == m_pDb ? pStub->m_pObject : nullptr;
      if (!pObj) return kOutside;
      pStub = pObj->ownerId().stub();
    }
    return kOutside;
  }

  void Refer(int from, const AcDbStub* pTarget) {
    if (!pTarget || pTarget->m_pDb != m_pDb) return;
    // An edge from a block to itself could never make it reachable, so it is dropped.
    const int to = HomeOf(pTarget);
    if (to != kOutside && to != from) AddEdge(from, to);
  }

  void AddEdge(int from, int to) {
    if (from == kOutside)
      m_referencedFromOutside.push_back(to);
    else
      m_edges[static_cast<size_t>(from)].push_back(to);
  }

  void ReferHandle(int from, std::u16string_view text) {
    const AcDbHandle handle(std::u16string(text).c_str());
    if (handle.isNull()) return;
    if (const auto it = m_d.byHandle.find(handle.value()); it != m_d.byHandle.end()) Refer(from, it->second);
  }

  // A text that merely happens to equal a candidate's name counts as a reference too. At worst
  // that keeps a block too many; it never drops one.
  void ReferName(int from, std::u16string_view text) {
    if (text.empty() || text.front() != u'*') return;
    if (const auto it = m_names.find(UpperName(text)); it != m_names.end() && it->second != from)
      AddEdge(from, it->second);
  }

  // Extended data and xrecord data.
  void ScanChain(const resbuf* pChain, int from) {
    for (const resbuf* pItem = pChain; pItem; pItem = pItem->rbnext) {
      switch (KindOfCode(pItem->restype)) {
        case ValueKind::kHandle:
          if (pItem->resval.rstring) ReferHandle(from, pItem->resval.rstring);
          break;
        case ValueKind::kObjectId: {
          AcDbObjectId id;
          id.setFromOldId(pItem->resval.rlname[0]);
          Refer(from, id.stub());
          break;
        }
        case ValueKind::kString:
          if (pItem->resval.rstring) ReferName(from, pItem->resval.rstring);
          break;
        default:
          break;
      }
    }
  }

  // Groups kept as another program wrote them.
  void ScanKept(const AcDbDxfKeptGroups& groups, int from) {
    for (const AcDbDxfKeptGroup& g : groups) {
      const ValueKind kind = KindOfCode(g.code);
      // Both kinds are read as handle text here, since these groups hold text and not resolved ids
      // as a resbuf does.
      if (kind == ValueKind::kHandle || kind == ValueKind::kObjectId)
        ReferHandle(from, gm::FromUtf8(TrimGroupText(g.text)));
      else if (kind == ValueKind::kString && !g.text.empty() && g.text.front() == '*')
        ReferName(from, gm::FromUtf8(g.text));
    }
  }

  void ScanIds(const AcDbObjectIdArray& ids, int from) {
    for (const AcDbObjectId& id : ids) Refer(from, id.stub());
  }

  // What the object refers to. Owner, extension dictionary and reactors are left out:
  // they tie an object to its place or to those it notifies, and a block left out takes
  // what it owns with it.
  void ScanObject(const AcDbObject* pObj, int from) {
    AcDbObjectIdArray ids;
    DatabaseAccess::HardReferenceIds(pObj, ids);
    if (const auto* pDict = AcDbDictionary::cast(pObj)) {
      AcDbDictionaryIterator* pIterator = pDict->newIterator();
      for (; !pIterator->done(); pIterator->next()) ids.append(pIterator->objectId());
      delete pIterator;
    } else if (const auto* pGroup = AcDbGroup::cast(pObj)) {
      pGroup->allEntityIds(ids);
    } else if (const auto* pLayout = AcDbLayout::cast(pObj)) {
      // Matters for a layout whose block record is anonymous but is not one of the two spaces
      // FindCandidates leaves out.
      ids.append(pLayout->getBlockTableRecordId());
    } else if (const auto* pXrecord = AcDbXrecord::cast(pObj)) {
      ScanChain(DatabaseAccess::XrecordData(pXrecord), from);
    }
    ScanIds(ids, from);
    ScanChain(DatabaseAccess::XData(pObj), from);
    if (const auto kept = m_d.keptGroups.find(DatabaseAccess::Stub(pObj)); kept != m_d.keptGroups.end())
      ScanKept(kept->second, from);
  }

  // The candidates that nothing outside refers to, directly or through a kept block.
  std::unordered_set<const AcDbStub*> Unkept() const {
    std::vector<bool> kept(m_candidates.size(), false);
    std::vector<int> pending = m_referencedFromOutside;
    // A block can be pending more than once and blocks can refer to each other in a ring; the test
    // of kept expands each one once, which also ends the loop. With outside to 0, 0 to 1 and 2 to
    // 3, blocks 0 and 1 are kept while 2 and 3 are returned.
    while (!pending.empty()) {
      const int index = pending.back();
      pending.pop_back();
      if (kept[static_cast<size_t>(index)]) continue;
      kept[static_cast<size_t>(index)] = true;
      for (const int to : m_edges[static_cast<size_t>(index)]) pending.push_back(to);
    }
    std::unordered_set<const AcDbStub*> unkept;
    for (size_t i = 0; i < m_candidates.size(); ++i)
      if (!kept[i]) unkept.insert(m_candidates[i]);
    return unkept;
  }

  AcDbDatabase* m_pDb;
  const AcDbDatabase::Impl& m_d;
  std::vector<const AcDbStub*> m_candidates;
  std::unordered_map<const AcDbStub*, int> m_index;
  std::unordered_map<std::u16string, int> m_names;  // upper-case names
  std::vector<std::vector<int>> m_edges;            // block -> blocks it refers to
  // May list the same block several times; Unkept skips the repeats.
  std::vector<int> m_referencedFromOutside;
};

}  // namespace

std::unordered_set<const AcDbStub*> UnreferencedAnonymousBlocks(AcDbDatabase* pDb) {
  return BlockReferences(pDb).Unreferenced();
}

}  // namespace gm::cad
