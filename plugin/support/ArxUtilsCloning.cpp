// ArxUtils: anonymous blocks through the editor, anonymous groups, drawings inserted as
// blocks, deep clones with their id mapping, draw order and multiline styles.
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbgroup.h>
#include <dbidmap.h>
#include <dbmstyle.h>
#include <sorttab.h>
#include <tchar.h>

#include <algorithm>
#include <functional>

#include "ArxUtilsBlocks.h"
#include "ArxUtilsError.h"

namespace {

const ACHAR* ClassName(const AcDbObject* pObject) { return pObject->isA()->name(); }

// The file's name without folder and extension (the whole path when it has neither).
CString BaseName(const CString& strPath) {
  // ReverseFind gives -1 for a missing separator, so the larger result is the last separator of
  // either kind, and with neither the name starts at 0. For "C:\lib/door.v2.dwg" the separators
  // are at 2 and 6, which leaves "door.v2.dwg" and, cut at its last dot, "door.v2".
  const int nSlash = std::max(strPath.ReverseFind(_T('/')), strPath.ReverseFind(_T('\\')));
  CString strName = strPath.Mid(nSlash + 1);
  const int nDot = strName.ReverseFind(_T('.'));
  // A dot at position 0 is not taken as the start of an extension, so ".dwg" stays ".dwg" and does
  // not become empty.
  if (nDot > 0) strName = strName.Left(nDot);
  return strName.IsEmpty() ? strPath : strName;
}

// Used when the block is already defined. The reference goes into the working database's current
// space, since no database is passed on.
Acad::ErrorStatus InsertReference(const AcGePoint3d& point, AcDbObjectId blockId) {
  auto* pReference = new AcDbBlockReference(point, blockId);
  const Acad::ErrorStatus es = addToCurrentSpace(pReference);
  if (es == Acad::eOk) {
    // Once appended, the reference belongs to the database and may only be closed; a refused one
    // has no owner yet and must be deleted here.
    pReference->close();
    return es;
  }
  delete pReference;
  ARXUTILS_PRINT_ERROR(es);
  return es;
}

// Deep-clones into the owner; then, for every pair whose value is a clone, visit gets it
// open for write. eInvalidInput when a pair cannot be read.
Acad::ErrorStatus CloneAndVisit(AcDbDatabase* pDb, const AcDbObjectIdArray& ids, AcDbObjectId ownerId, bool bWalk,
                                const std::function<void(AcDbObject*, const AcDbIdPair&)>& visit) {
  if (!pDb) return Acad::eNoDatabase;
  AcDbIdMapping idMap;
  // With false as the last argument, references among the clones are translated within this call,
  // so the mapping is complete when it is walked below.
  Acad::ErrorStatus es = pDb->deepCloneObjects(ids, ownerId, idMap, false);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return es;
  }
  if (!bWalk) return Acad::eOk;
  AcDbIdMappingIter iterator(idMap);
  for (iterator.start(); !iterator.done(); iterator.next()) {
    AcDbIdPair pair;
    // Stopping here undoes nothing: the clones stay in the owner, and those already visited keep
    // their changes.
    if (!iterator.getMap(pair)) return Acad::eInvalidInput;
    // The mapping can also hold pairs that only translate an id, such as that of the owner. Their
    // values are existing objects, which visit must not change.
    if (!pair.isCloned()) continue;
    AcDbObject* pClone = nullptr;
    es = acdbOpenObject(pClone, pair.value(), AcDb::kForWrite);
    if (es != Acad::eOk) {
      ARXUTILS_PRINT_ERROR(es);
      // A clone that cannot be opened is reported and passed over; the result can still be eOk.
      continue;
    }
    visit(pClone, pair);
    // The clone is closed here, so visit must leave it open.
    pClone->close();
  }
  return Acad::eOk;
}

AcDbObjectIdArray OneId(AcDbObjectId id) {
  AcDbObjectIdArray ids;
  ids.append(id);
  return ids;
}

}  // namespace

Acad::ErrorStatus getMlineStyleName(AcDbObjectId styleId, CString& strName) {
  AcDbMlineStyle* pStyle = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pStyle, styleId, AcDb::kForRead);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    // The actual open error is only printed; the caller gets the one fixed status, and strName
    // keeps its old content.
    return Acad::eInvalidInput;
  }
  strName = pStyle->name();
  pStyle->close();
  return Acad::eOk;
}

