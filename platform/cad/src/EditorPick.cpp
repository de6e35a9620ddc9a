/*
 * Turns what a user types into entity ids. PickEntity reads L or LAST as the final id that
 * LayoutEntities lists for the current space, and other text as a handle that must pass
 * IsLayoutEntity. Objects are opened for read and closed again within each function, so callers
 * receive ids and no open pointers.
 */
#include "EditorPick.h"

#include <dbapserv.h>
#include <dbsymtb.h>

#include "EditorText.h"

namespace gm::cad {
namespace {

// Sixteen digits are the 64 bits of a handle. Ordinary words can pass too, such as "FACE".
bool IsHexText(const std::u16string& text) {
  if (text.empty() || text.size() > 16) return false;
  for (char16_t c : text) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
  }
  return true;
}

// A block that cannot be opened adds nothing and leaves the ids gathered so far. The iterator
// belongs to this function and is deleted before the block is closed.
void AppendEntities(AcDbObjectId blockId, std::vector<AcDbObjectId>& ids) {
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* pIter = nullptr;
  if (pBlock->newIterator(pIter) == Acad::eOk) {
    for (; !pIter->done(); pIter->step()) {
      AcDbObjectId id;
      if (pIter->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    delete pIter;
  }
  pBlock->close();
}

}  // namespace

std::vector<AcDbObjectId> LayoutEntities(bool allLayouts) {
  std::vector<AcDbObjectId> ids;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb) return ids;
  if (!allLayouts) {
    AppendEntities(pDb->currentSpaceId(), ids);
    return ids;
  }
  AcDbBlockTable* pTable = nullptr;
  if (pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableIterator* pIter = nullptr;
  // Layout ids are collected first, so that the table and its records are closed again before
  // AppendEntities opens each block.
  std::vector<AcDbObjectId> layouts;
  if (pTable->newIterator(pIter) == Acad::eOk) {
    for (; !pIter->done(); pIter->step()) {
      AcDbBlockTableRecord* pBlock = nullptr;
      if (pIter->getRecord(pBlock, AcDb::kForRead) != Acad::eOk) continue;
      if (pBlock->isLayout()) layouts.push_back(pBlock->objectId());
      pBlock->close();
    }
    delete pIter;
  }
  pTable->close();
  for (AcDbObjectId layout : layouts) AppendEntities(layout, ids);
  return ids;
}

// Opening fails for an erased entity, which gives false. So does an owner that is no block table
// record, as with a vertex owned by its polyline.
bool IsLayoutEntity(AcDbObjectId id) {
  AcDbEntity* pEntity = nullptr;
  if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) return false;
  const AcDbObjectId owner = pEntity->ownerId();
  pEntity->close();
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, owner, AcDb::kForRead) != Acad::eOk) return false;
  const bool layout = pBlock->isLayout();
  pBlock->close();
  return layout;
}

// Writes id only on success. A well-formed handle that finds nothing returns false with
// looksLikePick true, which lets the caller tell it from other text.
bool PickEntity(const std::u16string& text, AcDbObjectId& id, bool& looksLikePick) {
  const std::u16string word = Upper(Trim(text));
  looksLikePick = false;
  if (word == u"L" || word == u"LAST") {
    looksLikePick = true;
    const std::vector<AcDbObjectId> ids = LayoutEntities(false);
    if (ids.empty()) return false;
    id = ids.back();
    return true;
  }
  if (!IsHexText(word)) return false;
  looksLikePick = true;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId found;
  if (!pDb || pDb->getAcDbObjectId(found, false, AcDbHandle(word.c_str())) != Acad::eOk) return false;
  if (!IsLayoutEntity(found)) return false;
  id = found;
  return true;
}

}  // namespace gm::cad
