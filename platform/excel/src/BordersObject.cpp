/*
 * Answers reads of border colour, style and weight for a range, either over its four edges
 * together or for one border picked by index. The collection object folds the edges into one
 * value. The border objects it hands out each remember their index and read through the same
 * GatherBorder, with a shortcut for a single cell. Values are read from the sheet's model, and
 * these reads fail as disconnected once the sheet is no longer live.
 */
#include "BordersObject.h"

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

CBordersObject::CBordersObject(CRangeObject* range) : m_parent(range), m_sheet(&range->Sheet()), m_areas(range->Areas()) {}

STDMETHODIMP CBordersObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CBordersObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

HRESULT CBordersObject::GetAll(BorderField field, VARIANT* RHS) const {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  CSame same;
  // Left, top, bottom and right, as BorderStrip maps them. GatherBorder writes v for each of these
  // indexes, which is why v can start uninitialised.
  for (long index : {7L, 8L, 9L, 10L}) {
    VARIANT v;
    GatherBorder(m_sheet->Model(), m_areas, index, field, v);
    bool more = same.Add(v);
    VariantClear(&v);
    // A false from Add ends the walk early; v is cleared before this test so that leaving the loop
    // leaks nothing.
    if (!more) break;
  }
  *RHS = same.Take();
  return S_OK;
}

STDMETHODIMP CBordersObject::get_Color(VARIANT* RHS) { return GetAll(BorderField::Color, RHS); }
STDMETHODIMP CBordersObject::get_ColorIndex(VARIANT* RHS) { return GetAll(BorderField::ColorIndex, RHS); }
STDMETHODIMP CBordersObject::get_LineStyle(VARIANT* RHS) { return GetAll(BorderField::LineStyle, RHS); }
STDMETHODIMP CBordersObject::get_Weight(VARIANT* RHS) { return GetAll(BorderField::Weight, RHS); }

STDMETHODIMP CBordersObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = 6;  // the four edges and the two diagonals
  return S_OK;
}

STDMETHODIMP CBordersObject::get_Item(enum Excel::XlBordersIndex Index, Excel::Border** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_sheet->IsLive()) return FailDisconnected();
  // Accepts 5 to 12, the indexes BorderStrip knows. GatherBorder leaves its output unwritten for
  // others, so this check also protects the later reads of the border object.
  if (Index < Excel::xlDiagonalDown || Index > Excel::xlInsideHorizontal)
    return FailProperty(u"get", u"Item", u"Borders");
  // The new object starts with one reference and CopyTo adds the caller's; the local one goes at
  // the end of the scope, leaving the caller as owner.
  auto border = MakeRef<CBorderObject>(this, static_cast<long>(Index));
  return border.CopyTo(RHS);
}

STDMETHODIMP CBordersObject::get__Default(enum Excel::XlBordersIndex Index, Excel::Border** RHS) { return get_Item(Index, RHS); }

CBorderObject::CBorderObject(CBordersObject* borders, long index)
    : m_parent(borders), m_sheet(&borders->Sheet()), m_areas(borders->Areas()), m_index(index) {}

HRESULT CBorderObject::Get(BorderField field, VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  const CWorksheet& sheet = m_sheet->Model();
  // The lambda finds a line only for one cell and indexes 5 to 10. Cell B2 with index 7 yields its
  // left line, while B2 with index 11, or any larger range, yields nullopt and goes to
  // GatherBorder.
  const std::optional<CBorderLine>& single = m_single.Get(sheet.Workbook(), [&]() -> std::optional<CBorderLine> {
    if (std::optional<CellRef> cell = SingleCell(m_areas)) return SingleCellBorder(sheet, *cell, m_index);
    return std::nullopt;
  });
  if (single) WriteBorderValue(*RHS, *single, field, sheet.Workbook().Styles().Colors());
  else GatherBorder(sheet, m_areas, m_index, field, *RHS);
  return S_OK;
}

STDMETHODIMP CBorderObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CBorderObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }
STDMETHODIMP CBorderObject::get_Color(VARIANT* RHS) { return Get(BorderField::Color, RHS); }
STDMETHODIMP CBorderObject::get_ColorIndex(VARIANT* RHS) { return Get(BorderField::ColorIndex, RHS); }
STDMETHODIMP CBorderObject::get_LineStyle(VARIANT* RHS) { return Get(BorderField::LineStyle, RHS); }
STDMETHODIMP CBorderObject::get_Weight(VARIANT* RHS) { return Get(BorderField::Weight, RHS); }

}  // namespace gm::xl
