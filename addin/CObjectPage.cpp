/*
 * Carries the choice of what to import, and as which CAD objects, between the registry, the
 * controls and an options archive. The check boxes are packed into the one number ImportObj by way
 * of kSwitchBits, while the other choices are stored one by one. The click handlers first read the
 * controls into the members and then enable or disable the controls that depend on them. Values
 * from a file wait in m_loaded until ApplyLoadedOptions copies them to the members through
 * FileFields.
 */
#include "CObjectPage.h"

#include "OptionNames.h"
#include "resource.h"

namespace {

const WCHAR* const kTemplate = _T("BE29A112-E337-44f9-B850-1574A9C68CD4");

// The controls that "AutoCAD Table" disables: a CAD table draws borders, fonts and
// objects its own way.
const int kTableControls[] = {IDC_BORDER_POLYLINE, IDC_BORDER_LINE,     IDC_CAD_FONT,        IDC_EXCEL_FONT,
                              IDC_MASK_TEXT,       IDC_IMPORT_TEXT,     IDC_IMPORT_BORDER,   IDC_IMPORT_PATTERN,
                              IDC_IMPORT_SHADING,  IDC_IMPORT_AUTOSHAPE, IDC_IMPORT_PICTURE, IDC_IMPORT_CHART,
                              IDC_IMPORT_FORM_CONTROL};

}  // namespace

IMPLEMENT_DYNAMIC(CObjectPage, COptionsPage)

BEGIN_MESSAGE_MAP(CObjectPage, COptionsPage)
ON_BN_CLICKED(IDC_CAD_FONT, OnFontOption)
ON_BN_CLICKED(IDC_EXCEL_FONT, OnFontOption)
ON_BN_CLICKED(IDC_TABLE_BLOCK, OnTableObjectOption)
ON_BN_CLICKED(IDC_TABLE_OBJECT, OnTableObjectOption)
ON_BN_CLICKED(IDC_IMPORT_BORDER, OnBorderCheck)
ON_BN_CLICKED(IDC_IMPORT_SHADING, OnShadingCheck)
ON_BN_CLICKED(IDC_BORDER_POLYLINE, OnChanged)
ON_BN_CLICKED(IDC_BORDER_LINE, OnChanged)
ON_BN_CLICKED(IDC_WHITE_BORDER, OnChanged)
ON_BN_CLICKED(IDC_IMPORT_TEXT, OnChanged)
ON_BN_CLICKED(IDC_IMPORT_PATTERN, OnChanged)
ON_BN_CLICKED(IDC_WHITE_SHADING, OnChanged)
ON_BN_CLICKED(IDC_IMPORT_AUTOSHAPE, OnChanged)
ON_BN_CLICKED(IDC_IMPORT_PICTURE, OnChanged)
ON_BN_CLICKED(IDC_IMPORT_CHART, OnChanged)
ON_CBN_SELCHANGE(IDC_TEXT_OBJECT, OnChanged)
END_MESSAGE_MAP()

CObjectPage::CObjectPage() : COptionsPage(kTemplate) {}

void CObjectPage::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TEXT_OBJECT, m_cbTextObject);
  DDX_Radio(pDX, IDC_TABLE_BLOCK, m_nTableObjOpt);
  DDX_Radio(pDX, IDC_BORDER_POLYLINE, m_nBorderObjOpt);
  DDX_Radio(pDX, IDC_CAD_FONT, m_nUseFontOpt);
  DDX_CBIndex(pDX, IDC_TEXT_OBJECT, m_nTextObjOpt);
  DDX_Check(pDX, IDC_MASK_TEXT, m_nMaskText);
  DDX_Check(pDX, IDC_IMPORT_BORDER, m_nBorder);
  DDX_Check(pDX, IDC_WHITE_BORDER, m_nWhiteBorder);
  DDX_Check(pDX, IDC_IMPORT_TEXT, m_nText);
  DDX_Check(pDX, IDC_IMPORT_PATTERN, m_nPattern);
  DDX_Check(pDX, IDC_IMPORT_SHADING, m_nShading);
  DDX_Check(pDX, IDC_WHITE_SHADING, m_nWhiteShading);
  DDX_Check(pDX, IDC_IMPORT_CHART, m_nChart);
  DDX_Check(pDX, IDC_IMPORT_PICTURE, m_nPicture);
  DDX_Check(pDX, IDC_IMPORT_AUTOSHAPE, m_nAutoShape);
  DDX_Check(pDX, IDC_IMPORT_FORM_CONTROL, m_nFormControl);
}

BOOL CObjectPage::OnInitDialog() {
  COptionsPage::OnInitDialog();
  // The entries must be there before LoadFromRegistry, whose UpdateData selects one by position: 0
  // for MText, 1 for Text.
  m_cbTextObject.AddString(_T("MText"));
  m_cbTextObject.AddString(_T("Text"));
  LoadFromRegistry();
  OnFontOption();
  OnTableObjectOption();
  // The handlers above set the enabled states but also mark the page as changed; that mark is
  // cleared last.
  SetModified(FALSE);
  return TRUE;
}

