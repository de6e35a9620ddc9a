// A worksheet's page setup: its print area and whether gridlines are printed.
#pragma once
#include "WorksheetObject.h"

namespace gm::xl {

class CPageSetupObject final : public CAutomationObject<Excel::PageSetup> {
 public:
  explicit CPageSetupObject(CWorksheetObject* sheet);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_PrintArea(BSTR* RHS) override;
  STDMETHODIMP get_PrintGridlines(VARIANT_BOOL* RHS) override;

 protected:
  const char* ObjectName() const override { return "PageSetup"; }

 private:
  ~CPageSetupObject() override = default;

  Ref<CWorksheetObject> m_sheet;
};

}  // namespace gm::xl
