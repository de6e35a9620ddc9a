// "Font Map" of the command GRIDMERE_FONTMAP: the global font map, the font map
// switches and the drawing's cell width factor.
#pragma once
#include <acui.h>
#include <afxcmn.h>
#include <afxwin.h>

class CFontMapOptionDlg : public CDialog {
  DECLARE_DYNAMIC(CFontMapOptionDlg)
 public:
  explicit CFontMapOptionDlg(CWnd* pParent = nullptr);

  CComboBox m_cbFontName;
  CComboBox m_cbTextStyle;
  CComboBox m_cbFontStyle;
  CComboBox m_cbSameTextStyle;
  CComboBox m_cbLayer;
  CAcUiLineWeightComboBox m_cbLineWeight;
  CListCtrl m_list;
  // Read from the option store when the dialog opens.
  int m_nUseSameTextStyle = 0;
  int m_nShowFontMap = 0;
  int m_nHasBoldLineWeight = 0;
  int m_nUseGlobalFontmap = 0;
  double m_dCellWidthFactor = 1.0;

  // Writes the switches, the same text style (when it is used) and the drawing's
  // cell width factor as OK does, from the members as they stand, without OK's checks.
  void SaveSettings();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSameTextStyle();
  afx_msg void OnBoldLineWeight();
  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnLoadFromFile();
  afx_msg void OnSaveToFile();
  DECLARE_MESSAGE_MAP()

 private:
  void AddFontFaces();
  void Ask(LPCTSTR pszText) const;
};

// The body of GRIDMERE_FONTMAP.
void ShowFontMapOptions();
