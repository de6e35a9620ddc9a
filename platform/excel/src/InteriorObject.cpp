/*
 * Answers the fill properties of a range, each getter passing its own field to Get. A range of one
 * cell takes its fill from the cache in m_single; a larger one has the property gathered over the
 * cells of its areas at each call.
 */
#include "InteriorObject.h"

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

CInteriorObject::CInteriorObject(CRangeObject* range) : m_parent(range), m_sheet(&range->Sheet()), m_areas(range->Areas()) {}

HRESULT CInteriorObject::Get(InteriorField field, VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  const CWorksheet& sheet = m_sheet->Model();
  const CStyleTable& styles = sheet.Workbook().Styles();
  // The stated return type matters: without it the lambda would return a copy of the fill for each
  // cell.
  auto fillOf = [&](CellRef cell) -> const CFill& { return styles.Fill(sheet.Format(cell).fill); };
  const std::optional<CFill>& single = m_single.Get(sheet.Workbook(), [&]() -> std::optional<CFill> {
    // No value here means the range has more than one cell, which sends Get on to Gather. The
    // cache holds the whole fill, so one entry serves all five properties.
    if (std::optional<CellRef> cell = SingleCell(m_areas)) return fillOf(*cell);
    return std::nullopt;
  });
  if (single) WriteInteriorValue(*RHS, *single, field, styles.Colors());
  else *RHS = Gather(sheet, m_areas, [&](CellRef cell) { return InteriorValue(fillOf(cell), field, styles.Colors()); });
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
