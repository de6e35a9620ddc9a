/*
 * Ties the template's progress bar and text to their members while the dialog is being created,
 * then centres it; before creation neither member has a window.
 */
#include "CProgressDialog.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CProgressDialog, CDialog)
END_MESSAGE_MAP()

CProgressDialog::CProgressDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog(lpszTemplateName, pParentWnd) {}

void CProgressDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROGRESS_BAR, m_progress);
  DDX_Control(pDX, IDC_PROGRESS_TEXT, m_text);
}

BOOL CProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}
