/*
 * Fills a CHOOSECOLORW structure when constructed and shows the system colour dialog from it in
 * DoModal.
 */
#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd) {
  m_cc.lStructSize = sizeof(m_cc);
  m_cc.hwndOwner = gm::mfc::HwndOf(pParentWnd);
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = dwFlags;
  m_cc.rgbResult = clrInit;
  // An initial colour of 0 adds no flag, so dwFlags then decides CC_RGBINIT.
  if (clrInit != 0) m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() { return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL; }

// The static array is shared by each dialog, carrying edited custom colours to the next one.
COLORREF* CColorDialog::GetSavedCustomColors() {
  // White until the person changes them, as the class library starts them.
  static COLORREF colours[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  return colours;
}
