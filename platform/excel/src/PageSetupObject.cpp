/*
 * Answers the page setup properties of a worksheet from the sheet's model. The object holds a
 * reference to its sheet, and the getters that go through the sheet to its book or model first
 * check that it is still live.
 */
#include "PageSetupObject.h"

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

CPageSetupObject::CPageSetupObject(CWorksheetObject* sheet) : m_sheet(sheet) {}

STDMETHODIMP CPageSetupObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CPageSetupObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_sheet.Get(), RHS); }

STDMETHODIMP CPageSetupObject::get_PrintArea(BSTR* RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return PutText(m_sheet->Model().PrintAreaText(), RHS);
}

STDMETHODIMP CPageSetupObject::get_PrintGridlines(VARIANT_BOOL* RHS) {
  // Checked here because this getter writes through RHS itself.
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  *RHS = m_sheet->Model().PrintGridlines() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

}  // namespace gm::xl
