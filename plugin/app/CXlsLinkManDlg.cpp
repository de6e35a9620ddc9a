/*
 * Runs the dialog that lists workbook links, one row per distinct link, and relinks, unlinks,
 * opens or moves them. The handlers share the text members, which UpdateData(TRUE) reads from the
 * controls and UpdateData(FALSE) writes back, and the dialog's own m_links. FillList ties each row
 * to a group index in m_links, so a handler that changes the groups fills the list again before a
 * row is looked up. A folder replace first rewrites the drawing's objects through ReplaceLink and
 * then the groups in m_links.
 */
#include "CXlsLinkManDlg.h"

#include <GridmereKeys.h>
#include <OptionNames.h>
#include <acutads.h>
#include <afxdlgs.h>
#include <dbapserv.h>
#include <dbents.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <unordered_set>

#include "../res/resource.h"
#include "CResourceHandleScope.h"
#include "CSelectionSet.h"
#include "ExcelUtils.h"
#include "GMUtiAcadLink.h"
#include "GridmereProduct.h"
#include "UtiFunc.h"

#include <vector>

namespace {

const WCHAR* const kTemplate = _T("IDD_D9ED570F_08D7_4DEB_9C91_345A325CB00B");

bool IsSeparator(WCHAR c) { return c == _T('\\') || c == _T('/'); }

// A folder text made usable for the replace: a trailing separator, and a drive (or a
// root, on a platform without drives) with a directory. False when it has neither.
bool CheckFolder(CString& strFolder) {
  if (strFolder.IsEmpty()) return false;
  // The added separator gives the split a directory to find: "C:" becomes "C:\", with drive "C:"
  // and directory "\", and passes. "Data" becomes "Data\", which has neither a drive nor a leading
  // separator, and is refused.
  if (!IsSeparator(strFolder[strFolder.GetLength() - 1])) strFolder += _T("\\");
  WCHAR szDrive[_MAX_DRIVE] = {};
  WCHAR szDir[_MAX_DIR] = {};
  _wsplitpath(strFolder, szDrive, szDir, nullptr, nullptr);
  // A network path such as "\\server\share" has no drive and counts as rooted through its leading
  // separator.
  const bool bRooted = szDrive[0] != 0 || IsSeparator(strFolder[0]);
  return bRooted && szDir[0] != 0;
}

// The new path when the old one lies in the old folder; false otherwise.
bool ReplacedPath(const CString& strPath, const CString& strOldFolder, const CString& strNewFolder, CString& strNew) {
  if (strPath.IsEmpty() || !IsPathInFolder(strPath, strOldFolder)) return false;
  // The cut is by length alone, so both folders must end in a separator, as CheckFolder leaves
  // them. With "C:\Old\" (7 characters) and "D:\New\", the path "C:\Old\sub\a.xls" keeps
  // "sub\a.xls" and becomes "D:\New\sub\a.xls".
  strNew = strNewFolder + strPath.Mid(strOldFolder.GetLength());
  return true;
}

// Moves the link path of a linked object in the old folder into the new one; counts
// the links whose new path the drawing refused (it keeps the old one).
void ReplaceInObject(AcDbObject* pObject, const CString& strOldFolder, const CString& strNewFolder, int& nRefused) {
  if (!HasLinkMarker(pObject)) return;
  xlslinkinfo link;
  CString strNew;
  // The tests run left to right, so a path is written, and a refusal counted, only for an object
  // whose link was read and lies in the old folder.
  if (ReadTableLink(pObject, link) && ReplacedPath(link.WorkbookPath, strOldFolder, strNewFolder, strNew) &&
      !CUtiFunc::SetXDataString(pObject, kLinkPathApp, strNew))
    ++nRefused;
}

void ReplaceInTables(const CString& strOldFolder, const CString& strNewFolder, int& nRefused) {
  AcDbBlockTable* pTable = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableIterator* pIterator = nullptr;
  if (pTable->newIterator(pIterator) == Acad::eOk) {
    for (; !pIterator->done(); pIterator->step()) {
      AcDbBlockTableRecord* pBlock = nullptr;
      // Opened for write from the start, since the new path is stored in the record itself; each
      // record opened is closed again before the next step.
      if (pIterator->getRecord(pBlock, AcDb::kForWrite) != Acad::eOk) continue;
      if (pBlock->isAnonymous()) {
        // The upgrade comes before the read, so that ReplaceInObject looks for the link in the
        // block as the upgrade leaves it.
        UpgradeLegacyTable(pBlock);
        ReplaceInObject(pBlock, strOldFolder, strNewFolder, nRefused);
      }
      pBlock->close();
    }
    // newIterator hands the iterator over to its caller, so it is deleted here, while the table it
    // walks is still open.
    delete pIterator;
  }
  pTable->close();
}

void ReplaceInAnnotations(const CString& strOldFolder, const CString& strNewFolder, int& nRefused) {
  // The filter list serves the selection call only and is released before the result is tested, so
  // the early return has nothing to clean up.
  resbuf* pFilter = NewAnnotationTextFilter();
  CSelectionSet selection;
  const int nResult = selection.Select(_T("X"), pFilter);
  acutRelRb(pFilter);
  if (nResult != RTNORM) return;
  for (Adesk::Int32 i = 0; i < selection.Length(); ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbText* pText = nullptr;
    // The typed open also fails for an entity that is not an AcDbText. The open comes last, so an
    // entry passed over here has no object to close.
    if (acedSSName(selection.Name(), i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(pText, id, AcDb::kForWrite) != Acad::eOk)
      continue;
    ReplaceInObject(pText, strOldFolder, strNewFolder, nRefused);
    pText->close();
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CXlsLinkManDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LM_LIST, OnItemChanged)
ON_BN_CLICKED(IDC_LM_BROWSE_WORKBOOK, OnBrowseWorkbook)
ON_BN_CLICKED(IDC_LM_OPEN, OnOpenWorkbook)
ON_BN_CLICKED(IDC_LM_UPDATE, OnUpdateLink)
ON_BN_CLICKED(IDC_LM_UNLINK, OnUnlink)
ON_BN_CLICKED(IDC_LM_BROWSE_OLD, OnBrowseOldFolder)
ON_BN_CLICKED(IDC_LM_BROWSE_NEW, OnBrowseNewFolder)
ON_BN_CLICKED(IDC_LM_REPLACE, OnReplace)
END_MESSAGE_MAP()

CXlsLinkManDlg::CXlsLinkManDlg(CXlsLinkMan& links, CWnd* pParent) : CDialog(kTemplate, pParent) {
  // CArray::Add is named in full because CXlsLinkMan's own Add, which takes a link and an id,
  // hides it. The groups are copied into the dialog's array, so those dropped or rebuilt later
  // stay in the caller's array.
  for (INT_PTR i = 0; i < links.GetSize(); ++i) m_links.CArray::Add(links[i]);
}

// Each UpdateData call moves all of these fields together. A handler that sets one member and must
// keep what was typed in the others therefore reads the controls first.
void CXlsLinkManDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LM_LIST, m_list);
  DDX_Text(pDX, IDC_LM_WORKBOOK, m_strWorkbook);
  DDX_Text(pDX, IDC_LM_WORKSHEET, m_strWorksheet);
  DDX_Text(pDX, IDC_LM_SELECTION, m_strSelection);
  DDX_Text(pDX, IDC_LM_OLD_FOLDER, m_strOldFolder);
  DDX_Text(pDX, IDC_LM_NEW_FOLDER, m_strNewFolder);
  DDX_Check(pDX, IDC_LM_TABLE_LINK, m_nTableLink);
  DDX_Check(pDX, IDC_LM_ANNOTATION_LINK, m_nAnnotationLink);
}

BOOL CXlsLinkManDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  {
    const CResourceHandleScope resources;
    const UINT titles[] = {IDS_WORKBOOK, IDS_WORKSHEET, IDS_SELECTION, IDS_FOLDER};
    // The columns must exist before FillList writes their texts, and their order is the one it
    // relies on: file name, worksheet, range, folder.
    for (int i = 0; i < 4; ++i) {
      CString strTitle;
      strTitle.LoadString(titles[i]);
      m_list.InsertColumn(i, strTitle, LVCFMT_LEFT, i == 3 ? 160 : 80);
    }
  }
  FillList();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Without annotation support both checks are hidden but still take part in the data exchange.
  // With the members' defaults, 1 for tables and 0 for annotations, OnReplace then walks the
  // tables only.
  if (OptionNames::GetDword(OptionNames::kSupportAnnotation) == 0) {
    if (CWnd* pCheck = GetDlgItem(IDC_LM_ANNOTATION_LINK)) pCheck->ShowWindow(SW_HIDE);
    if (CWnd* pCheck = GetDlgItem(IDC_LM_TABLE_LINK)) pCheck->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CXlsLinkManDlg::FillList() {
  m_list.DeleteAllItems();
  // One row per link: the keys of the links listed.
  std::unordered_set<std::u16string> listed;
  for (INT_PTR i = 0; i < m_links.GetSize(); ++i) {
    xlslinkinfo& group = m_links[i];
    // Groups can come to share a link after a relink or a folder replace; the first one gets the
    // row and the others are passed over. If groups 0 and 1 of three are the same, the rows carry
    // the indexes 0 and 2, so a row number is not a group index.
    if (!listed.insert(CXlsLinkMan::LinkKey(group)).second) continue;
    WCHAR szDrive[_MAX_DRIVE] = {}, szDir[_MAX_DIR] = {}, szName[_MAX_FNAME] = {}, szExt[_MAX_EXT] = {};
    _wsplitpath(group.WorkbookPath, szDrive, szDir, szName, szExt);
    const int nRow = m_list.InsertItem(m_list.GetItemCount(), CString(szName) + szExt);
    m_list.SetItemText(nRow, 1, group.Worksheet);
    m_list.SetItemText(nRow, 2, group.Range);
    m_list.SetItemText(nRow, 3, CString(szDrive) + szDir);
    m_list.SetItemData(nRow, static_cast<DWORD_PTR>(i));
  }
}

// The reference points into m_links and holds only until groups are added or dropped; the row must
// exist and come from a FillList made after the last such change.
xlslinkinfo& CXlsLinkManDlg::RowLink(int nRow) { return m_links[static_cast<INT_PTR>(m_list.GetItemData(nRow))]; }

void CXlsLinkManDlg::ClearLinkTexts() {
  m_strWorkbook.Empty();
  m_strWorksheet.Empty();
  m_strSelection.Empty();
  UpdateData(FALSE);
}

// Returns the button pressed, which OnUnlink compares with IDYES; the information icon is added to
// whatever type is passed.
int CXlsLinkManDlg::Message(LPCTSTR pszText, UINT nType) {
  return MessageBoxW(GetSafeHwnd(), pszText, kMessageCaption, nType | MB_ICONINFORMATION);
}

void CXlsLinkManDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  // The notification also arrives when a row loses its selection, and with item -1 when it
  // concerns all rows; neither names a link to show.
  if (pChange->iItem < 0 || !(pChange->uNewState & LVIS_SELECTED)) return;
  xlslinkinfo& link = RowLink(pChange->iItem);
  m_strWorkbook = link.WorkbookPath;
  m_strWorksheet = link.Worksheet;
  m_strSelection = link.Range;
  UpdateData(FALSE);
  m_links.Highlight(link);
}

void CXlsLinkManDlg::OnBrowseWorkbook() {
  CFileDialog dlg(TRUE, _T("*.xls;*.xlsx"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  _T("Microsoft Excel Files(*.xls;*.xlsx)|*.xls;*.xlsx|All Files(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK) return;
  // Reads the worksheet and selection as typed before the write below, which would otherwise put
  // the older member values back into their boxes.
  UpdateData(TRUE);
  m_strWorkbook = dlg.GetPathName();
  UpdateData(FALSE);
}

void CXlsLinkManDlg::OnOpenWorkbook() {
  UpdateData(TRUE);
  if (m_strWorkbook.IsEmpty()) return;
  const CString strPath = ResolveWorkbookPath(m_strWorkbook);
  // Excel is started only once the resolved path has proved to be a workbook file; a start that
  // succeeds is matched by ReleaseExcel below.
  if (!IsWorkbookFile(strPath) || !ExcelUtils::StartExcel(true)) return;
  // The texts in the boxes are used, not the selected row; an empty worksheet or selection is
  // passed as null.
  ExcelUtils::OpenAndSelect(strPath, m_strWorksheet.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strWorksheet),
                            m_strSelection.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strSelection), 3, 0);
  ExcelUtils::ReleaseExcel();
}

void CXlsLinkManDlg::OnUpdateLink() {
  UpdateData(TRUE);
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (!pos) {
    Message(_T("Select a link at first."));
    return;
  }
  // A relative path is taken as typed; an absolute one must name a workbook file.
  if (m_strWorkbook.IsEmpty() || (!PathIsRelativeW(m_strWorkbook) && !IsWorkbookFile(m_strWorkbook))) {
    Message(_T("You must enter a valid workbook path."));
    return;
  }
  if (m_strWorksheet.IsEmpty()) {
    Message(_T("You must enter a valid worksheet name."));
    return;
  }
  xlslinkinfo oldLink;
  // Only the first selected row is relinked. Its texts are copied because row refers to the group
  // itself, which Relink renames while it still needs the old link.
  const xlslinkinfo& row = RowLink(m_list.GetNextSelectedItem(pos));
  oldLink.WorkbookPath = row.WorkbookPath;
  oldLink.Worksheet = row.Worksheet;
  oldLink.Range = row.Range;
  xlslinkinfo newLink;
  newLink.WorkbookPath = m_strWorkbook;
  newLink.Worksheet = m_strWorksheet;
  newLink.Range = m_strSelection;
  // Nothing is written when the link stays the same, and a path that differs only in case or in
  // the kind of slash counts as the same: "C:\A\b.xls" and "c:/a/B.xls" match.
  if (m_links.IsSameLink(newLink, oldLink)) return;
  int nNotChanged = 0;
  if (!m_links.Relink(newLink, oldLink, &nNotChanged)) {
    Message(_T("Unable to update the specified link."));
    return;
  }
  FillList();
  ClearLinkTexts();
  if (nNotChanged > 0) {
    CString strText;
    strText.Format(_T("%d table(s) could not be opened and keep the old link."), nNotChanged);
    Message(strText);
  }
}

void CXlsLinkManDlg::OnUnlink() {
  if (Message(_T("Are you sure you want to unlink the selected table(s)?"), MB_YESNO) != IDYES) return;
  // The links first: unlinking drops groups, which moves the rows' group indexes.
  std::vector<xlslinkinfo> links;
  for (int nRow = m_list.GetItemCount() - 1; nRow >= 0; --nRow) {
    if (!(m_list.GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    xlslinkinfo link;
    link.WorkbookPath = RowLink(nRow).WorkbookPath;
    link.Worksheet = RowLink(nRow).Worksheet;
    link.Range = RowLink(nRow).Range;
    links.push_back(link);
  }
  // Stops at the first link that fails. Those before it are already unlinked, so the list is
  // filled again before the message to show what is left.
  for (xlslinkinfo& link : links) {
    if (!m_links.Unlink(link)) {
      FillList();
      CString strText;
      strText.Format(_T("Cannot unlink %s."), static_cast<LPCTSTR>(link.Worksheet));
      Message(strText);
      return;
    }
  }
  FillList();
  ClearLinkTexts();
}

void CXlsLinkManDlg::BrowseFolder(CString& strFolder) {
  CString strTitle;
  {
    const CResourceHandleScope resources;
    strTitle.LoadString(IDS_PICK_DIRECTORY);
  }
  WCHAR szName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = GetSafeHwnd();
  info.pszDisplayName = szName;
  info.lpszTitle = strTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&info);
  if (!pidl) return;
  WCHAR szPath[MAX_PATH] = {};
  const BOOL bPath = SHGetPathFromIDListW(pidl, szPath);
  // The item list belongs to the caller and is freed before the result is tested, so both outcomes
  // release it.
  ILFree(pidl);
  if (!bPath) return;
  // strFolder is one of the dialog's own text members, so the controls must be read before it is
  // set; the other way round the read would overwrite the folder just picked.
  UpdateData(TRUE);
  strFolder = szPath;
  UpdateData(FALSE);
}

void CXlsLinkManDlg::OnBrowseOldFolder() { BrowseFolder(m_strOldFolder); }

void CXlsLinkManDlg::OnBrowseNewFolder() { BrowseFolder(m_strNewFolder); }

void CXlsLinkManDlg::OnReplace() {
  UpdateData(TRUE);
  // CheckFolder may add a separator, so it works on copies and the members keep the text as typed.
  CString strOld = m_strOldFolder;
  CString strNew = m_strNewFolder;
  if (!CheckFolder(strOld) || !CheckFolder(strNew)) {
    Message(_T("You must enter a valid folder."));
    return;
  }
  int nNotChanged = 0;
  // The drawing comes first: when ReplaceLink fails, the groups and the rows are left as they
  // were.
  if (!ReplaceLink(this, strOld, strNew, &nNotChanged)) return;
  m_links.ReplaceFolder(strOld, strNew);
  // The rows show what the drawing holds, also for the links that kept their path.
  if (nNotChanged > 0) ReloadStoredLinks();
  FillList();
  ClearLinkTexts();
  CString strText;
  if (nNotChanged == 0)
    strText.Format(_T("Succeed to replace %s with %s."), static_cast<LPCTSTR>(strOld), static_cast<LPCTSTR>(strNew));
  else
    strText.Format(_T("Unable to replace %s with %s in %d link(s): the new path is too long to be kept in the drawing. ")
                   _T("Those links are unchanged."),
                   static_cast<LPCTSTR>(strOld), static_cast<LPCTSTR>(strNew), nNotChanged);
  Message(strText);
}

// A group can hold objects that took the new path beside others that kept the old one. With three
// objects, one of them refused, it comes back as two groups.
void CXlsLinkManDlg::ReloadStoredLinks() {
  std::vector<std::pair<xlslinkinfo, AcDbObjectId>> objects;
  for (INT_PTR i = 0; i < m_links.GetSize(); ++i) {
    xlslinkinfo& group = m_links[i];
    for (int j = 0; j < group.ObjectIds.length(); ++j) {
      xlslinkinfo link;
      // An object whose link cannot be read keeps the link of its group, so no id is lost.
      objects.emplace_back(ReadTableLinkById(group.ObjectIds[j], link) ? link : group, group.ObjectIds[j]);
    }
  }
  CXlsLinkMan stored;
  stored.AddAll(objects);
  // The old groups are dropped only after their links and ids have been copied out. The rows'
  // indexes are stale from here on, so the caller must fill the list again.
  m_links.RemoveAll();
  for (INT_PTR i = 0; i < stored.GetSize(); ++i) m_links.CArray::Add(stored[i]);
}

// The two checks are read from the dialog's members, so UpdateData(TRUE) must have run before. The
// count is written only on success; after an exception pNotChanged keeps its earlier value.
int ReplaceLink(CXlsLinkManDlg* pDlg, CString strOldFolder, CString strNewFolder, int* pNotChanged) {
  try {
    int nRefused = 0;
    if (pDlg->m_nTableLink) ReplaceInTables(strOldFolder, strNewFolder, nRefused);
    if (pDlg->m_nAnnotationLink) ReplaceInAnnotations(strOldFolder, strNewFolder, nRefused);
    if (pNotChanged) *pNotChanged = nRefused;
    return 1;
  } catch (...) {
    MessageBoxW(pDlg->GetSafeHwnd(), _T("Unknown fatal error raised in ReplaceLink."), kMessageCaption,
                MB_OK | MB_ICONINFORMATION);
    return 0;
  }
}