CString createAnonyBlock(const AcGePoint3d& basePoint) {
  ads_point base = {basePoint.x, basePoint.y, basePoint.z};
  // A plain 0 ends the argument list, so group 0 has to be passed as RTDXF0. Flag 1 in group 70
  // marks the block as anonymous, and the host replaces the name given in group 2.
  resbuf* pHeader = acutBuildList(RTDXF0, _T("BLOCK"), 2, _T("*ANON"), 10, base, 70, 1, 0);
  if (!pHeader) {
    acdbFail(_T("Unable to create header result buffer list in createAnonyBlock.\n"));
    return CString();
  }
  int nResult = acdbEntMake(pHeader);
  // The list is released before the result is looked at, so neither outcome leaks it.
  acutRelRb(pHeader);
  if (nResult != RTNORM) {
    acdbFail(_T("Unable to create anonymous block header in createAnonyBlock.\n"));
    return CString();
  }
  // ENDBLK follows the header with no entity in between, which is what makes the block empty.
  resbuf* pEnd = acutBuildList(RTDXF0, _T("ENDBLK"), 0);
  if (!pEnd) {
    acdbFail(_T("Unable to create end result buffer list  in createAnonyBlock.\n"));
    return CString();
  }
  nResult = acdbEntMake(pEnd);
  acutRelRb(pEnd);
  // The host completes an anonymous block with its keyword result, the name to fetch.
  if (nResult != RTKWORD) {
    acdbFail(_T("Unable to create anonymous block end in createAnonyBlock.\n"));
    return CString();
  }
  ACHAR szName[256] = {0};
  if (acedGetInput(szName) != RTNORM) {
    acdbFail(_T("Unable to get anonymous block's name  in createAnonyBlock.\n"));
    return CString();
  }
  return CString(szName);
}

Acad::ErrorStatus createAnonymousGroup(AcDbObjectId& groupId, bool bSelectable) {
  groupId.setNull();
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* pGroups = nullptr;
  Acad::ErrorStatus es = pDb ? pDb->getGroupDictionary(pGroups, AcDb::kForWrite) : Acad::eNoDatabase;
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return es;
  }
  auto* pGroup = new AcDbGroup;
  // The dictionary names an entry filed under "*" itself.
  es = pGroups->setAt(_T("*"), pGroup, groupId);
  // The dictionary is closed before the status is checked, so it does not stay open for write when
  // setAt fails.
  pGroups->close();
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    // A refused group never entered the database, so it is still owned here.
    delete pGroup;
    return es;
  }
  es = pGroup->setAnonymous();
  if (es == Acad::eOk) es = pGroup->setSelectable(bSelectable);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    // No half-made group stays behind.
    const Acad::ErrorStatus erased = pGroup->erase();
    if (erased != Acad::eOk) ARXUTILS_PRINT_ERROR(erased);
    groupId.setNull();
  }
  pGroup->close();
  return es;
}

Acad::ErrorStatus insertDrawing(LPCTSTR pszPath, const AcGePoint3d& point) {
  if (!pszPath || !*pszPath) return Acad::eInvalidInput;
  const CString strBlock = BaseName(pszPath);
  const AcDbObjectId existingId = getBlockId(strBlock, nullptr);
  // An existing block of that name wins and the file is not read at all: for "C:\lib\door.dwg" and
  // a block "door", only a new reference is made.
  if (!existingId.isNull()) return InsertReference(point, existingId);

  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb) return Acad::eNoDatabase;
  // The side database starts without the default drawing content, because readDwgFile fills it,
  // and is not tied to a document.
  AcDbDatabase side(false, true);
  Acad::ErrorStatus es = side.readDwgFile(pszPath);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return es;
  }
  AcDbObjectId blockId;
  // The true copies the objects out of the side database and leaves it whole, so it can be
  // destroyed normally on return.
  es = pDb->insert(blockId, strBlock, &side, true);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return es;
  }
  // This call takes the reference over in both outcomes, so there is no delete here, unlike in
  // InsertReference.
  es = addToCurrentSpaceAndClose(new AcDbBlockReference(point, blockId), pDb);
  ARXUTILS_PRINT_ERROR(es);
  return es;
}

Acad::ErrorStatus cloneAndTransform(AcDbDatabase* pDb, const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                    const AcGeMatrix3d& xform, bool bVerbose) {
  return CloneAndVisit(pDb, ids, ownerId, true, [&](AcDbObject* pClone, const AcDbIdPair& pair) {
    // Primary pairs are the objects named in ids. Clones that came along with their owner, such as
    // the vertices of an old-style polyline, move with it; transforming them too would turn a
    // shift of 10 into 20.
    if (!pair.isPrimary()) {
      if (bVerbose) acutPrintf(_T("\nCloned: %s"), ClassName(pClone));
      return;
    }
    if (bVerbose) acutPrintf(_T("\nCloned And Transformed: %s"), ClassName(pClone));
    // The cast gives null for a clone that is not an entity, which is then left as it is. A failed
    // transform is printed but does not change the returned status.
    if (auto* pEntity = AcDbEntity::cast(pClone)) ARXUTILS_PRINT_ERROR(pEntity->transformBy(xform));
  });
}

