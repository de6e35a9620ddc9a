// Property sheets: a dialog made from a template built here (tabs, buttons) whose
// pages are the pages' own templates, made as children when first shown.
#include <afxdlgs.h>

#include "MfcState.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChange)
END_MESSAGE_MAP()

namespace {

// The dialog units of the sheet's layout.
constexpr short kMargin = 7;
constexpr short kTabHeight = 14;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;

// Builds a DLGTEMPLATEEX in memory: DoModal writes the header fields in order, then one Item for
// each control.
class TemplateWriter {
 public:
  // Low byte first, as the template format wants: 0x1234 becomes 34 12.
  void U16(WORD v) {
    m_bytes.push_back(static_cast<BYTE>(v & 0xFF));
    m_bytes.push_back(static_cast<BYTE>(v >> 8));
  }
  void U32(DWORD v) {
    U16(static_cast<WORD>(v & 0xFFFF));
    U16(static_cast<WORD>(v >> 16));
  }
  void Str(LPCWSTR s) {
    for (; s && *s; ++s) U16(static_cast<WORD>(*s));
    U16(0);
  }
  void Align() {
    while (m_bytes.size() % 4) m_bytes.push_back(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, DWORD id, LPCWSTR cls, WORD ordinal, LPCWSTR text) {
    // Each item must start on a 4-byte boundary, counted from the start of the template.
    Align();
    U32(0);
    U32(0);
    U32(style | WS_CHILD | WS_VISIBLE);
    U16(static_cast<WORD>(x));
    U16(static_cast<WORD>(y));
    U16(static_cast<WORD>(cx));
    U16(static_cast<WORD>(cy));
    U32(id);
    if (cls) {
      Str(cls);
    } else {
      U16(0xFFFF);
      U16(ordinal);
    }
    Str(text);
    U16(0);
  }
  std::vector<BYTE>& Bytes() { return m_bytes; }

 private:
  std::vector<BYTE> m_bytes;
};

}  // namespace

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : m_pParentWnd(pParentWnd) {
  m_strCaption.LoadString(nIDCaption);
  m_psh.dwSize = sizeof(m_psh);
  m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption), m_pParentWnd(pParentWnd) {
  m_psh.dwSize = sizeof(m_psh);
  m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  // The pointer itself is stored, so the page must stay alive while it is listed.
  m_pages.push_back(pPage);
  pPage->m_pSheet = this;
  if (CTabCtrl* tabs = GetTabControl()) tabs->InsertItem(GetPageCount() - 1, pPage->GetCaption());
}

void CPropertySheet::RemovePage(int nPage) {
  CPropertyPage* page = GetPage(nPage);
  if (!page) return;
  // Cleared first, because after the erase this index belongs to the next page, which ShowPage
  // would take for the previous one.
  if (nPage == m_nCurrent) m_nCurrent = -1;
  if (page->m_hWnd) page->DestroyWindow();
  m_pages.erase(m_pages.begin() + nPage);
  // Later pages move down one: with page 3 current, removing page 1 makes it page 2.
  if (m_nCurrent > nPage) --m_nCurrent;
  if (CTabCtrl* tabs = GetTabControl()) {
    tabs->DeleteItem(nPage);
    // The page that moved into the gap takes over, or else the new last one: with pages 0 to 2,
    // removing page 2 shows page 1.
    if (m_nCurrent < 0 && !m_pages.empty()) ShowPage(std::min(nPage, GetPageCount() - 1));
  }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const { return m_hWnd ? m_nCurrent : static_cast<int>(m_psh.nStartPage); }

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
  auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (!GetPage(nPage)) return FALSE;
  // Without a window the choice is kept as the start page for DoModal.
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  if (nPage == m_nCurrent) return TRUE;
  if (CPropertyPage* current = GetPage(m_nCurrent))
    if (!current->OnKillActive()) return FALSE;
  return ShowPage(nPage) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT) {
  m_strCaption = lpszText;
  if (m_hWnd) SetWindowText(lpszText);
}

CTabCtrl* CPropertySheet::GetTabControl() const {
  return m_hWnd ? static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL)) : nullptr;
}

