/*
 * Moves layer names and colour choices between the registry, the controls of the page and an
 * options archive. At start the lists are filled from the mapping that the plug-in publishes, and
 * then the stored values are shown. Layer names live in the text of their combos, while the radio
 * buttons, the check box and the colour positions pass through members by UpdateData. Options read
 * from a file wait in m_loaded until ApplyLoadedOptions shows them or they are discarded.
 */
#include "CLayerColorPage.h"

#include "CStringTokenizer.h"
#include "OptionNames.h"
#include "XlsRecords.h"
#include "resource.h"

#include <algorithm>

namespace {

const WCHAR* const kTemplate = _T("A1346D70-03DD-4abf-86FC-E8E3EE16685E");
// Index i means the same layer here, in LayerCombo and in FileBlock::layers, so the three orders
// can only change together.
const OptionNames::Option* const kLayerOptions[5] = {&OptionNames::kBorderLayer, &OptionNames::kTextLayer,
                                                     &OptionNames::kAutoShapeLayer, &OptionNames::kImageLayer,
                                                     &OptionNames::kFillLayer};
// Characters a layer name may not hold, in the order the message lists them.
const WCHAR* const kInvalidLayerChars = _T("<>/\":?*|,=`");

// The colour lists hold 256 positions; the registry holds the position plus 1.
int PositionOf(int nStored) { return std::max(nStored - 1, 0); }

}  // namespace

IMPLEMENT_DYNAMIC(CLayerColorPage, COptionsPage)

BEGIN_MESSAGE_MAP(CLayerColorPage, COptionsPage)
ON_BN_CLICKED(IDC_LINE_COLOR_BY_LAYER, OnBorderColorOption)
ON_BN_CLICKED(IDC_LINE_COLOR_CONVERT, OnBorderColorOption)
ON_BN_CLICKED(IDC_LINE_COLOR_BY_WEIGHT, OnBorderColorOption)
ON_BN_CLICKED(IDC_TEXT_COLOR_BY_LAYER, OnTextColorOption)
ON_BN_CLICKED(IDC_TEXT_COLOR_CONVERT, OnTextColorOption)
ON_BN_CLICKED(IDC_TEXT_COLOR_BY_STYLE, OnTextColorOption)
ON_CBN_SELCHANGE(IDC_BORDER_LAYER, OnChanged)
ON_CBN_SELCHANGE(IDC_TEXT_LAYER, OnChanged)
ON_CBN_SELCHANGE(IDC_SHAPE_LAYER, OnChanged)
ON_CBN_SELCHANGE(IDC_IMAGE_LAYER, OnChanged)
ON_CBN_SELCHANGE(IDC_THIN_COLOR, OnChanged)
ON_CBN_SELCHANGE(IDC_THICK_COLOR, OnChanged)
ON_CBN_SELCHANGE(IDC_REGULAR_COLOR, OnChanged)
ON_CBN_SELCHANGE(IDC_BOLD_COLOR, OnChanged)
ON_CBN_EDITCHANGE(IDC_BORDER_LAYER, OnChanged)
ON_CBN_EDITCHANGE(IDC_TEXT_LAYER, OnChanged)
ON_CBN_EDITCHANGE(IDC_SHAPE_LAYER, OnChanged)
ON_CBN_EDITCHANGE(IDC_IMAGE_LAYER, OnChanged)
END_MESSAGE_MAP()

CLayerColorPage::CLayerColorPage() : COptionsPage(kTemplate) {}

CComboBox* CLayerColorPage::LayerCombo(int i) {
  // The index must be 0 to 4; the loops of this page keep to that and nothing checks it here.
  CComboBox* combos[5] = {&m_cbBorderLayer, &m_cbTextLayer, &m_cbShapeLayer, &m_cbImageLayer, &m_cbFillLayer};
  return combos[i];
}

