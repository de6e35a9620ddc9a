/*
 * Edits which text style and layer each font gets. EditTableFontMap puts a table's map into the
 * dialog; OnInitDialog applies the registry's map to it and fills the list. From then on the list
 * holds the newest state: the update buttons change its rows and write global entries at once, and
 * OnOK reads the rows back into m_fontMap and stores the options. One switch replaces the per-font
 * styles by a single style for all entries.
 */
#include "CFontMapDlg.h"

#include <CRegistry.h>
#include <GridmereKeys.h>
#include <OptionNames.h>
#include <UtiFunc.h>
#include <rxmfcapi.h>

#include "../res/resource.h"
#include "CResourceHandleScope.h"
#include "FontMapList.h"

namespace {

const WCHAR* const kTemplate = _T("IDD_B79D48E9_C7E1_4A07_A9A0_B65E880F9737");
const WCHAR* const kIcon = _T("525DD010-6F60-47b6-9B7E-1D4936C3AE29");
constexpr int kIconSize = 16;

}  // namespace

IMPLEMENT_DYNAMIC(CFontMapDlg, CDialog)

BEGIN_MESSAGE_MAP(CFontMapDlg, CDialog)
ON_BN_CLICKED(IDC_FM_SAME_STYLE, OnSameTextStyle)
ON_BN_CLICKED(IDC_FM_BOLD_WEIGHT, OnBoldLineWeight)
ON_BN_CLICKED(IDC_FM_UPDATE_STYLE, OnUpdateTextStyle)
ON_BN_CLICKED(IDC_FM_UPDATE_LAYER, OnUpdateLayer)
ON_BN_CLICKED(IDC_FM_LOAD, OnLoadFromFile)
ON_BN_CLICKED(IDC_FM_SAVE, OnSaveToFile)
END_MESSAGE_MAP()

CFontMapDlg::CFontMapDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

void CFontMapDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FM_TEXT_STYLE, m_cbTextStyle);
  DDX_Control(pDX, IDC_FM_LAYER, m_cbLayer);
  DDX_Control(pDX, IDC_FM_LINE_WEIGHT, m_cbLineWeight);
  DDX_Control(pDX, IDC_FM_LIST, m_list);
  DDX_Check(pDX, IDC_FM_SHOW, m_nShowFontMap);
  DDX_Check(pDX, IDC_FM_SAME_STYLE, m_nUseSameTextStyle);
  DDX_Text(pDX, IDC_FM_SAME_STYLE_TEXT, m_strSameTextStyle);
  DDX_Check(pDX, IDC_FM_BOLD_WEIGHT, m_nHasBoldLineWeight);
}

// The placeholder control only marks the spot: its screen rectangle is turned into client
// coordinates, and the icon is drawn at its top left corner. LoadIconW gives a shared icon, so it
// is not destroyed here.
void CFontMapDlg::PaintIcon(CDC& dc) {
  CWnd* pPlace = GetDlgItem(IDC_FM_ICON);
  const HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), kIcon);
  if (!pPlace || !hIcon) return;
  CRect rect;
  pPlace->GetWindowRect(&rect);
  ScreenToClient(&rect);
  ::DrawIconEx(dc.GetSafeHdc(), rect.left, rect.top, hIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

BOOL CFontMapDlg::OnInitDialog() {
  // The root is set before any option or map is read from the registry.
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  if (!CDialog::OnInitDialog()) return FALSE;
  FontMapList::AddColumns(m_list);
  m_cbLineWeight.SetCurSel(1);
  FontMapList::FillLayers(m_cbLayer);

  CStringArray styles;
  CUtiFunc::GetTextStyleNames(styles);
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) m_cbTextStyle.AddString(styles[i]);
  // An extra choice beside the drawing's own styles. The first entry is selected beforehand as a
  // fallback in case the search for this one finds nothing.
  m_cbTextStyle.AddString(kActiveTextStyle);
  m_cbTextStyle.SetCurSel(0);
  m_cbTextStyle.SelectString(-1, kActiveTextStyle);

  m_strDefaultTextStyle = OptionNames::GetText(OptionNames::kDefaultTextStyle);
  ExcelFontMapArray globalMap;
  globalMap.LoadFromRegistry();
  // The default style must have been read by now, as ApplyFrom and FillList both use it.
  m_fontMap.ApplyFrom(globalMap, m_strDefaultTextStyle);
  FillList();

  // Shown is given the style box, so this has to follow the filling of that box.
  m_strSameTextStyle = FontMapList::Shown(
      m_cbTextStyle, OptionNames::GetText(OptionNames::kSameTextStyle));
  m_nShowFontMap = OptionNames::GetDword(OptionNames::kShowFontMap);
  m_nUseSameTextStyle = OptionNames::GetDword(OptionNames::kUseSameTextStyle);
  m_nHasBoldLineWeight = OptionNames::GetDword(OptionNames::kHasBoldLineWeight);
  FontMapList::SelectLineWeight(m_cbLineWeight,
                                static_cast<int>(OptionNames::GetDword(OptionNames::kBoldLineWeight)));
  // The stored options must reach the controls before EnableControls, which starts by reading the
  // controls into the members and would otherwise replace them with unset switches.
  UpdateData(FALSE);
  EnableControls();
  return TRUE;
}

