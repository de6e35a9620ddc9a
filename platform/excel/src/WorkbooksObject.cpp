#include "WorkbooksObject.h"

#include "WorkbookObject.h"

namespace gm::xl {

CWorkbooksObject::CWorkbooksObject(CExcelApplication* app) : m_app(app) {}

STDMETHODIMP CWorkbooksObject::get_Application(Excel::_Application** RHS) { return m_app.CopyTo(RHS); }
STDMETHODIMP CWorkbooksObject::get_Parent(IDispatch** RHS) { return m_app.CopyTo(RHS); }

STDMETHODIMP CWorkbooksObject::raw_Add(VARIANT Template, long, Excel::_Workbook** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app->IsRunning()) return FailDisconnected();
  std::optional<long> kind;
  if (!IsMissing(Template) && !(OptionalLong(Template, kind) && kind == Excel::xlWBATWorksheet)) {
    std::fprintf(stderr, "gridmere excel: Workbooks.Add from a template is not implemented\n");
    return Fail(E_NOTIMPL, u"Workbooks.Add takes no template here.");
  }
  Ref<CWorkbookObject> book;
  HRESULT hr = m_app->AddWorkbook(book);
  if (FAILED(hr)) return hr;
  return book.CopyTo(RHS);
}

STDMETHODIMP CWorkbooksObject::raw_Close(long) {
  if (!m_app->IsRunning()) return FailDisconnected();
  // Each workbook closes as Close without arguments would; a cancel stops here.
  std::vector<Ref<CWorkbookObject>> books = m_app->OpenWorkbooks();
  for (const Ref<CWorkbookObject>& book : books) {
    bool closed = false;
    HRESULT hr = book->CloseAsking(std::nullopt, {}, closed);
    if (FAILED(hr)) return hr;
    if (!closed) break;
  }
  return S_OK;
}

STDMETHODIMP CWorkbooksObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_app->IsRunning()) return FailDisconnected();
  *RHS = static_cast<long>(m_app->OpenWorkbooks().size());
  return S_OK;
}

STDMETHODIMP CWorkbooksObject::get_Item(VARIANT Index, Excel::_Workbook** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app->IsRunning()) return FailDisconnected();
  const std::vector<Ref<CWorkbookObject>>& books = m_app->OpenWorkbooks();
  std::u16string name;
  std::optional<long> number;
  VARIANT plain;
  VariantInit(&plain);
  VariantCopyInd(&plain, &Index);
  if (plain.vt == VT_BSTR && VariantText(plain, name)) {
    VariantClear(&plain);
    for (const Ref<CWorkbookObject>& book : books)
      if (SameName(book->Name(), name)) return book.CopyTo(RHS);
    return DISP_E_BADINDEX;
  }
  bool isNumber = OptionalLong(plain, number) && number;
  VariantClear(&plain);
  if (!isNumber || *number < 1 || static_cast<size_t>(*number) > books.size()) return DISP_E_BADINDEX;
  return books[static_cast<size_t>(*number) - 1].CopyTo(RHS);
}

STDMETHODIMP CWorkbooksObject::get__Default(VARIANT Index, Excel::_Workbook** RHS) { return get_Item(Index, RHS); }

STDMETHODIMP CWorkbooksObject::raw_Open(BSTR Filename, VARIANT UpdateLinks, VARIANT ReadOnly, VARIANT, VARIANT, VARIANT,
                                        VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT,
                                        long, Excel::_Workbook** RHS) {
  (void)UpdateLinks;  // the model keeps no links to other workbooks
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app->IsRunning()) return FailDisconnected();
  std::u16string path(Filename ? Filename : u"", SysStringLen(Filename));
  Ref<CWorkbookObject> book;
  HRESULT hr = m_app->OpenWorkbook(path, OptionalBool(ReadOnly, false), book);
  if (FAILED(hr)) return hr;
  return book.CopyTo(RHS);
}

}  // namespace gm::xl