// Makes the page's window on first use, and switches over once OnSetActive agrees; until then the
// old page stays visible and current. It doesn't ask the old page, so callers run OnKillActive
// first where leaving may be refused.
bool CPropertySheet::ShowPage(int nPage) {
  CPropertyPage* page = GetPage(nPage);
  if (!page) return false;
  if (!page->m_hWnd && !page->CreatePage(this, m_pageArea)) return false;
  if (!page->OnSetActive()) return false;
  if (CPropertyPage* previous = GetPage(m_nCurrent); previous && previous != page && previous->m_hWnd)
    previous->ShowWindow(SW_HIDE);
  m_nCurrent = nPage;
  page->ShowWindow(SW_SHOW);
  // SetCurSel sends no selection notification, so this doesn't come back through OnTabChange.
  if (CTabCtrl* tabs = GetTabControl()) tabs->SetCurSel(nPage);
  return true;
}

INT_PTR CPropertySheet::DoModal() {
  // The sheet is as large as its largest page.
  SIZE area{212, 188};
  for (CPropertyPage* page : m_pages) {
    SIZE size{};
    if (page->TemplateSize(size)) {
      area.cx = std::max(area.cx, size.cx);
      area.cy = std::max(area.cy, size.cy);
    }
  }
  const bool help = m_psh.dwFlags & PSH_HASHELP;
  const bool apply = !(m_psh.dwFlags & PSH_NOAPPLYNOW);
  // With an area of 212 by 188 this gives width 212 + 14 = 226, buttonsTop 7 + 14 + 188 + 7 = 216
  // and height 216 + 14 + 7 = 237.
  const short width = static_cast<short>(area.cx + 2 * kMargin);
  const short buttonsTop = static_cast<short>(kMargin + kTabHeight + area.cy + kMargin);
  const short height = static_cast<short>(buttonsTop + kButtonHeight + kMargin);
  struct Button {
    DWORD id;
    LPCWSTR text;
    DWORD style;
  };
  std::vector<Button> buttons{{IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP}, {IDCANCEL, u"Cancel", WS_TABSTOP}};
  if (apply) buttons.push_back({ID_APPLY_NOW, u"&Apply", WS_TABSTOP | WS_DISABLED});
  if (help) buttons.push_back({IDHELP, u"Help", WS_TABSTOP});

  TemplateWriter t;
  t.U16(1);
  t.U16(0xFFFF);
  t.U32(0);
  t.U32(WS_EX_CONTROLPARENT);
  t.U32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK);
  t.U16(static_cast<WORD>(buttons.size() + 1));
  t.U16(0);
  t.U16(0);
  t.U16(static_cast<WORD>(width));
  t.U16(static_cast<WORD>(height));
  t.U16(0);  // no menu
  t.U16(0);  // the dialog class
  t.Str(m_strCaption);
  t.U16(8);
  t.U16(FW_NORMAL);
  // The low byte is the italic flag, here 0, and the high byte the character set.
  t.U16(static_cast<WORD>(DEFAULT_CHARSET << 8));
  t.Str(u"MS Shell Dlg");
  t.Item(WS_TABSTOP, kMargin, kMargin, static_cast<short>(area.cx), static_cast<short>(kTabHeight + area.cy),
         AFX_IDC_TAB_CONTROL, WC_TABCONTROLW, 0, u"");
  // Right-aligns the row: with three buttons and width 226, x starts at 226 - 7 - 162 + 4 = 61,
  // and the last button ends at 219, one margin from the edge.
  short x = static_cast<short>(width - kMargin - static_cast<short>(buttons.size()) * (kButtonWidth + kButtonGap) +
                               kButtonGap);
  for (const Button& b : buttons) {
    t.Item(b.style, x, buttonsTop, kButtonWidth, kButtonHeight, b.id, nullptr, 0x80, b.text);
    x = static_cast<short>(x + kButtonWidth + kButtonGap);
  }

  HWND hParent = gm::mfc::HwndOf(m_pParentWnd);
  // A parent that was disabled beforehand stays disabled afterwards.
  const bool reenable = hParent && ::IsWindowEnabled(hParent);
  if (reenable) ::EnableWindow(hParent, FALSE);
  m_nModalResult = -1;
  // Set before creation and tested after it, so a sheet ended during its own initialisation skips
  // the loop.
  m_nFlags |= WF_CONTINUEMODAL;
  if (gm::mfc::CreateDialogWindow(this, reinterpret_cast<LPCDLGTEMPLATE>(t.Bytes().data()), hParent)) {
    if (m_nFlags & WF_CONTINUEMODAL) {
      ShowWindow(SW_SHOWNORMAL);
      RunModalLoop();
    }
    if (m_hWnd) ShowWindow(SW_HIDE);
  }
  m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
  // The parent is enabled before the sheet is destroyed, or Windows could activate some other
  // window.
  if (reenable) ::EnableWindow(hParent, TRUE);
  // Keeps the last page for GetActiveIndex and for the next DoModal; -1 becomes 0.
  m_psh.nStartPage = static_cast<UINT>(std::max(m_nCurrent, 0));
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->DestroyWindow();
  DestroyWindow();
  m_nCurrent = -1;
  // The next run makes new page windows, so their first activation counts as first again.
  for (CPropertyPage* page : m_pages) page->m_bFirstSetActive = true;
  return m_nModalResult;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CPropertySheet::OnInitDialog() {
  CTabCtrl* tabs = GetTabControl();
  CRect area;
  tabs->GetWindowRect(&area);
  ScreenToClient(&area);
  CRect tab;
  tabs->GetItemRect(0, &tab);
  for (int i = 0; i < GetPageCount(); ++i) tabs->InsertItem(i, GetPage(i)->GetCaption());
  // Item 0 has a height once the tabs are in; the page area starts below that strip.
  if (tabs->GetItemRect(0, &tab)) area.top += tab.Height();
  m_pageArea = area;
  // A start page out of range falls back to page 0, and so does one that can't be shown.
  const int start = static_cast<int>(m_psh.nStartPage) < GetPageCount() ? static_cast<int>(m_psh.nStartPage) : 0;
  if (!ShowPage(start) && start != 0) ShowPage(0);
  return TRUE;
}

