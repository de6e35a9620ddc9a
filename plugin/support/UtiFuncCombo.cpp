// The drop-down width of combo boxes, measured with the control's own font.
#include "UtiFunc.h"

#include <afxwin.h>

#include <algorithm>

bool CUtiFunc::MeasureComboItems(CComboBox* pCombo, int& nWidestText, int& nAverageChar, int& nBlank) {
  if (!pCombo || !pCombo->GetSafeHwnd()) return false;
  CClientDC dc(pCombo);
  CFont* pFont = pCombo->GetFont();
  CFont* pOldFont = pFont ? dc.SelectObject(pFont) : nullptr;
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  nAverageChar = tm.tmAveCharWidth;
  nBlank = dc.GetTextExtent(CString(_T(" "))).cx;
  nWidestText = 0;
  CString strItem;
  for (int i = 0; i < pCombo->GetCount(); ++i) {
    pCombo->GetLBText(i, strItem);
    nWidestText = std::max(nWidestText, static_cast<int>(dc.GetTextExtent(strItem).cx));
  }
  if (pOldFont) dc.SelectObject(pOldFont);  // the context goes back as it came
  return true;
}

void CUtiFunc::FitComboDropWidth(CComboBox* pCombo) {
  int nWidestText = 0, nAverageChar = 0, nBlank = 0;
  if (!MeasureComboItems(pCombo, nWidestText, nAverageChar, nBlank)) return;
  // An empty list keeps the width of the edges and the scroll bar alone.
  const int nItems = pCombo->GetCount() > 0 ? nWidestText + nAverageChar : 0;
  pCombo->SetDroppedWidth(
      static_cast<UINT>(nItems + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL)));
}
