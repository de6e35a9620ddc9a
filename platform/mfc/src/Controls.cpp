// The control classes' run-time information and creation, and the temporary
// objects that stand for controls the program has no object for.
#include <afxcmn.h>
#include <afxwin.h>

// The dynamic macro gives these classes run-time type information but no creation by name, so
// NewTemporaryWindow below makes its objects with plain new.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(_T("Static"), lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(_T("Button"), lpszCaption, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(_T("Edit"), nullptr, dwStyle, rect, pParentWnd, nID);
}

// The start is widened through INT_PTR so that -1 reaches the control as -1 in a 64-bit WPARAM.
// The edit control takes a start of -1 as "remove the selection", and 0 to -1 as "select
// everything".
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nStartChar)), nEndChar);
  if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}

// Each half is sign-extended through short, so a word of 0xFFFF becomes -1. For example 0xFFFF0000
// gives start 0 and end -1, which selects all the text.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  SetSel(static_cast<int>(static_cast<short>(LOWORD(dwSelection))),
         static_cast<int>(static_cast<short>(HIWORD(dwSelection))), bNoScroll);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  // The positions are fetched through pointers because the message's return value packs both into
  // 16-bit halves.
  DWORD start = 0, end = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(_T("ComboBox"), nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Routes the two owner-draw messages to the virtual DrawItem and MeasureItem and reports them as
// handled, even where the empty versions above run. A derived class overrides those two; any other
// message goes on to CWnd.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
    case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
    default: return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = TRUE;
  return TRUE;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  // The length is asked for first to size the buffer. An invalid index gives CB_ERR, which must be
  // caught before it is used as a buffer length; the caller's string is then emptied rather than
  // left with old text.
  const int length = GetLBTextLen(nIndex);
  if (length == CB_ERR) {
    rString.Empty();
    return;
  }
  GetLBText(nIndex, rString.GetBufferSetLength(length));
  rString.ReleaseBuffer();
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(_T("ListBox"), nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  const int length = GetTextLen(nIndex);
  // As in the combo box, LB_ERR has to be caught before the length sizes the buffer.
  if (length == LB_ERR) {
    rString.Empty();
    return;
  }
  GetText(nIndex, rString.GetBufferSetLength(length));
  rString.ReleaseBuffer();
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(UPDOWN_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  return CWnd::FromHandle(
      reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(gm::mfc::HwndOf(pWndBuddy)))));
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(PROGRESS_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TABCONTROLW, nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  TCITEMW item{};
  // The mask makes the control read just the text, so the zeroed members are ignored. The cast is
  // needed because TCITEMW also serves for reading text back and so has a non-const pointer.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

namespace gm::mfc {

// Picks the C++ class from the window's class name, ignoring case. The object comes back without
// hWnd attached, so that is left to the caller.
CWnd* NewTemporaryWindow(HWND hWnd) {
  // The buffer starts zeroed, so a failed lookup leaves an empty name that matches nothing and
  // ends as a plain CWnd. So does a control registered under a class name of its own.
  WCHAR name[64] = {};
  ::GetClassNameW(hWnd, name, 64);
  auto is = [&name](LPCWSTR cls) { return _wcsicmp(name, cls) == 0; };
  if (is(_T("Edit"))) return new CEdit;
  if (is(_T("Button"))) return new CButton;
  if (is(_T("Static"))) return new CStatic;
  if (is(_T("ComboBox"))) return new CComboBox;
  if (is(_T("ListBox"))) return new CListBox;
  if (is(WC_LISTVIEWW)) return new CListCtrl;
  if (is(UPDOWN_CLASSW)) return new CSpinButtonCtrl;
  if (is(PROGRESS_CLASSW)) return new CProgressCtrl;
  if (is(WC_TABCONTROLW)) return new CTabCtrl;
  return new CWnd;
}

}  // namespace gm::mfc
