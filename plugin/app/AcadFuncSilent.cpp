// The silent import: one table read from its stored workbook, sheet and range while
// nobody works in Excel. The add-in is asked by a synchronous request and its records
// arrive before the request returns.
#include <acutads.h>
#include <shlwapi.h>
#include <winbase.h>
#include <winuser.h>

#include "AcadFunc.h"
#include "CExcelSession.h"
#include "CGridmere.h"
#include "CSignalDlg.h"
#include "ExcelUtilsDispatch.h"
#include "GMUtiAcadLink.h"
#include "GridmereKeys.h"
#include "OptionNames.h"
#include "GridmereState.h"
#include "ProjectWise.h"
#include "UtiFunc.h"
#include "XlsRecords.h"
#include "xlslinkinfo.h"

using namespace excelutils;

namespace {

// The receiver fills the table while the scope lasts.
class CTargetScope {
 public:
  explicit CTargetScope(CGridmere& table) {
    if (CSignalDlg* pReceiver = GetSignalDlg()) pReceiver->SetTargetTable(&table);
  }
  ~CTargetScope() {
    if (CSignalDlg* pReceiver = GetSignalDlg()) pReceiver->SetTargetTable(nullptr);
  }
  CTargetScope(const CTargetScope&) = delete;
  CTargetScope& operator=(const CTargetScope&) = delete;
};

// The add-in's ShowError while a request runs; the user's value comes back on every way
// out, so a failed request does not leave error boxes switched on or off for good.
class CShowErrorScope {
 public:
  CShowErrorScope() : m_nUser(OptionNames::GetDword(OptionNames::kShowError)) {}
  ~CShowErrorScope() { OptionNames::SetDword(OptionNames::kShowError, m_nUser); }
  CShowErrorScope(const CShowErrorScope&) = delete;
  CShowErrorScope& operator=(const CShowErrorScope&) = delete;

  void Set(int nValue) const { OptionNames::SetDword(OptionNames::kShowError, nValue); }
  int User() const { return m_nUser; }

 private:
  int m_nUser;
};

// The workbook a silent import opened, closed without saving when the scope ends.
class COpenedWorkbook {
 public:
  explicit COpenedWorkbook(CExcelSession& excel) : m_excel(excel) {}
  ~COpenedWorkbook() { Close(); }
  COpenedWorkbook(const COpenedWorkbook&) = delete;
  COpenedWorkbook& operator=(const COpenedWorkbook&) = delete;

  void Take(COleDispatchDriver& workbook) {
    m_workbook = workbook;
    m_strName = GetText(m_workbook, kName);
    m_excel.Remember(m_workbook);
  }
  COleDispatchDriver& Get() { return m_workbook; }
  void Close() {
    if (!m_workbook.m_lpDispatch) return;
    try {
      static const BYTE params[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT;
      COleVariant save(static_cast<short>(0), VT_BOOL);
      COleVariant route(static_cast<short>(0), VT_BOOL);
      m_workbook.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &save, &Missing(), &route);
      m_excel.Forget(m_strName);
    } catch (CException* e) {
      e->Delete();  // the session's end closes it
    }
    m_workbook.ReleaseDispatch();
  }

