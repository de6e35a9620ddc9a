/*
 * Creates dialogs from templates and runs them modally or modelessly. Creation parks the object in
 * the shared state's pWndInit; AfxDlgProc picks it up on the first message and subclasses the
 * window, so later messages reach the object directly. WM_INITDIALOG then fills the controls
 * through UpdateData, and OnOK reads them back before ending the dialog. DoModal wraps this with
 * disabling the parent and running the loop.
 */
#include <afxwin.h>
#include <gm/Utf.h>

#include "MfcState.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd::FromHandlePermanent(hWnd)) return FALSE;  // its object has seen the message: default handling
  auto& state = gm::mfc::State();
  CWnd* pWnd = state.pWndInit;
  // Without a waiting object, or with one that already has a window, the message is left to
  // default handling.
  if (!pWnd || pWnd->m_hWnd) return FALSE;
  // The dialog's first message: from now on its messages go through its object,
  // this one included.
  state.pWndInit = nullptr;
  // Must come before the message is forwarded, because AfxWndProc is given only the handle.
  pWnd->SubclassWindow(hWnd);
  const LRESULT result = AfxWndProc(hWnd, message, wParam, lParam);
  // The result of WM_INITDIALOG is returned directly, as it tells the system whether to set the
  // default focus. Other results travel in DWLP_MSGRESULT.
  if (message == WM_INITDIALOG) return result;
  ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  // A small integer packed in the pointer, as MAKEINTRESOURCE makes, is an identifier and must not
  // be read as text.
  if (IS_INTRESOURCE(lpszTemplateName))
    m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  else
    m_strTemplateName = lpszTemplateName;
}

LPCDLGTEMPLATE CDialog::LoadTemplate() {
  // A stored name wins over the numeric identifier.
  LPCWSTR name = m_strTemplateName.IsEmpty() ? MAKEINTRESOURCEW(m_nIDTemplate) : m_strTemplateName.GetString();
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC resource = ::FindResourceW(hInst, name, RT_DIALOG);
  if (!resource) {
    std::fprintf(stderr, "gridmere mfc: dialog template \"%s\" is not among the resources\n",
                 m_strTemplateName.IsEmpty() ? std::to_string(m_nIDTemplate).c_str()
                                             : gm::ToUtf8(m_strTemplateName.GetString()).c_str());
    return nullptr;
  }
  return static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(hInst, resource)));
}

namespace gm::mfc {

BOOL CreateDialogWindow(CWnd* pWnd, LPCDLGTEMPLATE lpTemplate, HWND hWndParent) {
  auto& state = State();
  // Saved and put back because creating one dialog may create another inside it. The restore also
  // withdraws pWnd if no message ever claimed it.
  CWnd* outer = state.pWndInit;
  state.pWndInit = pWnd;
  HWND hWnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), lpTemplate, hWndParent, &AfxDlgProc, 0);
  state.pWndInit = outer;
  if (!hWnd && pWnd->m_hWnd) pWnd->Detach();  // made and destroyed during its creation
  return hWnd != nullptr;
}

}  // namespace gm::mfc

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd) {
  return gm::mfc::CreateDialogWindow(this, lpTemplate, gm::mfc::HwndOf(pParentWnd));
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE dialogTemplate = LoadTemplate();
  if (!dialogTemplate) return -1;
  HWND hParent = gm::mfc::HwndOf(m_pParentWnd);
  // Only a parent that was enabled is enabled again later, so one already disabled by an outer
  // modal dialog stays so.
  const bool reenable = hParent && ::IsWindowEnabled(hParent);
  if (reenable) ::EnableWindow(hParent, FALSE);
  // Stays -1 if creation fails, the same result as for a missing template.
  m_nModalResult = -1;
  // Set before creation so that EndDialog, called from OnInitDialog, already reaches EndModalLoop.
  m_nFlags |= WF_CONTINUEMODAL;
  if (CreateFromTemplate(dialogTemplate, m_pParentWnd)) {
    if (m_nFlags & WF_CONTINUEMODAL) {
      ShowWindow(SW_SHOWNORMAL);
      RunModalLoop();
    }
    if (m_hWnd) ShowWindow(SW_HIDE);
  }
  m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
  // Comes before DestroyWindow: with the parent still disabled, the system would activate some
  // other window.
  if (reenable) ::EnableWindow(hParent, TRUE);
  DestroyWindow();
  return m_nModalResult;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    // LoadTemplate prefers a name, so one left from an earlier call would hide the new identifier.
    m_strTemplateName.Empty();
  } else {
    m_strTemplateName = lpszTemplateName;
  }
  m_pParentWnd = pParentWnd;
  LPCDLGTEMPLATE dialogTemplate = LoadTemplate();
  return dialogTemplate && CreateFromTemplate(dialogTemplate, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  return CreateFromTemplate(lpDialogTemplate, pParentWnd);
}

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    std::fprintf(stderr, "gridmere mfc: the dialog's data could not be shown; dialog ended\n");
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  // A failed exchange leaves the dialog open for correction.
  if (!UpdateData(TRUE)) return;  // the exchange told the person what is wrong
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// With lParam 0, a wParam of 0 moves to the next control and nonzero to the previous; GotoDlgCtrl
// passes 1 there to send a handle instead.
void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(gm::mfc::HwndOf(pWndCtrl)), 1);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// Offers only keyboard and mouse messages to the dialog's navigation. TRUE means the message was
// handled and must not be dispatched again.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                     (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
  return input && ::IsDialogMessageW(m_hWnd, pMsg);
}
