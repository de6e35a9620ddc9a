// What the four pages of the options sheet share: the options key that the sheet's
// command state chooses, the active page index they write on OK or Apply, and the
// two steps of loading an options file (every block read, then all applied).
#pragma once
#include <afxdlgs.h>

class COptionsPage : public CPropertyPage {
  DECLARE_DYNAMIC(COptionsPage)
 public:
  explicit COptionsPage(LPCTSTR lpszTemplateName) : CPropertyPage(lpszTemplateName) {}

  // Storing writes the page's block of the options file from its members; loading
  // reads the block into pending values that ApplyLoadedOptions gives the page.
  virtual void SerializeOptions(CArchive& ar, int nVersion) = 0;
  virtual void ApplyLoadedOptions() = 0;
  virtual void DiscardLoadedOptions() = 0;

 protected:
  // The sheet's FuncState (0 while the page has no sheet).
  int FuncState() const;
  // The key of the page's per-table options.
  LPCTSTR OptionsKey() const;
  // OK or Apply: the page's checks and values (false keeps the sheet open on the
  // page, with nothing of it written), then the active page index.
  BOOL OnApply() override;
  virtual bool SaveValues() = 0;
  afx_msg void OnChanged();

  DECLARE_MESSAGE_MAP()
};