 private:
  CExcelSession& m_excel;
  COleDispatchDriver m_workbook;
  CString m_strName;
};

// What the request gave: the add-in's result, or that no add-in window answers.
bool SendImportRequest(bool bRange, LRESULT& nResult) {
  const HWND hAddin = FindWindowW(nullptr, GRIDMERE_ADDIN_WINDOW_CAPTION);
  if (!hAddin) return false;
  nResult = SendMessageW(hAddin, WM_IMPORT_REQUEST, 0, bRange ? 1 : 0);
  return true;
}

void PrintNotFound(const CString& strPath, const CString& strSheet, LPCTSTR pszWhat) {
  const bool bImport = CGridmereState::ImportFlag == 1;
  if (pszWhat)
    acutPrintf(bImport ? _T("\nCannot find %s[%s]: %s. Skip it.\n") : _T("\nUnable to update. Cannot find %s[%s]: %s.\n"),
               static_cast<LPCTSTR>(strPath), static_cast<LPCTSTR>(strSheet), pszWhat);
  else
    acutPrintf(bImport ? _T("\nCannot find %s[%s]. Skip it.\n") : _T("\nUnable to update. Cannot find %s[%s].\n"),
               static_cast<LPCTSTR>(strPath), static_cast<LPCTSTR>(strSheet));
}

CString DescriptionOf(CException* e) {
  if (const auto* pDispatch = dynamic_cast<COleDispatchException*>(e); pDispatch && !pDispatch->m_strDescription.IsEmpty())
    return pDispatch->m_strDescription;
  WCHAR szText[512] = {};
  if (e->GetErrorMessage(szText, 512) && szText[0]) return szText;
  return _T("Unknown error");
}

// Opens the link's workbook; false (with its line printed) when it cannot be opened.
bool OpenLinkedWorkbook(CExcelSession& excel, const xlslinkinfo& link, const CString& strResolved,
                        COpenedWorkbook& opened) {
  if (link.WorkbookPath.Find(_T('*')) >= 0) {
    if (!OpenWorkbookOnProjectWise(excel.app.m_lpDispatch, link.WorkbookPath, 2)) return false;
    COleDispatchDriver workbook;
    GetObject(excel.app, kActiveWorkbook, workbook);
    opened.Take(workbook);
    return true;
  }
  // A path kept in a drawing may name something gone since, or a folder.
  if (GetFileAttributesW(strResolved) == INVALID_FILE_ATTRIBUTES) {
    acutPrintf(CGridmereState::ImportFlag == 1 ? _T("\nCannot find %s. Skip it.\n") : _T("\nUnable to update. Cannot find %s.\n"),
               static_cast<LPCTSTR>(strResolved));
    return false;
  }
  if (!IsWorkbookFile(strResolved)) {
    acutPrintf(_T("\n%s is not a workbook file. Skip it.\n"), static_cast<LPCTSTR>(strResolved));
    return false;
  }
  try {
    COleDispatchDriver workbook =
        OpenWorkbookFile(excel.workbooks, strResolved, COleVariant(static_cast<long>(3)), Missing());
    opened.Take(workbook);
    return true;
  } catch (CException* e) {
    acutPrintf(_T("\nCannot open %s: %s\n"), static_cast<LPCTSTR>(strResolved), static_cast<LPCTSTR>(DescriptionOf(e)));
    e->Delete();
    return false;
  }
}

// Activates the link's worksheet of the opened workbook (or of the workbook of the
// resolved file's name when Excel opened another); false when it is not there.
bool ActivateLinkedSheet(CExcelSession& excel, COpenedWorkbook& opened, const xlslinkinfo& link,
                         const CString& strResolved) {
  bool bHidden = false;
  try {
    COleDispatchDriver workbook = opened.Get();
    const CString strFileName = PathFindFileNameW(strResolved);
    if (!strResolved.IsEmpty() && strFileName.CompareNoCase(GetText(workbook, kName)) != 0) {
      static const BYTE params[] = VTS_VARIANT;
      COleVariant key(strFileName);
      LPDISPATCH object = nullptr;
      excel.workbooks.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &key);
      workbook.AttachDispatch(object);
    }
    COleDispatchDriver sheets;
    GetObject(workbook, kSheets, sheets);
    static const BYTE params[] = VTS_VARIANT;
    COleVariant key(link.Worksheet);
    LPDISPATCH object = nullptr;
    sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &key);
    COleDispatchDriver sheet(object);
    // Excel activates no hidden sheet: say so rather than that the sheet is missing.
    LONG nVisible = kSheetVisible;
    sheet.GetProperty(kVisible, VT_I4, &nVisible);
    bHidden = nVisible != kSheetVisible;
    if (!bHidden) sheet.InvokeHelper(kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  } catch (CException* e) {
    e->Delete();
    PrintNotFound(strResolved, link.Worksheet, nullptr);
    return false;
  }
  if (bHidden) {
    acutPrintf(CGridmereState::ImportFlag == 1 ? _T("\nThe worksheet %s[%s] is hidden. Skip it.\n")
                                               : _T("\nUnable to update. The worksheet %s[%s] is hidden.\n"),
               static_cast<LPCTSTR>(strResolved), static_cast<LPCTSTR>(link.Worksheet));
    return false;
  }
  acutPrintf(CGridmereState::ImportFlag == 1 ? _T("\nImporting %s[%s].\n") : _T("\nUpdating %s[%s].\n"),
             static_cast<LPCTSTR>(strResolved), static_cast<LPCTSTR>(link.Worksheet));
  return true;
}

