/*
 * Reaches workbooks in a ProjectWise store through a COM add-in that runs inside Excel. Both
 * workbook calls first look for the connector's class in the registry, then go from Excel's add-in
 * collection to the add-in's published object and ask it for the connector interface, whose
 * members are called by fixed dispatch ids. Exceptions on that way end in a message box and an
 * empty or false result. Deleting a working copy stands apart: it needs no Excel and works on the
 * local file alone.
 */
#include "ProjectWise.h"

#include <acedads.h>
#include <afxdisp.h>
#include <comdef.h>
#include <shlwapi.h>
#include <windows.h>

#include "ExcelUtilsDispatch.h"

namespace {

constexpr LPCTSTR kConnectorClassKey = _T("CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}");
constexpr LPCTSTR kConnectorProgId = _T("GridmerePW.Connect");
// {4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}: the connector's interface.
const IID kConnectorIid = {0x4F0485EF, 0xCBC0, 0x4A33, {0x8D, 0xE9, 0x25, 0x3C, 0xF7, 0x6D, 0x5F, 0x64}};
constexpr DISPID kDocumentPath = 4;
constexpr DISPID kOpenDocument = 1;

void ShowMessage(LPCTSTR pszText) { MessageBoxW(adsw_acadMainWnd(), pszText, _T("Gridmere"), MB_OK | MB_ICONINFORMATION); }

// Only the presence of the class key is tested, so a machine without the connector is answered
// before any automation call is made.
bool IsConnectorInstalled() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kConnectorClassKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// A member of an object by its name (COMAddIn's dispatch ids are Office's own).
DISPID MemberId(IDispatch* object, LPCTSTR pszName) {
  LPOLESTR name = const_cast<LPOLESTR>(pszName);
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) AfxThrowOleException(hr);
  return id;
}

// Excel's COM add-in "GridmerePW.Connect", its published object, and on it the
// connector's interface. Null when there is no object; `supported` tells whether the
// object has the interface.
IDispatch* ConnectorOf(IDispatch* pExcel, bool& hasObject) {
  hasObject = false;
  // FALSE leaves the caller's reference to Excel alone. The drivers declared below own what they
  // wrap and release it when they go out of scope.
  COleDispatchDriver excel(pExcel, FALSE);
  LPDISPATCH addIns = nullptr;
  excel.InvokeHelper(excelutils::kComAddIns, DISPATCH_PROPERTYGET, VT_DISPATCH, &addIns, nullptr);
  COleDispatchDriver addInsDriver(addIns);
  COleVariant progId(kConnectorProgId);
  static const BYTE itemParams[] = VTS_PVARIANT;
  LPDISPATCH addIn = nullptr;
  // Looks the add-in up in the collection by its ProgID. An error that Excel reports here is
  // thrown, and ShowingFailures displays it.
  addInsDriver.InvokeHelper(excelutils::kDefault, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &addIn, itemParams,
                            static_cast<VARIANT*>(&progId));
  COleDispatchDriver addInDriver(addIn);
  if (!addIn) return nullptr;
  LPDISPATCH object = nullptr;
  addInDriver.InvokeHelper(MemberId(addIn, _T("Object")), DISPATCH_PROPERTYGET, VT_DISPATCH, &object, nullptr);
  COleDispatchDriver objectDriver(object);
  if (!object) return nullptr;
  // Set before the interface is asked for, so a caller can tell a missing object (false) from an
  // object without the interface (true with a null result).
  hasObject = true;
  IDispatch* connector = nullptr;
  // QueryInterface adds a reference that passes to the caller, so the connector outlives the
  // release of the object on return. The callers hand it to a COleDispatchDriver, which releases
  // it.
  if (FAILED(object->QueryInterface(kConnectorIid, reinterpret_cast<void**>(&connector)))) return nullptr;
  return connector;
}

// The text of an automation failure: the error object's, else the system's for its status.
CString FailureText(CException* e) {
  if (e->IsKindOf(RUNTIME_CLASS(COleDispatchException))) {
    const CString& description = static_cast<COleDispatchException*>(e)->m_strDescription;
    if (!description.IsEmpty()) return description;
  }
  // Process turns an MFC exception of any kind into a status code, for which _com_error finds the
  // system's text.
  return CString(_com_error(COleException::Process(e)).ErrorMessage());
}

CString ComErrorText(const _com_error& error) {
  _bstr_t description = error.Description();
  return !description ? CString(error.ErrorMessage()) : CString(static_cast<LPCTSTR>(description));
}

// Runs a call of the connector: a failure is shown (with pszUnknown when it is none of
// the automation's) and gives `failure`.
template <class Result, class Body>
Result ShowingFailures(LPCTSTR pszUnknown, Result failure, Body body) {
  // MFC throws pointers, so that handler must delete the exception, and only after its text has
  // been taken.
  try {
    return body();
  } catch (CException* e) {
    ShowMessage(FailureText(e));
    e->Delete();
  } catch (const _com_error& error) {
    ShowMessage(ComErrorText(error));
  } catch (...) {
    ShowMessage(pszUnknown);
  }
  return failure;
}

}  // namespace

