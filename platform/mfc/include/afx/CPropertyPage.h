// CPropertyPage: one page of a property sheet, a child dialog made the first time it
// becomes active. Its values are taken when the person leaves it and written by
// OnApply (OK or Apply), only for pages that have been shown.
#pragma once
#include <afx/CDialog.h>
#include <prsht.h>

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  CPropertyPage() = default;
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

  PROPSHEETPAGE m_psp{};

  // A changed page enables the sheet's Apply button.
  void SetModified(BOOL bChanged = TRUE);
  BOOL IsModified() const { return m_bModified ? TRUE : FALSE; }
  // The tab's text: the caption string, else the template's caption.
  CString GetCaption();

  // The page becomes current: shows the members again (not the first time, when
  // OnInitDialog did). FALSE keeps the previous page.
  virtual BOOL OnSetActive();
  // The page stops being current: takes the members; FALSE keeps the person on it.
  virtual BOOL OnKillActive();
  // OK or Apply: calls OnOK. FALSE keeps the sheet open on this page.
  virtual BOOL OnApply();
  // Cancel: calls OnCancel.
  virtual void OnReset();
  // The page's values are applied: the page is no longer changed.
  void OnOK() override;
  void OnCancel() override;
  virtual BOOL OnQueryCancel();
  // The sheet handles the keys of its pages.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  friend class CPropertySheet;
  BOOL CreatePage(CPropertySheet* pSheet, const RECT& area);
  // The size of the page in dialog units, from its template; false when it is missing.
  bool TemplateSize(SIZE& size);

  UINT m_nIDCaption = 0;
  bool m_bModified = false;
  bool m_bFirstSetActive = true;
  CPropertySheet* m_pSheet = nullptr;
};