void CPropertySheet::EndDialog(int nEndID) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nEndID);
  ::EndDialog(m_hWnd, nEndID);
}

// Lets the dialog manager handle keys such as Tab, Enter and Escape, and mouse input; TRUE means
// the message is used up.
BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                     (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
  return input && ::IsDialogMessageW(m_hWnd, pMsg);
}

// The current page must validate before any page applies. The sheet tries to bring a refusing page
// to the front, and pages applied before it stay applied.
bool CPropertySheet::ApplyPages() {
  if (CPropertyPage* current = GetPage(m_nCurrent))
    if (!current->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = GetPage(i);
    if (!page->m_hWnd) continue;  // a page never shown writes nothing
    if (!page->OnApply()) {
      SetActivePage(i);
      return false;
    }
  }
  UpdateApplyButton();
  return true;
}

void CPropertySheet::UpdateApplyButton() {
  const bool modified = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->m_bModified; });
  if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, modified);
}

void CPropertySheet::OnOK() {
  if (ApplyPages()) EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
  // The current page alone may refuse; then each page with a window is reset.
  if (CPropertyPage* current = GetPage(m_nCurrent))
    if (!current->OnQueryCancel()) return;
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->OnReset();
  EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow() { ApplyPages(); }

void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* pResult) {
  CPropertyPage* current = GetPage(m_nCurrent);
  *pResult = current && !current->OnKillActive();  // TRUE keeps the current tab
}

void CPropertySheet::OnTabChange(NMHDR*, LRESULT* pResult) {
  // ShowPage leaves m_nCurrent alone on failure, so the tab goes back to the page still shown.
  const int previous = m_nCurrent;
  if (!ShowPage(GetTabControl()->GetCurSel())) GetTabControl()->SetCurSel(previous);
  *pResult = 0;
}
