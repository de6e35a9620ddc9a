/*
 * Puts a small window in the place of a static control and draws the link text there itself.
 * Hovering is tracked with the mouse capture: OnMouseMove takes it and switches to the hover
 * colour, and losing it brings back the normal colour. Text and underline must be set before
 * CreateOverStatic, which uses them for the window and its font; the target is read on each click.
 */
#include "CHyperlink.h"

namespace {
const WCHAR* const kClassName = _T("HyperlinkWnd");
}  // namespace

BEGIN_MESSAGE_MAP(CHyperlink, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CHyperlink::CHyperlink()
    : m_crCurrent(RGB(0, 0, 255)),
      m_crHover(RGB(255, 0, 0)),
      m_crBackground(::GetSysColor(COLOR_BTNFACE)),
      m_crNormal(RGB(0, 0, 255)),
      m_hCursor(::LoadCursorW(nullptr, IDC_ARROW)) {}

CHyperlink::~CHyperlink() {
  // Destroyed here, while the object is still a CHyperlink, so that its own message handlers
  // remain valid during the destruction.
  if (m_hWnd) DestroyWindow();
}

void CHyperlink::SetColours(COLORREF crHover, COLORREF crNormal, COLORREF crBackground) {
  m_crHover = crHover;
  m_crNormal = crNormal;
  m_crBackground = crBackground;
}

BOOL CHyperlink::CreateOverStatic(CWnd* pStatic, UINT nID) {
  if (!pStatic || !pStatic->m_hWnd) return FALSE;
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.lpszClassName = kClassName;
  // The class stays registered after the first link, so "already exists" counts as success for
  // later ones.
  if (!::RegisterClassW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return FALSE;

  CWnd* pParent = pStatic->GetParent();
  CRect rect;
  pStatic->GetWindowRect(&rect);
  // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
  // coordinates.
  pParent->ScreenToClient(&rect);
  // The window's text is the display text: what a person reads on the link.
  if (!CreateEx(0, kClassName, m_strText, WS_CHILD | WS_VISIBLE, rect, pParent, nID)) return FALSE;

  LOGFONTW lf{};
  CFont* pFont = pStatic->GetFont();
  if (pFont && pFont->GetLogFont(&lf)) {
    lf.lfUnderline = m_nUnderline ? TRUE : FALSE;
    m_font.DeleteObject();
    if (m_font.CreateFontIndirect(&lf)) SetFont(&m_font, FALSE);
  }
  return TRUE;
}

void CHyperlink::SetLinkFont(const LOGFONTW& lf) {
  m_font.DeleteObject();
  if (!m_font.CreateFontIndirect(&lf)) return;
  if (m_hWnd) {
    SetFont(&m_font, FALSE);
    Invalidate();
  }
}

// The display text at the window's origin, in the link's font and its current colour
// on the background colour.
void CHyperlink::Draw(CDC& dc) {
  CFont* pOldFont = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  dc.SetBkColor(m_crBackground);
  dc.SetTextColor(m_crCurrent);
  dc.TextOut(0, 0, m_strText);
  if (pOldFont) dc.SelectObject(pOldFont);
}

void CHyperlink::OnPaint() {
  CPaintDC dc(this);
  Draw(dc);
}

// Drawn into another context as on the screen (printing a window, the console's view).
LRESULT CHyperlink::OnPrintClient(WPARAM wParam, LPARAM) {
  if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(*pDC);
  return 0;
}

void CHyperlink::OnMouseMove(UINT, CPoint point) {
  CRect rect;
  GetClientRect(&rect);
  if (rect.PtInRect(point)) {
    // Without the capture no move would arrive once the pointer has left. With it, a point such as
    // (-1, 5) still comes here and ends the hover.
    if (GetCapture() != this) SetCapture();
    m_crCurrent = m_crHover;
  } else {
    m_crCurrent = m_crNormal;
    ::ReleaseCapture();
  }
  Invalidate();
  Default();
}

// Also ends the hover when another window takes the capture, a case in which no further move would
// reach the link.
void CHyperlink::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) {
    m_crCurrent = m_crNormal;
    ::ReleaseCapture();
    Invalidate();
  }
  Default();
}

BOOL CHyperlink::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(m_hCursor);
  // TRUE ends the message's handling, so the cursor just set is not replaced by the default one.
  return TRUE;
}

void CHyperlink::OnLButtonUp(UINT, CPoint) {
  ::ShellExecuteW(nullptr, _T("open"), m_strTarget, nullptr, nullptr, SW_SHOWNORMAL);
  Default();
}
