/*
 * Edits the last page's values and carries them between controls, stored options and an options
 * file. Opening fills the members from the stored options and then runs the two check box handlers
 * to set which fields are enabled. On OK or Apply the base class exchanges the fields first, so
 * SaveValues checks current members before SaveToRegistry writes them. A loaded file waits in
 * m_loaded until ApplyLoadedOptions. Values stored with the options key belong to a table; those
 * stored without it are shared.
 */
#include "COtherPage.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "AddinKeys.h"
#include "OptionNames.h"
#include "UtiFunc.h"
#include "resource.h"

#include <cmath>

namespace {

const WCHAR* const kTemplate = _T("E801CC5F-DFC6-4A46-AEBC-7F5BE9ADC46A");
// A folder path as long as this or longer does not fit a path field.
constexpr int kMaxPath = 260;

}  // namespace

IMPLEMENT_DYNAMIC(COtherPage, COptionsPage)

BEGIN_MESSAGE_MAP(COtherPage, COptionsPage)
ON_BN_CLICKED(IDC_BROWSE_FOLDER, OnBrowseFolder)
ON_BN_CLICKED(IDC_HAS_SHIFT_CHAR, OnShiftCharacters)
ON_BN_CLICKED(IDC_PARAGRAPH, OnParagraph)
ON_EN_CHANGE(IDC_ROTATION, OnChanged)
ON_EN_CHANGE(IDC_PICTURES_FOLDER, OnChanged)
ON_EN_CHANGE(IDC_SHIFT_CHAR, OnChanged)
ON_EN_CHANGE(IDC_SHIFT_POINTS, OnChanged)
ON_CBN_SELCHANGE(IDC_LINK_PATH_TYPE, OnChanged)
END_MESSAGE_MAP()

COtherPage::COtherPage() : COptionsPage(kTemplate) {}

void COtherPage::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ROTATION, m_dRotation);
  DDX_Text(pDX, IDC_PICTURES_FOLDER, m_strPicturesFolder);
  DDX_Control(pDX, IDC_LINK_PATH_TYPE, m_cbLinkPathType);
  DDX_Check(pDX, IDC_HAS_SHIFT_CHAR, m_nHasShiftChar);
  DDX_Text(pDX, IDC_SHIFT_CHAR, m_strShiftChar);
  DDX_Text(pDX, IDC_SHIFT_POINTS, m_dShiftPoints);
  DDX_Check(pDX, IDC_ONLY_PRINT_AREA, m_nOnlyPrintArea);
  DDX_Check(pDX, IDC_USE_RANGE_NAME, m_nUseRangeName);
  DDX_Check(pDX, IDC_EMBED_WORKBOOK, m_nEmbedWorkbook);
  DDX_Check(pDX, IDC_PARAGRAPH, m_nParagraph);
  DDX_Text(pDX, IDC_LINE_SPACING, m_strLineSpacing);
}

BOOL COtherPage::OnInitDialog() {
  // The base call runs the first data exchange, which attaches the combo box; adding rows before
  // it would fail.
  COptionsPage::OnInitDialog();
  // The row number itself is what gets stored and written to files (0 full, 1 relative, 2 none),
  // so the order of these rows must not change.
  m_cbLinkPathType.AddString(_T("Full path"));
  m_cbLinkPathType.AddString(_T("Relative path"));
  m_cbLinkPathType.AddString(_T("No path"));
  m_cbLinkPathType.SetCurSel(0);
  LoadFromRegistry();
  OnShiftCharacters();
  OnParagraph();
  // Both handlers above mark the page as modified, so the mark is cleared last; otherwise Apply
  // would be enabled on an untouched page.
  SetModified(FALSE);
  return TRUE;
}

