/*
 * Runs one Excel from start to quit. Start must succeed before workbooks are opened; those passed
 * to Remember are noted by name, and CloseAndQuit finds them again by that name. Forget takes a
 * name off the list, so that workbook is no longer closed here.
 */
#include "CExcelSession.h"

#include <shlwapi.h>
#include <winbase.h>

#include "ExcelUtilsDispatch.h"
#include "GridmereState.h"

using namespace excelutils;

namespace {

// Asks for the module that contains this function, so the result is the plug-in's folder and not
// the host program's. The reference count is left unchanged, so nothing has to be freed. A failed
// or cut-off path gives an empty string.
CString ModuleFolder() {
  HMODULE hModule = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModuleFolder), &hModule);
  WCHAR szPath[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(hModule, szPath, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return CString();
  PathRemoveFileSpecW(szPath);
  PathAddBackslashW(szPath);
  return szPath;
}

}  // namespace

bool CExcelSession::Start(bool bVisible, SCODE& sc) {
  COleException error;
  if (!app.CreateDispatch(_T("Excel.Application"), &error)) {
    sc = error.m_sc;
    return false;
  }
  m_bVisible = bVisible;
  app.SetProperty(kVisible, VT_BOOL, bVisible ? TRUE : FALSE);
  if (!bVisible) app.SetProperty(kDisplayAlerts, VT_BOOL, FALSE);
  GetObject(app, kWorkbooks, workbooks);
  // The version is a text such as "16.0"; _wtoi stops at the point and gives 16.
  CGridmereState::ExcelMajorVersion = _wtoi(GetText(app, kVersion));
  return true;
}

void CExcelSession::OpenStartWorkbook(int nLastVersion) {
  if (CGridmereState::ExcelMajorVersion > nLastVersion) return;
  const CString strStart = ModuleFolder() + _T("gm_start.xla");
  if (!PathFileExistsW(strStart)) return;
  COleDispatchDriver start = OpenWorkbookFile(workbooks, strStart, Missing(), Missing());
  Remember(start);
}

void CExcelSession::Remember(COleDispatchDriver& workbook) { opened.push_back(GetText(workbook, kName)); }

void CExcelSession::Forget(const CString& strName) { std::erase(opened, strName); }

void CExcelSession::CloseAndQuit() {
  // The references are released at the end, so a second call, or one without a started Excel, does
  // nothing.
  if (!app.m_lpDispatch) return;
  try {
    app.SetProperty(kDisplayAlerts, VT_BOOL, FALSE);
    for (const CString& strName : opened) {
      // Each workbook has its own handler, so one the user has closed does not keep the rest from
      // being closed.
      try {
        static const BYTE params[] = VTS_VARIANT;
        COleVariant key(strName);
        LPDISPATCH object = nullptr;
        workbooks.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &key);
        COleDispatchDriver workbook(object);
        static const BYTE closeParams[] = VTS_VARIANT;
        // SaveChanges is given as false, which drops changes without a question.
        COleVariant save(static_cast<short>(0), VT_BOOL);
        workbook.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, closeParams, &save);
      } catch (CException* e) {
        e->Delete();  // closed already
      }
    }
    opened.clear();
    app.SetProperty(kDisplayAlerts, VT_BOOL, TRUE);
  } catch (CException* e) {
    e->Delete();
  }
  // Quit is tried even when the closing above failed.
  try {
    app.InvokeHelper(kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  } catch (CException* e) {
    e->Delete();
  }
  // Excel's process can stay alive while references to it are held, so both are let go here.
  workbooks.ReleaseDispatch();
  app.ReleaseDispatch();
}

COleDispatchDriver OpenWorkbookFile(COleDispatchDriver& workbooks, LPCTSTR pszPath, const COleVariant& updateLinks,
                                    const COleVariant& notify) {
  // Arguments go by position: Notify is the eleventh, so eight placeholders stand between
  // UpdateLinks and it. The returned driver owns the workbook reference and releases it.
  static const BYTE params[] = VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
      VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
  const COleVariant& m = Missing();
  LPDISPATCH opened = nullptr;
  workbooks.InvokeHelper(kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, params, pszPath, &updateLinks, &m, &m, &m, &m,
                         &m, &m, &m, &m, &notify);
  return COleDispatchDriver(opened);
}
