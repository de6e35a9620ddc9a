// "About": the product's name, version, copyright and legal notice.
#pragma once
#include <afxwin.h>

class CAboutDlg : public CDialog {
  DECLARE_DYNAMIC(CAboutDlg)
 public:
  explicit CAboutDlg(CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strTitle;   // the name and version, then the copyright (static 222)
  CString m_strNotice;  // the legal notice (static 224)
};
