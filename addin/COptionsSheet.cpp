/*
 * Hosts the option pages and moves their values between the controls and an options file. Loading
 * goes from disk to a byte buffer, from there into pending values held by each page, and reaches
 * the controls only after the last block was read. Saving runs the other way: field exchange, an
 * archive in memory, a temporary file, then a move onto the chosen name. Both menu handlers first
 * make every page exist, because the pages read and fill real controls.
 */
#include "COptionsSheet.h"

#include <afxwin.h>
#include <shellapi.h>

#include "AddinKeys.h"
#include "OptionNames.h"
#include "resource.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const WCHAR* const kFilter = _T("Gridmere Options Files (*.opt)|*.opt|All Files (*.*)|*.*||");
const WCHAR* const kInvalidFile = _T("This is not a valid options file.");
const WCHAR* const kDamagedFile = _T("This options file is incomplete or damaged; nothing was loaded.");
// An options file holds a few short texts and numbers: anything larger is not one.
constexpr ULONGLONG kMaxFileSize = 1 << 20;

}  // namespace

IMPLEMENT_DYNAMIC(COptionsSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(COptionsSheet, CPropertySheet)
ON_COMMAND(IDHELP, OnHelp)
ON_COMMAND(IDC_TEMPLATE, OnTemplate)
ON_COMMAND(ID_LOAD_FROM_FILE, OnLoadFromFile)
ON_COMMAND(ID_SAVE_TO_FILE, OnSaveToFile)
END_MESSAGE_MAP()

COptionsSheet::COptionsSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {
  AddPages();
}

COptionsSheet::COptionsSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage) {
  AddPages();
}

void COptionsSheet::AddPages() {
  for (COptionsPage* pPage : Pages()) AddPage(pPage);
}

BOOL COptionsSheet::OnInitDialog() {
  const BOOL bResult = CPropertySheet::OnInitDialog();
  int nPage = OptionNames::GetDword(OptionNames::kActivePageIndex);
  if (nPage < 0) nPage = 0;
  SetActivePage(nPage);

  // The Template button sits left of OK, as far from it as Cancel is, and 40 pixels wider.
  CWnd* pOk = GetDlgItem(IDOK);
  CWnd* pCancel = GetDlgItem(IDCANCEL);
  // With OK at 200 to 275 and Cancel starting at 281 the step is 81, so the button spans 200 - 81
  // - 40 = 79 to 275 - 81 = 194: 115 wide against 75, with the same gap of 6 before OK.
  if (pOk && pCancel) {
    CRect rcOk, rcCancel;
    pOk->GetWindowRect(&rcOk);
    pCancel->GetWindowRect(&rcCancel);
    ScreenToClient(&rcOk);
    ScreenToClient(&rcCancel);
    const int nStep = rcCancel.left - rcOk.left;
    const CRect rcTemplate(rcOk.left - nStep - 40, rcOk.top, rcOk.right - nStep, rcOk.bottom);
    CString strText;
    strText.LoadString(IDS_TEMPLATE);
    m_btnTemplate.Create(strText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rcTemplate, this, IDC_TEMPLATE);
    m_btnTemplate.SetFont(GetFont());
  }
  return bResult;
}

void COptionsSheet::OnTemplate() {
  CMenu menu;
  if (!menu.LoadMenu(IDR_TEMPLATE_MENU)) return;
  CRect rcButton;
  m_btnTemplate.GetWindowRect(&rcButton);
  // The sheet is the menu's owner, so the chosen command arrives through its message map at
  // OnLoadFromFile or OnSaveToFile.
  if (CMenu* pPopup = menu.GetSubMenu(0))
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rcButton.left, rcButton.bottom, this);
  menu.DestroyMenu();
}

// A property page gets its window only when it is first activated. Without this pass, UpdateData
// and the combo box calls on a page nobody has opened would have no window to work on.
bool COptionsSheet::CreateAllPages() {
  const int nCurrent = GetActiveIndex();
  for (int i = 0; i < GetPageCount(); ++i)
    if (!SetActivePage(i)) return false;  // the page left refused: the person stays on it
  return SetActivePage(nCurrent) != FALSE;
}

