/*
 * Finds a page's extended dialog template among the resources, reads its caption and size for the
 * sheet, and creates the page from an altered copy as a child window. The remaining methods are
 * the page's defaults for being shown, left, applied or cancelled; the sheet calls them, and a
 * FALSE from OnSetActive, OnKillActive, OnApply or OnQueryCancel stops what it was doing.
 */
#include <afxdlgs.h>

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace {

// Offsets into a DLGTEMPLATEEX: the styles, the size, and the fields before the caption.
constexpr size_t kExStyleAt = 8;
constexpr size_t kStyleAt = 12;
constexpr size_t kCxAt = 22;
constexpr size_t kCyAt = 24;
constexpr size_t kMenuAt = 26;

// Extended templates start with version 1 and signature 0xFFFF. The size check makes the fixed
// fields up to offset 26 readable, which TemplateSize and CreatePage count on.
bool IsExTemplate(const BYTE* t, size_t size) {
  WORD version = 0, signature = 0;
  if (!t || size < kMenuAt) return false;
  std::memcpy(&version, t, 2);
  std::memcpy(&signature, t + 2, 2);
  return version == 1 && signature == 0xFFFF;
}

// Skips a name-or-ordinal field; false when it runs past the end.
bool Skip(const BYTE* t, size_t size, size_t& pos) {
  // An ordinal is 0xFFFF plus one more word, 4 bytes; otherwise text runs to a zero word. An
  // absent menu is one zero word, moving pos from 26 to 28.
  WORD first = 0;
  if (pos + 2 > size) return false;
  std::memcpy(&first, t + pos, 2);
  if (first == 0xFFFF) {
    pos += 4;
    return pos <= size;
  }
  for (;;) {
    WORD c = 0;
    if (pos + 2 > size) return false;
    std::memcpy(&c, t + pos, 2);
    pos += 2;
    if (!c) return true;
  }
}

}  // namespace

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName), m_nIDCaption(nIDCaption) {}

CString CPropertyPage::GetCaption() {
  CString caption;
  // A caption resource wins; without one the title in the template is used.
  if (m_nIDCaption && caption.LoadString(m_nIDCaption)) return caption;
  LPCWSTR name = m_strTemplateName.IsEmpty() ? MAKEINTRESOURCEW(m_nIDTemplate) : m_strTemplateName.GetString();
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC resource = ::FindResourceW(hInst, name, RT_DIALOG);
  const auto* t = resource ? static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, resource))) : nullptr;
  const size_t size = resource ? ::SizeofResource(hInst, resource) : 0;
  // The title follows the menu and window class fields, so both are skipped.
  size_t pos = kMenuAt;
  if (!IsExTemplate(t, size) || !Skip(t, size, pos) || !Skip(t, size, pos)) return caption;
  for (;;) {
    WORD c = 0;
    // A title cut off by the end of the resource keeps the characters read so far.
    if (pos + 2 > size) break;
    std::memcpy(&c, t + pos, 2);
    pos += 2;
    if (!c) break;
    caption += static_cast<WCHAR>(c);
  }
  return caption;
}

bool CPropertyPage::TemplateSize(SIZE& size) {
  LPCWSTR name = m_strTemplateName.IsEmpty() ? MAKEINTRESOURCEW(m_nIDTemplate) : m_strTemplateName.GetString();
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC resource = ::FindResourceW(hInst, name, RT_DIALOG);
  const auto* t = resource ? static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, resource))) : nullptr;
  if (!IsExTemplate(t, resource ? ::SizeofResource(hInst, resource) : 0)) return false;
  // Dialog units, which DoModal uses in building the sheet's own template.
  short cx = 0, cy = 0;
  std::memcpy(&cx, t + kCxAt, 2);
  std::memcpy(&cy, t + kCyAt, 2);
  size = SIZE{cx, cy};
  return true;
}

BOOL CPropertyPage::CreatePage(CPropertySheet* pSheet, const RECT& area) {
  LPCWSTR name = m_strTemplateName.IsEmpty() ? MAKEINTRESOURCEW(m_nIDTemplate) : m_strTemplateName.GetString();
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC resource = ::FindResourceW(hInst, name, RT_DIALOG);
  const auto* t = resource ? static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, resource))) : nullptr;
  const size_t size = resource ? ::SizeofResource(hInst, resource) : 0;
  if (!IsExTemplate(t, size)) {
    std::fprintf(stderr, "gridmere mfc: a property page's template is not among the resources\n");
    return FALSE;
  }
  // A page is a child of the sheet, without the frame its template gives it.
  std::vector<BYTE> copy(t, t + size);
  // Changed in the copy, as resource memory is read-only. Without WS_VISIBLE the page stays hidden
  // until ShowPage shows it.
  DWORD style = 0, exStyle = 0;
  std::memcpy(&style, copy.data() + kStyleAt, 4);
  std::memcpy(&exStyle, copy.data() + kExStyleAt, 4);
  style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | WS_DISABLED | WS_THICKFRAME |
                     WS_BORDER)) |
          WS_CHILD | DS_CONTROL;
  exStyle |= WS_EX_CONTROLPARENT;
  std::memcpy(copy.data() + kStyleAt, &style, 4);
  std::memcpy(copy.data() + kExStyleAt, &exStyle, 4);
  m_pSheet = pSheet;
  m_pParentWnd = pSheet;
  if (!CreateFromTemplate(reinterpret_cast<LPCDLGTEMPLATE>(copy.data()), pSheet)) return FALSE;
  MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
  return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged) {
  m_bModified = bChanged != FALSE;
  if (m_pSheet && m_pSheet->m_hWnd) m_pSheet->UpdateApplyButton();
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation leaves the controls as creation set them; later ones reload them from the
  // data members.
  if (m_bFirstSetActive)
    m_bFirstSetActive = false;
  else
    UpdateData(FALSE);
  return TRUE;
}

// Failed validation returns FALSE, which keeps the page active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

// Clearing the flag also lets the sheet grey out Apply, once no other page is modified.
void CPropertyPage::OnOK() { SetModified(FALSE); }

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }
