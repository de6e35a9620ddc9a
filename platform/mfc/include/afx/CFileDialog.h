// CFileDialog: the open and save file dialogs, answered through the UI driver.
#pragma once
#include <afx/CDialog.h>
#include <commdlg.h>

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // The filter is pairs of a description and patterns, each ended by "|", the
  // whole ended by "||" ("Excel Files (*.xls)|*.xls||").
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

  OPENFILENAMEW m_ofn{};

  INT_PTR DoModal() override;
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;

 private:
  BOOL m_bOpenFileDialog;
  WCHAR m_szFileName[_MAX_PATH]{};
  WCHAR m_szFileTitle[_MAX_FNAME]{};
  std::u16string m_filter;
  CString m_strDefExt;
};
