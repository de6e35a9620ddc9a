// CComboBox: a combo box; the indexes and CB_ERR are the control's.
#pragma once
#include <afx/CWnd.h>

// Drives a combo box window by messages: the list, the selection and the item data live in the
// control, and this class adds no fields of its own. Calls therefore need an existing window.
// Integer arguments mostly pass through Index, strings through Text and results through Int, so
// the control's error codes reach the caller as return values, not exceptions.
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  CComboBox() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int AddString(LPCTSTR lpszString) { return Int(SendMessage(CB_ADDSTRING, 0, Text(lpszString))); }
  // Index -1 appends. Unlike AddString, this does not sort the list, even with CBS_SORT.
  int InsertString(int nIndex, LPCTSTR lpszString) {
    return Int(SendMessage(CB_INSERTSTRING, Index(nIndex), Text(lpszString)));
  }
  int DeleteString(UINT nIndex) { return Int(SendMessage(CB_DELETESTRING, nIndex)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return Int(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return Int(SendMessage(CB_GETCURSEL)); }
  // -1 clears the selection and returns CB_ERR although nothing failed.
  int SetCurSel(int nSelect) { return Int(SendMessage(CB_SETCURSEL, Index(nSelect))); }
  // The control is not told the buffer's size: lpszText must hold GetLBTextLen(nIndex) + 1
  // characters.
  int GetLBText(int nIndex, LPTSTR lpszText) const {
    return Int(SendMessage(CB_GETLBTEXT, Index(nIndex), reinterpret_cast<LPARAM>(lpszText)));
  }
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const { return Int(SendMessage(CB_GETLBTEXTLEN, Index(nIndex))); }
  // Prefix search without regard to case, after nStartAfter (-1: from the start), wrapping.
  int FindString(int nStartAfter, LPCTSTR lpszString) const {
    return Int(SendMessage(CB_FINDSTRING, Index(nStartAfter), Text(lpszString)));
  }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return Int(SendMessage(CB_FINDSTRINGEXACT, Index(nIndexStart), Text(lpszFind)));
  }
  int SelectString(int nStartAfter, LPCTSTR lpszString) {
    return Int(SendMessage(CB_SELECTSTRING, Index(nStartAfter), Text(lpszString)));
  }
  // CB_ERR comes back as all bits set, so a stored -1 looks like a failure; GetItemDataPtr then
  // yields a non-null pointer that must not be dereferenced.
  DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, Index(nIndex))); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return Int(SendMessage(CB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int GetDroppedWidth() const { return Int(SendMessage(CB_GETDROPPEDWIDTH)); }
  int SetDroppedWidth(UINT nWidth) { return Int(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
  BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
  // Index -1 means the selection field, not a list item.
  int GetItemHeight(int nIndex) const { return Int(SendMessage(CB_GETITEMHEIGHT, Index(nIndex))); }
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return Int(SendMessage(CB_SETITEMHEIGHT, Index(nIndex), static_cast<LPARAM>(cyItemHeight)));
  }

  // Owner-drawn combo boxes draw and measure their items here: the parent's
  // WM_DRAWITEM and WM_MEASUREITEM come back to the control's object.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  // Narrowing keeps the small negative codes: CB_ERR stays -1 and CB_ERRSPACE -2.
  static int Int(LRESULT r) { return static_cast<int>(r); }
  // Widens with the sign: -1 becomes all 64 bits set in a 64-bit program, not 0xFFFFFFFF, which
  // the control would not take for -1.
  static WPARAM Index(int n) { return static_cast<WPARAM>(static_cast<INT_PTR>(n)); }
  static LPARAM Text(LPCTSTR s) { return reinterpret_cast<LPARAM>(s); }

 private:
  // CWnd's general Create stays hidden behind the control's own, as in the class library.
  using CWnd::Create;
};