void CLayerColorPage::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  // The controls are attached before the DDX_CBIndex lines, because attaching a colour picker
  // fills its list and only an entry that exists can be selected.
  DDX_Control(pDX, IDC_BORDER_LAYER, m_cbBorderLayer);
  DDX_Control(pDX, IDC_TEXT_LAYER, m_cbTextLayer);
  DDX_Control(pDX, IDC_SHAPE_LAYER, m_cbShapeLayer);
  DDX_Control(pDX, IDC_IMAGE_LAYER, m_cbImageLayer);
  DDX_Control(pDX, IDC_FILL_LAYER, m_cbFillLayer);
  DDX_Control(pDX, IDC_THIN_COLOR, m_cbThinColor);
  DDX_Control(pDX, IDC_THICK_COLOR, m_cbThickColor);
  DDX_Control(pDX, IDC_REGULAR_COLOR, m_cbRegularColor);
  DDX_Control(pDX, IDC_BOLD_COLOR, m_cbBoldColor);
  DDX_CBIndex(pDX, IDC_THIN_COLOR, m_nThinColor);
  DDX_CBIndex(pDX, IDC_THICK_COLOR, m_nThickColor);
  DDX_CBIndex(pDX, IDC_REGULAR_COLOR, m_nRegularColor);
  DDX_CBIndex(pDX, IDC_BOLD_COLOR, m_nBoldColor);
  // DDX_Radio counts the buttons of the group from 0, starting at the named one; the option
  // handlers test for 2, the third button.
  DDX_Radio(pDX, IDC_LINE_COLOR_BY_LAYER, m_nLineClrOpt);
  DDX_Radio(pDX, IDC_TEXT_COLOR_BY_LAYER, m_nTextClrOpt);
  DDX_Check(pDX, IDC_FILL_COLOR_BY_LAYER, m_nFillColorByLayer);
}

BOOL CLayerColorPage::OnInitDialog() {
  COptionsPage::OnInitDialog();
  LoadFromRegistry();
  OnBorderColorOption();
  OnTextColorOption();
  // Both option handlers mark the page as changed, so the mark is taken back after them: merely
  // opening the page is no change.
  SetModified(FALSE);
  return TRUE;
}

void CLayerColorPage::LoadFromRegistry() {
  // Comes before the values are set, since filling the colour lists selects their first entry; the
  // UpdateData at the end then selects the stored positions.
  ReadLayerList();
  const LPCTSTR pszKey = OptionsKey();
  for (int i = 0; i < 5; ++i) {
    CString strLayer = OptionNames::GetText(*kLayerOptions[i], pszKey);
    if (strLayer.Find(_T('*')) >= 0) strLayer.Empty();  // the store's mark for no layer
    LayerCombo(i)->SetWindowText(strLayer);
  }
  m_nLineClrOpt = OptionNames::GetDword(OptionNames::kLineClrOpt, pszKey);
  m_nTextClrOpt = OptionNames::GetDword(OptionNames::kTextClrOpt, pszKey);
  // A missing colour shows as the lists' first entry, not as the plug-in's ByLayer.
  m_nThinColor = PositionOf(OptionNames::GetDword(OptionNames::kThinColorIndex, pszKey, 0));
  // A stored 7 shows as position 6, and a stored 0 as position 0 too, because PositionOf does not
  // go below 0.
  m_nThickColor = PositionOf(OptionNames::GetDword(OptionNames::kThickColorIndex, pszKey, 0));
  m_nRegularColor = PositionOf(OptionNames::GetDword(OptionNames::kRegularColorIndex, pszKey, 0));
  m_nBoldColor = PositionOf(OptionNames::GetDword(OptionNames::kBoldColorIndex, pszKey, 0));
  m_nFillColorByLayer = OptionNames::GetDword(OptionNames::kFillColorByLayer, pszKey);
  UpdateData(FALSE);
}

void CLayerColorPage::ReadLayerList() {
  HANDLE hMapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, GRIDMERE_LAYER_MAPPING_NAME);
  // Without a mapping the layer combos get no entries, but a name can still be set as their text,
  // and the colour lists keep the standard colours.
  if (!hMapping) return;
  CString strText;
  if (const auto* pView = static_cast<const WCHAR*>(::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0))) {
    // Any process may make a mapping of this name: the copy stops at the end of the
    // view when no zero character ends the text.
    MEMORY_BASIC_INFORMATION info{};
    // RegionSize is in bytes, so a region of 4096 allows 2048 characters; a failed query allows
    // none and leaves the text empty.
    const size_t nMax = ::VirtualQuery(pView, &info, sizeof info) ? info.RegionSize / sizeof(WCHAR) : 0;
    const size_t nLength = std::find(pView, pView + nMax, WCHAR(0)) - pView;
    // Copies the text, so that parsing can go on after the view is unmapped.
    strText = CString(pView, static_cast<int>(nLength));
    ::UnmapViewOfFile(pView);
  }
  ::CloseHandle(hMapping);
  if (strText.IsEmpty()) return;

  const CString strLayerTag = GRIDMERE_LAYER_LIST_TAG;
  const CString strColourTag = GRIDMERE_LAYER_COLOR_TAG;
  CStringTokenizer lines(strText, _T("\n"));
  CString strLine;
  while (lines.NextToken(strLine)) {
    // A line counts only when something follows its tag. The first character after the tag is
    // skipped unread as the separator: behind a tag of 6 characters the items begin at offset 7.
    if (strLine.GetLength() > strLayerTag.GetLength() &&
        strLine.Left(strLayerTag.GetLength()).CompareNoCase(strLayerTag) == 0)
      FillLayerCombos(strLine.Mid(strLayerTag.GetLength() + 1));
    else if (strLine.GetLength() > strColourTag.GetLength() &&
             strLine.Left(strColourTag.GetLength()).CompareNoCase(strColourTag) == 0)
      FillColourCombos(strLine.Mid(strColourTag.GetLength() + 1));
  }
}