// Selects the link's range, or with OnlyPrintArea checks that the sheet has a print
// area (without one the whole sheet is read and the option is cleared).
bool SelectLinkedRange(CExcelSession& excel, CGridmere& table, const xlslinkinfo& link) {
  COleDispatchDriver sheet;
  if (!link.Range.IsEmpty()) {
    try {
      GetObject(excel.app, kActiveSheet, sheet);
      COleDispatchDriver range;
      GetRange(sheet, link.Range, range);
      range.InvokeHelper(kSelect, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    } catch (CException* e) {
      e->Delete();
      PrintNotFound(link.WorkbookPath, link.Worksheet, link.Range);
      return false;
    }
    return true;
  }
  if (table.GetSetup().OnlyPrintArea == 0) return true;
  try {
    GetObject(excel.app, kActiveSheet, sheet);
    COleDispatchDriver pageSetup;
    GetObject(sheet, kPageSetup, pageSetup);
    if (GetText(pageSetup, kPrintArea).IsEmpty()) {
      OptionNames::SetDword(OptionNames::kOnlyPrintArea, 0, kCurrentOptionsKey);
      table.GetSetup().OnlyPrintArea = 0;
    }
  } catch (CException* e) {
    e->Delete();
    PrintNotFound(link.WorkbookPath, link.Worksheet, _T("Print Area"));
    return false;
  }
  return true;
}

// Asks the add-in for the range, once more after a failure; false (with its line) when
// both failed or no add-in answers.
bool RequestTable(const CExcelSession& excel, CGridmere& table, const xlslinkinfo& link) {
  const bool bRange = !link.Range.IsEmpty();
  const CShowErrorScope showError;
  // An error box in a hidden Excel would hold the host inside the request for ever.
  showError.Set(0);
  LRESULT nResult = 0;
  bool bAnswered = SendImportRequest(bRange, nResult);
  if (bAnswered && nResult != 0) {
    table.RemoveAll();
    showError.Set(excel.IsVisible() ? showError.User() : 0);
    bAnswered = SendImportRequest(bRange, nResult);
  }
  if (!bAnswered) {
    acutPrintf(_T("\nThe Gridmere add-in is not loaded in Excel. Skip %s[%s].\n"),
               static_cast<LPCTSTR>(link.WorkbookPath), static_cast<LPCTSTR>(link.Worksheet));
    return false;
  }
  if (nResult == 0) return true;
  acutPrintf(CGridmereState::ImportFlag == 1 ? _T("\nError: Unable to import %s[%s]: %ld. Try again later.\n")
                                             : _T("\nError: Unable to update %s[%s]: %ld. Please try again later.\n"),
             static_cast<LPCTSTR>(link.WorkbookPath), static_cast<LPCTSTR>(link.Worksheet), static_cast<long>(nResult));
  return false;
}

}  // namespace

AcDbObjectId SilentImport(CExcelSession& excel, const AcGePoint3d& point, const xlslinkinfo* pLink,
                          const GridmereSetup* pSetup, bool bDrag) {
  CGridmere table;
  if (pSetup) {
    table.GetSetup() = *pSetup;
    table.GetSetup().SaveCurrentOptions(pLink ? static_cast<LPCTSTR>(pLink->Range) : nullptr);
  }
  if (!pLink || CUtiFunc::IsEmbeddedPath(pLink->WorkbookPath)) return AcDbObjectId::kNull;
  xlslinkinfo link = *pLink;
  const bool bStore = link.WorkbookPath.Find(_T('*')) >= 0;
  const CString strResolved = bStore ? CString() : ResolveWorkbookPath(link.WorkbookPath);

  CString strFullName;
  bool bWorkingCopy = false;
  {
    const CTargetScope target(table);
    COpenedWorkbook opened(excel);
    try {
      if (!OpenLinkedWorkbook(excel, link, strResolved, opened)) return AcDbObjectId::kNull;
      if (!link.Worksheet.IsEmpty() && !ActivateLinkedSheet(excel, opened, link, strResolved))
        return AcDbObjectId::kNull;
      if (!SelectLinkedRange(excel, table, link)) return AcDbObjectId::kNull;
      if (!RequestTable(excel, table, link)) return AcDbObjectId::kNull;
      // The receiver said why it refused the range; there is nothing to draw.
      if (const CSignalDlg* pReceiver = GetSignalDlg(); pReceiver && pReceiver->IsAreaRefused())
        return AcDbObjectId::kNull;
      strFullName = GetText(opened.Get(), kFullName);
      if (bStore) bWorkingCopy = GetWorkbookPathOnProjectWise(excel.app.m_lpDispatch).Find(_T('?')) >= 0;
    } catch (CException* e) {
      if (e->IsKindOf(RUNTIME_CLASS(COleException)) || e->IsKindOf(RUNTIME_CLASS(COleDispatchException)))
        e->ReportError();
      e->Delete();
      return AcDbObjectId::kNull;
    } catch (...) {
      return AcDbObjectId::kNull;
    }
  }
  if (bStore) DeleteWorkingCopy(strFullName, bWorkingCopy);

  // A link typed without a sheet takes the sheet the add-in read, as the interactive
  // import does; the link cannot be written without one.
  if (link.Worksheet.IsEmpty()) link.Worksheet = table.GetSheetName();
  bool bNothing = false;
  const AcDbObjectId blockId = DrawTable(table, point, bDrag, &bNothing);
  if (!blockId.isNull()) LinkTableBlock(blockId, link, false);
  if (bNothing && CGridmereState::FuncState == CGridmereState::kNewImport) {
    CString strSource;
    strSource.Format(_T("%s[%s]%s"), static_cast<LPCTSTR>(link.WorkbookPath), static_cast<LPCTSTR>(link.Worksheet),
                     static_cast<LPCTSTR>(link.Range));
    ReportNothingDrawn(strSource);
  }
  return blockId;
}
