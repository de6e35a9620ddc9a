/*
 * Edits two independent scales, one for cells and one for fonts, each either automatic or a pair
 * of drawing units and Excel points. Picking a list row fills the pair, and typing in the pair
 * turns the list back to Custom. Those two reactions would undo each other, so m_bFillingFields is
 * set whenever code, not the user, fills the fields. Stored options and options files both supply
 * the mode, the list row and the pair, and SaveToRegistry checks both pairs before writing.
 */
#include "CScalePage.h"

#include "OptionNames.h"
#include "UtiFunc.h"
#include "resource.h"

#include <cmath>

namespace {

const WCHAR* const kTemplate = _T("IDD_C6490801_37B6_4520_B168_398E08615BCF");

struct ScaleRow {
  const WCHAR* szText;
  double dPoints;  // the Excel points one drawing unit stands for
};

// Rows in feet and inches divide 12 by the inches drawn: 1/4" gives 12 / 0.25 = 48 and 3/32" gives
// 12 / 0.09375 = 128. A ratio such as 2:1 gives 1 / 2 = 0.5. Saved options refer to rows by
// position, so inserting or moving one would change what earlier choices mean.
const ScaleRow ScaleTable[] = {
    {_T("Custom"), 0},   {_T("1:1"), 1},         {_T("1:2"), 2},           {_T("1:4"), 4},
    {_T("1:8"), 8},      {_T("1:10"), 10},       {_T("1:16"), 16},         {_T("1:20"), 20},
    {_T("1:30"), 30},    {_T("1:40"), 40},       {_T("1:50"), 50},         {_T("1:100"), 100},
    {_T("2:1"), 0.5},    {_T("4:1"), 0.25},      {_T("8:1"), 0.125},       {_T("10:1"), 0.1},
    {_T("100:1"), 0.01}, {_T("1/128\" = 1'0\""), 1536}, {_T("1/64\" = 1'0\""), 768}, {_T("1/32\" = 1'0\""), 384},
    {_T("1/16\" = 1'0\""), 192}, {_T("3/32\" = 1'0\""), 128}, {_T("1/8\" = 1'0\""), 96}, {_T("3/16\" = 1'0\""), 64},
    {_T("1/4\" = 1'0\""), 48},   {_T("3/8\" = 1'0\""), 32},   {_T("1/2\" = 1'0\""), 24}, {_T("3/4\" = 1'0\""), 16},
    {_T("1\" = 1'0\""), 12},     {_T("3\" = 1'0\""), 4},      {_T("6\" = 1'0\""), 2},    {_T("1'0\" = 1'0\""), 1},
};
// This catches a changed number of rows, not a changed order.
static_assert(std::size(ScaleTable) == OptionNames::kScaleListRows, "the stored scale indexes are rows of this list");

// Longer than any worksheet, in points (a million rows at the greatest row height).
constexpr double kLongestSheetPoints = 1e9;

// Whether every length of a worksheet stays a finite number at this scale.
bool IsDrawableScale(double dDrawingUnits, double dExcelPoints) {
  // The points must be above zero, which SaveToRegistry checks first. A pair of 1e300 and 1 has a
  // finite ratio, yet times 1e9 it passes the largest double, about 1.8e308, and is refused.
  return std::isfinite(dDrawingUnits / dExcelPoints * kLongestSheetPoints);
}

}  // namespace

IMPLEMENT_DYNAMIC(CScalePage, COptionsPage)

BEGIN_MESSAGE_MAP(CScalePage, COptionsPage)
ON_BN_CLICKED(IDC_CELL_AUTOFIT, OnCellScaleOption)
ON_BN_CLICKED(IDC_CELL_SCALE, OnCellScaleOption)
ON_BN_CLICKED(IDC_FONT_AUTOFIT, OnFontScaleOption)
ON_BN_CLICKED(IDC_FONT_SCALE, OnFontScaleOption)
ON_EN_CHANGE(IDC_CELL_DRAWING_UNITS, OnCellCustomChanged)
ON_EN_CHANGE(IDC_CELL_EXCEL_POINTS, OnCellCustomChanged)
ON_EN_CHANGE(IDC_FONT_DRAWING_UNITS, OnFontCustomChanged)
ON_EN_CHANGE(IDC_FONT_EXCEL_POINTS, OnFontCustomChanged)
ON_CBN_SELCHANGE(IDC_CELL_SCALE_LIST, OnCellScaleSelected)
ON_CBN_SELCHANGE(IDC_FONT_SCALE_LIST, OnFontScaleSelected)
END_MESSAGE_MAP()

