/*
 * Lends one edit box to whichever cell is double-clicked. The box reports the end of an edit to
 * the list by message; the list then hides it, takes the focus back and passes the message on to
 * its parent.
 */
#include "CEditableListCtrl.h"

IMPLEMENT_DYNAMIC(CEditableListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CEditableListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_MESSAGE(WM_EDITLIST_COMMIT, OnCommitEdit)
ON_MESSAGE(WM_EDITLIST_CANCEL, OnCancelEdit)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CEditableListCtrl::CEditableListCtrl() : m_edit(this) {}

void CEditableListCtrl::OnDblclk(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* pActivate = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
  LVHITTESTINFO hit{};
  hit.pt = pActivate->ptAction;
  SubItemHitTest(&hit);
  // A double-click beside the label text or below the last row starts no edit.
  if (hit.iItem < 0 || !(hit.flags & LVHT_ONITEMLABEL)) return;
  m_edit.m_nItem = hit.iItem;
  m_edit.m_nSubItem = hit.iSubItem;
  CRect rect;
  GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_LABEL, rect);
  // The box is created at the first edit and reused afterwards, so later edits only move it and
  // replace its text.
  if (!m_edit.GetSafeHwnd()) {
    if (!m_edit.Create(WS_CHILD | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL, rect, this, IDC_EDITLIST_SUBEDIT)) return;
    m_edit.SetFont(GetFont());
  }
  m_edit.SetWindowText(GetItemText(hit.iItem, hit.iSubItem));
  m_edit.MoveWindow(&rect);
  m_edit.ShowWindow(SW_SHOW);
  m_edit.SetFocus();
  // Sent last, when the box already shows the cell's text and has the focus.
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_EDITLIST_BEGIN, static_cast<WPARAM>(hit.iItem), hit.iSubItem);
}

LRESULT CEditableListCtrl::OnCommitEdit(WPARAM wParam, LPARAM lParam) {
  const int nItem = static_cast<int>(wParam);
  const int nSubItem = static_cast<int>(lParam);
  CString strText;
  m_edit.GetWindowText(strText);
  SetItemText(nItem, nSubItem, strText);  // the cell holds the text before the parent is told
  m_edit.MoveWindow(0, 0, 0, 0);
  m_edit.ShowWindow(SW_HIDE);
  SetFocus();
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_EDITLIST_COMMIT, wParam, lParam);
  return 0;
}

LRESULT CEditableListCtrl::OnCancelEdit(WPARAM wParam, LPARAM lParam) {
  // The cell was not touched during the edit, so hiding the box is enough to drop the typed text.
  m_edit.ShowWindow(SW_HIDE);
  SetFocus();
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_EDITLIST_CANCEL, wParam, lParam);
  return 0;
}

void CEditableListCtrl::OnDestroy() {
  if (m_edit.GetSafeHwnd()) m_edit.DestroyWindow();
  CListCtrl::OnDestroy();
}