CString GetWorkbookPathOnProjectWise(IDispatch* pExcel) {
  if (!IsConnectorInstalled() || !pExcel) return CString();
  return ShowingFailures(_T("Unknown error raised in GetWorkbookPathOnProjectWise."), CString(), [&] {
    bool hasObject = false;
    IDispatch* connector = ConnectorOf(pExcel, hasObject);
    // Without an object or its interface the workbook simply has no store path, so nothing is
    // shown.
    if (!connector) return CString();
    COleDispatchDriver driver(connector);
    CString path;
    driver.InvokeHelper(kDocumentPath, DISPATCH_PROPERTYGET, VT_BSTR, &path, nullptr);
    return path;
  });
}

bool OpenWorkbookOnProjectWise(IDispatch* pExcel, LPCTSTR pszPath, int nMode) {
  CString path(pszPath ? pszPath : _T(""));
  if (!IsConnectorInstalled()) {
    CString message;
    message.Format(_T("You need to install the component \"Gridmere for ProjectWise\" to open %s."), static_cast<LPCTSTR>(path));
    ShowMessage(message);
    return false;
  }
  // A store path holds a star, which no Windows file name can, so an ordinary file path is turned
  // away before the connector is asked.
  if (path.Find(_T('*')) < 0) {
    ShowMessage(_T("Invalid ProjectWise workbook path."));
    return false;
  }
  return ShowingFailures(_T("Unknown error raises in OpenWorkbookOnProjectWise."), false, [&] {
    bool hasObject = false;
    // A null pExcel leaves hasObject false and so ends in the same message as an add-in that
    // publishes no object.
    IDispatch* connector = pExcel ? ConnectorOf(pExcel, hasObject) : nullptr;
    if (!hasObject) {
      ShowMessage(_T("Cannot find the component \"Gridmere for ProjectWise\"."));
      return false;
    }
    if (!connector) return false;
    COleDispatchDriver driver(connector);
    static const BYTE params[] = VTS_BSTR VTS_I4 VTS_PBSTR;
    // The connector gets the address of this string and may put another in its place. Whichever
    // BSTR is here after the call is freed, both on the normal path and before the rethrow.
    BSTR error = SysAllocString(_T(""));
    long opened = 0;
    try {
      driver.InvokeHelper(kOpenDocument, DISPATCH_METHOD, VT_I4, &opened, params, path, static_cast<long>(nMode), &error);
    } catch (...) {
      SysFreeString(error);
      throw;
    }
    // SysStringLen gives 0 for a null BSTR, so a string the connector cleared becomes an empty
    // text, and a failure is then reported as "Unknown error."
    CString errorText(error, static_cast<int>(SysStringLen(error)));
    SysFreeString(error);
    if (opened == 0) {
      CString message;
      message.Format(_T("Cannot open %s: %s"), static_cast<LPCTSTR>(path),
                     errorText.IsEmpty() ? _T("Unknown error.") : static_cast<LPCTSTR>(errorText));
      ShowMessage(message);
      return false;
    }
    return true;
  });
}

namespace {

bool IsBelowTempFolder(LPCTSTR pszPath) {
  WCHAR szTemp[MAX_PATH] = {};
  WCHAR szFull[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, szTemp);
  // GetTempPathW returns 0 on failure and the size it needs when the buffer is too small. Without
  // a usable folder the answer is no, which keeps the file.
  if (n == 0 || n >= MAX_PATH || !pszPath || !PathCanonicalizeW(szFull, pszPath)) return false;
  CString strFolder(szTemp);
  strFolder.Replace(_T('/'), _T('\\'));
  if (strFolder.Right(1) != _T("\\")) strFolder += _T("\\");
  CString strFile(szFull);
  strFile.Replace(_T('/'), _T('\\'));
  return strFile.GetLength() > strFolder.GetLength() && strFile.Left(strFolder.GetLength()).CompareNoCase(strFolder) == 0;
}

}  // namespace

void DeleteWorkingCopy(LPCTSTR pszPath, bool bMarked) {
  // A null path, a missing file and a folder all fail the file test, so they end in the trace
  // line.
  const DWORD nAttributes = pszPath ? GetFileAttributesW(pszPath) : INVALID_FILE_ATTRIBUTES;
  const bool bFile = nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (bMarked && bFile && IsBelowTempFolder(pszPath)) {
    DeleteFileW(pszPath);
    return;
  }
  CString strLine;
  strLine.Format(_T("Gridmere: %s is not a working copy of the ProjectWise connector; it is kept.\n"), pszPath);
  OutputDebugStringW(strLine);
}
