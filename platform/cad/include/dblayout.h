// A layout (a space's tab): its name, tab order and block.
#pragma once
#include <dbmain.h>

#include <string>

class AcDbLayout : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbLayout);

 public:
  AcDbLayout();

  Acad::ErrorStatus getLayoutName(const ACHAR*& pName) const;
  Acad::ErrorStatus setLayoutName(const ACHAR* pName);
  int getTabOrder() const { return m_tabOrder; }
  // Unlike the other setters, this returns no status, so the call itself cannot report a refusal.
  void setTabOrder(int order);
  AcDbObjectId getBlockTableRecordId() const { return m_blockId; }
  Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId id);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  std::u16string m_name;
  int m_tabOrder = 0;
  // The class overrides neither getOwnedIds nor getHardReferenceIds, so the layout does not report
  // its block through them.
  AcDbObjectId m_blockId;
};
