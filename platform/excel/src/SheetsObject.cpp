#include "SheetsObject.h"

#include "ExcelApplication.h"

namespace gm::xl {

CSheetsObject::CSheetsObject(CWorkbookObject* book, bool worksheetsOnly) : m_book(book), m_worksheetsOnly(worksheetsOnly) {}

STDMETHODIMP CSheetsObject::get_Application(Excel::_Application** RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}
STDMETHODIMP CSheetsObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

STDMETHODIMP CSheetsObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_book->IsOpen()) return FailDisconnected();
  long count = 0;
  for (size_t i = 0; i < m_book->Model().SheetCount(); ++i)
    if (!m_worksheetsOnly || m_book->Model().Sheet(i).IsWorksheet()) ++count;
  *RHS = count;
  return S_OK;
}

STDMETHODIMP CSheetsObject::get_Item(VARIANT Index, IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  std::optional<size_t> index = m_book->FindSheet(Index, m_worksheetsOnly);
  if (!index) return DISP_E_BADINDEX;
  *RHS = m_book->SheetObject(*index);
  return S_OK;
}

STDMETHODIMP CSheetsObject::get__Default(VARIANT Index, IDispatch** RHS) { return get_Item(Index, RHS); }

}  // namespace gm::xl
