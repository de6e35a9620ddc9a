/*
 * Runs the dialog behind the font map command: a list of font, font style, text style and layer,
 * plus switches that apply to the map as a whole. OnInitDialog fills the controls from the
 * registry, the option store and the drawing, then calls the two switch handlers to set what is
 * enabled. Adding, removing and loading rows write to the stored map at once, so Cancel does not
 * take them back. The switches, the bold weight, the same text style and the cell width factor
 * wait for OnOK, which checks them and hands over to SaveSettings.
 */
#include "CFontMapOptionDlg.h"

#include <CRegistry.h>
#include <ExcelFontMapArray.h>
#include <GridmereKeys.h>
#include <OptionNames.h>
#include <UtiFunc.h>
#include <acutads.h>
#include <rxmfcapi.h>

#include "../res/resource.h"
#include "CResourceHandleScope.h"
#include "FontMapList.h"
#include "GridmereProduct.h"

namespace {

// The template is a named resource, not a numbered one, so the constructor uses the CDialog form
// that takes a string.
const WCHAR* const kTemplate = _T("IDD_11AFC37C_D3D5_4822_835A_B98F6EC50931");

// Called back by EnumFontFamiliesExW from AddFontFaces, which passes the font combo through
// lParam. With DEFAULT_CHARSET a face is reported once per character set it supports, hence the
// test for a face that is already there.
int CALLBACK AddFace(const LOGFONTW* pFont, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  auto* pCombo = reinterpret_cast<CComboBox*>(lParam);
  // Each face once, by its whole name: "Arial" is a face of its own after "Arial Black".
  if (pCombo->FindStringExact(-1, pFont->lfFaceName) == CB_ERR) pCombo->AddString(pFont->lfFaceName);
  // A nonzero result keeps the enumeration going; 0 would end it after this face.
  return 1;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFontMapOptionDlg, CDialog)

BEGIN_MESSAGE_MAP(CFontMapOptionDlg, CDialog)
ON_BN_CLICKED(IDC_FM_SAME_STYLE, OnSameTextStyle)
ON_BN_CLICKED(IDC_FM_BOLD_WEIGHT, OnBoldLineWeight)
ON_BN_CLICKED(IDC_FMO_ADD, OnAdd)
ON_BN_CLICKED(IDC_FMO_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_FMO_LOAD, OnLoadFromFile)
ON_BN_CLICKED(IDC_FMO_SAVE, OnSaveToFile)
END_MESSAGE_MAP()

CFontMapOptionDlg::CFontMapOptionDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

// The combos and the list are bound as controls only, so UpdateData moves just the four check
// boxes and the width factor. Combo texts have to be read and set on the controls themselves.
void CFontMapOptionDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FMO_FONT_NAME, m_cbFontName);
  DDX_Control(pDX, IDC_FMO_TEXT_STYLE, m_cbTextStyle);
  DDX_Control(pDX, IDC_FMO_FONT_STYLE, m_cbFontStyle);
  DDX_Control(pDX, IDC_FMO_SAME_STYLE_COMBO, m_cbSameTextStyle);
  DDX_Control(pDX, IDC_FMO_LAYER, m_cbLayer);
  DDX_Control(pDX, IDC_FM_LINE_WEIGHT, m_cbLineWeight);
  DDX_Control(pDX, IDC_FM_LIST, m_list);
  DDX_Check(pDX, IDC_FM_SAME_STYLE, m_nUseSameTextStyle);
  DDX_Check(pDX, IDC_FM_SHOW, m_nShowFontMap);
  DDX_Check(pDX, IDC_FM_BOLD_WEIGHT, m_nHasBoldLineWeight);
  DDX_Check(pDX, IDC_FM_GLOBAL_MAP, m_nUseGlobalFontmap);
  DDX_Text(pDX, IDC_FMO_CELL_WIDTH_FACTOR, m_dCellWidthFactor);
}

// Needs the combos attached, so it may run only after CDialog::OnInitDialog. If Arial is not
// installed the search gives -1 and no face is selected.
void CFontMapOptionDlg::AddFontFaces() {
  CClientDC dc(this);
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &font, AddFace, reinterpret_cast<LPARAM>(&m_cbFontName), 0);
  m_cbFontName.SetCurSel(m_cbFontName.FindStringExact(-1, _T("Arial")));
  for (LPCTSTR pszStyle : {_T("Regular"), _T("Italic"), _T("Bold"), _T("Bold Italic")}) m_cbFontStyle.AddString(pszStyle);
  m_cbFontStyle.SetCurSel(0);
}

