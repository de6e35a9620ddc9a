// ExcelUtils: the late-bound connection to Excel through three dispatch drivers.
#include "ExcelUtils.h"

#include "ExcelUtilsDispatch.h"

#include <afxwin.h>
#include <comdef.h>
#include <winbase.h>
#include <winuser.h>

using namespace excelutils;

// These drivers are the state shared by the whole class, each holding one COM reference.
// AttachActiveExcel or StartExcel fills m_excelApp first; the workbook and then the worksheet are
// reached through it.
COleDispatchDriver ExcelUtils::m_excelApp;
COleDispatchDriver ExcelUtils::m_workbook;
COleDispatchDriver ExcelUtils::m_worksheet;
int ExcelUtils::m_nExcelVersion = 0;

void ExcelUtils::ReportOleException(SCODE sc) {
  LPWSTR text = nullptr;
  // The system allocates the text, so it must go back through LocalFree. Inserts are ignored
  // because no arguments are passed for them. An unknown status gives length 0 and leads to the
  // fallback message.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(sc), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (length && text) {
    AfxMessageBox(text, MB_ICONINFORMATION);
  } else {
    CString message;
    message.Format(_T("\n%s(%d): OLE Execption caught: SCODE = %x"), _T("ExcelUtils"), __LINE__, static_cast<unsigned>(sc));
    AfxMessageBox(message, MB_ICONINFORMATION);
  }
  if (text) LocalFree(text);
}

void excelutils::ReportFailure(const CException* e) {
  // A dispatch exception can carry the server's own description, which tells the user more than a
  // status text. Without one, Process reduces the exception to a status code. The exception is not
  // deleted here; it stays with the caller.
  if (e->IsKindOf(RUNTIME_CLASS(COleDispatchException))) {
    const CString& strDescription = static_cast<const COleDispatchException*>(e)->m_strDescription;
    if (!strDescription.IsEmpty()) {
      AfxMessageBox(strDescription, MB_ICONINFORMATION);
      return;
    }
  }
  ExcelUtils::ReportOleException(COleException::Process(e));
}

void ExcelUtils::ReleaseExcel() {
  // Released from the worksheet up to the application. The version goes back to 0, so a number
  // read from one Excel is not taken for that of the next.
  m_worksheet.ReleaseDispatch();
  m_workbook.ReleaseDispatch();
  m_excelApp.ReleaseDispatch();
  m_nExcelVersion = 0;
}

bool ExcelUtils::AttachActiveExcel(bool bMakeVisible, LPCTSTR pszWorkbook, long nUpdateLinks, long nReadOnly) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(_T("Excel.Application"), &clsid))) return false;
  // The old connection is dropped only once the program id is known to be registered. After this
  // point a failure leaves the drivers empty.
  ReleaseExcel();
  IUnknown* unknown = nullptr;
  if (FAILED(GetActiveObject(clsid, nullptr, &unknown)) || !unknown) return false;
  IDispatch* dispatch = nullptr;
  HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  // QueryInterface added a reference of its own, so the first one is released whether or not the
  // query succeeded. AttachDispatch then takes over the dispatch reference without adding another.
  unknown->Release();
  if (FAILED(hr) || !dispatch) return false;
  m_excelApp.AttachDispatch(dispatch);
  return Guarded(false, [&] {
    BOOL visible = FALSE;
    m_excelApp.GetProperty(kVisible, VT_BOOL, &visible);
    if (bMakeVisible && !visible) m_excelApp.SetProperty(kVisible, VT_BOOL, TRUE);
    // _wtoi stops at the first character that is no digit, so "16.0" gives 16.
    m_nExcelVersion = _wtoi(GetText(m_excelApp, kVersion));
    if (pszWorkbook && *pszWorkbook) {
      OpenWorkbook(pszWorkbook, nUpdateLinks, nReadOnly);
      // ReleaseExcel emptied m_workbook, so a pointer here means OpenWorkbook has just succeeded.
      // Its failure does not undo the attachment: the result is still true, with no workbook or
      // worksheet set.
      if (m_workbook.m_lpDispatch) GetObject(m_workbook, kActiveSheet, m_worksheet);
    } else {
      COleDispatchDriver workbooks;
      GetObject(m_excelApp, kWorkbooks, workbooks);
      // Without an open workbook there is no active one to ask for; both drivers then stay empty.
      if (GetCount(workbooks) > 0) {
        GetObject(m_excelApp, kActiveWorkbook, m_workbook);
        GetObject(m_workbook, kActiveSheet, m_worksheet);
      }
    }
    return true;
  });
}

