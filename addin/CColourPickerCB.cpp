/*
 * Builds a table of 256 named colours and shows such entries in an owner-drawn combo box. A colour
 * travels as the item data of its entry, so drawing, the selection query, the colour dialog and
 * the DDX function all take it from the list and no second copy needs to be kept in step. The list
 * is filled as soon as the control is attached, and FillColours can replace its contents later.
 */
#include "CColourPickerCB.h"

#include <afxdlgs.h>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest value: 127 at level 127 is 63.25 and gives 63.
BYTE Scaled(int c, int level) { return static_cast<BYTE>(std::lround(c * level / 255.0)); }

// Hue h (0 to 23) of the index colours: around the wheel in steps of 0, 63, 127, 191, 255.
void Hue(int h, int& r, int& g, int& b) {
  static const int kSteps[5] = {0, 63, 127, 191, 255};
  // h / 4 picks the sector of the wheel and k the step in it: h = 5 is sector 1 with k = 1, so r =
  // kSteps[3] = 191, g = 255 and b = 0.
  const int k = h % 4;
  switch (h / 4) {
    case 0: r = 255, g = kSteps[k], b = 0; break;
    case 1: r = kSteps[4 - k], g = 255, b = 0; break;
    case 2: r = 0, g = 255, b = kSteps[k]; break;
    case 3: r = 0, g = kSteps[4 - k], b = 255; break;
    case 4: r = kSteps[k], g = 0, b = 255; break;
    default: r = 255, g = 0, b = kSteps[4 - k]; break;
  }
}

COLORREF IndexColour(int index) {
  static const COLORREF kFirst[9] = {RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),
                                     RGB(0, 255, 255), RGB(0, 0, 255),   RGB(255, 0, 255),
                                     RGB(255, 255, 255), RGB(128, 128, 128), RGB(192, 192, 192)};
  static const int kGreys[6] = {84, 118, 152, 186, 220, 252};
  static const int kLevels[5] = {255, 165, 127, 76, 38};
  // The index must lie in 1 to 255, as nothing here checks it: 0 would read before kFirst and 256
  // behind kGreys.
  if (index < 10) return kFirst[index - 1];
  if (index >= 250) return RGB(kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]);
  // Indexes 10 to 249 are 24 hues of ten shades. Index 53 has h = 4 and s = 3: hue (255, 255, 0),
  // made pale to (255, 255, 127), at level 165 gives RGB(165, 165, 82).
  const int h = (index - 10) / 10, s = (index - 10) % 10;
  int r = 0, g = 0, b = 0;
  Hue(h, r, g, b);
  if (s % 2) {  // the pale shades: each channel half way to white
    r += (255 - r) / 2;
    g += (255 - g) / 2;
    b += (255 - b) / 2;
  }
  const int level = kLevels[s / 2];
  // Index 10 becomes RGB(255, 1, 1) this way and stays distinct from index 1.
  if (s == 0 && h % 4 == 0) {  // the six full hues hold 1 in place of 0
    r = std::max(r, 1), g = std::max(g, 1), b = std::max(b, 1);
  }
  return RGB(Scaled(r, level), Scaled(g, level), Scaled(b, level));
}

std::array<ColourEntry, 256> BuildColourIndexTable() {
  static const WCHAR* const kNames[7] = {_T("Red"), _T("Yellow"), _T("Green"), _T("Cyan"),
                                         _T("Blue"), _T("Magenta"), _T("White")};
  // The table keeps pointers into these strings, so they are static and outlive this function.
  static CString numbers[255];
  std::array<ColourEntry, 256> table{};
  for (int p = 0; p < 255; ++p) {
    const int index = p + 1;
    numbers[p].Format(_T("%d"), index);
    table[p] = ColourEntry{IndexColour(index), index <= 7 ? kNames[p] : numbers[p].GetString()};
  }
  table[255] = ColourEntry{RGB(255, 255, 255), _T("ByLayer")};
  return table;
}

}  // namespace

const std::array<ColourEntry, 256> ColourIndexTable = BuildColourIndexTable();

IMPLEMENT_DYNAMIC(CColourPickerCB, CComboBox)