BOOL CFontMapOptionDlg::OnInitDialog() {
  // The root is set before anything else, so that it is in place for the dialog's registry calls,
  // such as the DeleteValue in OnRemove.
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  if (!CDialog::OnInitDialog()) return FALSE;
  FontMapList::AddColumns(m_list);
  m_cbLineWeight.SetCurSel(1);
  // A blank first choice lets an entry go without a layer; OnAdd does not check the layer for
  // being empty.
  m_cbLayer.AddString(_T(""));
  FontMapList::FillLayers(m_cbLayer);
  AddFontFaces();

  CStringArray styles;
  CUtiFunc::GetTextStyleNames(styles);
  // Added by hand to the drawing's own style names, since the rows below show it for entries
  // stored without a style.
  styles.Add(kActiveTextStyle);
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
    m_cbTextStyle.AddString(styles[i]);
    m_cbSameTextStyle.AddString(styles[i]);
  }
  m_cbTextStyle.SetWindowText(_T("Standard"));
  m_cbSameTextStyle.SelectString(-1, kActiveTextStyle);

  ExcelFontMapArray globalMap;
  globalMap.LoadFromRegistry();
  for (INT_PTR i = 0; i < globalMap.GetSize(); ++i) {
    const CString& strStyle = globalMap[i].GetTextStyle();
    FontMapList::AddRow(m_list, globalMap[i], strStyle.IsEmpty() ? CString(kActiveTextStyle) : strStyle);
  }
  m_nShowFontMap = OptionNames::GetDword(OptionNames::kShowFontMap);
  m_nUseSameTextStyle = OptionNames::GetDword(OptionNames::kUseSameTextStyle);
  m_nUseGlobalFontmap = OptionNames::GetDword(OptionNames::kUseGlobalFontmap);
  // The combo is bound as a control only, so the UpdateData call below neither fills nor
  // overwrites this text.
  m_cbSameTextStyle.SetWindowText(OptionNames::GetText(OptionNames::kSameTextStyle));
  m_nHasBoldLineWeight = OptionNames::GetDword(OptionNames::kHasBoldLineWeight);
  FontMapList::SelectLineWeight(m_cbLineWeight,
                                static_cast<int>(OptionNames::GetDword(OptionNames::kBoldLineWeight)));
  m_dCellWidthFactor = CUtiFunc::GetCellWidthFactor();
  // Must come before the two handlers: each begins with UpdateData(TRUE), which would otherwise
  // replace the values just read with the state of the untouched check boxes.
  UpdateData(FALSE);
  OnSameTextStyle();
  OnBoldLineWeight();
  return TRUE;
}

// With one style for the whole table the per-font controls and the list go grey and the single
// style combo opens; switching back reverses both.
void CFontMapOptionDlg::OnSameTextStyle() {
  if (!UpdateData(TRUE)) return;
  const BOOL bPerFont = m_nUseSameTextStyle == 0;
  for (int nId : {IDC_FMO_FONT_NAME, IDC_FMO_FONT_STYLE, IDC_FMO_TEXT_STYLE, IDC_FM_LIST, IDC_FMO_ADD, IDC_FMO_REMOVE,
                  IDC_FMO_LOAD, IDC_FMO_SAVE})
    GetDlgItem(nId)->EnableWindow(bPerFont);
  m_cbSameTextStyle.EnableWindow(!bPerFont);
}

void CFontMapOptionDlg::OnBoldLineWeight() {
  if (!UpdateData(TRUE)) return;
  m_cbLineWeight.EnableWindow(m_nHasBoldLineWeight == 1);
}

// Returns void so that a handler can show its refusal and leave in one statement, as in "return
// Ask(...)". The dialog stays open.
void CFontMapOptionDlg::Ask(LPCTSTR pszText) const { MessageBoxW(GetSafeHwnd(), pszText, kMessageCaption, MB_OK); }

