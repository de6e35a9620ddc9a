/*
 * Serves a range's areas as a one-based COM collection. It stores no list of its own: a counted
 * reference keeps the range alive, and the count, the items and the parent come from it.
 */
#include "AreasObject.h"

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

CAreasObject::CAreasObject(CRangeObject* range) : m_range(range) {}

STDMETHODIMP CAreasObject::get_Application(Excel::_Application** RHS) {
  if (!m_range->Sheet().IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_range->Sheet().Book().App(), RHS);
}
STDMETHODIMP CAreasObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_range.Get(), RHS); }

STDMETHODIMP CAreasObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = static_cast<long>(m_range->Areas().size());
  return S_OK;
}

STDMETHODIMP CAreasObject::get_Item(long Index, Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_range->Sheet().IsLive()) return FailDisconnected();
  // With three areas, 1 to 3 pass and 4 fails. Without the lower test, 0 would pass and the
  // subtraction below would wrap.
  if (Index < 1 || static_cast<size_t>(Index) > m_range->Areas().size()) return DISP_E_BADINDEX;
  return m_range->Sheet().MakeRange({m_range->Areas()[static_cast<size_t>(Index) - 1]}).CopyTo(RHS);
}

STDMETHODIMP CAreasObject::get__Default(long Index, Excel::Range** RHS) { return get_Item(Index, RHS); }

}  // namespace gm::xl
