// The entities an entity owns and that follow it in a drawing file: a polyline's
// vertices or a block reference's attributes, closed by an end marker (SEQEND). Before
// the owner is in a database the sequence holds the new entities itself; when the owner
// is added they are added with it (with the owner's layer and properties) and the end
// marker is made.
#pragma once
#include <dbmain.h>

#include <functional>
#include <vector>

namespace gm::cad {

class EntitySequence {
 public:
  EntitySequence() = default;
  EntitySequence(const EntitySequence&) = delete;
  EntitySequence& operator=(const EntitySequence&) = delete;
  // Deletes the entities that never reached a database.
  ~EntitySequence();

  // Appends a new entity (not in a database). With the owner in a database the entity is
  // added at once and left closed; the owner must be open for write.
  Acad::ErrorStatus append(AcDbEntity* pOwner, AcDbObjectId& itemId, AcDbEntity* pItem);
  void addToDatabase(AcDbEntity* pOwner, AcDbDatabase* pDb);
  // The items and the end marker.
  void getOwnedIds(AcDbObjectIdArray& ids) const;
  AcDbObjectIterator* newIterator() const;
  // The live items in order, as objects (no open or close: the platform's own reads).
  std::vector<AcDbEntity*> items() const;
  // Calls change on every live item as if opened for write; eWasOpenedForRead (and
  // nothing changes) while another caller has one of them open.
  Acad::ErrorStatus modifyItems(const std::function<void(AcDbEntity*)>& change);
  // The reader's way of filling the sequence in file order.
  void adopt(AcDbObjectId itemId) { m_ids.append(itemId); }
  void adoptEnd(AcDbObjectId endId) { m_endId = endId; }
  const AcDbObjectIdArray& itemIds() const { return m_ids; }
  AcDbObjectId endId() const { return m_endId; }

 private:
  std::vector<AcDbEntity*> m_pending;
  AcDbObjectIdArray m_ids;
  AcDbObjectId m_endId;
};

}  // namespace gm::cad
