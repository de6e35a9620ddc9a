// The control a ribbon callback is called for: its id, tag and context (the window).
#pragma once
#include "ExcelObjects.h"

namespace gm::xl {

class CRibbonControlObject final : public CAutomationObject<Office::IRibbonControl> {
 public:
  CRibbonControlObject(std::u16string id, std::u16string tag, IDispatch* context);

  STDMETHODIMP get_Id(BSTR* RHS) override;
  STDMETHODIMP get_Context(IDispatch** RHS) override;
  STDMETHODIMP get_Tag(BSTR* RHS) override;

 protected:
  const char* ObjectName() const override { return "IRibbonControl"; }

 private:
  ~CRibbonControlObject() override = default;

  std::u16string m_id;
  std::u16string m_tag;
  Ref<IDispatch> m_context;
};

}  // namespace gm::xl
