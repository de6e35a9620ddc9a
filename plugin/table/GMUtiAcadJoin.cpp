// Joining touching width polylines, so that their corners are mitred, and bringing
// them to the top of the block's draw order.
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"

#include <dbdict.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <sorttab.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

struct PolylineEnds {
  AcGePoint2d first;
  AcGePoint2d last;
  double width = 0;
  AcCmColor color;
  AcDbObjectId linetypeId;
  AcDbObjectId layerId;
};

bool ReadEnds(const AcDbPolyline* pPolyline, PolylineEnds& ends) {
  const unsigned int nVerts = pPolyline->numVerts();
  if (nVerts < 2 || pPolyline->getConstantWidth(ends.width) != Acad::eOk) return false;
  pPolyline->getPointAt(0, ends.first);
  pPolyline->getPointAt(nVerts - 1, ends.last);
  ends.color = pPolyline->color();
  ends.linetypeId = pPolyline->linetypeId();
  ends.layerId = pPolyline->layerId();
  return true;
}

// Only polylines that look alike are joined: a dashed border must not continue a
// continuous one.
bool LookAlike(const PolylineEnds& a, const PolylineEnds& b) {
  return std::fabs(a.width - b.width) < 1e-6 && a.color == b.color && a.linetypeId == b.linetypeId &&
         a.layerId == b.layerId;
}

// The join list, with the ends of each entry read once and indexed by point, so that
// the entries touching a polyline's ends are found without scanning the list. The
// index only narrows the search: an entry it offers is read again when it is opened,
// and the joins happen in the order of the scan over the whole list (from its last
// entry to its first, again after a scan that joined), so the result is that scan's.
class JoinList {
 public:
  explicit JoinList(const AcDbObjectIdArray& ids) : m_entries(static_cast<size_t>(ids.length())) {
    const double tolerance = AcGeContext::gTol.equalPoint();
    // Points within the tolerance lie in the same or a neighbouring square.
    m_square = tolerance > 1e-6 ? tolerance : 1e-6;
    for (int i = 0; i < ids.length(); ++i) {
      Entry& entry = m_entries[static_cast<size_t>(i)];
      entry.id = ids[i];
      AcDbPolyline* pPolyline = nullptr;
      if (acdbOpenObject(pPolyline, entry.id, AcDb::kForRead) != Acad::eOk) continue;
      entry.bCandidate = pPolyline->numVerts() == 2 && ReadEnds(pPolyline, entry.ends);
      pPolyline->close();
      if (!entry.bCandidate) continue;
      Add(entry.ends.first, i);
      Add(entry.ends.last, i);
    }
  }

  int Length() const { return static_cast<int>(m_entries.size()); }
  AcDbObjectId Id(int i) const { return m_entries[static_cast<size_t>(i)].id; }
  bool Waiting(int i) const { return m_entries[static_cast<size_t>(i)].bWaiting; }
  void Remove(int i) { m_entries[static_cast<size_t>(i)].bWaiting = false; }

  // The last waiting entry at or before `before` that looks like P and touches one
  // of its ends; -1 when there is none.
  int LastTouching(const PolylineEnds& p, int before) const {
    int found = -1;
    for (const AcGePoint2d& end : {p.first, p.last}) {
      const auto consider = [&](int i) {
        const Entry& entry = m_entries[static_cast<size_t>(i)];
        if (i > found && i <= before && entry.bWaiting && entry.bCandidate && LookAlike(p, entry.ends) &&
            (end == entry.ends.first || end == entry.ends.last))
          found = i;
      };
      Square square;
      if (!SquareOf(end, square)) {
        for (int i = 0; i < Length(); ++i) consider(i);
        continue;
      }
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
          const auto it = m_index.find(Square{square.x + dx, square.y + dy});
          if (it == m_index.end()) continue;
          for (int i : it->second) consider(i);
        }
      }
      for (int i : m_unplaced) consider(i);
    }
    return found;
  }

 private:
  struct Entry {
    AcDbObjectId id;
    PolylineEnds ends;
    bool bCandidate = false;  // two vertices and a constant width when the join began
    bool bWaiting = true;     // still on the list
  };
  struct Square {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const Square& other) const { return x == other.x && y == other.y; }
  };
  struct SquareHash {
    size_t operator()(const Square& s) const {
      return std::hash<std::int64_t>()(s.x) ^ (std::hash<std::int64_t>()(s.y) * 0x9E3779B97F4A7C15ull);
    }
  };

  // The square of a point; false when its coordinates give none (not finite).
  bool SquareOf(const AcGePoint2d& point, Square& square) const {
    // Far out, squares merge at a bound: still neighbours of each other, never lost.
    constexpr double kBound = 4.0e18;
    const double x = std::floor(point.x / m_square);
    const double y = std::floor(point.y / m_square);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    square.x = static_cast<std::int64_t>(std::clamp(x, -kBound, kBound));
    square.y = static_cast<std::int64_t>(std::clamp(y, -kBound, kBound));
    return true;
  }

  void Add(const AcGePoint2d& point, int i) {
    Square square;
    if (SquareOf(point, square)) m_index[square].push_back(i);
    else m_unplaced.push_back(i);
  }

  std::vector<Entry> m_entries;
  double m_square = 1e-6;
  std::unordered_map<Square, std::vector<int>, SquareHash> m_index;
  std::vector<int> m_unplaced;  // entries with an end that has no square: tried at every search
};