Acad::ErrorStatus cloneAndTransform(AcDbDatabase* pDb, AcDbObjectId id, AcDbObjectId ownerId, const AcGeMatrix3d& xform,
                                    bool bVerbose) {
  return cloneAndTransform(pDb, OneId(id), ownerId, xform, bVerbose);
}

Acad::ErrorStatus cloneObjects(AcDbDatabase* pDb, const AcDbObjectIdArray& ids, AcDbObjectId ownerId, bool bVerbose) {
  // bVerbose doubles as the walk flag: with nothing to list, the mapping is not read and no clone
  // is opened.
  return CloneAndVisit(pDb, ids, ownerId, bVerbose,
                       [](AcDbObject* pClone, const AcDbIdPair&) { acutPrintf(_T("\nCloned: %s"), ClassName(pClone)); });
}

Acad::ErrorStatus cloneObjects(AcDbDatabase* pDb, AcDbObjectId id, AcDbObjectId ownerId, bool bVerbose) {
  return cloneObjects(pDb, OneId(id), ownerId, bVerbose);
}

void copyDrawOrder(AcDbObjectId sourceBlockId, AcDbObjectId targetBlockId, const AcDbIdMapping& idMap) {
  AcDbBlockTableRecord* pSource = nullptr;
  // Opened for write although only the order is read, because getSortentsTable may have to create
  // the table for a block without one.
  Acad::ErrorStatus es = acdbOpenObject(pSource, sourceBlockId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return;
  }
  AcDbSortentsTable* pOrder = nullptr;
  es = pSource->getSortentsTable(pOrder, AcDb::kForRead, true);
  pSource->close();
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return;
  }
  AcDbObjectIdArray order;
  pOrder->getFullDrawOrder(order);
  // Record and table are both closed before the target is opened for write, so the two ids may
  // name the same block.
  pOrder->close();
  AcDbObjectIdArray clones;
  for (int i = 0; i < order.length(); ++i) {
    // The pair goes in with the original as key, and compute fills in the clone. Originals without
    // a clone drop out: an order A, B, C where only A and C were cloned gives A', C'.
    AcDbIdPair pair(order[i], AcDbObjectId::kNull, false);
    if (idMap.compute(pair) && !pair.value().isNull()) clones.append(pair.value());
  }
  AcDbBlockTableRecord* pTarget = nullptr;
  es = acdbOpenObject(pTarget, targetBlockId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return;
  }
  es = pTarget->getSortentsTable(pOrder, AcDb::kForWrite, true);
  pTarget->close();
  if (es != Acad::eOk) {
    ARXUTILS_PRINT_ERROR(es);
    return;
  }
  // Only the listed clones are rearranged among themselves; other entities in the target keep
  // their places.
  ARXUTILS_PRINT_ERROR(pOrder->setRelativeDrawOrder(clones));
  pOrder->close();
}

void printIdMapping(const AcDbIdMapping& idMap, LPCTSTR pszEvent) {
  const LPCTSTR pszStars = _T("\n*********************************************\n");
  acutPrintf(pszStars);
  acutPrintf(_T("\nEVENT: %s"), pszEvent ? pszEvent : _T(""));
  AcDbIdMappingIter iterator(idMap);
  for (iterator.start(); !iterator.done(); iterator.next()) {
    AcDbIdPair pair;
    if (!iterator.getMap(pair)) break;
    AcDbObject* pClone = nullptr;
    // The value is opened only to get its class name, and a pair whose value cannot be opened is
    // left out. Pairs that are not clones are listed too, hence the IsCloned line.
    if (acdbOpenObject(pClone, pair.value(), AcDb::kForRead) != Acad::eOk) continue;
    acutPrintf(_T("\nCloned:   <%-20s>"), ClassName(pClone));
    acutPrintf(_T("\n%ld  -->  %ld"), static_cast<long>(pair.key().asOldId()), static_cast<long>(pair.value().asOldId()));
    acutPrintf(_T("\nIsCloned: %ld"), static_cast<long>(pair.isCloned()));
    acutPrintf(_T("\nIsXlated: %ld"), static_cast<long>(pair.isOwnerXlated()));
    pClone->close();
  }
  acutPrintf(pszStars);
}
