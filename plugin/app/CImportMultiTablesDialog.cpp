/*
 * Lets the user collect workbook, worksheet and range items for an import of several tables. The
 * list control itself holds the items: RowItem and SetRowItem translate between a row and an item,
 * and there is no second copy to keep in step. Additions, removals and edits are carried to the
 * registry as they happen, so the list comes back the next time whether or not the dialog ended
 * with OK. InsertItems is the common way in for stored, typed and loaded items and keeps
 * duplicates out. OnOK turns the rows into m_links for the caller.
 */
#include "CImportMultiTablesDialog.h"

#include <afxdlgs.h>
#include <shlwapi.h>

#include "../res/resource.h"
#include "CRegistry.h"
#include "ExcelUtils.h"
#include "ExcelUtilsDispatch.h"
#include "GridmereProduct.h"
#include "MultiImportListStore.h"

#include <unordered_set>

namespace {

const WCHAR* const kDuplicate = _T("There is already an item with the same workbook, worksheet and range in the list.");
const WCHAR* const kNotKept = _T("Some items of the list could not be kept in the registry.");
const WCHAR* const kListFilter = _T("Excel File List (*.gmxls)|*.gmxls|All Files (*.*)|*.*||");
// Workbooks.Open's UpdateLinks: external and remote references updated.
constexpr long kUpdateAllLinks = 3;

void Inform(CWnd* pOwner, LPCTSTR pszText) { ::MessageBoxW(pOwner->GetSafeHwnd(), pszText, kMessageCaption, MB_OK | MB_ICONINFORMATION); }

// The formatted item is the value's name and the data stays empty. An item can therefore not be
// changed in place: an edit deletes the old value and writes a new one.
BOOL WriteItemValue(const CMultiImportItem& item) {
  return CRegistry::SetString(kMultiImportListKey, FormatMultiImportItem(item), _T(""));
}

// Why a list file is not loaded; the list stays as it was.
CString RefusedListText(ListFileStatus status, LPCTSTR pszPath, const CMultiImportListFile& file) {
  // Shifting by 20 bits turns bytes into MB for the message: a limit of 4194304 bytes would read
  // as 4.
  CString strText;
  if (status == ListFileStatus::kLongLine)
    strText.Format(_T("Line %d of %s is longer than the %d characters an item may have. The list is unchanged."),
                   file.nLongLine, pszPath, kMaxListLineLength);
  else if (status == ListFileStatus::kTooLarge)
    strText.Format(_T("%s is larger than the %d MB a list of workbooks may have. The list is unchanged."), pszPath,
                   static_cast<int>(kMaxListFileBytes >> 20));
  else
    strText.Format(_T("%s is not a list of workbooks. The list is unchanged."), pszPath);
  return strText;
}


}  // namespace

IMPLEMENT_DYNAMIC(CImportMultiTablesDialog, CDialog)

BEGIN_MESSAGE_MAP(CImportMultiTablesDialog, CDialog)
ON_BN_CLICKED(IDC_MI_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_MI_ADD, OnAdd)
ON_BN_CLICKED(IDC_MI_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_MI_SAVE_LIST, OnSaveList)
ON_BN_CLICKED(IDC_MI_LOAD_LIST, OnLoadList)
ON_MESSAGE(WM_EDITLIST_BEGIN, OnBeginEdit)
ON_MESSAGE(WM_EDITLIST_COMMIT, OnEndEdit)
END_MESSAGE_MAP()

CImportMultiTablesDialog::CImportMultiTablesDialog(CWnd* pParent) : CDialog(IDD_IMPORT_MULTI_TABLES, pParent) {}

// The worksheet combo is bound as a control only, so its text is not part of UpdateData; OnAdd
// fetches it separately.
void CImportMultiTablesDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MI_LIST, m_list);
  DDX_Text(pDX, IDC_MI_WORKBOOK, m_strWorkbook);
  DDX_Control(pDX, IDC_MI_WORKSHEET, m_cbWorksheet);
  DDX_Text(pDX, IDC_MI_RANGE, m_strRange);
}

BOOL CImportMultiTablesDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_LABELTIP | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT |
                          LVS_EX_GRIDLINES);
  m_list.InsertColumn(0, _T("Workbook"), LVCFMT_LEFT, 200);
  m_list.InsertColumn(1, _T("Worksheet"), LVCFMT_LEFT, 120);
  m_list.InsertColumn(2, _T("Range"), LVCFMT_LEFT, 80);
  // These items come from the registry, so they are not written back to it.
  InsertItems(ReadStoredMultiImportList(), false);
  return TRUE;
}