void COptionsSheet::OnLoadFromFile() {
  const CString strFolder = OptionNames::GetText(OptionNames::kOptionFileFolder);
  CFileDialog dlg(TRUE, _T("opt"), nullptr, 0, kFilter, nullptr);
  if (!strFolder.IsEmpty()) dlg.m_ofn.lpstrInitialDir = strFolder;
  if (dlg.DoModal() != IDOK) return;
  const CString strPath = dlg.GetPathName();
  CString strChosenFolder = dlg.GetFolderPath();
  if (strChosenFolder.Right(1) != _T("\\") && strChosenFolder.Right(1) != _T("/")) strChosenFolder += _T("\\");
  // The folder is remembered as soon as a file is picked, so it stays even when the load below
  // fails.
  OptionNames::SetText(OptionNames::kOptionFileFolder, strChosenFolder);
  if (!CreateAllPages()) return;
  LoadFromFile(strPath);
}

bool COptionsSheet::LoadFromFile(LPCTSTR pszPath) {
  // The whole file is read first: a file that ends early or is not an options file
  // leaves every page as it was.
  std::vector<BYTE> bytes;
  {
    CFile file;
    CFileException error;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite, &error)) {
      error.ReportError();
      return false;
    }
    // The limit is tested before the length is narrowed and memory is reserved; a file of exactly
    // 1048576 bytes still passes.
    const ULONGLONG nLength = file.GetLength();
    if (nLength > kMaxFileSize) {
      MessageBox(kInvalidFile, nullptr, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // An empty file skips the read and goes on to the parser, which runs out of data at the header
    // and reports damage.
    bytes.resize(static_cast<size_t>(nLength));
    try {
      if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        AfxThrowFileException(CFileException::endOfFile, -1, pszPath);
    } catch (CFileException* e) {
      e->ReportError();
      e->Delete();
      return false;
    }
  }
  switch (ReadOptionsFile(bytes.data(), static_cast<UINT>(bytes.size()))) {
    case FileStatus::kLoaded: break;
    case FileStatus::kNotOptionsFile: MessageBox(kInvalidFile, nullptr, MB_OK | MB_ICONEXCLAMATION); return false;
    case FileStatus::kDamaged: MessageBox(kDamagedFile, nullptr, MB_OK | MB_ICONEXCLAMATION); return false;
  }
  // Every block was read: the pages take their values, then their enable states.
  for (COptionsPage* page : Pages()) page->ApplyLoadedOptions();
  return true;
}

// The memory file works directly on the caller's buffer, which must outlive this call. The cast
// only satisfies the constructor: a loading archive does not write.
COptionsSheet::FileStatus COptionsSheet::ReadOptionsFile(const BYTE* pBytes, UINT nSize) {
  CMemFile memory(const_cast<BYTE*>(pBytes), nSize);
  CArchive ar(&memory, CArchive::load);
  try {
    CString strHeader;
    int nVersion = 0;
    ar >> strHeader >> nVersion;
    // The header is matched without regard to case. A version above kFileVersion is turned away
    // here, while an older one goes on to the pages, which know what their blocks held then.
    if (strHeader.CompareNoCase(kFileHeader) != 0 || nVersion > kFileVersion) return FileStatus::kNotOptionsFile;
    LoadPages(ar, nVersion);
  } catch (CArchiveException* e) {
    e->Delete();
    // If the third block ends early, the first two pages already hold pending values; dropping
    // them keeps a later apply from using half a file.
    for (COptionsPage* page : Pages()) page->DiscardLoadedOptions();
    return FileStatus::kDamaged;
  }
  return FileStatus::kLoaded;
}

// This order is both the order of the tabs and the order of the blocks in the file, so changing it
// would make existing files unreadable.
std::array<COptionsPage*, 4> COptionsSheet::Pages() {
  return {&m_pageLayerColor, &m_pageScale, &m_pageObject, &m_pageOther};
}

void COptionsSheet::LoadPages(CArchive& ar, int nVersion) {
  for (COptionsPage* page : Pages()) page->SerializeOptions(ar, nVersion);
}

