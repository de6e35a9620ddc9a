// CColorDialog: the colour dialog, answered through the UI driver.
#pragma once
#include <afx/CDialog.h>
#include <commdlg.h>

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  // The dialog starts at clrInit (black when it is 0).
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

  CHOOSECOLORW m_cc{};

  INT_PTR DoModal() override;
  // The chosen colour.
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The 16 custom colours that every colour dialog of the program shares.
  static COLORREF* GetSavedCustomColors();
};