void COtherPage::LoadFromRegistry() {
  const LPCTSTR pszKey = OptionsKey();
  // Embedding is chosen for a new import only.
  if (FuncState() != OptionNames::kNewImport) GetDlgItem(IDC_EMBED_WORKBOOK)->ShowWindow(SW_HIDE);
  m_dRotation = OptionNames::GetReal(OptionNames::kRotationDegree, pszKey);
  m_strPicturesFolder = OptionNames::GetText(OptionNames::kPicturesFolder);
  if (m_strPicturesFolder.IsEmpty()) m_strPicturesFolder = CUtiFunc::GetDocumentsFolder() + _T("Gridmere Pictures\\");
  m_cbLinkPathType.SetCurSel(OptionNames::GetDword(OptionNames::kLinkPathType));
  m_nHasShiftChar = OptionNames::GetDword(OptionNames::kHasShiftChar);
  m_nOnlyPrintArea = OptionNames::GetDword(OptionNames::kOnlyPrintArea, pszKey);
  m_nUseRangeName = OptionNames::GetDword(OptionNames::kUseRangeName, pszKey);
  m_strLineSpacing = OptionNames::GetText(OptionNames::kLineSpacing, pszKey);
  m_nEmbedWorkbook = OptionNames::GetDword(OptionNames::kEmbedWorkbook);
  m_strShiftChar = OptionNames::GetText(OptionNames::kShiftChar);
  m_dShiftPoints = OptionNames::GetReal(OptionNames::kShiftPoints);
  // A leading "-" means the paragraph switch is off; the field shows the spacing unsigned.
  if (_wtof(m_strLineSpacing) > 0) {
    m_nParagraph = 1;
  } else {
    // A stored "-1.16" reads as negative, so the box is clear and the field shows 1.16, while
    // "1.5" sets the box. Empty or unreadable text reads as 0 and also counts as off.
    m_nParagraph = 0;
    m_strLineSpacing.TrimLeft(_T('-'));
  }
  UpdateData(FALSE);
}

void COtherPage::OnShiftCharacters() {
  // The exchange brings in the new state of the check box. If some field does not hold a valid
  // number it fails, and the enable states stay as they were.
  if (!UpdateData(TRUE)) return;
  GetDlgItem(IDC_SHIFT_CHAR)->EnableWindow(m_nHasShiftChar != 0);
  GetDlgItem(IDC_SHIFT_POINTS)->EnableWindow(m_nHasShiftChar != 0);
  SetModified();
}

void COtherPage::OnParagraph() {
  if (!UpdateData(TRUE)) return;
  GetDlgItem(IDC_LINE_SPACING)->EnableWindow(m_nParagraph != 0);
  SetModified();
}

void COtherPage::OnBrowseFolder() {
  BROWSEINFOW info{};
  info.hwndOwner = m_hWnd;
  info.lpszTitle = _T("Pick a Directory");
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&info);
  // Null means the dialog was cancelled. Otherwise the list belongs to this method and is freed at
  // the end, also when it names no file system path.
  if (!pidl) return;
  WCHAR szPath[MAX_PATH] = {};
  if (::SHGetPathFromIDListW(pidl, szPath)) {
    m_strPicturesFolder = szPath;
    if (m_strPicturesFolder.GetLength() > 1 &&
        (m_strPicturesFolder.Right(1) == _T("\\") || m_strPicturesFolder.Right(1) == _T("/")))
      m_strPicturesFolder = m_strPicturesFolder.Left(m_strPicturesFolder.GetLength() - 1);
    // Writing this one control, instead of exchanging the whole page, leaves unsaved typing in the
    // other fields alone.
    SetDlgItemText(IDC_PICTURES_FOLDER, m_strPicturesFolder);
    SetModified();
  }
  ::CoTaskMemFree(pidl);
}

// The limit counts the terminating null, so 259 characters is the longest folder accepted. All
// checks come before SaveToRegistry, so a refusal stores nothing.
bool COtherPage::SaveValues() {
  if (m_strPicturesFolder.IsEmpty() || m_strPicturesFolder.GetLength() >= kMaxPath) {
    MessageBox(_T("Please enter a valid path."), nullptr, MB_OK);
    GetDlgItem(IDC_PICTURES_FOLDER)->SetFocus();
    return false;
  }
  // A relative folder is tried out against the current drawing's folder, but the text that gets
  // stored stays relative. With no drawing folder known, the trial is skipped.
  if (::PathIsRelativeW(m_strPicturesFolder)) {
    const CString strDrawingFolder = OptionNames::GetText(OptionNames::kCurDrawingFolder);
    if (!strDrawingFolder.IsEmpty()) {
      CString strJoined = strDrawingFolder.Left(kMaxPath - 1);
      if (strJoined.Right(1) != _T("\\") && strJoined.Right(1) != _T("/")) strJoined += _T("\\");
      strJoined += m_strPicturesFolder;
      // The joined folder must fit a path as well.
      if (strJoined.GetLength() >= kMaxPath) {
        MessageBox(_T("Please enter a valid path."), nullptr, MB_OK);
        GetDlgItem(IDC_PICTURES_FOLDER)->SetFocus();
        return false;
      }
      // One level is created at most: for a\b under D:\Jobs, D:\Jobs\a must exist or the page
      // refuses. A folder that is already there makes the call fail with another code and is
      // accepted.
      if (!::CreateDirectoryW(strJoined, nullptr) && ::GetLastError() == ERROR_PATH_NOT_FOUND) {
        CString strMessage;
        strMessage.Format(_T("Failed to create %s"), strJoined.GetString());
        MessageBox(strMessage, nullptr, MB_OK);
        return false;
      }
    }
  }
  SaveToRegistry();
  return true;
}

