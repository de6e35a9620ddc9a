// The third page of the options sheet: what a table becomes (a block or a CAD table),
// how borders are drawn, Excel fonts or the font map, the text object, and which
// parts of the worksheet are imported (the ImportObj bit set).
#pragma once
#include "COptionsPage.h"

#include <array>
#include <optional>

class CObjectPage : public COptionsPage {
  DECLARE_DYNAMIC(CObjectPage)
 public:
  CObjectPage();

  CComboBox m_cbTextObject;
  int m_nAutoShape = 1;
  int m_nBorder = 1;
  int m_nChart = 1;
  int m_nPattern = 1;
  int m_nPicture = 1;
  int m_nShading = 1;
  int m_nText = 1;
  int m_nFormControl = 0;
  int m_nMaskText = 0;
  int m_nWhiteBorder = 0;
  int m_nWhiteShading = 0;
  int m_nUseFontOpt = 1;
  int m_nBorderObjOpt = 0;
  int m_nTableObjOpt = 0;
  int m_nTextObjOpt = 0;

  void SerializeOptions(CArchive& ar, int nVersion) override;
  void ApplyLoadedOptions() override;
  void DiscardLoadedOptions() override { m_loaded.reset(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool SaveValues() override;
  void SaveToRegistry();
  void LoadFromRegistry();
  afx_msg void OnFontOption();
  afx_msg void OnTableObjectOption();
  afx_msg void OnBorderCheck();
  afx_msg void OnShadingCheck();

  DECLARE_MESSAGE_MAP()

 private:
  // The members of file block 5, in its order.
  int* FileFields[11] = {&m_nTableObjOpt, &m_nBorderObjOpt, &m_nUseFontOpt, &m_nTextObjOpt, &m_nBorder, &m_nText,
                         &m_nPattern,     &m_nShading,      &m_nAutoShape,  &m_nPicture,   &m_nChart};
  void OnImportCheck(int nSwitch, int& nWhite, int nWhiteID);
  std::optional<std::array<int, 11>> m_loaded;
};
