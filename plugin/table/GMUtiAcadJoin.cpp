// Joining touching width polylines, so that their corners are mitred, and bringing
// them to the top of the block's draw order.
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"
#include "WidthPolylineJoin.h"

#include <dbdict.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <sorttab.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using widthjoin::Polyline;

bool LookAlike(const Polyline& a, const Polyline& b) {
  return std::fabs(a.width - b.width) < 1e-6 && a.look == b.look;
}

// The join list, indexed by end point, so that the entries touching a polyline's ends
// are found without scanning the list. The index only narrows the search: the joins
// happen in the order of the scan over the whole list (from its last entry to its
// first, again after a scan that joined), so the result is that scan's.
class JoinList {
 public:
  explicit JoinList(std::vector<Polyline>& polylines)
      : m_polylines(polylines), m_waiting(polylines.size(), true) {
    const double tolerance = AcGeContext::gTol.equalPoint();
    // Points within the tolerance lie in the same or a neighbouring square.
    m_square = tolerance > 1e-6 ? tolerance : 1e-6;
    for (int i = 0; i < Length(); ++i) {
      const Polyline& polyline = m_polylines[static_cast<size_t>(i)];
      if (!polyline.bJoinable) continue;
      Add(polyline.first, i);
      Add(polyline.last, i);
    }
  }

  int Length() const { return static_cast<int>(m_polylines.size()); }
  Polyline& At(int i) { return m_polylines[static_cast<size_t>(i)]; }
  bool Waiting(int i) const { return m_waiting[static_cast<size_t>(i)]; }
  void Remove(int i) { m_waiting[static_cast<size_t>(i)] = false; }

