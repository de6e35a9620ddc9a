// CPropertySheet: a modal dialog of tabbed pages with OK, Cancel, Apply and (with
// PSH_HASHELP) Help buttons.
#pragma once
#include <afx/CPropertyPage.h>
#include <afx/CTabCtrl.h>
#include <afx/CArray.h>
#include <vector>

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet() = default;
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  PROPSHEETHEADER m_psh{};

  void AddPage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int nPage) const;
  CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
  int GetActiveIndex() const;
  int GetPageIndex(CPropertyPage* pPage);
  // Leaves the current page (which may refuse) and shows the page; before the sheet
  // opens, chooses the first page.
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
  CTabCtrl* GetTabControl() const;

  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  void EndDialog(int nEndID);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg void OnOK();
  afx_msg void OnCancel();
  afx_msg void OnApplyNow();
  afx_msg void OnTabChanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  // Sends OnApply to every page that exists; false (and that page shown) when one refuses.
  bool ApplyPages();
  void UpdateApplyButton();
  bool ShowPage(int nPage);
  friend class CPropertyPage;

  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  std::vector<CPropertyPage*> m_pages;
  int m_nCurrent = -1;
  CRect m_pageArea;

  DECLARE_MESSAGE_MAP()
};
