#include "COptionsDialog.h"

#include <afxdlgs.h>

#include "../res/resource.h"
#include "CRegistry.h"
#include "GridmereKeys.h"
#include "UtiFunc.h"

#include <cmath>

namespace {

const WCHAR* const kTemplate = _T("IDD_8DA6EA68_AD3F_472C_A838_1F878DB7DF77");
const WCHAR* const kStandardStyle = _T("Standard");

// A real of the dialog as text: what the C runtime reads from it, or the default
// when that is not a positive finite number; written back in "%g" form.
void NormalizeReal(CString& strValue, double dDefault) {
  double dValue = _wtof(strValue);
  if (!std::isfinite(dValue) || CUtiFunc::IsLessOrEqual(dValue, 0)) dValue = dDefault;
  strValue.Format(_T("%g"), dValue);
}

}  // namespace

IMPLEMENT_DYNAMIC(COptionsDialog, CDialog)

BEGIN_MESSAGE_MAP(COptionsDialog, CDialog)
ON_BN_CLICKED(IDC_BROWSE_WORKBOOK, OnBrowseWorkbook)
END_MESSAGE_MAP()

COptionsDialog::COptionsDialog(CWnd* pParent) : CDialog(kTemplate, pParent) {}

void COptionsDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_DEFAULT_WORKBOOK, m_strDefaultWorkbook);
  DDX_Text(pDX, IDC_AUTOFIT_FONT_SCALE, m_strAutofitFontScale);
  DDX_Text(pDX, IDC_LEFT_MARGIN, m_strLeftMargin);
  DDX_Text(pDX, IDC_TOP_MARGIN, m_strTopMargin);
  // The Japanese dialog has no block name box; the value read is then kept as it is.
  if (GetDlgItem(IDC_SPECIFY_BLOCK_NAME)) DDX_Check(pDX, IDC_SPECIFY_BLOCK_NAME, m_nSpecifyBlockName);
  DDX_Check(pDX, IDC_IGNORE_BROKEN_LINKS, m_nIgnoreBrokenLinks);
  DDX_Check(pDX, IDC_USE_DEFAULT_STACK_SIZE, m_nUseDefaultStackSize);
  DDX_Radio(pDX, IDC_INDEX_COLOR, m_nShadingColorOpt);
  DDX_Control(pDX, IDC_DEFAULT_TEXT_STYLE, m_cbTextStyle);
}

BOOL COptionsDialog::OnInitDialog() {
  m_strDefaultWorkbook = CRegistry::GetString(kGridmereKey, _T("DefaultWorkbook"), m_strDefaultWorkbook);
  m_strAutofitFontScale = CRegistry::GetString(kGridmereKey, _T("AutofitFontScale"), m_strAutofitFontScale);
  m_nSpecifyBlockName = CRegistry::GetDword(kGridmereKey, _T("SpecifyBlockName"), m_nSpecifyBlockName);
  m_nIgnoreBrokenLinks = CRegistry::GetDword(kGridmereKey, _T("IgoreBrokenLinks"), m_nIgnoreBrokenLinks);
  m_nUseDefaultStackSize = CRegistry::GetDword(kGridmereKey, _T("UseDefaultStackSize"), m_nUseDefaultStackSize);
  m_nShadingColorOpt = CRegistry::GetDword(kGridmereKey, _T("ShadingColorOpt"), m_nShadingColorOpt);
  m_nShadingColorOptRead = m_nShadingColorOpt;
  m_strTopMargin = CRegistry::GetString(kGridmereKey, _T("TopMargin"), _T("3"));
  m_strLeftMargin = CRegistry::GetString(kGridmereKey, _T("LeftMargin"), _T("3"));
  m_nImportFormula = CRegistry::GetDword(kGridmereKey, _T("ImportFormula"), m_nImportFormula);
  m_nUploadToExcel = CRegistry::GetDword(kGridmereKey, _T("UploadToExcel"), m_nUploadToExcel);
  m_nSkipUnlockedCell = CRegistry::GetDword(kGridmereKey, _T("SkipUnlockedCell"), m_nSkipUnlockedCell);
  m_nRetainFormatsUnlockedCell =
      CRegistry::GetDword(kGridmereKey, _T("RetainFormatsUnlockedCell"), m_nRetainFormatsUnlockedCell);

  if (!CDialog::OnInitDialog()) return FALSE;  // puts the values into the controls

  m_cbTextStyle.ResetContent();
  m_cbTextStyle.AddString(kActiveTextStyle);
  m_cbTextStyle.AddString(kStandardStyle);
  m_cbTextStyle.SelectString(-1, kActiveTextStyle);
  const CString strStyle = CRegistry::GetString(kGridmereKey, _T("DefaultTextStyleForExcelFont"), kActiveTextStyle);
  m_cbTextStyle.SelectString(-1, strStyle);  // the entry that begins with it; none found: the selection stays
  return TRUE;
}

void COptionsDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  NormalizeReal(m_strAutofitFontScale, 0.65);
  NormalizeReal(m_strLeftMargin, 3);
  NormalizeReal(m_strTopMargin, 3);
  if (m_nShadingColorOpt < 0) m_nShadingColorOpt = m_nShadingColorOptRead;

  CRegistry::SetString(kGridmereKey, _T("DefaultWorkbook"), m_strDefaultWorkbook);
  CRegistry::SetString(kGridmereKey, _T("AutofitFontScale"), m_strAutofitFontScale);
  CRegistry::SetDword(kGridmereKey, _T("SpecifyBlockName"), m_nSpecifyBlockName);
  CRegistry::SetDword(kGridmereKey, _T("IgoreBrokenLinks"), m_nIgnoreBrokenLinks);
  CRegistry::SetDword(kGridmereKey, _T("UseDefaultStackSize"), m_nUseDefaultStackSize);
  CRegistry::SetDword(kGridmereKey, _T("ShadingColorOpt"), m_nShadingColorOpt);
  CRegistry::SetString(kGridmereKey, _T("LeftMargin"), m_strLeftMargin);
  CRegistry::SetString(kGridmereKey, _T("TopMargin"), m_strTopMargin);
  CRegistry::SetDword(kGridmereKey, _T("ImportFormula"), m_nImportFormula);
  CRegistry::SetDword(kGridmereKey, _T("UploadToExcel"), m_nUploadToExcel);
  CRegistry::SetDword(kGridmereKey, _T("SkipUnlockedCell"), m_nSkipUnlockedCell);
  CRegistry::SetDword(kGridmereKey, _T("RetainFormatsUnlockedCell"), m_nRetainFormatsUnlockedCell);
  CString strStyle;
  m_cbTextStyle.GetWindowText(strStyle);
  CRegistry::SetString(kGridmereKey, _T("DefaultTextStyleForExcelFont"), strStyle);
  EndDialog(IDOK);
}

void COptionsDialog::OnBrowseWorkbook() {
  CFileDialog dlg(TRUE, _T("*.xls;*.xlsx"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  _T("Microsoft Excel Files(*.xls;*.xlsx)|*.xls;*.xlsx|All Files(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK) return;
  // Only the workbook field changes: what the person typed in the others stays.
  m_strDefaultWorkbook = dlg.GetPathName();
  SetDlgItemText(IDC_DEFAULT_WORKBOOK, m_strDefaultWorkbook);
}
