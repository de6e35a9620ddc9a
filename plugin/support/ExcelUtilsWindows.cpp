// ExcelUtils' probes of Excel's windows and of the running object table.
#include <afxwin.h>
#include <objbase.h>
#include <oleacc.h>

#include "ExcelUtils.h"
#include "ExcelUtilsDispatch.h"

using namespace excelutils;

namespace {

// The caption Excel's main window wears while it is looked for.
constexpr LPCTSTR kSearchCaption = _T("{165C7FE3-BDF8-4145-A6F1-A070B5ABD129}");

}  // namespace

// Static like the drivers it describes. In this file it turns true in AttachThroughWindow, once
// the application and its active workbook have been fetched.
bool ExcelUtils::m_bAttachedThroughWindow = false;

bool ExcelUtils::ListRunningObjects(CStringArray& names) {
  IBindCtx* context = nullptr;
  IRunningObjectTable* table = nullptr;
  IEnumMoniker* monikers = nullptr;
  // The chain stops at the first failure and leaves the later pointers null, which is why each one
  // is tested before its release below.
  bool listed = SUCCEEDED(CreateBindCtx(0, &context)) && SUCCEEDED(GetRunningObjectTable(0, &table)) &&
                SUCCEEDED(table->EnumRunning(&monikers));
  if (listed) {
    IMoniker* moniker = nullptr;
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
      LPOLESTR name = nullptr;
      if (SUCCEEDED(moniker->GetDisplayName(context, nullptr, &name)) && name) names.Add(name);
      // GetDisplayName allocates the name with COM's task allocator and the caller has to free it;
      // a null pointer is ignored.
      CoTaskMemFree(name);
      moniker->Release();
    }
  }
  if (monikers) monikers->Release();
  if (table) table->Release();
  if (context) context->Release();
  return listed;
}

HWND ExcelUtils::FindExcelMainWindow() {
  if (!m_excelApp.m_lpDispatch) return nullptr;
  return Guarded<HWND>(nullptr, [&] {
    m_excelApp.SetProperty(kCaption, VT_BSTR, kSearchCaption);
    // Restored however the search ends.
    struct Restore {
      ~Restore() {
        Guarded(false, [] {
          m_excelApp.SetProperty(kCaption, VT_BSTR, _T(""));  // an empty caption is Excel's own again
          return true;
        });
      }
    } restore;
    // The caption is read back because FindWindowW compares the whole title, so it needs the text
    // that Excel now reports. The unusual caption tells this instance from other Excel windows of
    // the same class.
    CString caption = GetText(m_excelApp, kCaption);
    return FindWindowW(_T("XLMAIN"), caption);
  });
}

// A window enumeration callback: TRUE goes on to the next window, FALSE ends the search. Windows
// of another class, or without a usable object model or sheet, are passed over.
BOOL CALLBACK ExcelUtils::AttachThroughWindow(HWND hWnd, LPARAM lParam) {
  (void)lParam;
  WCHAR className[16] = {};
  if (!GetClassNameW(hWnd, className, 16) || CString(className) != _T("EXCEL7")) return TRUE;
  IDispatch* window = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_NATIVEOM), kWindowInterface, reinterpret_cast<void**>(&window))) ||
      !window)
    return TRUE;
  VARIANT sheet;
  VariantInit(&sheet);
  HRESULT hr = AutoWrap(DISPATCH_PROPERTYGET, &sheet, window, _T("ActiveSheet"), 0, nullptr);
  window->Release();
  if (FAILED(hr) || sheet.vt != VT_DISPATCH || !sheet.pdispVal) {
    VariantClear(&sheet);
    return TRUE;
  }
  bool attached = Guarded(false, [&] {
    // FALSE leaves the reference with the variant, whose VariantClear below releases it; a
    // releasing driver would release it twice.
    COleDispatchDriver worksheet(sheet.pdispVal, FALSE);
    COleDispatchDriver application;
    GetObject(worksheet, kApplication, application);
    if (!application.m_lpDispatch) return false;
    m_excelApp = application;
    GetObject(m_excelApp, kActiveWorkbook, m_workbook);
    return true;
  });
  VariantClear(&sheet);
  if (!attached) return TRUE;
  m_bAttachedThroughWindow = true;
  return FALSE;  // found: the enumeration stops
}
