// CListCtrl: a list view; the system uses it in report view.
#pragma once
#include <afx/CWnd.h>

// Declares the work on a list view: columns, items with their texts and data, selection, and hit
// testing. A cell is named by item index and sub-item index, where sub-item 0 is the item's own
// label. The usual order is to insert the columns, insert an item, then use the index it returned
// to set the texts of the other sub-items. Inserting or deleting items shifts later indexes, so
// kept ones go stale.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  CListCtrl() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);

  int GetItemCount() const;
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  // nMask picks the state bits to change and nState gives their new values: state 0 with mask
  // LVIS_SELECTED deselects the item and leaves its focus alone.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEM* pItem);
  UINT GetItemState(int nItem, UINT nMask) const;

  int GetNextItem(int nItem, int nFlags) const;
  UINT GetSelectedCount() const;
  // Positions of the selected items: the index plus one, null after the last.
  POSITION GetFirstSelectedItemPosition() const;
  // pos is taken by reference because the walk is carried in it. Item 0 has position 1, so it
  // cannot be confused with the null that ends the walk.
  int GetNextSelectedItem(POSITION& pos) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;

  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);

  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref);
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  int GetTopIndex() const;
  int GetCountPerPage() const;

 private:
  // CWnd's general Create stays hidden behind the control's own, as in the class library.
  using CWnd::Create;
};