CScalePage::CScalePage() : COptionsPage(kTemplate) {}

void CScalePage::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FONT_SCALE_LIST, m_cbFontScale);
  DDX_Control(pDX, IDC_CELL_SCALE_LIST, m_cbCellScale);
  // The number is the button's place in its group: 0 for autofit, 1 for a scale.
  DDX_Radio(pDX, IDC_CELL_AUTOFIT, m_nCellScaleOpt);
  DDX_Radio(pDX, IDC_FONT_AUTOFIT, m_nFontScaleOpt);
  DDX_Text(pDX, IDC_CELL_DRAWING_UNITS, m_dCellDrawingUnits);
  DDX_Text(pDX, IDC_CELL_EXCEL_POINTS, m_dCellExcelPoints);
  DDX_Text(pDX, IDC_FONT_DRAWING_UNITS, m_dFontDrawingUnits);
  DDX_Text(pDX, IDC_FONT_EXCEL_POINTS, m_dFontExcelPoints);
}

BOOL CScalePage::OnInitDialog() {
  COptionsPage::OnInitDialog();
  for (int nRow = 0; nRow < static_cast<int>(std::size(ScaleTable)); ++nRow) {
    for (CComboBox* pList : {&m_cbCellScale, &m_cbFontScale}) {
      const int nIndex = pList->AddString(ScaleTable[nRow].szText);
      // The row travels with the item for the ratio lookup, but selections are saved and restored
      // by list position. Both agree only while the lists keep the order in which rows are added.
      if (nIndex >= 0) pList->SetItemData(nIndex, static_cast<DWORD_PTR>(nRow));
    }
  }
  LoadFromRegistry();
  OnCellScaleOption();
  OnFontScaleOption();
  // The two handlers above mark the page as modified, so the mark is cleared after them.
  SetModified(FALSE);
  return TRUE;
}

// On a return to the page the base class fills the edit fields, and each fill sends a change
// notice. Without the guard those notices would switch both lists to Custom.
BOOL CScalePage::OnSetActive() {
  // Coming back to the page puts the members into the fields again; the lists keep their rows.
  m_bFillingFields = true;
  const BOOL bResult = COptionsPage::OnSetActive();
  m_bFillingFields = false;
  return bResult;
}

// A negative row selects Custom. Selecting from code sends no selection notice, so the pair beside
// the list is not recalculated.
void CScalePage::SelectRow(CComboBox& list, int nRow) { list.SetCurSel(nRow < 0 ? 0 : nRow); }

void CScalePage::LoadFromRegistry() {
  const LPCTSTR pszKey = OptionsKey();
  m_nCellScaleOpt = OptionNames::GetDword(OptionNames::kCellScaleOpt, pszKey);
  const int nCellRow = OptionNames::GetDword(OptionNames::kCellScaleIndex, pszKey);
  m_nFontScaleOpt = OptionNames::GetDword(OptionNames::kFontScaleOpt, pszKey);
  const int nFontRow = OptionNames::GetDword(OptionNames::kFontScaleIndex, pszKey);
  m_dCellDrawingUnits = OptionNames::GetReal(OptionNames::kCellDrawingUnits, pszKey);
  m_dCellExcelPoints = OptionNames::GetReal(OptionNames::kCellExcelPoints, pszKey);
  m_dFontDrawingUnits = OptionNames::GetReal(OptionNames::kFontDrawingUnits, pszKey);
  m_dFontExcelPoints = OptionNames::GetReal(OptionNames::kFontExcelPoints, pszKey);
  m_bFillingFields = true;
  // The lists are set after this exchange and the stored pair stays as it is, even where it
  // differs from the row's ratio.
  UpdateData(FALSE);
  m_bFillingFields = false;
  SelectRow(m_cbCellScale, nCellRow);
  SelectRow(m_cbFontScale, nFontRow);
}

