/*
 * Finds the block behind a block reference and tells whether it is dynamic. An anonymous block can
 * name, by a handle in its extended data, the block it represents; RepresentedBlock() follows that
 * handle and the queries build on its answer.
 */
#include <acutads.h>
#include <dbdict.h>
#include <dbdynblk.h>
#include <dbents.h>
#include <dbsymtb.h>

#include "DatabaseAccess.h"

using gm::cad::DatabaseAccess;

namespace {

AcDbObjectId NamedBlock(AcDbObjectId blockRefId) {
  auto* pReference = DatabaseAccess::ObjectAs<AcDbBlockReference>(blockRefId);
  return pReference ? pReference->blockTableRecord() : AcDbObjectId::kNull;
}

// The record the representation points back at; null when the block is none.
AcDbObjectId RepresentedBlock(AcDbObjectId blockId) {
  auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(blockId);
  if (!pBlock || !pBlock->isAnonymous()) return AcDbObjectId::kNull;
  // The chain belongs to this function and is released below, after the last use of its strings.
  resbuf* pData = pBlock->xData(u"AcDbBlockRepBTag");
  AcDbObjectId result;
  for (const resbuf* rb = pData; rb; rb = rb->rbnext)
    if (rb->restype == AcDb::kDxfXdHandle && rb->resval.rstring) {
      AcDbObjectId id;
      // The lookup must not create an entry for an unknown handle, hence the false. A handle that
      // leads to an erased object or to something other than a block gives null.
      if (pBlock->database()->getAcDbObjectId(id, false, AcDbHandle(rb->resval.rstring)) == Acad::eOk &&
          AcDbBlockTableRecord::cast(DatabaseAccess::Object(id)) && !id.isErased())
        result = id;
      // Only the first handle counts, even when it leads nowhere.
      break;
    }
  if (pData) acutRelRb(pData);
  return result;
}

}  // namespace

// The block is looked up once, here; a reference pointed at another block later needs a new
// object.
AcDbDynBlockReference::AcDbDynBlockReference(AcDbObjectId blockRefId)
    : m_blockRefId(blockRefId), m_blockId(NamedBlock(blockRefId)) {}

AcDbDynBlockReference::AcDbDynBlockReference(AcDbBlockReference* pBlockRef)
    : m_blockRefId(pBlockRef ? pBlockRef->objectId() : AcDbObjectId::kNull),
      m_blockId(pBlockRef ? pBlockRef->blockTableRecord() : AcDbObjectId::kNull) {}

// True for a representation of another block, and also for a block whose extension dictionary has
// the entry tested below.
bool AcDbDynBlockReference::isDynamicBlock(AcDbObjectId blockTableRecordId) {
  auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(blockTableRecordId);
  if (!pBlock) return false;
  if (!RepresentedBlock(blockTableRecordId).isNull()) return true;
  auto* pDict = DatabaseAccess::ObjectAs<AcDbDictionary>(pBlock->extensionDictionary());
  return pDict && !pDict->isErased() && pDict->has(u"ACAD_ENHANCEDBLOCK");
}

bool AcDbDynBlockReference::isDynamicBlock() const { return isDynamicBlock(m_blockId); }

// Falls back to the referenced block itself when it represents no other, so the result alone does
// not prove that the block is dynamic.
AcDbObjectId AcDbDynBlockReference::dynamicBlockTableRecord() const {
  const AcDbObjectId represented = RepresentedBlock(m_blockId);
  return represented.isNull() ? m_blockId : represented;
}

AcDbObjectId AcDbDynBlockReference::anonymousBlockTableRecord() const {
  auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(m_blockId);
  return pBlock && pBlock->isAnonymous() ? m_blockId : AcDbObjectId::kNull;
}
