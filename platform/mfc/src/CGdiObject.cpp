#include <afxwin.h>

#include <map>
#include <memory>
#include <mutex>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)

namespace {

// Temporary objects stand for handles the program holds no object for; they never
// own the handle.
template <class T>
T* Temporary(HGDIOBJ handle) {
  static std::mutex mutex;
  static auto* objects = new std::map<HGDIOBJ, std::unique_ptr<T>>;
  std::lock_guard lock(mutex);
  auto& slot = (*objects)[handle];
  if (!slot) {
    slot = std::make_unique<T>();
    slot->m_hObject = handle;
  }
  return slot.get();
}

}  // namespace

// Temporary objects are never destroyed, so an object that goes owns its handle
// (a stock object's deletion is refused by GDI, as on Windows).
CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::CreateStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  return stock ? Attach(stock) : FALSE;
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (!hObject || m_hObject) return FALSE;
  m_hObject = hObject;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return hObject ? Temporary<CGdiObject>(hObject) : nullptr; }

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont) { return Attach(::CreateFontIndirectW(lpLogFont)); }

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName) {
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(nPointSize, 96, 720);  // tenths of a point on a 96 dots-per-inch screen
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(lf.lfFaceName, LF_FACESIZE, lpszFaceName ? lpszFaceName : _T(""));
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTW* pLogFont) {
  return m_hObject ? ::GetObjectW(m_hObject, sizeof(LOGFONTW), pLogFont) : 0;
}

CFont* CFont::FromHandle(HFONT hFont) { return hFont ? Temporary<CFont>(hFont) : nullptr; }

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }

CBrush* CBrush::FromHandle(HBRUSH hBrush) { return hBrush ? Temporary<CBrush>(hBrush) : nullptr; }
