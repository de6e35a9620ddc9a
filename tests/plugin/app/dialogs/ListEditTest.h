// A dialog around the editable list control, recording what the list tells it.
#pragma once

// The numbers stand outside the RC_INVOKED guard, so the resource script can include this header
// for them while the resource compiler skips the C++ below.
#define IDD_LIST_EDIT 500
#define IDC_EDIT_LIST 211
#define IDC_OTHER 1000

#ifndef RC_INVOKED
#include <afxcmn.h>
#include <gm/Utf.h>

#include "CEditableListCtrl.h"

#include <string>
#include <vector>

class CListEditDialog : public CDialog {
 public:
  CListEditDialog() : CDialog(IDD_LIST_EDIT) {}

  CEditableListCtrl m_list;
  std::vector<std::string> m_log;

  BOOL OnInitDialog() override {
    // The base class runs DoDataExchange, which attaches m_list to its control. Columns and rows
    // can be added only after that.
    CDialog::OnInitDialog();
    m_list.InsertColumn(0, _T("Workbook"), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, _T("Worksheet"), LVCFMT_LEFT, 60);
    m_list.InsertColumn(2, _T("Range"), LVCFMT_LEFT, 50);
    const WCHAR* rows[][3] = {{u"a.xlsx", u"Sheet1", u"A1:B2"}, {u"b.xlsx", u"Data", u""}};
    for (int r = 0; r < 2; ++r) {
      m_list.InsertItem(r, rows[r][0]);
      m_list.SetItemText(r, 1, rows[r][1]);
      m_list.SetItemText(r, 2, rows[r][2]);
    }
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_EDIT_LIST, m_list); }

 protected:
  // One log entry, such as "begin 0 1" for row 0 and column 1. The casts make a value of -1 read
  // as -1 and not as a huge unsigned number.
  std::string Note(const char* what, WPARAM row, LPARAM column) {
    return std::string(what) + " " + std::to_string(static_cast<int>(row)) + " " +
           std::to_string(static_cast<int>(column));
  }
  LRESULT OnBegin(WPARAM row, LPARAM column) {
    m_log.push_back(Note("begin", row, column));
    return 0;
  }
  LRESULT OnCommit(WPARAM row, LPARAM column) {
    // The text is read from the list while the message is handled, so the log shows what the cell
    // holds at that moment.
    m_log.push_back(Note("commit", row, column) + " " +
                    gm::ToUtf8(m_list.GetItemText(static_cast<int>(row), static_cast<int>(column)).GetString()));
    return 0;
  }
  LRESULT OnCancelEdit(WPARAM row, LPARAM column) {
    m_log.push_back(Note("cancel", row, column));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
#endif
