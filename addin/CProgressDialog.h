// The progress window of an import: a text and a progress bar, shown modeless while
// the cells or the drawing objects of a range are read.
#pragma once
#include <afxcmn.h>
#include <afxwin.h>

class CProgressDialog : public CDialog {
 public:
  static constexpr LPCTSTR kTemplate = _T("IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F");
  explicit CProgressDialog(LPCTSTR lpszTemplateName = kTemplate, CWnd* pParentWnd = nullptr);

  CProgressCtrl m_progress;
  CStatic m_text;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()
};
