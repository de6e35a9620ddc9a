// The plug-in's global options ("Options"): the values of the option key that only
// the CAD side uses. They are read when the dialog opens and all written on OK.
#pragma once
#include <afxwin.h>

class COptionsDialog : public CDialog {
  DECLARE_DYNAMIC(COptionsDialog)
 public:
  explicit COptionsDialog(CWnd* pParent = nullptr);

  // Read from the option store when the dialog opens.
  CString m_strDefaultWorkbook;
  CString m_strAutofitFontScale;
  CString m_strLeftMargin;
  CString m_strTopMargin;
  CComboBox m_cbTextStyle;
  int m_nSpecifyBlockName = 0;
  int m_nIgnoreBrokenLinks = 0;
  int m_nUseDefaultStackSize = 0;
  int m_nImportFormula = 0;
  int m_nSkipUnlockedCell = 0;
  int m_nRetainFormatsUnlockedCell = 0;
  int m_nUploadToExcel = 0;
  int m_nShadingColorOpt = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBrowseWorkbook();

  DECLARE_MESSAGE_MAP()

 private:
  // The colour scheme as read: written back when neither radio button is chosen.
  int m_nShadingColorOptRead = 0;
};