void CScalePage::OnCellScaleOption() {
  if (!UpdateData(TRUE)) return;
  const BOOL bScale = m_nCellScaleOpt == 1;
  m_cbCellScale.EnableWindow(bScale);
  GetDlgItem(IDC_CELL_DRAWING_UNITS)->EnableWindow(bScale);
  GetDlgItem(IDC_CELL_EXCEL_POINTS)->EnableWindow(bScale);
  // While cells are fitted automatically the font autofit button is disabled, and
  // OnFontScaleOption does the same the other way round, so the user cannot switch both to
  // autofit.
  GetDlgItem(IDC_FONT_AUTOFIT)->EnableWindow(bScale);
  SetModified();
}

void CScalePage::OnFontScaleOption() {
  if (!UpdateData(TRUE)) return;
  const BOOL bScale = m_nFontScaleOpt == 1;
  m_cbFontScale.EnableWindow(bScale);
  GetDlgItem(IDC_FONT_DRAWING_UNITS)->EnableWindow(bScale);
  GetDlgItem(IDC_FONT_EXCEL_POINTS)->EnableWindow(bScale);
  GetDlgItem(IDC_CELL_AUTOFIT)->EnableWindow(bScale);
  SetModified();
}

void CScalePage::OnCellCustomChanged() {
  // Notices caused by the code's own filling are ignored; only typing makes the scale a custom
  // one.
  if (m_bFillingFields) return;
  m_cbCellScale.SetCurSel(0);
  SetModified();
}

void CScalePage::OnFontCustomChanged() {
  if (m_bFillingFields) return;
  m_cbFontScale.SetCurSel(0);
  SetModified();
}

// The two references must be members that DoDataExchange handles, since the new pair reaches the
// screen through UpdateData.
void CScalePage::OnScaleSelected(CComboBox& list, double& dDrawingUnits, double& dExcelPoints) {
  const int nIndex = list.GetCurSel();
  // No selection (-1) and Custom (0) have no ratio, so the pair stays as typed.
  if (nIndex <= 0) return;
  const auto nRow = static_cast<size_t>(list.GetItemData(nIndex));
  // A failed item lookup returns -1, which becomes a huge unsigned number and is stopped by the
  // upper bound.
  if (nRow == 0 || nRow >= std::size(ScaleTable)) return;
  // The other fields keep what the person typed; only this half's pair changes.
  if (!UpdateData(TRUE)) return;
  // Assigned only after the fields were read, as that read would overwrite the pair. Choosing 1/4"
  // = 1'0" gives 1 drawing unit to 48 points.
  dDrawingUnits = 1;
  dExcelPoints = ScaleTable[nRow].dPoints;
  m_bFillingFields = true;
  UpdateData(FALSE);
  m_bFillingFields = false;
  SetModified();
}

void CScalePage::OnCellScaleSelected() { OnScaleSelected(m_cbCellScale, m_dCellDrawingUnits, m_dCellExcelPoints); }

void CScalePage::OnFontScaleSelected() { OnScaleSelected(m_cbFontScale, m_dFontDrawingUnits, m_dFontExcelPoints); }

bool CScalePage::SaveValues() { return SaveToRegistry(); }

