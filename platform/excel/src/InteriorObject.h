// The fill of a range, gathered over its cells.
#pragma once
#include "CellFormats.h"
#include "WorksheetObject.h"

namespace gm::xl {

class CInteriorObject final : public CAutomationObject<Excel::Interior> {
 public:
  CInteriorObject(IDispatch* parent, CWorksheetObject* sheet, std::vector<RangeRef> areas);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Color(VARIANT* RHS) override;
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override;
  STDMETHODIMP get_Pattern(VARIANT* RHS) override;
  STDMETHODIMP get_PatternColor(VARIANT* RHS) override;
  STDMETHODIMP get_PatternColorIndex(VARIANT* RHS) override;
  STDMETHODIMP put_ColorIndex(VARIANT RHS) override;  // FormatPuts.cpp

 protected:
  const char* ObjectName() const override { return "Interior"; }

 private:
  ~CInteriorObject() override = default;
  HRESULT Get(InteriorField field, VARIANT* RHS) const;

  Ref<IDispatch> m_parent;
  Ref<CWorksheetObject> m_sheet;
  std::vector<RangeRef> m_areas;
};

}  // namespace gm::xl
