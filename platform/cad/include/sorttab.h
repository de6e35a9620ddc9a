// The draw order of a block's entities. Each entity has a sort handle (its own handle
// unless the table says otherwise); entities are drawn in ascending sort handle, so later
// entities lie on top. Reordering hands the block's entity handles out anew in the new
// order, as the host does.
#pragma once
#include <dbmain.h>

#include <utility>
#include <vector>

class AcDbSortentsTable : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSortentsTable);

 public:
  AcDbSortentsTable();

  AcDbObjectId blockId() const { return m_blockId; }
  Acad::ErrorStatus setBlockId(AcDbObjectId blockId);
  // Ids of entities of other blocks are refused (eInvalidInput) and nothing moves.
  Acad::ErrorStatus moveToTop(const AcDbObjectIdArray& entityIds);
  Acad::ErrorStatus moveToBottom(const AcDbObjectIdArray& entityIds);
  Acad::ErrorStatus moveAbove(const AcDbObjectIdArray& entityIds, AcDbObjectId targetId);
  Acad::ErrorStatus moveBelow(const AcDbObjectIdArray& entityIds, AcDbObjectId targetId);
  Acad::ErrorStatus swapOrder(AcDbObjectId id1, AcDbObjectId id2);
  Acad::ErrorStatus getSortHandle(AcDbObjectId id, AcDbHandle& handle) const;
  // The block's live entities, bottom first.
  Acad::ErrorStatus getFullDrawOrder(AcDbObjectIdArray& entityIds, Adesk::UInt8 honorSortentsMask = 0) const;
  // The given entities sorted into draw order.
  Acad::ErrorStatus getRelativeDrawOrder(AcDbObjectIdArray& entityIds, Adesk::UInt8 honorSortentsMask = 0) const;
  // Gives the given entities the given relative order among the places they hold.
  Acad::ErrorStatus setRelativeDrawOrder(const AcDbObjectIdArray& entityIds);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  AcDbObjectIdArray liveEntities() const;
  // Sets the draw order to the given full order of the block's live entities.
  void applyOrder(const AcDbObjectIdArray& order);
  AcDbHandle sortHandleOf(AcDbObjectId id) const;

  AcDbObjectId m_blockId;
  std::vector<std::pair<AcDbObjectId, AcDbHandle>> m_sortHandles;
};
