// "Font Map" while a table is drawn: the table's fonts with their text styles and
// layers, the same-style switch, the bold line weight and the show switch. Its picks
// also go into the global map.
#pragma once
#include <ExcelFontMapArray.h>
#include <acui.h>
#include <afxcmn.h>
#include <afxwin.h>

class CFontMapDlg : public CDialog {
  DECLARE_DYNAMIC(CFontMapDlg)
 public:
  explicit CFontMapDlg(CWnd* pParent = nullptr);

  CComboBox m_cbTextStyle;
  CComboBox m_cbLayer;
  CAcUiLineWeightComboBox m_cbLineWeight;
  CListCtrl m_list;
  // Read from the option store when the dialog opens.
  int m_nShowFontMap = 0;
  int m_nUseSameTextStyle = 0;
  CString m_strSameTextStyle;
  int m_nHasBoldLineWeight = 0;
  // The map being edited: the caller copies the table's in and takes it back.
  ExcelFontMapArray m_fontMap;
  CString m_strDefaultTextStyle;

  // Draws the product's icon, 16 by 16, where the hidden static 249 lies. The message
  // map routes no WM_PAINT here, so the dialog itself shows no icon.
  void PaintIcon(CDC& dc);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSameTextStyle();
  afx_msg void OnBoldLineWeight();
  afx_msg void OnUpdateTextStyle();
  afx_msg void OnUpdateLayer();
  afx_msg void OnLoadFromFile();
  afx_msg void OnSaveToFile();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void EnableControls();
};

// Shows the dialog for the table's font map with the plug-in's resources and leaves in
// the map what the dialog gives back, whatever its result.
void EditTableFontMap(ExcelFontMapArray& fontMap);