// Joins the two-vertex candidates that touch P's ends into P, erasing them and
// taking them off the list, until P is closed or no candidate touches it.
void JoinInto(AcDbPolyline* pP, JoinList& list) {
  PolylineEnds p;
  if (!ReadEnds(pP, p)) return;
  bool bJoinedInScan = false;
  int before = list.Length() - 1;
  // A closed polyline takes no further vertex: it would break the closing segment.
  while (!pP->isClosed()) {
    const int i = list.LastTouching(p, before);
    if (i < 0) {
      if (!bJoinedInScan) break;
      bJoinedInScan = false;
      before = list.Length() - 1;
      continue;
    }
    before = i - 1;
    AcDbPolyline* pQ = nullptr;
    if (acdbOpenObject(pQ, list.Id(i), AcDb::kForWrite) != Acad::eOk) continue;
    PolylineEnds q;
    if (pQ->numVerts() != 2 || !ReadEnds(pQ, q) || !LookAlike(p, q)) {
      pQ->close();
      continue;
    }
    bool bTaken = true;
    if (p.first == q.first) {
      if (p.last == q.last) {
        pP->setClosed(true);
      } else {
        pP->addVertexAt(0, q.last, 0, p.width, p.width);
        p.first = q.last;
      }
    } else if (p.first == q.last) {
      if (p.last == q.first) {
        pP->setClosed(true);
      } else {
        pP->addVertexAt(0, q.first, 0, p.width, p.width);
        p.first = q.first;
      }
    } else if (p.last == q.first) {
      if (p.first == q.last) {
        pP->setClosed(true);
      } else {
        pP->addVertexAt(pP->numVerts(), q.last, 0, p.width, p.width);
        p.last = q.last;
      }
    } else if (p.last == q.last) {
      pP->addVertexAt(pP->numVerts(), q.first, 0, p.width, p.width);
      p.last = q.first;
    } else {
      bTaken = false;
    }
    if (bTaken) {
      pQ->erase();
      list.Remove(i);
      bJoinedInScan = true;
    }
    pQ->close();
  }
}

// The block's draw order table, created when the block has none. Null on failure.
AcDbSortentsTable* OpenSortentsTable(AcDbObjectId blockId) {
  AcDbBlockTableRecord* pBlock = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pBlock, blockId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    return nullptr;
  }
  if (pBlock->extensionDictionary().isNull()) es = pBlock->createExtensionDictionary();
  const AcDbObjectId dictionaryId = pBlock->extensionDictionary();
  pBlock->close();
  AcDbDictionary* pDictionary = nullptr;
  if (es == Acad::eOk) es = acdbOpenObject(pDictionary, dictionaryId, AcDb::kForRead);
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    return nullptr;
  }
  AcDbSortentsTable* pTable = nullptr;
  AcDbObject* pEntry = nullptr;
  if (pDictionary->getAt(_T("ACAD_SORTENTS"), pEntry, AcDb::kForWrite) == Acad::eOk) {
    pTable = AcDbSortentsTable::cast(pEntry);
    if (!pTable) {
      pEntry->close();
      GMUTIACAD_ARX_ERROR(Acad::eNotThatKindOfClass);
    }
  } else if ((es = pDictionary->upgradeOpen()) == Acad::eOk) {
    pTable = new AcDbSortentsTable;
    AcDbObjectId tableId;
    es = pDictionary->setAt(_T("ACAD_SORTENTS"), pTable, tableId);
    if (es == Acad::eOk) es = pTable->setBlockId(blockId);
    if (es != Acad::eOk) {
      GMUTIACAD_ARX_ERROR(es);
      if (tableId.isNull()) delete pTable;
      else pTable->close();
      pTable = nullptr;
    }
  } else {
    GMUTIACAD_ARX_ERROR(es);
  }
  pDictionary->close();
  return pTable;
}

}  // namespace

AcDbObjectIdArray CGMUtiAcad::JoinWidthPolylines(AcDbObjectId blockId, const AcDbObjectIdArray& polylineIds) {
  if (polylineIds.length() <= 1) return polylineIds;
  JoinList list(polylineIds);
  AcDbObjectIdArray joined;
  for (int i = 0; i < list.Length(); ++i) {
    if (!list.Waiting(i)) continue;
    list.Remove(i);
    const AcDbObjectId id = list.Id(i);
    AcDbPolyline* pP = nullptr;
    // One that cannot be opened is left where it is; the others are still joined.
    const Acad::ErrorStatus es = acdbOpenObject(pP, id, AcDb::kForWrite);
    if (es != Acad::eOk) {
      GMUTIACAD_ARX_ERROR(es);
      continue;
    }
    JoinInto(pP, list);
    pP->close();
    joined.append(id);
  }

  if (AcDbSortentsTable* pTable = OpenSortentsTable(blockId)) {
    if (!joined.isEmpty()) {
      const Acad::ErrorStatus es = pTable->moveToTop(joined);
      if (es != Acad::eOk) GMUTIACAD_ARX_ERROR(es);
    }
    pTable->close();
  }
  return joined;
}