namespace {

// The switches and their bits in ImportObj.
struct SwitchBit {
  // A pointer to member lets one loop unpack the switches and another pack them, so a new switch
  // needs only a line in the table.
  int CObjectPage::*member;
  int bit;
};
// The bits are kept in the registry, so a bit in use cannot change its meaning without misreading
// stored options.
const SwitchBit kSwitchBits[] = {
    {&CObjectPage::m_nBorder, 0x1},        {&CObjectPage::m_nText, 0x2},         {&CObjectPage::m_nPattern, 0x4},
    {&CObjectPage::m_nShading, 0x8},       {&CObjectPage::m_nAutoShape, 0x10},   {&CObjectPage::m_nPicture, 0x20},
    {&CObjectPage::m_nChart, 0x40},        {&CObjectPage::m_nMaskText, 0x80},    {&CObjectPage::m_nFormControl, 0x100},
    {&CObjectPage::m_nWhiteBorder, 0x200}, {&CObjectPage::m_nWhiteShading, 0x400}};

}  // namespace

void CObjectPage::LoadFromRegistry() {
  const LPCTSTR pszKey = OptionsKey();
  m_nTableObjOpt = OptionNames::GetDword(OptionNames::kTableObjOpt, pszKey);
  m_nBorderObjOpt = OptionNames::GetDword(OptionNames::kBorderObjOpt, pszKey);
  m_nUseFontOpt = OptionNames::GetDword(OptionNames::kUseFontOpt, pszKey);
  m_nTextObjOpt = OptionNames::GetDword(OptionNames::kTextObjOpt, pszKey);
  const int nImportObj = OptionNames::GetDword(OptionNames::kImportObj, pszKey);
  // A stored 0x203 sets border, text and white border and clears the other eight switches.
  for (const SwitchBit& s : kSwitchBits) this->*s.member = (nImportObj & s.bit) ? 1 : 0;
  UpdateData(FALSE);
}

bool CObjectPage::SaveValues() {
  // Nothing on this page can be refused, unlike a layer name, so saving goes straight to the
  // registry.
  SaveToRegistry();
  return true;
}

void CObjectPage::SaveToRegistry() {
  const LPCTSTR pszKey = OptionsKey();
  // Writes the members as the last UpdateData(TRUE) left them; the controls are not read here.
  OptionNames::SetDword(OptionNames::kTableObjOpt, m_nTableObjOpt, pszKey);
  OptionNames::SetDword(OptionNames::kBorderObjOpt, m_nBorderObjOpt, pszKey);
  OptionNames::SetDword(OptionNames::kUseFontOpt, m_nUseFontOpt, pszKey);
  OptionNames::SetDword(OptionNames::kTextObjOpt, m_nTextObjOpt, pszKey);
  // The number is built up from 0, so a stored bit that has no entry in kSwitchBits is dropped on
  // saving.
  int nImportObj = 0;
  for (const SwitchBit& s : kSwitchBits)
    if (this->*s.member) nImportObj |= s.bit;
  OptionNames::SetDword(OptionNames::kImportObj, nImportObj, pszKey);
}

void CObjectPage::OnFontOption() {
  if (!UpdateData(TRUE)) return;
  // Font option 0 is the first button of its group, IDC_CAD_FONT. Both conditions are tested,
  // since otherwise a click on a font button could enable the list while a CAD table is chosen.
  m_cbTextObject.EnableWindow(m_nTableObjOpt != 1 && m_nUseFontOpt == 0);
  SetModified();
}

void CObjectPage::OnTableObjectOption() {
  if (!UpdateData(TRUE)) return;
  // Each ID must exist on the page, because the result of GetDlgItem is used without a test for
  // null.
  for (int nID : kTableControls) GetDlgItem(nID)->EnableWindow(m_nTableObjOpt != 1);
  // The text list is not in kTableControls because it depends on the font option too; leaving the
  // CAD table must not enable it while the Excel font is chosen.
  m_cbTextObject.EnableWindow(m_nTableObjOpt != 1 && m_nUseFontOpt == 0);
  SetModified();
}

void CObjectPage::OnImportCheck(int nSwitch, int& nWhite, int nWhiteID) {
  if (!nSwitch) {
    // The member and the check box are cleared together: with the member alone, the next
    // UpdateData(TRUE) would read the old tick back.
    nWhite = 0;
    CheckDlgButton(nWhiteID, BST_UNCHECKED);
  }
  GetDlgItem(nWhiteID)->EnableWindow(nSwitch != 0);
  SetModified();
}

void CObjectPage::OnBorderCheck() {
  if (!UpdateData(TRUE)) return;
  // UpdateData has just refreshed both members; m_nWhiteBorder goes by reference so that it can be
  // cleared along with its box.
  OnImportCheck(m_nBorder, m_nWhiteBorder, IDC_WHITE_BORDER);
}

void CObjectPage::OnShadingCheck() {
  if (!UpdateData(TRUE)) return;
  OnImportCheck(m_nShading, m_nWhiteShading, IDC_WHITE_SHADING);
}

void CObjectPage::SerializeOptions(CArchive& ar, int) {
  if (ar.IsStoring()) {
    // FileFields sets the order in the file for writing and for ApplyLoadedOptions alike, so
    // reordering it would misread files already saved.
    for (int* pField : FileFields) ar << *pField;
    return;
  }
  // The version is ignored and eleven numbers are read in any case, so FileFields needs as many
  // entries. They go to a local first: if the file ends early, CArchive throws and m_loaded keeps
  // what it had.
  std::array<int, 11> values{};
  for (int& value : values) ar >> value;
  m_loaded = values;
}

void CObjectPage::ApplyLoadedOptions() {
  if (!m_loaded) return;
  for (size_t i = 0; i < m_loaded->size(); ++i) *FileFields[i] = (*m_loaded)[i];
  // Cleared once copied, so a second call changes nothing.
  m_loaded.reset();
  // Shows the new values before OnFontOption, which begins by reading the controls back into the
  // members.
  UpdateData(FALSE);
  OnFontOption();
}
