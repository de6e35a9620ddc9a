// The second page of the options sheet: how Excel's cell sizes and font heights
// become drawing sizes (a named or custom scale, or fitted to each other).
#pragma once
#include "COptionsPage.h"

#include <optional>

class CScalePage : public COptionsPage {
  DECLARE_DYNAMIC(CScalePage)
 public:
  CScalePage();

  CComboBox m_cbFontScale;
  CComboBox m_cbCellScale;
  int m_nCellScaleOpt = 1;
  int m_nFontScaleOpt = 0;
  double m_dCellDrawingUnits = 0;
  double m_dCellExcelPoints = 0;
  double m_dFontDrawingUnits = 0;
  double m_dFontExcelPoints = 0;

  void SerializeOptions(CArchive& ar, int nVersion) override;
  void ApplyLoadedOptions() override;
  void DiscardLoadedOptions() override { m_loaded.reset(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  bool SaveValues() override;
  // The checks of the four sizes (a message and nothing written when one fails), then
  // the page's values.
  bool SaveToRegistry();
  void LoadFromRegistry();
  afx_msg void OnCellScaleOption();
  afx_msg void OnFontScaleOption();
  afx_msg void OnCellCustomChanged();
  afx_msg void OnFontCustomChanged();
  afx_msg void OnCellScaleSelected();
  afx_msg void OnFontScaleSelected();

  DECLARE_MESSAGE_MAP()

 private:
  struct FileBlock {
    int cellScaleOpt = 1, cellRow = -1, fontScaleOpt = 0, fontRow = -1;
    double cellDrawingUnits = 0, cellExcelPoints = 0, fontDrawingUnits = 0, fontExcelPoints = 0;
  };
  void SelectRow(CComboBox& list, int nRow);
  void OnScaleSelected(CComboBox& list, double& dDrawingUnits, double& dExcelPoints);
  std::optional<FileBlock> m_loaded;
  // While a named scale puts its values into the fields, their change notifications
  // must not select "Custom" again.
  bool m_bFillingFields = false;
};
