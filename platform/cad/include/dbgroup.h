// A group: a named, ordered set of entities kept in the drawing's group dictionary.
// An anonymous group is filed under the key "*", which the dictionary turns into a name
// of its own ("*A1", "*A2", ...). A selectable group is picked as a whole.
#pragma once
#include <dbidar.h>
#include <dbmain.h>

#include <string>

class AcDbGroup : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbGroup);

 public:
  AcDbGroup();
  explicit AcDbGroup(const ACHAR* grpDesc, bool selectable = true);
  ~AcDbGroup() override;

  // Appends an entity that is not in the group yet; eInvalidInput when it is,
  // eNullObjectId for a null id.
  Acad::ErrorStatus append(AcDbObjectId id);
  Adesk::UInt32 numEntities() const { return static_cast<Adesk::UInt32>(m_entityIds.length()); }
  // The group's entities in their order.
  Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;

  Acad::ErrorStatus setAnonymous();
  bool isAnonymous() const { return m_anonymous; }
  Acad::ErrorStatus setSelectable(bool selectable);
  bool isSelectable() const { return m_selectable; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  std::u16string m_description;
  bool m_anonymous = false;
  bool m_selectable = true;
  AcDbObjectIdArray m_entityIds;
};
