/*
 * Loads the dialog template from the resource module given at construction, or by the usual MFC
 * lookup when none was given.
 */
#include <aduiDialog.h>

IMPLEMENT_DYNAMIC(CAdUiDialog, CDialog)

CAdUiDialog::CAdUiDialog(UINT idd, CWnd* pParent, HINSTANCE hDialogResource)
    : CDialog(idd, pParent), m_hDialogResource(hDialogResource) {}

CAdUiDialog::CAdUiDialog(LPCTSTR lpszTemplateName, CWnd* pParent, HINSTANCE hDialogResource)
    : CDialog(lpszTemplateName, pParent), m_hDialogResource(hDialogResource) {}

LPCDLGTEMPLATE CAdUiDialog::LoadTemplate() {
  if (!m_hDialogResource) return CDialog::LoadTemplate();
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(m_hDialogResource);
  LPCDLGTEMPLATE dialogTemplate = CDialog::LoadTemplate();
  // The resource handle is shared with other MFC code, so it is put back before returning.
  AfxSetResourceHandle(previous);
  return dialogTemplate;
}