void CFontMapOptionDlg::OnAdd() {
  CString strFont, strFontStyle, strTextStyle, strLayer;
  m_cbFontName.GetWindowText(strFont);
  m_cbFontStyle.GetWindowText(strFontStyle);
  m_cbTextStyle.GetWindowText(strTextStyle);
  m_cbLayer.GetWindowText(strLayer);
  // A star is refused because it separates font from font style in the stored value's name, as
  // OnRemove builds it.
  if (strFont.IsEmpty() || strFont.Find(_T('*')) >= 0) return Ask(_T("Invalid font name."));
  if (strTextStyle.IsEmpty()) return Ask(_T("Invalid text style."));
  // Font and font style together identify a row, compared without case: "arial" with "Bold" meets
  // an existing "Arial" with "Bold". Answering No leaves both the row and the stored entry as they
  // were.
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    if (m_list.GetItemText(i, 0).CompareNoCase(strFont) != 0 || m_list.GetItemText(i, 1).CompareNoCase(strFontStyle) != 0)
      continue;
    if (MessageBoxW(GetSafeHwnd(), _T("The font map already contains a same font. Would you like to replace it?"),
                    kMessageCaption, MB_YESNO) != IDYES)
      return;
    m_list.SetItemText(i, 2, strTextStyle);
    m_list.SetItemText(i, 3, strLayer);
    FontMapList::WriteGlobalEntry(strFont, strFontStyle, strTextStyle, strLayer);
    return;
  }
  FontMapList::AddRow(m_list, ExcelFontMap(strFont, strFontStyle, strTextStyle, strLayer), strTextStyle);
  FontMapList::WriteGlobalEntry(strFont, strFontStyle, strTextStyle, strLayer);
}

// Takes out one row, the first selected. With no selection nothing happens after the question.
void CFontMapOptionDlg::OnRemove() {
  if (MessageBoxW(GetSafeHwnd(), _T("Are you sure you want to remove this font?"), kMessageCaption, MB_YESNO) != IDYES) return;
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (!pos) return;
  const int nRow = m_list.GetNextSelectedItem(pos);
  CString strName;
  // Gives for example "Arial*Bold". The name is read from the row, so it has to be built before
  // the row is deleted.
  strName.Format(_T("%s*%s"), m_list.GetItemText(nRow, 0).GetString(), m_list.GetItemText(nRow, 1).GetString());
  CRegistry::DeleteValue(kFontMapKey, strName);
  m_list.DeleteItem(nRow);
}

void CFontMapOptionDlg::OnLoadFromFile() {
  // A cancelled or refused file leaves the list as it is.
  ExcelFontMapArray loaded;
  if (!FontMapList::LoadFromFile(this, loaded)) return;
  m_list.DeleteAllItems();
  for (INT_PTR i = 0; i < loaded.GetSize(); ++i) FontMapList::AddRow(m_list, loaded[i], loaded[i].GetTextStyle());
  loaded.SaveToRegistry();
}

// Exports the rows as the list shows them, not a fresh read of the registry.
void CFontMapOptionDlg::OnSaveToFile() {
  ExcelFontMapArray fontMap;
  FontMapList::ReadBack(m_list, fontMap);
  FontMapList::SaveToFile(this, fontMap);
}

void CFontMapOptionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Zero or a negative factor, such as -2, is replaced by 1.0 without a message.
  if (CUtiFunc::IsLessOrEqual(m_dCellWidthFactor, 0)) m_dCellWidthFactor = 1.0;
  CString strSameStyle;
  m_cbSameTextStyle.GetWindowText(strSameStyle);
  // Checked even while the same-style switch is off, although SaveSettings stores the text only
  // when it is on.
  if (strSameStyle.IsEmpty()) return Ask(_T("Invalid text style."));
  SaveSettings();
  EndDialog(IDOK);
}

// The style and the line weight come straight from their combos, so the dialog's window must still
// exist; OnOK therefore calls this before EndDialog.
void CFontMapOptionDlg::SaveSettings() {
  if (m_nUseSameTextStyle) {
    CString strSameStyle;
    m_cbSameTextStyle.GetWindowText(strSameStyle);
    OptionNames::SetText(OptionNames::kSameTextStyle, strSameStyle);
  }
  OptionNames::SetDword(OptionNames::kUseSameTextStyle, m_nUseSameTextStyle);
  OptionNames::SetDword(OptionNames::kShowFontMap, m_nShowFontMap);
  OptionNames::SetDword(OptionNames::kHasBoldLineWeight, m_nHasBoldLineWeight);
  OptionNames::SetDword(OptionNames::kUseGlobalFontmap, m_nUseGlobalFontmap);
  OptionNames::SetDword(OptionNames::kBoldLineWeight, static_cast<DWORD>(m_cbLineWeight.GetCurrentItemLineWeight()));
  if (!CUtiFunc::SaveCellWidthFactor(m_dCellWidthFactor))
    acutPrintf(_T("\nFailed to save the drawing variables."));
}

void ShowFontMapOptions() {
  // Declared before the dialog so that it is in effect when the template is looked up, and is
  // destroyed only after the dialog.
  CResourceHandleScope resources;
  CFontMapOptionDlg dlg(acedGetAcadFrame());
  dlg.DoModal();
}