bool ExcelUtils::StartExcel(bool bMakeVisible) {
  ReleaseExcel();
  COleException error;
  if (!m_excelApp.CreateDispatch(_T("Excel.Application"), &error)) {
    ReportOleException(error.m_sc);
    return false;
  }
  return Guarded(false, [&] {
    BOOL visible = FALSE;
    m_excelApp.GetProperty(kVisible, VT_BOOL, &visible);
    if (bMakeVisible && !visible) {
      m_excelApp.SetProperty(kVisible, VT_BOOL, TRUE);
      // The version is read only when Excel is made visible here; otherwise m_nExcelVersion stays
      // 0 after a start.
      m_nExcelVersion = _wtoi(GetText(m_excelApp, kVersion));
      if (m_nExcelVersion > 11) {
        // Bringing Excel to the front is a courtesy; an Excel without Hwnd is fine.
        try {
          long hwnd = 0;
          m_excelApp.GetProperty(kHwnd, VT_I4, &hwnd);
          // The cast through uint32_t widens the handle with zeros. 0x80001234 is negative as a
          // long and would otherwise gain a leading FFFFFFFF in a 64-bit build.
          if (hwnd) SetForegroundWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(hwnd))));
        } catch (CException* e) {
          // Caught here so that the failure does not reach Guarded and turn a successful start
          // into false.
          e->Delete();
        }
      }
    }
    return true;
  });
}

// Only m_workbook changes here. m_worksheet keeps its earlier sheet until ActivateWorksheet,
// UseActiveSheet or AttachActiveExcel sets it.
bool ExcelUtils::OpenWorkbook(LPCTSTR pszPath, long nUpdateLinks, long nReadOnly) {
  if (!pszPath || !*pszPath) return false;
  WCHAR name[_MAX_FNAME], extension[_MAX_EXT];
  _wsplitpath(pszPath, nullptr, nullptr, name, extension);
  CString fileName = CString(name) + extension;
  return Guarded(false, [&] {
    COleDispatchDriver workbooks;
    GetObject(m_excelApp, kWorkbooks, workbooks);
    const long count = GetCount(workbooks);
    // Excel's collections count from 1, so the last index equals the count.
    for (long index = 1; index <= count; ++index) {
      COleDispatchDriver workbook;
      GetItem(workbooks, index, workbook);
      // The full name is compared before the file name because the wanted workbook matches both.
      // The other way round, reopening it would be refused as a name clash.
      if (GetText(workbook, kFullName).CompareNoCase(pszPath) == 0) {
        // The open workbook becomes Excel's active one too, so that the worksheets
        // looked up next are this workbook's.
        workbook.InvokeHelper(kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
        // The assignment adds a reference, so the workbook outlives the local driver.
        m_workbook = workbook;
        return true;
      }
      if (GetText(workbook, kName).CompareNoCase(fileName) == 0) {
        CString message;
        message.Format(_T("A document with the name '%s' is already open. You cannot open two documents with the same name, ")
                       _T("even if the documents are in different folders.\nTo open the second document, either close the ")
                       _T("document that's currently open, or rename one of the documents."),
                       static_cast<LPCTSTR>(fileName));
        AfxMessageBox(message, MB_OK);
        return false;
      }
    }
    // InvokeHelper reads its variable arguments by this list, so the two must agree in number and
    // kind: one text and twelve variants, of which two are given and ten are missing.
    static const BYTE params[] = VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
        VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
    COleVariant updateLinks(static_cast<LONG>(nUpdateLinks)), readOnly(static_cast<LONG>(nReadOnly));
    const COleVariant& missing = Missing();
    LPDISPATCH opened = nullptr;
    workbooks.InvokeHelper(kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, params, pszPath, &updateLinks, &readOnly, &missing,
                           &missing, &missing, &missing, &missing, &missing, &missing, &missing, &missing, &missing);
    // The driver takes over the returned reference and releases the workbook it held before.
    m_workbook.AttachDispatch(opened);
    return true;
  });
}

bool ExcelUtils::AddWorkbook() {
  return Guarded(false, [&] {
    COleDispatchDriver workbooks;
    GetObject(m_excelApp, kWorkbooks, workbooks);
    static const BYTE params[] = VTS_VARIANT;
    LPDISPATCH added = nullptr;
    workbooks.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &added, params, &Missing());
    // As in OpenWorkbook, the new workbook replaces the current one while m_worksheet is left
    // alone.
    m_workbook.AttachDispatch(added);
    return true;
  });
}

bool ExcelUtils::UseActiveSheet() {
  if (!m_excelApp.m_lpDispatch) {
    AfxMessageBox(_T("Failed to get an instance of Excel!"), MB_OK);
    return false;
  }
  return Guarded(false, [&] {
    COleDispatchDriver workbooks;
    GetObject(m_excelApp, kWorkbooks, workbooks);
    if (GetCount(workbooks) == 0) {
      static const BYTE params[] = VTS_VARIANT;
      LPDISPATCH added = nullptr;
      workbooks.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &added, params, &Missing());
      // The new workbook is fetched again through ActiveWorkbook when m_workbook is empty, so this
      // extra reference is given back at once.
      if (added) added->Release();
    }
    // A workbook chosen earlier is kept, even if another one is active in Excel.
    if (!m_workbook.m_lpDispatch) GetObject(m_excelApp, kActiveWorkbook, m_workbook);
    GetObject(m_workbook, kActiveSheet, m_worksheet);
    return true;
  });
}

