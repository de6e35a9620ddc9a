// The edit box that CEditableListCtrl opens over a cell: Enter stores its text,
// Escape drops it, and losing the focus stores it too, each through one message to
// the list.
#pragma once
#include <afxwin.h>

class CEditableListCtrl;

class CListCtrlSubEdit : public CEdit {
  DECLARE_DYNAMIC(CListCtrlSubEdit)
 public:
  explicit CListCtrlSubEdit(CEditableListCtrl* pList);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  int m_nItem = -1;     // the row being edited
  int m_nSubItem = -1;  // the column being edited
  int m_nKey = 0;       // the key that ended the edit: 0 none, 13 Enter, 27 Escape
  CEditableListCtrl* m_pList;

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);

  DECLARE_MESSAGE_MAP()
};
