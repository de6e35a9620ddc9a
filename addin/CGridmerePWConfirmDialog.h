// How a ProjectWise document goes back to ProjectWise after it was saved for the import.
#pragma once
#include <afxwin.h>

class CGridmerePWConfirmDialog : public CDialog {
 public:
  explicit CGridmerePWConfirmDialog(CWnd* pParentWnd = nullptr);

  CString m_strDocument;
  // 1009 Check In, 1010 Update Server Copy, 1012 Free, 1013 (Cancel) keep.
  int m_nChoice = 1013;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnUpdateServerCopy();
  afx_msg void OnFree();

  DECLARE_MESSAGE_MAP()
};
