#include "CListCtrlSubEdit.h"

#include "CEditableListCtrl.h"

IMPLEMENT_DYNAMIC(CListCtrlSubEdit, CEdit)

BEGIN_MESSAGE_MAP(CListCtrlSubEdit, CEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CListCtrlSubEdit::CListCtrlSubEdit(CEditableListCtrl* pList) : m_pList(pList) {}

BOOL CListCtrlSubEdit::PreTranslateMessage(MSG* pMsg) {
  // Enter and Escape end the edit here, before the dialog takes them for OK and Cancel.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    if (pMsg->wParam == VK_RETURN) {
      m_nKey = 13;
      if (m_pList) m_pList->SendMessage(WM_EDITLIST_COMMIT, static_cast<WPARAM>(m_nItem), m_nSubItem);
    } else {
      m_nKey = 27;
      if (m_pList) m_pList->SendMessage(WM_EDITLIST_CANCEL, 0, 0);
    }
    return TRUE;
  }
  return CEdit::PreTranslateMessage(pMsg);
}

void CListCtrlSubEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  SetSel(0, 0xFFFF);  // selects all and scrolls the caret into view
  m_nKey = 0;
}

void CListCtrlSubEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  ShowWindow(SW_HIDE);
  // Leaving without Enter or Escape keeps the text; after either, the list has
  // already been told.
  if (m_pList && m_nKey == 0) m_pList->SendMessage(WM_EDITLIST_COMMIT, static_cast<WPARAM>(m_nItem), m_nSubItem);
}