// The same page method serves both directions; the archive's mode decides whether it writes or
// reads.
void COptionsSheet::StorePages(CArchive& ar, int nVersion) {
  for (COptionsPage* page : Pages()) page->SerializeOptions(ar, nVersion);
}

void COptionsSheet::OnSaveToFile() {
  CFileDialog dlg(FALSE, _T("opt"), _T("Untitled"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
  if (dlg.DoModal() != IDOK) return;
  if (!CreateAllPages()) return;
  SaveToFile(dlg.GetPathName());
}

// Expects every page to have its window already, which OnSaveToFile ensures through
// CreateAllPages.
bool COptionsSheet::SaveToFile(LPCTSTR pszPath) {
  // Every page's values are taken before anything is written; a page that refuses
  // its input is shown and nothing is written.
  for (int i = 0; i < GetPageCount(); ++i) {
    if (!GetPage(i)->UpdateData(TRUE)) {
      SetActivePage(i);
      return false;
    }
  }
  CMemFile memory;
  {
    CArchive ar(&memory, CArchive::store);
    ar << CString(kFileHeader) << kFileVersion;
    StorePages(ar, kFileVersion);
    // Closing flushes the archive's own buffer; the length taken below would otherwise miss the
    // bytes still held there.
    ar.Close();
  }
  const ULONGLONG nLength = memory.GetLength();
  // Detach passes ownership of the block to this method, so it must be freed on every path, as is
  // done at the end.
  BYTE* pBytes = memory.Detach();
  // Written beside the old file and put in its place only when complete, so a failed
  // save leaves the earlier file as it was.
  CString strFolder = pszPath;
  // The later of the two separators counts: in C:\a/b.opt they stand at 2 and 4, giving the folder
  // C:\a/. With neither present both searches return -1 and the current folder is used.
  const int nSlash = std::max(strFolder.ReverseFind(_T('\\')), strFolder.ReverseFind(_T('/')));
  strFolder = nSlash >= 0 ? strFolder.Left(nSlash + 1) : CString(_T("."));
  WCHAR szTemp[MAX_PATH] = {};
  bool bSaved = false;
  // A unique number of 0 makes the call create the file as well as name it. Using the target's own
  // folder keeps the final move on one volume.
  if (::GetTempFileNameW(strFolder, _T("GRM"), 0, szTemp)) {
    try {
      CFile file(szTemp, CFile::modeCreate | CFile::modeWrite);
      file.Write(pBytes, static_cast<UINT>(nLength));
      // The handle must be closed before the move, since the open file does not share deletion and
      // could not be renamed.
      file.Close();
      if (!::MoveFileExW(szTemp, pszPath, MOVEFILE_REPLACE_EXISTING))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), pszPath);
      bSaved = true;
    } catch (CFileException* e) {
      e->ReportError();
      e->Delete();
    }
    // Reached after any failed write or move; the CFile is already destroyed by then, so its
    // handle no longer holds the temporary file.
    if (!bSaved) ::DeleteFileW(szTemp);
  } else {
    CFileException error(CFileException::OsErrorToException(static_cast<LONG>(::GetLastError())),
                         static_cast<LONG>(::GetLastError()), pszPath);
    error.ReportError();
  }
  std::free(pBytes);
  return bSaved;
}

void COptionsSheet::OnHelp() {
  WCHAR szModule[MAX_PATH] = {};
  if (!::GetModuleFileNameW(AfxGetInstanceHandle(), szModule, MAX_PATH)) return;
  WCHAR szDrive[_MAX_DRIVE] = {}, szDir[_MAX_DIR] = {}, szPath[MAX_PATH] = {};
  // Only the drive and folder of the module are kept, so the help file is looked for beside it,
  // wherever it is installed.
  _wsplitpath_s(szModule, szDrive, _MAX_DRIVE, szDir, _MAX_DIR, nullptr, 0, nullptr, 0);
  _wmakepath_s(szPath, MAX_PATH, szDrive, szDir, _T("Gridmere"), _T("chm"));
  // As on Windows, a missing help file is the shell's to report.
  ::ShellExecuteW(nullptr, _T("open"), szPath, nullptr, nullptr, SW_SHOWNORMAL);
}
