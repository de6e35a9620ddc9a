/*
 * Reports the text, length and font of a stretch of one cell's characters. The text is not stored:
 * Span fetches it from the sheet's model at each call, so count and text follow later changes of
 * the cell. Calls that need the sheet first check that it is still live and otherwise fail as
 * disconnected.
 */
#include "CharactersObject.h"

#include "CellFormats.h"
#include "ExcelApplication.h"
#include "FontObject.h"
#include "WorkbookObject.h"

namespace gm::xl {

CCharactersObject::CCharactersObject(IDispatch* parent, CWorksheetObject* sheet, CellRef cell, size_t start,
                                     std::optional<size_t> length)
    : m_parent(parent), m_sheet(sheet), m_cell(cell), m_start(start), m_length(length) {}

std::u16string CCharactersObject::Span() const {
  return CharacterText(m_sheet->Model(), m_cell, m_start, m_length ? *m_length : std::u16string::npos);
}

STDMETHODIMP CCharactersObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CCharactersObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

STDMETHODIMP CCharactersObject::get_Caption(BSTR* RHS) { return get_Text(RHS); }

STDMETHODIMP CCharactersObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  *RHS = static_cast<long>(Span().size());
  return S_OK;
}

STDMETHODIMP CCharactersObject::get_Font(Excel::Font** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  size_t length = Span().size();
  // The font object gets at least one character to cover, even when the span is empty, as in a
  // blank cell.
  auto font = MakeRef<CFontObject>(this, m_sheet.Get(), m_cell, m_start, length ? length : 1);
  return font.CopyTo(RHS);
}

STDMETHODIMP CCharactersObject::get_Text(BSTR* RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return PutText(Span(), RHS);
}

}  // namespace gm::xl
