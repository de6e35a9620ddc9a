// The options sheet inside Excel: four pages that edit the options both modules
// share, and a Template button whose menu saves the pages into an options file
// (".opt") or loads them from one. Loaded values live in the pages until OK or Apply.
#pragma once
#include <afxdlgs.h>

#include "CLayerColorPage.h"
#include "CObjectPage.h"
#include "COtherPage.h"
#include "CScalePage.h"

#include <array>

class COptionsSheet : public CPropertySheet {
  DECLARE_DYNAMIC(COptionsSheet)
 public:
  // The header and the newest version of the options file.
  static constexpr const WCHAR* kFileHeader = _T("Gridmere Options");
  static constexpr int kFileVersion = 4;

  explicit COptionsSheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  // The caption from the string table, in the thread's language.
  explicit COptionsSheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  CLayerColorPage m_pageLayerColor;
  CScalePage m_pageScale;
  CObjectPage m_pageObject;
  COtherPage m_pageOther;
  CButton m_btnTemplate;
  // The FuncState the opener read: chooses the options key of every page.
  int m_nFuncState = 0;

  BOOL OnInitDialog() override;
  enum class FileStatus { kLoaded, kNotOptionsFile, kDamaged };
  // Reads a whole options file into the pages' pending values; anything but kLoaded
  // leaves none pending. Touches no window.
  FileStatus ReadOptionsFile(const BYTE* pBytes, UINT nSize);
  // Writes the whole options file; false (nothing changed on disk) when a page
  // refuses its values or the file cannot be written, which has been reported.
  bool SaveToFile(LPCTSTR pszPath);
  // Reads the whole file, then hands it to the pages; false (the pages unchanged)
  // when it cannot be read or is not a complete options file, which has been reported.
  bool LoadFromFile(LPCTSTR pszPath);

 protected:
  afx_msg void OnHelp();
  afx_msg void OnTemplate();
  afx_msg void OnLoadFromFile();
  afx_msg void OnSaveToFile();
  // Writes every page's block; the pages hold their values in their members.
  void StorePages(CArchive& ar, int nVersion);
  // Reads every page's block into the pages' pending values.
  void LoadPages(CArchive& ar, int nVersion);
  // Makes every page once the active one, so that all exist, then the current one
  // again; false when the current page refuses to be left (it stays current).
  bool CreateAllPages();
  // The four pages in page order.
  std::array<COptionsPage*, 4> Pages();
  void AddPages();

  DECLARE_MESSAGE_MAP()
};