// An angle of 725 is stored as 5 and one of -450 as -90, because fmod keeps the sign.
void COtherPage::SaveToRegistry() {
  const LPCTSTR pszKey = OptionsKey();
  // Whole turns change nothing, and an angle of many of them turns into no finite
  // angle at all when the table is drawn: it is kept below one turn.
  OptionNames::SetReal(OptionNames::kRotationDegree, std::fmod(m_dRotation, 360), pszKey);
  OptionNames::SetText(OptionNames::kPicturesFolder, m_strPicturesFolder);
  const int nLinkPathType = m_cbLinkPathType.GetCurSel();
  OptionNames::SetDword(OptionNames::kLinkPathType, nLinkPathType < 0 ? 0 : nLinkPathType);
  OptionNames::SetDword(OptionNames::kHasShiftChar, m_nHasShiftChar);
  CString strShiftChar = m_strShiftChar;
  strShiftChar.Trim();
  // An empty field keeps the characters stored.
  if (!m_strShiftChar.IsEmpty()) OptionNames::SetText(OptionNames::kShiftChar, strShiftChar);
  OptionNames::SetDword(OptionNames::kOnlyPrintArea, m_nOnlyPrintArea, pszKey);
  OptionNames::SetDword(OptionNames::kUseRangeName, m_nUseRangeName, pszKey);
  OptionNames::SetDword(OptionNames::kEmbedWorkbook, m_nEmbedWorkbook);
  OptionNames::SetReal(OptionNames::kShiftPoints, m_dShiftPoints);
  // Spacing outside 0.5 to 4 falls back to 1.16, and so does text that is no number, as it reads
  // as 0. The minus added for a cleared box is what LoadFromRegistry strips: 2 with the box clear
  // is stored as "-2" and comes back as 2, still off. A typed minus fails the lower bound, so two
  // signs never meet.
  const double dSpacing = _wtof(m_strLineSpacing);
  CString strSpacing = m_strLineSpacing;
  if (CUtiFunc::IsLess(dSpacing, 0.5) || CUtiFunc::IsGreater(dSpacing, 4)) strSpacing = _T("1.16");
  if (!m_nParagraph) strSpacing = _T("-") + strSpacing;
  OptionNames::SetText(OptionNames::kLineSpacing, strSpacing, pszKey);
}

// The rotation stands in the block twice, before the path type and before the shift points. The
// reader must consume both, or every later value would be read from the wrong place; the second
// one wins. Print area, range name, embedding and line spacing are not part of the block.
void COtherPage::SerializeOptions(CArchive& ar, int nVersion) {
  if (ar.IsStoring()) {
    CString strShiftChar = m_strShiftChar;
    strShiftChar.Trim();
    const int nLinkPathType = m_cbLinkPathType.GetCurSel();
    ar << m_dRotation << (nLinkPathType < 0 ? 0 : nLinkPathType) << m_strPicturesFolder << m_nHasShiftChar
       << strShiftChar << m_dRotation << m_dShiftPoints;
    return;
  }
  if (nVersion < 2) return;  // the block came with version 2
  // Reading into a local first means an archive exception in mid-block never leaves a half-filled
  // block pending.
  FileBlock block;
  ar >> block.rotation >> block.linkPathType >> block.picturesFolder >> block.hasShiftChar >> block.shiftChar >>
      block.rotation >> block.shiftPoints;
  m_loaded = block;
}

void COtherPage::ApplyLoadedOptions() {
  // Nothing is pending after a version 1 file, so the page keeps the values it shows.
  if (!m_loaded) return;
  m_dRotation = m_loaded->rotation;
  m_strPicturesFolder = m_loaded->picturesFolder;
  m_nHasShiftChar = m_loaded->hasShiftChar;
  m_strShiftChar = m_loaded->shiftChar;
  m_dShiftPoints = m_loaded->shiftPoints;
  m_cbLinkPathType.SetCurSel(m_loaded->linkPathType);
  m_loaded.reset();
  // The fields must be filled before OnShiftCharacters, which starts by reading them back; in the
  // other order the old field texts would overwrite the loaded members.
  UpdateData(FALSE);
  OnShiftCharacters();
}
