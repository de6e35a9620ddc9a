// A report-view list whose cells are edited in place: a double-click on a cell opens
// an edit box over it; the list's parent hears of the start and of the one commit
// or cancel that ends each edit.
#pragma once
#include <afxcmn.h>

#include "CListCtrlSubEdit.h"

// Messages of an in-place edit, sent to the list by its edit box and by the list to
// its parent. Commit and begin carry the row and column; cancel carries 0 and 0.
#define WM_EDITLIST_COMMIT (WM_USER + 101)
#define WM_EDITLIST_CANCEL (WM_USER + 102)
#define WM_EDITLIST_BEGIN (WM_USER + 103)
// The control id of the edit box.
#define IDC_EDITLIST_SUBEDIT 3999

class CEditableListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CEditableListCtrl)
 public:
  CEditableListCtrl();

  CListCtrlSubEdit m_edit;

 protected:
  afx_msg void OnDblclk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnCommitEdit(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCancelEdit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()
};
