// The drop-down width of combo boxes, measured with the control's own font.
#include "UtiFunc.h"

#include <afxwin.h>

#include <algorithm>

void CUtiFunc::FitComboDropWidth(CComboBox* pCombo) {
  if (!pCombo || !pCombo->GetSafeHwnd()) return;
  CClientDC dc(pCombo);
  CFont* pFont = pCombo->GetFont();
  CFont* pOldFont = pFont ? dc.SelectObject(pFont) : nullptr;
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  int nWidest = 0;
  CString strItem;
  for (int i = 0; i < pCombo->GetCount(); ++i) {
    pCombo->GetLBText(i, strItem);
    nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(strItem).cx + tm.tmAveCharWidth));
  }
  if (pOldFont) dc.SelectObject(pOldFont);  // the context goes back as it came
  pCombo->SetDroppedWidth(
      static_cast<UINT>(nWidest + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL)));
}