CMultiImportItem CImportMultiTablesDialog::RowItem(int nRow) const {
  return CMultiImportItem{m_list.GetItemText(nRow, 0), m_list.GetItemText(nRow, 1), m_list.GetItemText(nRow, 2)};
}

void CImportMultiTablesDialog::SetRowItem(int nRow, const CMultiImportItem& item) {
  m_list.SetItemText(nRow, 0, item.Workbook);
  m_list.SetItemText(nRow, 1, item.Worksheet);
  m_list.SetItemText(nRow, 2, item.Range);
}

// Returns how many rows were added. With pInserted the caller also gets exactly those items,
// without the skipped duplicates.
int CImportMultiTablesDialog::InsertItems(const std::vector<CMultiImportItem>& items, bool bWriteRegistry,
                                          std::vector<CMultiImportItem>* pInserted) {
  // A set of the rows' keys: a long list file is checked in one pass, not row by row.
  std::unordered_set<std::u16string> keys;
  const int nRows = m_list.GetItemCount();
  for (int i = 0; i < nRows; ++i) keys.insert(MultiImportItemKey(RowItem(i)));
  int nInserted = 0;
  bool bWriteFailed = false;
  for (const CMultiImportItem& item : items) {
    // The insertion fails for a key that is already known, from a row or from earlier in the same
    // batch. With B on the list, the items A, B, A add one row and return 1.
    if (!keys.insert(MultiImportItemKey(item)).second) continue;
    const int nRow = m_list.InsertItem(m_list.GetItemCount(), item.Workbook);
    if (nRow < 0) break;
    m_list.SetItemText(nRow, 1, item.Worksheet);
    m_list.SetItemText(nRow, 2, item.Range);
    ++nInserted;
    if (pInserted) pInserted->push_back(item);
    // A failed write keeps the row and is only remembered, so a long batch ends with one message
    // instead of one per item.
    if (bWriteRegistry && !WriteItemValue(item)) bWriteFailed = true;
  }
  if (bWriteFailed) Inform(this, kNotKept);
  return nInserted;
}

void CImportMultiTablesDialog::EnableWorkbookControls(BOOL bEnable) {
  for (int nId : {IDC_MI_BROWSE, IDC_MI_WORKBOOK, IDC_MI_RANGE, IDC_MI_WORKSHEET})
    if (CWnd* pControl = GetDlgItem(nId)) pControl->EnableWindow(bEnable);
}

