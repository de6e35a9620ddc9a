// The multileader: leader lines ending at a content, a multiline text or a block. This
// host keeps the entity's own groups as read, in their order (its content context, the
// leaders and the overrides of its style), with every reference to another object kept
// as an object id, and models the block content.
#pragma once
#include <dbmain.h>

#include <string>
#include <vector>

class AcDbMLeader : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbMLeader);

 public:
  AcDbMLeader();

  // The block of the content; null when the content is no block.
  AcDbObjectId blockContentId() const;
  Acad::ErrorStatus setBlockContentId(AcDbObjectId blockId);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;

 private:
  struct Group {
    int code = 0;
    std::string text;   // the value as read, for all but references
    AcDbObjectId id;    // references (330-369)
  };
  // The index of the block content group (344 outside the context data), or -1.
  int blockContentIndex() const;
  std::vector<Group> m_groups;
};
