#include "COptionsDialog.h"

#include <afxdlgs.h>

#include "../res/resource.h"
#include "GridmereKeys.h"
#include "OptionNames.h"
#include "UtiFunc.h"

#include <cmath>

namespace {

using namespace OptionNames;

const WCHAR* const kTemplate = _T("IDD_8DA6EA68_AD3F_472C_A838_1F878DB7DF77");
const WCHAR* const kStandardStyle = _T("Standard");

// The dialog's values as the option store holds them: reals as text.
struct Field {
  const Option* pOption;
  CString COptionsDialog::*pText;
  int COptionsDialog::*pInt;
};

const Field kFields[] = {
    {&kDefaultWorkbook, &COptionsDialog::m_strDefaultWorkbook, nullptr},
    {&kAutofitFontScale, &COptionsDialog::m_strAutofitFontScale, nullptr},
    {&kSpecifyBlockName, nullptr, &COptionsDialog::m_nSpecifyBlockName},
    {&kIgnoreBrokenLinks, nullptr, &COptionsDialog::m_nIgnoreBrokenLinks},
    {&kUseDefaultStackSize, nullptr, &COptionsDialog::m_nUseDefaultStackSize},
    {&kShadingColorOpt, nullptr, &COptionsDialog::m_nShadingColorOpt},
    {&kLeftMargin, &COptionsDialog::m_strLeftMargin, nullptr},
    {&kTopMargin, &COptionsDialog::m_strTopMargin, nullptr},
    {&kImportFormula, nullptr, &COptionsDialog::m_nImportFormula},
    {&kUploadToExcel, nullptr, &COptionsDialog::m_nUploadToExcel},
    {&kSkipUnlockedCell, nullptr, &COptionsDialog::m_nSkipUnlockedCell},
    {&kRetainFormatsUnlockedCell, nullptr, &COptionsDialog::m_nRetainFormatsUnlockedCell},
};

// A real of the dialog as text: what the C runtime reads from it, or the option's
// default when that is not a positive finite number; written back in "%g" form.
void NormalizeReal(CString& strValue, const Option& option) {
  double dValue = _wtof(strValue);
  if (!std::isfinite(dValue) || CUtiFunc::IsLessOrEqual(dValue, 0)) dValue = option.dDefault;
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
  for (const Field& field : kFields) {
    if (field.pText)
      this->*field.pText = GetText(*field.pOption);
    else
      this->*field.pInt = GetDword(*field.pOption);
  }
  m_nShadingColorOptRead = m_nShadingColorOpt;

  if (!CDialog::OnInitDialog()) return FALSE;  // puts the values into the controls

  m_cbTextStyle.ResetContent();
  m_cbTextStyle.AddString(kActiveTextStyle);
  m_cbTextStyle.AddString(kStandardStyle);
  m_cbTextStyle.SelectString(-1, kActiveTextStyle);
  const CString strStyle = GetText(kDefaultTextStyleForExcelFont);
  m_cbTextStyle.SelectString(-1, strStyle);  // the entry that begins with it; none found: the selection stays
  return TRUE;
}

void COptionsDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  NormalizeReal(m_strAutofitFontScale, kAutofitFontScale);
  NormalizeReal(m_strLeftMargin, kLeftMargin);
  NormalizeReal(m_strTopMargin, kTopMargin);
  if (m_nShadingColorOpt < 0) m_nShadingColorOpt = m_nShadingColorOptRead;

  for (const Field& field : kFields) {
    if (field.pText)
      SetText(*field.pOption, this->*field.pText);
    else
      SetDword(*field.pOption, this->*field.pInt);
  }
  CString strStyle;
  m_cbTextStyle.GetWindowText(strStyle);
  SetText(kDefaultTextStyleForExcelFont, strStyle);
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
