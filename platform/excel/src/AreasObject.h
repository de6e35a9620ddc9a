// The areas of a range, each a range of its own.
#pragma once
#include "RangeObject.h"

namespace gm::xl {

class CAreasObject final : public CAutomationObject<Excel::Areas> {
 public:
  explicit CAreasObject(CRangeObject* range);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(long Index, Excel::Range** RHS) override;
  STDMETHODIMP get__Default(long Index, Excel::Range** RHS) override;

 protected:
  const char* ObjectName() const override { return "Areas"; }

 private:
  ~CAreasObject() override = default;

  Ref<CRangeObject> m_range;
};

}  // namespace gm::xl
