/*
 * Starts the Excel server, connects the add-in and opens a workbook, then takes them down in
 * reverse order. A failed Start leaves what it made in the members, and the destructor tests addin
 * and excel before using them.
 */
#include "AddinSession.h"

#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>

namespace benchsupport {

bool AddinSession::Start(const std::string& path) {
  CoInitialize(nullptr);
  gm::xl::RegisterExcelClass();  // uses the stand-in, so the linker keeps it
  IDispatch* app = nullptr;
  if (FAILED(CoCreateInstance(gm::xl::kExcelApplicationClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&app))))
    return false;
  excel = Excel::_ApplicationPtr(app);
  app->Release();
  if (FAILED(CComObject<CXGMAddin>::CreateInstance(&addin))) return false;
  // CreateInstance hands out the object with a reference count of zero; this reference is the
  // session's, given back by Release in the destructor.
  addin->AddRef();
  if (FAILED(addin->OnConnection(excel, AddInDesignerObjects::ext_cm_Startup, nullptr, nullptr))) return false;
  book = excel->GetWorkbooks()->Open(_bstr_t(gm::FromUtf8(path).c_str()));
  sheet = Excel::_WorksheetPtr(book->GetWorksheets()->GetItem(_variant_t(1L)));
  return true;
}

AddinSession::~AddinSession() {
  sheet = nullptr;
  book = nullptr;
  if (addin) {
    addin->OnDisconnection(AddInDesignerObjects::ext_dm_HostShutdown, nullptr);
    addin->Release();
  }
  if (excel) {
    excel->PutDisplayAlerts(0, VARIANT_FALSE);
    excel->Quit();
    // Cleared by hand because the member's own destructor would run only after CoUninitialize.
    excel = nullptr;
  }
  CoUninitialize();
}

}  // namespace benchsupport
