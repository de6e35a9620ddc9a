// "Link Manager": the link groups of the selected tables, one row each, and the
// actions on them: relink a group, unlink groups, replace a folder in every link of
// the drawing, open a group's workbook in Excel. Every action changes the drawing at
// once; closing undoes nothing.
#pragma once
#include <afxcmn.h>
#include <afxwin.h>

#include "CXlsLinkMan.h"

class CXlsLinkManDlg : public CDialog {
 public:
  CXlsLinkManDlg(CXlsLinkMan& links, CWnd* pParent = nullptr);

  CListCtrl m_list;
  CString m_strWorkbook;
  CXlsLinkMan m_links;
  CString m_strWorksheet;
  CString m_strSelection;
  CString m_strOldFolder;
  CString m_strNewFolder;
  int m_nTableLink = 1;
  int m_nAnnotationLink = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBrowseWorkbook();
  afx_msg void OnOpenWorkbook();
  afx_msg void OnUpdateLink();
  afx_msg void OnUnlink();
  afx_msg void OnBrowseOldFolder();
  afx_msg void OnBrowseNewFolder();
  afx_msg void OnReplace();
  DECLARE_MESSAGE_MAP()

 private:
  // One row per distinct link, in group order; a row's data is its group's index.
  void FillList();
  xlslinkinfo& RowLink(int nRow);
  void ClearLinkTexts();
  // The groups anew from the links their objects hold.
  void ReloadStoredLinks();
  void BrowseFolder(CString& strFolder);
  int Message(LPCTSTR pszText, UINT nType = MB_OK);
};

// Replaces the old folder by the new one at the start of every table link of the
// drawing (with the dialog's "Table Link" check) and every annotation link (with
// "Annotation Link"); 1 when the drawing was walked, 0 after a failure. pNotChanged
// receives the number of links in the old folder whose new path the drawing refused.
int ReplaceLink(CXlsLinkManDlg* pDlg, CString strOldFolder, CString strNewFolder, int* pNotChanged = nullptr);
