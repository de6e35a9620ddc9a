// Joining touching width polylines, so that their corners are mitred, and bringing
// them to the top of the block's draw order.
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"

#include <dbdict.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <sorttab.h>

#include <cmath>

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

// Joins the two-vertex candidates that touch P's ends into P, erasing them and
// taking them off the list, until P is closed or no candidate touches it.
void JoinInto(AcDbPolyline* pP, AcDbObjectIdArray& candidates) {
  PolylineEnds p;
  if (!ReadEnds(pP, p)) return;
  bool bJoined = true;
  while (bJoined && !pP->isClosed()) {
    bJoined = false;
    // A closed polyline takes no further vertex: it would break the closing segment.
    for (int i = candidates.length() - 1; i >= 0 && !pP->isClosed(); --i) {
      AcDbPolyline* pQ = nullptr;
      if (acdbOpenObject(pQ, candidates[i], AcDb::kForWrite) != Acad::eOk) continue;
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
        candidates.removeAt(i);
        bJoined = true;
      }
      pQ->close();
    }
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
  AcDbObjectIdArray candidates = polylineIds;
  AcDbObjectIdArray joined;
  while (!candidates.isEmpty()) {
    const AcDbObjectId id = candidates.first();
    candidates.removeFirst();
    AcDbPolyline* pP = nullptr;
    // One that cannot be opened is left where it is; the others are still joined.
    const Acad::ErrorStatus es = acdbOpenObject(pP, id, AcDb::kForWrite);
    if (es != Acad::eOk) {
      GMUTIACAD_ARX_ERROR(es);
      continue;
    }
    JoinInto(pP, candidates);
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