void CLayerColorPage::FillLayerCombos(const CString& strText) {
  CStringTokenizer items(strText, _T("|"));
  CString strName;
  while (items.NextToken(strName)) {
    if (strName.Left(1) == _T("*")) strName = strName.Mid(1);  // the drawing's current layer
    // Names are added to what the combos already hold, so a second call with the same list would
    // show them twice.
    for (int i = 0; i < 5; ++i) LayerCombo(i)->AddString(strName);
  }
  FitDropWidth();
}

void CLayerColorPage::FitDropWidth() {
  // Measuring one combo is enough, because FillLayerCombos gives all five the same names.
  CClientDC dc(&m_cbBorderLayer);
  // Text is measured in the font selected into the device context, which would otherwise not be
  // the one the combo draws with.
  CFont* pOld = dc.SelectObject(m_cbBorderLayer.GetFont());
  TEXTMETRICW tm{};
  dc.GetTextMetrics(&tm);
  int nWidest = 0;
  for (int i = 0; i < m_cbBorderLayer.GetCount(); ++i) {
    CString strEntry;
    m_cbBorderLayer.GetLBText(i, strEntry);
    nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(strEntry).cx + tm.tmAveCharWidth));
  }
  // The old font goes back before dc is destroyed, so that the combo's font is not left selected
  // in it.
  dc.SelectObject(pOld);
  // Leaves room for a scroll bar and both edges: a widest name of 120 with a bar of 17 and edges
  // of 2 gives 141.
  const int nWidth = nWidest + ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXEDGE);
  for (int i = 0; i < 5; ++i) LayerCombo(i)->SetDroppedWidth(static_cast<UINT>(nWidth));
}

void CLayerColorPage::FillColourCombos(const CString& strText) {
  // The entries point into these strings, which are static so that the pointers stay valid after
  // the call.
  static CString names[257];
  ColourEntry entries[257] = {};
  CStringTokenizer items(strText, _T("|"));
  CString strItem;
  for (int p = 0; p < 257 && items.NextToken(strItem); ++p) {
    names[p].Format(_T("%d"), p);
    // The mask keeps the three colour bytes and clears the top one; text that is no number gives
    // 0, black.
    entries[p] = ColourEntry{static_cast<COLORREF>(_wtoi(strItem)) & 0xFFFFFF, names[p].GetString()};
  }
  // A list with fewer items leaves null names behind; they are replaced so that AddColour does not
  // hand AddString a null pointer.
  for (int p = 0; p < 257; ++p)
    if (!entries[p].szName) entries[p].szName = _T("");
  for (CColourPickerCB* pList : {&m_cbThinColor, &m_cbThickColor, &m_cbRegularColor, &m_cbBoldColor})
    pList->FillColours(entries, 257);
}

bool CLayerColorPage::SaveValues() {
  // All five names are checked before anything is written, so a refused name leaves the registry
  // as it was.
  for (int i = 0; i < 5; ++i) {
    CString strLayer;
    LayerCombo(i)->GetWindowText(strLayer);
    if (strLayer.FindOneOf(kInvalidLayerChars) >= 0) {
      CString strMessage = _T("Invalid characters in layer name.\n\nThe following characters are not valid in layer names:\n");
      MessageBox(strMessage + kInvalidLayerChars, nullptr, MB_OK);
      LayerCombo(i)->SetFocus();
      return false;
    }
  }
  SaveToRegistry();
  return true;
}

