/*
 * Hides the dialog and enables its parent window while the user works in the editor, then disables
 * the parent and can show the dialog again; m_bEditorCommand marks the span between the two.
 */
#include <acui.h>

IMPLEMENT_DYNAMIC(CAcUiDialog, CAdUiDialog)

void InitAcUiDLL() {}

CAcUiDialog::CAcUiDialog(UINT idd, CWnd* pParent, HINSTANCE hDialogResource)
    : CAdUiDialog(idd, pParent, hDialogResource) {}

CAcUiDialog::CAcUiDialog(LPCTSTR lpszTemplateName, CWnd* pParent, HINSTANCE hDialogResource)
    : CAdUiDialog(lpszTemplateName, pParent, hDialogResource) {}

void CAcUiDialog::BeginEditorCommand() {
  m_bEditorCommand = true;
  ShowWindow(SW_HIDE);
  if (m_pParentWnd && m_pParentWnd->m_hWnd) m_pParentWnd->EnableWindow(TRUE);
}

void CAcUiDialog::CompleteEditorCommand(BOOL restoreDialogs) {
  // Without a BeginEditorCommand before it the call changes nothing, so a repeated completion is
  // harmless.
  if (!m_bEditorCommand) return;
  m_bEditorCommand = false;
  if (m_pParentWnd && m_pParentWnd->m_hWnd) m_pParentWnd->EnableWindow(FALSE);
  if (restoreDialogs) ShowWindow(SW_SHOW);
}

void CAcUiDialog::CancelEditorCommand() { CompleteEditorCommand(TRUE); }
