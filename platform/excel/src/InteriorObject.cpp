#include "InteriorObject.h"

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

CInteriorObject::CInteriorObject(IDispatch* parent, CWorksheetObject* sheet, std::vector<RangeRef> areas)
    : m_parent(parent), m_sheet(sheet), m_areas(std::move(areas)) {}

HRESULT CInteriorObject::Get(InteriorField field, VARIANT* RHS) const {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  const CWorksheet& sheet = m_sheet->Model();
  const CStyleTable& styles = sheet.Workbook().Styles();
  *RHS = Gather(sheet, m_areas, [&](CellRef cell) { return InteriorValue(styles.Fill(sheet.Format(cell).fill), field, styles.Colors()); });
  return S_OK;
}

STDMETHODIMP CInteriorObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CInteriorObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }
STDMETHODIMP CInteriorObject::get_Color(VARIANT* RHS) { return Get(InteriorField::Color, RHS); }
STDMETHODIMP CInteriorObject::get_ColorIndex(VARIANT* RHS) { return Get(InteriorField::ColorIndex, RHS); }
STDMETHODIMP CInteriorObject::get_Pattern(VARIANT* RHS) { return Get(InteriorField::Pattern, RHS); }
STDMETHODIMP CInteriorObject::get_PatternColor(VARIANT* RHS) { return Get(InteriorField::PatternColor, RHS); }
STDMETHODIMP CInteriorObject::get_PatternColorIndex(VARIANT* RHS) { return Get(InteriorField::PatternColorIndex, RHS); }

}  // namespace gm::xl
