// The first page of the options sheet: the layers a table's parts go on (offered
// from the drawing's layer list that the plug-in publishes) and how border and text
// colours become CAD colours.
#pragma once
#include "CColourPickerCB.h"
#include "COptionsPage.h"

#include <optional>

class CLayerColorPage : public COptionsPage {
  DECLARE_DYNAMIC(CLayerColorPage)
 public:
  CLayerColorPage();

  CComboBox m_cbBorderLayer;
  CComboBox m_cbTextLayer;
  CComboBox m_cbShapeLayer;
  CComboBox m_cbImageLayer;
  CComboBox m_cbFillLayer;
  CColourPickerCB m_cbThinColor;
  CColourPickerCB m_cbThickColor;
  CColourPickerCB m_cbRegularColor;
  CColourPickerCB m_cbBoldColor;
  int m_nLineClrOpt = 1;
  int m_nTextClrOpt = 1;
  // List positions: CAD colour index minus 1, 255 for ByLayer.
  int m_nThinColor = 0;
  int m_nThickColor = 0;
  int m_nRegularColor = 0;
  int m_nBoldColor = 0;
  int m_nFillColorByLayer = 0;

  void SerializeOptions(CArchive& ar, int nVersion) override;
  void ApplyLoadedOptions() override;
  void DiscardLoadedOptions() override { m_loaded.reset(); }

  // The drawing's layer list, from the plug-in's mapping.
  void ReadLayerList();
  void FillLayerCombos(const CString& strText);
  void FillColourCombos(const CString& strText);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool SaveValues() override;
  void LoadFromRegistry();
  void SaveToRegistry();
  void FitDropWidth();
  afx_msg void OnBorderColorOption();
  afx_msg void OnTextColorOption();

  DECLARE_MESSAGE_MAP()

 private:
  struct FileBlock {
    CString layers[5];  // border, text, shape, image, fill
    std::optional<int> fillColorByLayer;
    int lineClrOpt = 1, textClrOpt = 1;
    int colours[4] = {};  // thin, thick, regular, bold
  };
  CComboBox* LayerCombo(int i);
  std::optional<FileBlock> m_loaded;
};
