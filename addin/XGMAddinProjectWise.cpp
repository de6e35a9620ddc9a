// The ProjectWise check before Finish and Range Import, and the installation folder.
#include <afxwin.h>
#include <tchar.h>

#include "CGridmerePWConfirmDialog.h"
#include "CXGMAddin.h"
#include "ProjectWiseConnector.h"
#include "UtiFunc.h"

namespace {

// Settles before an import which document path the table will carry, and also finds the
// installation folder and offers to save the workbook. CheckProjectWise answers IDYES to go on,
// including when no connector is present or the check itself fails; IDNO comes from a cancelled
// dialog, a refused question or a status it cannot explain. GetInstallFolder takes the registry's
// path first and the module's own folder second. Check turns failed COM results into exceptions,
// so the raw calls and the throwing wrappers end in the same catch.
constexpr const WCHAR* kProjectWiseCaption = _T("Gridmere");
constexpr const WCHAR* kUseLocalPath =
    _T("Are you sure you want to use the local path of the workbook for the imported table?");

void Check(HRESULT hr) {
  if (FAILED(hr)) throw _com_error(hr);
}

// Owned by the active window, so that window is blocked while the question is open. Closing the
// box in any way but Yes counts as no.
bool AskUseLocalPath(const CString& strQuestion) {
  return ::MessageBoxW(::GetActiveWindow(), strQuestion, kProjectWiseCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

int CXGMAddin::CheckProjectWise() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  try {
    HKEY hKey = nullptr;
    // A quick test before any COM call: if the connector's class is not registered, the import
    // goes on without a question.
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, kProjectWiseClassKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return IDYES;
    ::RegCloseKey(hKey);
    if (!m_pApplication || m_pApplication->GetWorkbooks()->GetCount() < 1) return IDYES;
    Excel::_WorkbookPtr pBook = m_pApplication->GetActiveWorkbook();
    _variant_t entry(kProjectWiseProgId);
    // If Excel does not list this add-in, Item throws, and the catch at the end lets the import go
    // on.
    Office::COMAddInPtr pAddIn = m_pApplication->GetCOMAddIns()->Item(&entry);
    IDispatchPtr pObject = pAddIn ? pAddIn->GetObject() : nullptr;
    if (!pObject || !pBook) return IDYES;
    IGridmerePWConnect* pRaw = nullptr;
    Check(pObject->QueryInterface(__uuidof(IGridmerePWConnect), reinterpret_cast<void**>(&pRaw)));
    // False means the reference from QueryInterface is taken over, not added to; it is then
    // released on every way out, exceptions included. The BSTR below is taken over likewise.
    _com_ptr_t<_com_IIID<IGridmerePWConnect, &__uuidof(IGridmerePWConnect)>> pConnector(pRaw, false);

    BSTR bstrDocument = nullptr;
    LONG nStatus = 0;
    Check(pConnector->QueryActiveDocument(&bstrDocument, &nStatus));
    _bstr_t document(bstrDocument, false);
    CString strDocument(static_cast<const WCHAR*>(document) ? static_cast<const WCHAR*>(document) : _T(""));
    CString strName(static_cast<const WCHAR*>(pBook->GetName()));

    if (nStatus == 0 && !strDocument.IsEmpty()) {
      // Saved before the dialog and the hand-back, so the file holds the current cells when the
      // connector gets the document. The save has therefore happened even if the user then
      // cancels.
      Check(pBook->Save(0));
      CGridmerePWConfirmDialog dialog;
      dialog.m_strDocument.Format(_T("Document: %s"), strName.GetString());
      dialog.DoModal();
      CString strTablePath = strDocument;
      LONG nHandBack = kProjectWiseKeep;
      bool bImport = true;
      // The dialog's choice gives two values, the hand-back code and the table's path: 1009 gives
      // 1010 and "?", 1010 gives 1010 and the document text, 1012 gives 1013 and "?". Any other
      // choice gives 1013 and no import.
      switch (dialog.m_nChoice) {
        case kProjectWiseCheckIn:
          nHandBack = kProjectWiseUpdateServerCopy;
          strTablePath = _T("?");
          break;
        case kProjectWiseUpdateServerCopy:
          nHandBack = kProjectWiseUpdateServerCopy;
          break;
        case kProjectWiseFree:
          strTablePath = _T("?");
          break;
        default:
          // Cancel: the document is handed back unchanged and nothing is imported, so
          // the connector hears of no table path either.
          bImport = false;
          break;
      }
      // Done for a cancelled dialog too, so the connector gets an answer in every case; only then
      // does the method leave or set the path.
      Check(pConnector->HandBackDocument(document, nHandBack));
      if (!bImport) return IDNO;
      Check(pConnector->SetTableDocumentPath(_bstr_t(strTablePath.GetString())));
      return IDYES;
    }

    CString strQuestion;
    if (nStatus == kProjectWiseNotOnDatasource) {
      strQuestion.Format(_T("Cannot find %s on the active ProjectWise datasource. %s"), strName.GetString(), kUseLocalPath);
    } else if (nStatus != 0 && strDocument.Left(1) == _T("*")) {
      // The star only marks the text as a message. "*File is locked." becomes "File is locked",
      // and the format then adds one full stop before the question.
      CString strMessage = strDocument;
      strMessage.TrimLeft(_T('*'));
      strMessage.TrimRight(_T('.'));
      strQuestion.Format(_T("%s. %s"), strMessage.GetString(), kUseLocalPath);
    } else {
      // Status 0 without a document text, or another status without a starred message: there is
      // nothing to ask, so the import is stopped.
      return IDNO;
    }
    if (!AskUseLocalPath(strQuestion)) return IDNO;
    // The user accepted the local path, so the table carries the workbook's full name instead of a
    // ProjectWise document.
    Check(pConnector->SetTableDocumentPath(pBook->GetFullName(0)));
    return IDYES;
  } catch (...) {
    // The check must never keep the user from importing.
    return IDYES;
  }
}

CString CXGMAddin::GetInstallFolder() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  WCHAR szPath[MAX_PATH + 1] = {};
  HKEY hKey = nullptr;
  bool bFound = false;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, _T("software\\Veltrop\\VeltropBrx\\Gridmere"), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    DWORD type = 0;
    // One character less than the zeroed buffer holds, 520 of 522 bytes, so the text ends in a
    // null even if the registry value was stored without one. A longer value makes the query fail
    // and leads to the fallback.
    DWORD size = MAX_PATH * sizeof(WCHAR);
    bFound = ::RegQueryValueExW(hKey, _T("Path"), nullptr, &type, reinterpret_cast<LPBYTE>(szPath), &size) == ERROR_SUCCESS &&
             (type == REG_SZ || type == REG_EXPAND_SZ) && szPath[0];
    ::RegCloseKey(hKey);
  }
  if (!bFound) {
    DWORD length = ::GetModuleFileNameW(AfxGetInstanceHandle(), szPath, MAX_PATH);
    // A length of MAX_PATH means the name was cut off, so it is dropped rather than used in part.
    if (length == 0 || length >= MAX_PATH) szPath[0] = 0;
  }
  WCHAR szDrive[_MAX_DRIVE] = {};
  WCHAR szDir[_MAX_DIR] = {};
  CString strFolder;
  // Keeps only drive and directory, so "C:\Apps\Tool.dll" gives "C:\Apps\". A registry value
  // naming a folder needs its closing backslash, or its last part is taken for a file name.
  if (_wsplitpath_s(szPath, szDrive, _MAX_DRIVE, szDir, _MAX_DIR, nullptr, 0, nullptr, 0) == 0) {
    strFolder = szDrive;
    strFolder += szDir;
  }
  // Callers append a file name directly. An empty folder becomes a single backslash.
  CUtiFunc::AddBackslash(strFolder);
  return strFolder;
}

