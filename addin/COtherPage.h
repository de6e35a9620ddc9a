// The fourth page of the options sheet: rotation, the pictures folder, how a link
// stores the workbook path, shifted texts, print area, range names, embedding and
// the paragraph line spacing. Some values are per table, others the user's own.
#pragma once
#include "COptionsPage.h"

#include <optional>

class COtherPage : public COptionsPage {
  DECLARE_DYNAMIC(COtherPage)
 public:
  COtherPage();

  double m_dRotation = 0;
  CString m_strPicturesFolder;
  CComboBox m_cbLinkPathType;
  int m_nHasShiftChar = 0;
  int m_nOnlyPrintArea = 0;
  int m_nUseRangeName = 0;
  int m_nEmbedWorkbook = 0;
  CString m_strShiftChar;
  double m_dShiftPoints = 0;
  CString m_strLineSpacing = _T("-1.16");
  int m_nParagraph = 0;

  void SerializeOptions(CArchive& ar, int nVersion) override;
  void ApplyLoadedOptions() override;
  void DiscardLoadedOptions() override { m_loaded.reset(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool SaveValues() override;
  void LoadFromRegistry();
  void SaveToRegistry();
  afx_msg void OnBrowseFolder();
  afx_msg void OnShiftCharacters();
  afx_msg void OnParagraph();

  DECLARE_MESSAGE_MAP()

 private:
  struct FileBlock {
    double rotation = 0;
    int linkPathType = 0;
    CString picturesFolder;
    int hasShiftChar = 0;
    CString shiftChar;
    double shiftPoints = 0;
  };
  std::optional<FileBlock> m_loaded;
};
