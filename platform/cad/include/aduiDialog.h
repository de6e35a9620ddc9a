// The host's base dialog class: a class-library dialog that belongs to the host.
#pragma once
#include <afxwin.h>

class CAdUiDialog : public CDialog {
  DECLARE_DYNAMIC(CAdUiDialog)
 public:
  explicit CAdUiDialog(UINT idd, CWnd* pParent = nullptr, HINSTANCE hDialogResource = nullptr);
  explicit CAdUiDialog(LPCTSTR lpszTemplateName, CWnd* pParent = nullptr, HINSTANCE hDialogResource = nullptr);

 protected:
  // Where the template comes from: the given module, else the class library's resource handle.
  LPCDLGTEMPLATE LoadTemplate() override;
  HINSTANCE m_hDialogResource;
};
