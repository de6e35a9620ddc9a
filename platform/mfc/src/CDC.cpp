/*
 * Wraps a device context handle and forwards drawing, selection and text measuring to GDI. The
 * base class can attach or detach a handle, while the client and paint variants acquire theirs in
 * the constructor and give it back in the destructor. Handles met without an object get one from a
 * shared table.
 */
#include <afxwin.h>

#include <map>
#include <memory>
#include <mutex>

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CDC* CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  static std::mutex mutex;
  static auto* objects = new std::map<HDC, std::unique_ptr<CDC>>;
  std::lock_guard lock(mutex);
  // The table owns the wrapper, so callers must not delete it; asking again for the same handle
  // yields the same object.
  auto& slot = (*objects)[hDC];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->m_hDC = hDC;
  }
  return slot.get();
}

BOOL CDC::Attach(HDC hDC) {
  // An object that already holds a handle refuses another, so the first is not lost.
  if (!hDC || m_hDC) return FALSE;
  m_hDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hDC = m_hDC;
  m_hDC = nullptr;
  return hDC;
}

// An opaque text call with no characters paints just the rectangle. The context keeps clr as its
// background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, clr);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FillRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FrameRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject ? pObject->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* pFont) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont ? pFont->m_hObject : nullptr)));
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size{};
  ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
  return CSize(size);
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }

BOOL CDC::GetTextMetrics(LPTEXTMETRICW lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(gm::mfc::HwndOf(pWnd)) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, m_hDC); }

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(gm::mfc::HwndOf(pWnd)) {
  m_hDC = ::BeginPaint(m_hWnd, &m_ps);
  // Throwing here means the destructor does not run, so EndPaint is not called for a failed
  // BeginPaint.
  if (!m_hDC) AfxThrowResourceException();
}

CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