// Both pairs are checked even when autofit is chosen and the fields are disabled. Nothing is
// written until every check has passed, so a refusal leaves the stored options untouched.
bool CScalePage::SaveToRegistry() {
  if (CUtiFunc::IsLessOrEqual(m_dCellDrawingUnits, 0) || CUtiFunc::IsLessOrEqual(m_dFontDrawingUnits, 0)) {
    MessageBox(_T("Please enter a positive real in drawing units field."), nullptr, MB_OK);
    return false;
  }
  if (CUtiFunc::IsLessOrEqual(m_dCellExcelPoints, 0) || CUtiFunc::IsLessOrEqual(m_dFontExcelPoints, 0)) {
    MessageBox(_T("Please enter a positive real in Excel points field."), nullptr, MB_OK);
    return false;
  }
  // 1e308 drawing units to 0.00001 points is a positive pair, but every length drawn
  // with it is no finite number and no drawing holding one can be saved.
  if (!IsDrawableScale(m_dCellDrawingUnits, m_dCellExcelPoints) ||
      !IsDrawableScale(m_dFontDrawingUnits, m_dFontExcelPoints)) {
    MessageBox(_T("Please enter a positive real in drawing units field."), nullptr, MB_OK);
    return false;
  }
  const LPCTSTR pszKey = OptionsKey();
  // A list without a selection returns -1, and row 1, the 1:1 row, is stored in its place.
  const int nCellRow = m_cbCellScale.GetCurSel();
  const int nFontRow = m_cbFontScale.GetCurSel();
  OptionNames::SetDword(OptionNames::kCellScaleOpt, m_nCellScaleOpt, pszKey);
  OptionNames::SetDword(OptionNames::kCellScaleIndex, nCellRow < 0 ? 1 : nCellRow, pszKey);
  OptionNames::SetDword(OptionNames::kFontScaleOpt, m_nFontScaleOpt, pszKey);
  OptionNames::SetDword(OptionNames::kFontScaleIndex, nFontRow < 0 ? 1 : nFontRow, pszKey);
  OptionNames::SetReal(OptionNames::kCellDrawingUnits, m_dCellDrawingUnits, pszKey);
  OptionNames::SetReal(OptionNames::kCellExcelPoints, m_dCellExcelPoints, pszKey);
  OptionNames::SetReal(OptionNames::kFontDrawingUnits, m_dFontDrawingUnits, pszKey);
  OptionNames::SetReal(OptionNames::kFontExcelPoints, m_dFontExcelPoints, pszKey);
  return true;
}

// The version is ignored because the block has one layout: mode, row, units and points for cells,
// then the same four for fonts. Reader and writer must keep this order.
void CScalePage::SerializeOptions(CArchive& ar, int) {
  if (ar.IsStoring()) {
    ar << m_nCellScaleOpt << m_cbCellScale.GetCurSel() << m_dCellDrawingUnits << m_dCellExcelPoints
       << m_nFontScaleOpt << m_cbFontScale.GetCurSel() << m_dFontDrawingUnits << m_dFontExcelPoints;
    return;
  }
  // The block becomes pending only once all eight values were read; an exception on the way leaves
  // m_loaded as it was.
  FileBlock block;
  ar >> block.cellScaleOpt >> block.cellRow >> block.cellDrawingUnits >> block.cellExcelPoints >> block.fontScaleOpt >>
      block.fontRow >> block.fontDrawingUnits >> block.fontExcelPoints;
  m_loaded = block;
}

// The loaded numbers are taken as they come; their ranges are checked in SaveToRegistry on OK or
// Apply.
void CScalePage::ApplyLoadedOptions() {
  if (!m_loaded) return;
  m_nCellScaleOpt = m_loaded->cellScaleOpt;
  m_dCellDrawingUnits = m_loaded->cellDrawingUnits;
  m_dCellExcelPoints = m_loaded->cellExcelPoints;
  m_nFontScaleOpt = m_loaded->fontScaleOpt;
  m_dFontDrawingUnits = m_loaded->fontDrawingUnits;
  m_dFontExcelPoints = m_loaded->fontExcelPoints;
  m_bFillingFields = true;
  UpdateData(FALSE);
  m_bFillingFields = false;
  // Set after the guarded fill, so the row from the file remains selected next to the pair from
  // the file.
  m_cbCellScale.SetCurSel(m_loaded->cellRow);
  m_cbFontScale.SetCurSel(m_loaded->fontRow);
  m_loaded.reset();
  // Both handlers read the fields back into the members, so they must follow the fill above. They
  // also mark the page as modified, which lets the loaded values be applied.
  OnCellScaleOption();
  OnFontScaleOption();
}
