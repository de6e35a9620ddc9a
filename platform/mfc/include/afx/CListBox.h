// CListBox: a list box; the indexes and LB_ERR are the control's.
#pragma once
#include <afx/CWnd.h>

// Turns each inline call into one LB_ message to the control, which holds the items, the selection
// and the item data. Three private helpers do the conversions: indexes and text pointers go out
// through Index and Text, and most results come back through Int. Nothing is checked on the way,
// so LB_ERR reaches the caller as an ordinary negative result.
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  CListBox() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int AddString(LPCTSTR lpszItem) { return Int(SendMessage(LB_ADDSTRING, 0, Text(lpszItem))); }
  int InsertString(int nIndex, LPCTSTR lpszItem) {
    return Int(SendMessage(LB_INSERTSTRING, Index(nIndex), Text(lpszItem)));
  }
  int DeleteString(UINT nIndex) { return Int(SendMessage(LB_DELETESTRING, nIndex)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return Int(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return Int(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int nSelect) { return Int(SendMessage(LB_SETCURSEL, Index(nSelect))); }
  int GetSel(int nIndex) const { return Int(SendMessage(LB_GETSEL, Index(nIndex))); }
  int SetSel(int nIndex, BOOL bSelect = TRUE) {
    // LB_SETSEL takes the flag first and the index second, the reverse of the other index messages
    // here. It is meant for multiple-selection boxes, where index -1 addresses every item.
    return Int(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
  }
  int GetSelCount() const { return Int(SendMessage(LB_GETSELCOUNT)); }
  int GetSelItems(int nMaxItems, int* rgIndex) const {
    return Int(SendMessage(LB_GETSELITEMS, Index(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
  }
  // No buffer size is passed, so the buffer must already hold GetTextLen(nIndex) characters plus
  // the terminator.
  int GetText(int nIndex, LPTSTR lpszBuffer) const {
    return Int(SendMessage(LB_GETTEXT, Index(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
  }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return Int(SendMessage(LB_GETTEXTLEN, Index(nIndex))); }
  // The search begins after nStartAfter and wraps round to the top; -1 searches from the first
  // item.
  int FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return Int(SendMessage(LB_FINDSTRING, Index(nStartAfter), Text(lpszItem)));
  }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return Int(SendMessage(LB_FINDSTRINGEXACT, Index(nIndexStart), Text(lpszFind)));
  }
  int SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return Int(SendMessage(LB_SELECTSTRING, Index(nStartAfter), Text(lpszItem)));
  }
  DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, Index(nIndex))); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return Int(SendMessage(LB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
  }

 private:
  static int Int(LRESULT r) { return static_cast<int>(r); }
  // Widens as a signed number first, so -1 keeps all its bits set and the control still reads it
  // as -1.
  static WPARAM Index(int n) { return static_cast<WPARAM>(static_cast<INT_PTR>(n)); }
  static LPARAM Text(LPCTSTR s) { return reinterpret_cast<LPARAM>(s); }

 private:
  // CWnd's general Create stays hidden behind the control's own, as in the class library.
  using CWnd::Create;
};