void CImportMultiTablesDialog::OnBrowse() {
  CFileDialog dlg(TRUE, _T("*.xls;*.xlsx"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  _T("Microsoft Excel Files(*.xls;*.xlsx)|*.xls;*.xlsx|All Files(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK) return;
  m_strWorkbook = dlg.GetPathName();
  // The range belonged to the workbook chosen before, so it is cleared together with the old
  // worksheet names.
  m_strRange.Empty();
  UpdateData(FALSE);
  // The workbook fields stay disabled while Excel is being read, so the path cannot be edited
  // under the running query. ReadWorksheets catches the MFC exceptions of its sheet loop, so the
  // controls are enabled again after such a failure.
  EnableWorkbookControls(FALSE);
  m_cbWorksheet.ResetContent();
  m_cbWorksheet.SetWindowText(_T(""));
  ReadWorksheets(m_strWorkbook);
  EnableWorkbookControls(TRUE);
}

// Fills the worksheet combo with the names from the workbook. A running Excel is tried first and a
// new one is started only if none can be attached. Failure leaves the combo empty or partly
// filled, and the user can still type a name.
void CImportMultiTablesDialog::ReadWorksheets(const CString& strWorkbook) {
  using namespace excelutils;
  // ExcelUtils reports its own failures (no Excel to start, a workbook that does not
  // open); what fails while the sheets are read is reported here.
  bool bOpen = false;
  if (ExcelUtils::AttachActiveExcel(true, strWorkbook, kUpdateAllLinks, 0))
    bOpen = ExcelUtils::m_workbook.m_lpDispatch != nullptr;  // else the workbook did not open there
  else
    bOpen = ExcelUtils::StartExcel(true) && ExcelUtils::OpenWorkbook(strWorkbook, kUpdateAllLinks, 0);
  if (bOpen && ExcelUtils::UseActiveSheet()) {
    try {
      COleDispatchDriver worksheets;
      GetObject(ExcelUtils::m_workbook, kWorksheets, worksheets);
      const long nCount = GetCount(worksheets);
      // The Worksheets collection counts from 1, so with three sheets the indexes are 1, 2 and 3.
      for (long i = 1; i <= nCount; ++i) {
        COleDispatchDriver worksheet;
        GetItem(worksheets, i, worksheet);
        LONG nVisible = 0;
        worksheet.GetProperty(kVisible, VT_I4, &nVisible);
        // Hidden sheets are left out, as their visibility differs from kSheetVisible.
        if (nVisible == kSheetVisible) m_cbWorksheet.AddString(GetText(worksheet, kName));
      }
    } catch (CException* e) {
      CString strMessage;
      strMessage.Format(_T("Failed to read the worksheets of %s: %s."), static_cast<LPCTSTR>(strWorkbook),
                        static_cast<LPCTSTR>(DescribeException(e)));
      e->Delete();
      Inform(this, strMessage);
    }
  }
  // Reached on success, on a failed open and after a caught exception. The sheet objects were
  // local to the try block, so they are already gone when Excel is released.
  ExcelUtils::ReleaseExcel();
}

void CImportMultiTablesDialog::OnAdd() {
  if (!UpdateData(TRUE)) return;
  CString strMessage;
  // A star would break the stored form, in which it separates the fields, so it is reported like a
  // file that does not exist.
  if (m_strWorkbook.Find(_T('*')) >= 0 || !PathFileExistsW(m_strWorkbook)) {
    strMessage.Format(_T("Cannot find %s."), static_cast<LPCTSTR>(m_strWorkbook));
    Inform(this, strMessage);
    return;
  }
  CString strWorksheet;
  m_cbWorksheet.GetWindowText(strWorksheet);
  const int nSpace = strWorksheet.Find(_T(' '));
  // Find gives the first space's position: 0 for " Data", -1 for a name without spaces.
  if (nSpace == 0) {
    AfxMessageBox(_T("Invalid worksheet. There is a leading whitespace in the worksheet name. Please remove it and try ")
                  _T("to add the worksheet again."),
                  MB_OK);
    return;
  }
  // The test for an empty name is needed because both sides would then be -1, and a blank field
  // would be reported as having a trailing space.
  if (!strWorksheet.IsEmpty() && nSpace == strWorksheet.GetLength() - 1) {
    AfxMessageBox(_T("Invalid worksheet. There is a trailing whitespace in the worksheet name. Please remove it and ")
                  _T("try to add the worksheet again."),
                  MB_OK);
    return;
  }
  strWorksheet.Trim();
  if (strWorksheet.IsEmpty() || strWorksheet.Find(_T('*')) >= 0) {
    Inform(this, _T("Invalid worksheet."));
    return;
  }
  // An empty range is accepted; only a star is refused.
  if (!m_strRange.IsEmpty() && m_strRange.Find(_T('*')) >= 0) {
    Inform(this, _T("Invalid Range."));
    return;
  }
  // One item goes in, so a count of 0 is taken to mean that its key was already on the list.
  if (InsertItems({CMultiImportItem{m_strWorkbook, strWorksheet, m_strRange}}, true) == 0) Inform(this, kDuplicate);
}

void CImportMultiTablesDialog::OnRemove() {
  if (::MessageBoxW(GetSafeHwnd(), _T("Are you sure you want to remove the selected item(s) from the list?"), kMessageCaption,
                    MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return;
  // Goes from the last row to the first because a deletion moves the rows below it up. With rows 1
  // and 3 selected, 3 goes first and 1 keeps its index.
  for (int nRow = m_list.GetItemCount() - 1; nRow >= 0; --nRow) {
    if (!(m_list.GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    // The value's name is made from the row's text, so the registry entry must go before the row
    // does.
    CRegistry::DeleteValue(kMultiImportListKey, FormatMultiImportItem(RowItem(nRow)));
    m_list.DeleteItem(nRow);
  }
}

void CImportMultiTablesDialog::OnSaveList() {
  CFileDialog dlg(FALSE, _T(".gmxls"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kListFilter, this);
  if (dlg.DoModal() != IDOK) return;
  // The file is written from the rows on screen, without touching the registry.
  std::vector<CMultiImportItem> items;
  for (int i = 0; i < m_list.GetItemCount(); ++i) items.push_back(RowItem(i));
  try {
    WriteMultiImportListFile(dlg.GetPathName(), items);
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
  }
}

void CImportMultiTablesDialog::OnLoadList() {
  CFileDialog dlg(TRUE, _T(".gmxls"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kListFilter, this);
  if (dlg.DoModal() != IDOK) return;
  const CString strPath = dlg.GetPathName();
  // The file is read whole before anything changes: a file that cannot be read, or
  // is no list, leaves the list and the registry as they were.
  CMultiImportListFile file;
  ListFileStatus status = ListFileStatus::kRead;
  try {
    status = ReadMultiImportListFile(strPath, file);
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
    return;
  }
  if (status != ListFileStatus::kRead) {
    Inform(this, RefusedListText(status, strPath, file));
    return;
  }
  // From here on the old list is given up; the refusals and errors above have all returned
  // already.
  m_list.DeleteAllItems();
  std::vector<CMultiImportItem> rows;  // as the emptied list now shows them
  InsertItems(file.items, false, &rows);
  // Replaces the stored list in one go, which is why InsertItems was told not to write. It gets
  // the rows actually inserted, so duplicates in the file do not reach the registry.
  if (!ReplaceStoredMultiImportList(rows)) Inform(this, kNotKept);
  if (file.nDamaged > 0) {
    CString strMessage;
    strMessage.Format(_T("Skipped %d lines of %s that name no workbook and worksheet (the first is line %d)."),
                      file.nDamaged, static_cast<LPCTSTR>(strPath), file.nFirstDamagedLine);
    Inform(this, strMessage);
  }
}

// Keeps the row as it was before the edit. OnEndEdit needs it to undo a refused change and to find
// the registry value to delete.
LRESULT CImportMultiTablesDialog::OnBeginEdit(WPARAM wParam, LPARAM) {
  m_editedItem = RowItem(static_cast<int>(wParam));
  return 0;
}

// Checks the row after an edit. A refused field gets its old text back while the other columns
// stay; a duplicate restores the whole row. An accepted change then replaces the stored value.
LRESULT CImportMultiTablesDialog::OnEndEdit(WPARAM wParam, LPARAM) {
  const int nRow = static_cast<int>(wParam);
  CMultiImportItem item = RowItem(nRow);
  // Fields are kept trimmed, as they read back from the registry and from files.
  for (CString* pField : {&item.Workbook, &item.Worksheet, &item.Range}) pField->Trim();
  SetRowItem(nRow, item);
  const CMultiImportItem& old = m_editedItem;
  // "*" separates the fields of the stored item: a field holding it would come back
  // as other fields, so it is refused as Add refuses it.
  if (item.Workbook.IsEmpty() || item.Workbook.Find(_T('*')) >= 0) {
    Inform(this, _T("Invalid workbook."));
    m_list.SetItemText(nRow, 0, old.Workbook);
  } else if (item.Worksheet.IsEmpty() || item.Worksheet.Find(_T('*')) >= 0) {
    Inform(this, _T("Invalid worksheet."));
    m_list.SetItemText(nRow, 1, old.Worksheet);
  } else if (item.Range.Find(_T('*')) >= 0) {
    Inform(this, _T("Invalid Range."));
    m_list.SetItemText(nRow, 2, old.Range);
  } else if (MultiImportItemKey(item) == MultiImportItemKey(old)) {
    // unchanged, or changed in case only
  } else {
    const std::u16string key = MultiImportItemKey(item);
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
      // The edited row is skipped, since it would otherwise match its own key.
      if (i == nRow || MultiImportItemKey(RowItem(i)) != key) continue;
      Inform(this, kDuplicate);
      SetRowItem(nRow, old);
      return 0;
    }
    // A row without a workbook or worksheet before the edit has no old value worth deleting. "old"
    // refers to m_editedItem, so the deletion must come before the reset, which empties both.
    if (!old.Workbook.IsEmpty() && !old.Worksheet.IsEmpty()) {
      CRegistry::DeleteValue(kMultiImportListKey, FormatMultiImportItem(old));
      m_editedItem = CMultiImportItem();
    }
    if (!WriteItemValue(item)) Inform(this, kNotKept);
  }
  return 0;
}

// Builds the result from the rows alone: a workbook typed into the fields but not added is not
// part of it. The links are cleared first, so they match the list exactly, in row order.
void CImportMultiTablesDialog::OnOK() {
  m_links.RemoveAll();
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    const CMultiImportItem item = RowItem(i);
    xlslinkinfo link;
    link.WorkbookPath = item.Workbook;
    link.Worksheet = item.Worksheet;
    link.Range = item.Range;
    m_links.Add(link);
  }
  EndDialog(IDOK);
}