void CLayerColorPage::SaveToRegistry() {
  const LPCTSTR pszKey = OptionsKey();
  for (int i = 0; i < 5; ++i) {
    CString strLayer;
    LayerCombo(i)->GetWindowText(strLayer);
    // An empty combo is stored as the mark for no layer, which LoadFromRegistry turns back into an
    // empty text.
    OptionNames::SetText(*kLayerOptions[i], strLayer.IsEmpty() ? CString(OptionNames::kNoLayer) : strLayer, pszKey);
  }
  // The numbers are written as the members hold them, so the controls must have been read by
  // UpdateData(TRUE) before this point.
  OptionNames::SetDword(OptionNames::kFillColorByLayer, m_nFillColorByLayer, pszKey);
  OptionNames::SetDword(OptionNames::kLineClrOpt, m_nLineClrOpt, pszKey);
  OptionNames::SetDword(OptionNames::kTextClrOpt, m_nTextClrOpt, pszKey);
  // The reverse of PositionOf: position 255 is stored as 256 and comes back as 255. A colour that
  // was missing and shown at position 0 is stored as 1.
  OptionNames::SetDword(OptionNames::kThickColorIndex, m_nThickColor + 1, pszKey);
  OptionNames::SetDword(OptionNames::kThinColorIndex, m_nThinColor + 1, pszKey);
  OptionNames::SetDword(OptionNames::kRegularColorIndex, m_nRegularColor + 1, pszKey);
  OptionNames::SetDword(OptionNames::kBoldColorIndex, m_nBoldColor + 1, pszKey);
}

void CLayerColorPage::OnBorderColorOption() {
  // The member still holds the earlier choice until the clicked button is read here.
  if (!UpdateData(TRUE)) return;
  m_cbThinColor.EnableWindow(m_nLineClrOpt == 2);
  m_cbThickColor.EnableWindow(m_nLineClrOpt == 2);
  SetModified();
}

void CLayerColorPage::OnTextColorOption() {
  if (!UpdateData(TRUE)) return;
  m_cbRegularColor.EnableWindow(m_nTextClrOpt == 2);
  m_cbBoldColor.EnableWindow(m_nTextClrOpt == 2);
  SetModified();
}

void CLayerColorPage::SerializeOptions(CArchive& ar, int nVersion) {
  if (ar.IsStoring()) {
    // The names are taken from the combos, so storing needs the window of the page.
    for (int i = 0; i < 5; ++i) {
      CString strLayer;
      LayerCombo(i)->GetWindowText(strLayer);
      ar << strLayer;
    }
    // Storing uses the layout that is read for version 4 and above; the colours must keep the
    // order of FileBlock::colours.
    ar << m_nFillColorByLayer << m_nLineClrOpt << m_nTextClrOpt << m_nThinColor << m_nThickColor << m_nRegularColor
       << m_nBoldColor;
    return;
  }
  // Shape and image layers came with version 2, the fill layer with 3, its colour switch with 4.
  FileBlock block;
  // A version 2 file fills four layers and leaves the fill layer empty and its colour switch
  // without a value.
  ar >> block.layers[0] >> block.layers[1];
  if (nVersion >= 2) ar >> block.layers[2] >> block.layers[3];
  if (nVersion >= 3) ar >> block.layers[4];
  if (nVersion >= 4) {
    int nFillColorByLayer = 0;
    ar >> nFillColorByLayer;
    block.fillColorByLayer = nFillColorByLayer;
  }
  ar >> block.lineClrOpt >> block.textClrOpt >> block.colours[0] >> block.colours[1] >> block.colours[2] >>
      block.colours[3];
  // Set only after the whole block was read: CArchive throws when the file ends early, and
  // m_loaded then keeps what it had.
  m_loaded = block;
}

void CLayerColorPage::ApplyLoadedOptions() {
  if (!m_loaded) return;
  for (int i = 0; i < 5; ++i) LayerCombo(i)->SetWindowText(m_loaded->layers[i]);
  // A file older than version 4 has no such switch, and the page keeps its present value.
  if (m_loaded->fillColorByLayer) m_nFillColorByLayer = *m_loaded->fillColorByLayer;
  m_nLineClrOpt = m_loaded->lineClrOpt;
  m_nTextClrOpt = m_loaded->textClrOpt;
  m_nThinColor = m_loaded->colours[0];
  m_nThickColor = m_loaded->colours[1];
  m_nRegularColor = m_loaded->colours[2];
  m_nBoldColor = m_loaded->colours[3];
  m_loaded.reset();
  // The controls must show the new values before the two handlers run, because both start with
  // UpdateData(TRUE) and would otherwise read the old state back over the members.
  UpdateData(FALSE);
  OnBorderColorOption();
  OnTextColorOption();
}