void CXGMAddin::ConfirmFinish() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  try {
    if (!m_pApplication) return;
    Excel::_WorkbookPtr pBook = m_pApplication->GetActiveWorkbook();
    if (!pBook) return;
    CString strName(static_cast<const WCHAR*>(pBook->GetName()));
    // A saved workbook is asked about only when it is a temporary copy.
    if (pBook->GetSaved(0) != VARIANT_FALSE && strName.Right(4).CompareNoCase(_T(".tmp")) != 0) return;
    CString strQuestion;
    strQuestion.Format(_T("Do you want to save the changes you made to '%s'? If you don't save this workbook, the update ")
                       _T("table function will not work later."),
                       strName.GetString());
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    _bstr_t path = pBook->GetPath(0);
    // A workbook with a path has a file already and can be saved without a dialog.
    if (path.length() > 0) {
      Check(pBook->Save(0));
      return;
    }
    // Never saved: Excel's own Save As dialog (built-in dialog 145), its arguments left out.
    IDispatchPtr pApplication(m_pApplication);
    // These variants own the objects returned by the calls below, so they must live until the last
    // call is done.
    _variant_t dialogs, dialog, shown;
    LPOLESTR names[] = {const_cast<LPOLESTR>(_T("Dialogs")), const_cast<LPOLESTR>(_T("Item")), const_cast<LPOLESTR>(_T("Show"))};
    // Calls a member by name: looks up its DISPID, then invokes it with unnamed arguments.
    auto call = [](IDispatch* pTarget, LPOLESTR name, WORD flags, VARIANT* args, UINT count, VARIANT* result) {
      DISPID id = DISPID_UNKNOWN;
      Check(pTarget->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
      DISPPARAMS params{args, nullptr, count, 0};
      EXCEPINFO info{};
      HRESULT hr = pTarget->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &info, nullptr);
      // DISP_E_EXCEPTION says only that the called member failed; its own code, when given, makes
      // the later message more exact.
      if (FAILED(hr)) throw _com_error(hr == DISP_E_EXCEPTION && info.scode ? info.scode : hr);
    };
    // Returns the pointer without a new reference, so the result is valid only while the variant
    // lives.
    auto object = [](const _variant_t& value) {
      if (value.vt != VT_DISPATCH || !value.pdispVal) throw _com_error(DISP_E_TYPEMISMATCH);
      return value.pdispVal;
    };
    call(pApplication, names[0], DISPATCH_PROPERTYGET, nullptr, 0, &dialogs);
    _variant_t index(145L);
    // Both flags are passed, so the call works whether Item is exposed as a property or as a
    // method.
    call(object(dialogs), names[1], DISPATCH_PROPERTYGET | DISPATCH_METHOD, &index, 1, &dialog);
    call(object(dialog), names[2], DISPATCH_METHOD, nullptr, 0, &shown);
  } catch (const _com_error& error) {
    _bstr_t description = error.Description();
    CString strText;
    strText.Format(_T("OLE error in ConfirmFinish: %s"),
                   description.length() ? static_cast<const WCHAR*>(description) : error.ErrorMessage());
    AfxMessageBox(strText, MB_OK);
  } catch (...) {
    AfxMessageBox(_T("Unknown fatal error in ConfirmFinish."), MB_OK);
  }
}
