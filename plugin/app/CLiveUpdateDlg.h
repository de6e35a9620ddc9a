// "Check for Update": asks the maker's web site for its version list and tells the
// person whether a newer version exists, with a link to the download page.
#pragma once
#include <afxwin.h>

#include "CHyperlink.h"

class CLiveUpdateDlg : public CDialog {
 public:
  explicit CLiveUpdateDlg(CWnd* pParent = nullptr);
  ~CLiveUpdateDlg() override;

  // The path of the version list on the maker's web host.
  static constexpr const WCHAR* kListPath = _T("updatelist/checkforupdate.txt");

  // Sets the link to the download page up over its static, hidden: colours, text,
  // target, the link cursor (the arrow when the resource is missing), then the
  // underline. A link made before is made again.
  void SetUpLink();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCheckUp();
  DECLARE_MESSAGE_MAP()

 private:
  // Fetches the list and shows the outcome in the status text.
  void CheckForUpdate();
  void SetStatus(LPCTSTR pszText);

  CStatic m_stStatus;
  CStatic m_stLinkPlace;
  CStatic m_stHint;
  CHyperlink m_link;
};