BEGIN_MESSAGE_MAP(CColourPickerCB, CComboBox)
END_MESSAGE_MAP()

void CColourPickerCB::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  // DDX_Control leads here when it attaches the control, so a DDX_CBIndex later in the same
  // exchange finds the entries in place.
  FillStandardColours();
}

void CColourPickerCB::FillStandardColours() { FillColours(ColourIndexTable.data(), static_cast<int>(ColourIndexTable.size())); }

void CColourPickerCB::FillColours(const ColourEntry* pEntries, int nCount) {
  ResetContent();
  for (int i = 0; i < nCount; ++i) AddColour(pEntries[i].szName, pEntries[i].crColour);
  // ResetContent dropped the selection; a caller with a position of its own has to set it after
  // this.
  SetCurSel(0);
}

int CColourPickerCB::AddColour(LPCTSTR pszName, COLORREF crColour) {
  const int nIndex = AddString(pszName);
  // The colour goes to the index that AddString returned, because a sorted list may not put the
  // name last; a negative index reports an error.
  if (nIndex >= 0) SetItemData(nIndex, crColour);
  return nIndex;
}

COLORREF CColourPickerCB::GetSelectedColour() const {
  const int nIndex = GetCurSel();
  // No selection gives 0, the same value as black.
  return nIndex >= 0 ? static_cast<COLORREF>(GetItemData(nIndex)) : 0;
}

void CColourPickerCB::OnCustomColour() {
  const int nIndex = GetCurSel();
  if (nIndex < 0) return;
  CString strText;
  GetLBText(nIndex, strText);
  if (strText != kCustomEntry) return;
  CColorDialog dlg(static_cast<COLORREF>(GetItemData(nIndex)), 0, this);
  if (dlg.DoModal() == IDOK) SetItemData(nIndex, dlg.GetColor());
}

void DDX_ColourPicker(CDataExchange* pDX, int nIDC, COLORREF& crColour) {
  HWND hPicker = pDX->PrepareCtrl(nIDC);
  if (!pDX->m_bSaveAndValidate) return;
  // Plain window messages work on the control even when no CColourPickerCB object is attached to
  // it.
  const LRESULT nIndex = ::SendMessageW(hPicker, CB_GETCURSEL, 0, 0);
  crColour = nIndex == CB_ERR ? 0 : static_cast<COLORREF>(::SendMessageW(hPicker, CB_GETITEMDATA, nIndex, 0));
}

void CColourPickerCB::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rcItem(lpDIS->rcItem);
  const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
  const COLORREF crHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
  const bool bSelected = lpDIS->itemState & ODS_SELECTED;
  // Inverts the text colour; the mask keeps the top byte zero, so black 0x000000 becomes white
  // 0xFFFFFF.
  COLORREF crForeground = bSelected ? (~crText & 0xFFFFFF) : crText;
  pDC->FillSolidRect(&rcItem, bSelected ? crHighlight : crWindow);
  if (lpDIS->itemState & ODS_FOCUS) pDC->DrawFocusRect(&rcItem);

  const int nIndex = static_cast<int>(lpDIS->itemID);
  if (nIndex < 0 || nIndex >= GetCount()) return;  // the empty selection field
  CRect rcSwatch(rcItem);
  rcSwatch.DeflateRect(2, 2);
  // Makes the swatch square: in an item 16 high it spans 2 to 14 both ways, and the name starts at
  // 16.
  rcSwatch.right = rcItem.left + rcItem.Height() - 2;
  COLORREF crSwatch = static_cast<COLORREF>(lpDIS->itemData);
  // A disabled control shows the swatch and the name in one and the same system colour.
  if (!IsWindowEnabled()) crForeground = crSwatch = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);
  pDC->FillSolidRect(&rcSwatch, crSwatch);
  CBrush* pBlack = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  pDC->FrameRect(&rcSwatch, pBlack);

  CString strName;
  GetLBText(nIndex, strName);
  pDC->SetTextColor(crForeground);
  pDC->SetBkMode(TRANSPARENT);
  pDC->TextOut(rcItem.left + rcItem.Height(), rcItem.top + 2, strName);
}