bool ExcelUtils::ActivateWorksheet(LPCTSTR pszName) {
  if (!pszName || !*pszName) return false;
  return Guarded(false, [&] {
    // The current workbook's sheets: Excel's active workbook may be another one.
    if (!m_workbook.m_lpDispatch) GetObject(m_excelApp, kActiveWorkbook, m_workbook);
    COleDispatchDriver worksheets, worksheet;
    GetObject(m_workbook, kWorksheets, worksheets);
    // A name that is not found gives false without a message, and m_worksheet stays as it was.
    if (!FindByName(worksheets, pszName, worksheet)) return false;
    ShowAndActivate(worksheet);
    return true;
  });
}

void ExcelUtils::ShowAndActivate(COleDispatchDriver& worksheet) {
  m_worksheet = worksheet;
  // Excel refuses to activate a hidden sheet, so it is shown first.
  m_worksheet.SetProperty(kVisible, VT_I4, 1L);
  m_worksheet.InvokeHelper(kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

// An empty sheet or range ends the work early with success. The order matters: a range can be
// selected only on the active sheet, which ActivateWorksheet provides.
bool ExcelUtils::OpenAndSelect(LPCTSTR pszPath, LPCTSTR pszSheet, LPCTSTR pszRange, long nUpdateLinks, long nReadOnly) {
  if (!pszPath || !*pszPath || !OpenWorkbook(pszPath, nUpdateLinks, nReadOnly)) return false;
  if (!pszSheet || !*pszSheet) return true;
  if (!ActivateWorksheet(pszSheet)) return false;
  if (!pszRange || !*pszRange) return true;
  return Guarded(false, [&] {
    COleDispatchDriver range;
    GetRange(m_worksheet, pszRange, range);
    range.InvokeHelper(kSelect, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    return true;
  });
}

CString ExcelUtils::GetExcelVersion() {
  bool started = false;
  // This replaces the shared connection: when attaching succeeds, the drivers afterwards hold the
  // running Excel with its active workbook and sheet.
  if (!AttachActiveExcel(false, nullptr, 1, 0)) {
    if (!StartExcel(false)) return CString();
    started = true;
  }
  CString version = Guarded(CString(), [&] { return GetText(m_excelApp, kVersion); });
  // Only an Excel started here is quit. Quit needs m_excelApp, so the release comes after it.
  if (started) {
    Guarded(false, [&] {
      m_excelApp.InvokeHelper(kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
      return true;
    });
    ReleaseExcel();
  }
  return version;
}

bool ExcelUtils::GetDocumentProperty(COleDispatchDriver& workbook, LPCTSTR pszName, COleVariant& value) {
  COleDispatchDriver book;
  // The reference moves into book, which releases it on each way out; the caller's driver is empty
  // afterwards. A caller that still needs its workbook must pass a copy.
  book.AttachDispatch(workbook.DetachDispatch());
  try {
    COleDispatchDriver properties;
    GetObject(book, kBuiltinDocumentProperties, properties);
    static const BYTE params[] = VTS_VARIANT;
    COleVariant name(pszName);
    LPDISPATCH object = nullptr;
    // The collection's default member, called with a name, gives the property object; that
    // object's default member, called without arguments, gives the value.
    properties.InvokeHelper(kDefault, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &name);
    COleDispatchDriver property(object);
    property.InvokeHelper(kDefault, DISPATCH_PROPERTYGET, VT_VARIANT, static_cast<VARIANT*>(&value), nullptr);
    return true;
  } catch (CException* e) {
    // Failures are swallowed here instead of going through Guarded, so an unreadable property
    // gives false without a message box.
    e->Delete();
  } catch (const _com_error&) {
  }
  return false;
}

bool ExcelUtils::GetLastSaveTime(COleDispatchDriver& workbook, COleDateTime& date) {
  date = COleDateTime::GetCurrentTime();
  const bool read = Guarded(false, [&] {
    if (GetText(workbook, kPath).IsEmpty()) return true;  // never saved: now
    // GetDocumentProperty empties the driver it is given. The copy holds its own reference, so the
    // caller's workbook stays attached.
    COleDispatchDriver copy(workbook);
    COleVariant value;
    if (!GetDocumentProperty(copy, _T("Last Save Time"), value)) return false;
    if (value.vt == VT_DATE) {
      date = COleDateTime(value.date);
      return true;
    }
    COleVariant converted;
    // A value of another type, such as a text, still counts if the system can convert it to a
    // date.
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_DATE))) return false;
    date = COleDateTime(converted.date);
    return true;
  });
  // A failure is reported as one: no valid date, not the current time.
  if (!read) {
    date = COleDateTime(0.0);
    // 0.0 is a valid date in itself, so the status has to be set separately to mark the failure.
    date.SetStatus(COleDateTime::invalid);
  }
  return read;
}