  // The last waiting entry at or before `before` that looks like P and touches one
  // of its ends; -1 when there is none.
  int LastTouching(const Polyline& p, int before) const {
    int found = -1;
    for (const AcGePoint2d& end : {p.first, p.last}) {
      const auto consider = [&](int i) {
        const Polyline& entry = m_polylines[static_cast<size_t>(i)];
        if (i > found && i <= before && Waiting(i) && entry.bJoinable && LookAlike(p, entry) &&
            (end == entry.first || end == entry.last))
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

  std::vector<Polyline>& m_polylines;
  std::vector<bool> m_waiting;  // still on the list
  double m_square = 1e-6;
  std::unordered_map<Square, std::vector<int>, SquareHash> m_index;
  std::vector<int> m_unplaced;  // entries with an end that has no square: tried at every search
};

// Joins the waiting polylines that touch P's ends into P, taking them off the list,
// until P is closed or nothing touches it.
void JoinInto(Polyline& p, JoinList& list) {
  if (!p.bHasEnds) return;
  bool bJoinedInScan = false;
  int before = list.Length() - 1;
  // A closed polyline takes no further vertex: it would break the closing segment.
  while (!p.bClosed) {
    const int i = list.LastTouching(p, before);
    if (i < 0) {
      if (!bJoinedInScan) break;
      bJoinedInScan = false;
      before = list.Length() - 1;
      continue;
    }
    before = i - 1;
    const Polyline& q = list.At(i);
    if (p.first == q.first) {
      if (p.last == q.last) {
        p.bClosed = true;
      } else {
        p.front.push_back(q.last);
        p.first = q.last;
      }
    } else if (p.first == q.last) {
      if (p.last == q.first) {
        p.bClosed = true;
      } else {
        p.front.push_back(q.first);
        p.first = q.first;
      }
    } else if (p.last == q.first) {
      if (p.first == q.last) {
        p.bClosed = true;
      } else {
        p.back.push_back(q.last);
        p.last = q.last;
      }
    } else {
      p.back.push_back(q.first);
      p.last = q.first;
    }
    list.At(i).bJoinedAway = true;
    list.Remove(i);
    bJoinedInScan = true;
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

// What polylines must share to be joined: colour, linetype and layer.
struct Look {
  AcCmColor color;
  AcDbObjectId linetypeId;
  AcDbObjectId layerId;
  bool operator==(const Look& other) const {
    return color == other.color && linetypeId == other.linetypeId && layerId == other.layerId;
  }
};

// The ends, width and look of a polyline of the block; looks are numbered in the
// order first met.
Polyline ReadPolyline(const AcDbPolyline* pPolyline, std::vector<Look>& looks) {
  Polyline polyline;
  const unsigned int nVerts = pPolyline->numVerts();
  if (nVerts < 2 || pPolyline->getConstantWidth(polyline.width) != Acad::eOk) return polyline;
  pPolyline->getPointAt(0, polyline.first);
  pPolyline->getPointAt(nVerts - 1, polyline.last);
  const Look look{pPolyline->color(), pPolyline->linetypeId(), pPolyline->layerId()};
  const auto it = std::find(looks.begin(), looks.end(), look);
  polyline.look = static_cast<int>(it - looks.begin());
  if (it == looks.end()) looks.push_back(look);
  polyline.bHasEnds = true;
  polyline.bJoinable = nVerts == 2;
  return polyline;
}

// Puts what the join worked out into the taken polyline.
void ApplyJoin(AcDbPolyline* pPolyline, const Polyline& polyline) {
  for (const AcGePoint2d& point : polyline.front) pPolyline->addVertexAt(0, point, 0, polyline.width, polyline.width);
  for (const AcGePoint2d& point : polyline.back)
    pPolyline->addVertexAt(pPolyline->numVerts(), point, 0, polyline.width, polyline.width);
  if (polyline.bClosed) pPolyline->setClosed(true);
}

}  // namespace

std::vector<int> widthjoin::Join(std::vector<Polyline>& polylines) {
  JoinList list(polylines);
  std::vector<int> taken;
  for (int i = 0; i < list.Length(); ++i) {
    if (!list.Waiting(i)) continue;
    list.Remove(i);
    JoinInto(list.At(i), list);
    taken.push_back(i);
  }
  return taken;
}

void widthjoin::MoveToTop(AcDbObjectId blockId, const AcDbObjectIdArray& entityIds) {
  if (AcDbSortentsTable* pTable = OpenSortentsTable(blockId)) {
    if (!entityIds.isEmpty()) {
      const Acad::ErrorStatus es = pTable->moveToTop(entityIds);
      if (es != Acad::eOk) GMUTIACAD_ARX_ERROR(es);
    }
    pTable->close();
  }
}

AcDbObjectIdArray CGMUtiAcad::JoinWidthPolylines(AcDbObjectId blockId, const AcDbObjectIdArray& polylineIds) {
  if (polylineIds.length() <= 1) return polylineIds;
  // Read once; one that cannot be opened is left where it is and the others are
  // still joined.
  std::vector<Polyline> polylines;
  polylines.reserve(static_cast<size_t>(polylineIds.length()));
  std::vector<bool> opened;
  std::vector<Look> looks;
  for (const AcDbObjectId& id : polylineIds) {
    AcDbPolyline* pPolyline = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(pPolyline, id, AcDb::kForRead);
    opened.push_back(es == Acad::eOk);
    if (es != Acad::eOk) {
      GMUTIACAD_ARX_ERROR(es);
      polylines.emplace_back();
      continue;
    }
    polylines.push_back(ReadPolyline(pPolyline, looks));
    pPolyline->close();
  }

  const std::vector<int> taken = widthjoin::Join(polylines);
  AcDbObjectIdArray joined;
  for (int i = 0; i < polylineIds.length(); ++i) {
    const Polyline& polyline = polylines[static_cast<size_t>(i)];
    if (!polyline.bJoinedAway && polyline.front.empty() && polyline.back.empty() && !polyline.bClosed) continue;
    AcDbPolyline* pPolyline = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(pPolyline, polylineIds[i], AcDb::kForWrite);
    if (es != Acad::eOk) {
      GMUTIACAD_ARX_ERROR(es);
      continue;
    }
    if (polyline.bJoinedAway) pPolyline->erase();
    else ApplyJoin(pPolyline, polyline);
    pPolyline->close();
  }
  for (int i : taken)
    if (opened[static_cast<size_t>(i)]) joined.append(polylineIds[i]);
  widthjoin::MoveToTop(blockId, joined);
  return joined;
}
