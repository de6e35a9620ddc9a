// The multiline style (an entry of the dictionary "ACAD_MLINESTYLE"): the elements,
// caps and fill of multilines drawn in it. This host models its name; the rest of its
// definition is kept as read.
#pragma once
#include <dbmain.h>

#include <string>

class AcDbMlineStyle : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbMlineStyle);

 public:
  AcDbMlineStyle();

  const ACHAR* name() const { return m_name.c_str(); }
  // An empty name is refused (eInvalidInput).
  Acad::ErrorStatus setName(const ACHAR* name);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  std::u16string m_name;
};