void CFontMapDlg::FillList() {
  m_list.DeleteAllItems();
  for (INT_PTR i = 0; i < m_fontMap.GetSize(); ++i) {
    const ExcelFontMap& entry = m_fontMap[i];
    // A style of "*" stands for the default text style and is shown under that style's name; the
    // entry itself keeps the "*".
    const CString strStyle = entry.GetTextStyle() == _T("*") ? m_strDefaultTextStyle : entry.GetTextStyle();
    FontMapList::AddRow(m_list, entry, FontMapList::Shown(m_cbTextStyle, strStyle));
  }
}

// Called at start and after each click on either switch. With one style for all fonts, the list
// and its load and save buttons are disabled; the line weight box follows the bold switch alone.
void CFontMapDlg::EnableControls() {
  if (!UpdateData(TRUE)) return;
  const BOOL bPerFont = m_nUseSameTextStyle == 0;
  m_list.EnableWindow(bPerFont);
  GetDlgItem(IDC_FM_LOAD)->EnableWindow(bPerFont);
  GetDlgItem(IDC_FM_SAVE)->EnableWindow(bPerFont);
  m_cbLineWeight.EnableWindow(m_nHasBoldLineWeight == 1);
}

void CFontMapDlg::OnSameTextStyle() { EnableControls(); }

void CFontMapDlg::OnBoldLineWeight() { EnableControls(); }

// The target depends on the switch: with one style for all, the option and its text field change;
// otherwise each selected row does. Both are written at once, so a later Cancel does not take them
// back. Without a selected row the second case changes nothing.
void CFontMapDlg::OnUpdateTextStyle() {
  const int nChosen = m_cbTextStyle.GetCurSel();
  if (nChosen == CB_ERR || !UpdateData(TRUE)) return;
  CString strStyle;
  m_cbTextStyle.GetLBText(nChosen, strStyle);
  if (m_nUseSameTextStyle) {
    OptionNames::SetText(OptionNames::kSameTextStyle, strStyle);
    m_strSameTextStyle = strStyle;
    SetDlgItemText(IDC_FM_SAME_STYLE_TEXT, strStyle);
    return;
  }
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  while (pos) {
    const int nRow = m_list.GetNextSelectedItem(pos);
    m_list.SetItemText(nRow, 2, strStyle);
    FontMapList::WriteGlobalEntry(m_list.GetItemText(nRow, 0), m_list.GetItemText(nRow, 1), strStyle,
                                  m_list.GetItemText(nRow, 3));
  }
}

// Columns 0 and 1 identify the font, column 2 is its style and column 3 its layer. The style was
// put there by way of Shown, so WithoutMarker is applied before it is written.
void CFontMapDlg::OnUpdateLayer() {
  const int nChosen = m_cbLayer.GetCurSel();
  if (nChosen == CB_ERR) return;
  CString strLayer;
  m_cbLayer.GetLBText(nChosen, strLayer);
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  while (pos) {
    const int nRow = m_list.GetNextSelectedItem(pos);
    m_list.SetItemText(nRow, 3, strLayer);
    FontMapList::WriteGlobalEntry(m_list.GetItemText(nRow, 0), m_list.GetItemText(nRow, 1),
                                  FontMapList::WithoutMarker(m_list.GetItemText(nRow, 2)), strLayer);
  }
}

void CFontMapDlg::OnLoadFromFile() {
  // A cancelled or refused file changes nothing: the list keeps what the user set.
  ExcelFontMapArray loaded;
  if (!FontMapList::LoadFromFile(this, loaded)) return;
  m_fontMap.ApplyFrom(loaded, m_strDefaultTextStyle);
  FillList();
  // What is stored is the map from the file, not the table's map it was applied to.
  loaded.SaveToRegistry();
}

void CFontMapDlg::OnSaveToFile() {
  ExcelFontMapArray fontMap;
  // Read from the list, because the update buttons change rows without touching m_fontMap.
  FontMapList::ReadBack(m_list, fontMap);
  FontMapList::SaveToFile(this, fontMap);
}

void CFontMapDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  FontMapList::ReadBack(m_list, m_fontMap);
  if (m_nUseSameTextStyle) {
    const CString strStyle = FontMapList::WithoutMarker(m_strSameTextStyle);
    // The single style overrides the rows just read, so this must come after ReadBack; the layers
    // stay as the rows have them.
    for (INT_PTR i = 0; i < m_fontMap.GetSize(); ++i) m_fontMap.ElementAt(i).SetTextStyle(strStyle);
  }
  OptionNames::SetDword(OptionNames::kUseSameTextStyle, m_nUseSameTextStyle);
  OptionNames::SetDword(OptionNames::kShowFontMap, m_nShowFontMap);
  OptionNames::SetDword(OptionNames::kHasBoldLineWeight, m_nHasBoldLineWeight);
  OptionNames::SetDword(OptionNames::kBoldLineWeight, static_cast<DWORD>(m_cbLineWeight.GetCurrentItemLineWeight()));
  EndDialog(IDOK);
}

void EditTableFontMap(ExcelFontMapArray& fontMap) {
  // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life,
  // including the loading of its template.
  CResourceHandleScope resources;
  CFontMapDlg dlg(acedGetAcadFrame());
  dlg.m_fontMap = fontMap;
  dlg.DoModal();
  // Copied back whatever button closed the dialog. After Cancel the map has what OnInitDialog and
  // any loaded file applied, but not the row edits, which only OnOK reads back.
  fontMap = dlg.m_fontMap;
}
