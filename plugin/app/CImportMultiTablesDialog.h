// "Import Multiple Ranges": the list of workbook ranges that the multiple import
// reads. The list lives in the registry and changes there with every add, remove,
// edit and load; list files save and load it. Import hands the rows to the command.
#pragma once
#include <afxtempl.h>
#include <afxwin.h>

#include "CEditableListCtrl.h"
#include "MultiImportList.h"
#include "xlslinkinfo.h"

#include <vector>

class CImportMultiTablesDialog : public CDialog {
  DECLARE_DYNAMIC(CImportMultiTablesDialog)
 public:
  explicit CImportMultiTablesDialog(CWnd* pParent = nullptr);

  CEditableListCtrl m_list;
  CString m_strWorkbook;
  CComboBox m_cbWorksheet;
  CString m_strRange;
  // The row being edited in place, as it was when the edit began.
  CMultiImportItem m_editedItem;
  // After IDOK: one link per row, in row order (workbook, worksheet, range; no
  // objects, a zero date).
  CArray<xlslinkinfo, const xlslinkinfo&> m_links;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBrowse();
  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnSaveList();
  afx_msg void OnLoadList();
  afx_msg LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEndEdit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CMultiImportItem RowItem(int nRow) const;
  void SetRowItem(int nRow, const CMultiImportItem& item);
  // Appends the items that are not in the list yet (without regard to case), writing
  // their registry values when asked and listing them in `pInserted` when given; the
  // number appended.
  int InsertItems(const std::vector<CMultiImportItem>& items, bool bWriteRegistry,
                  std::vector<CMultiImportItem>* pInserted = nullptr);
  // The worksheets of the browsed workbook that are shown, from the user's Excel.
  void ReadWorksheets(const CString& strWorkbook);
  void EnableWorkbookControls(BOOL bEnable);
};
