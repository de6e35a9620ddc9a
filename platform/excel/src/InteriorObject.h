// The fill of a range, gathered over its cells.
#pragma once
#include "CellFormats.h"
#include "RangeObject.h"

namespace gm::xl {

class CInteriorObject final : public CAutomationObject<Excel::Interior> {
 public:
  explicit CInteriorObject(CRangeObject* range);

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
  HRESULT Get(InteriorField field, VARIANT* RHS);

  // The range keeps the sheet and the areas alive.
  Ref<CRangeObject> m_parent;
  CWorksheetObject* m_sheet;
  const std::vector<RangeRef>& m_areas;
  // The fill of a range of one cell.
  CCellFormatCache<CFill> m_single;
};

}  // namespace gm::xl
