// GDI objects of the class library: CGdiObject, CFont and CBrush.
#pragma once
#include <afx/CObject.h>
#include <afx/CSimpleException.h>
#include <windows.h>

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // Attaches a stock object (GetStockObject), which is never deleted.
  BOOL CreateStockObject(int nIndex);
  // The object of a handle: a temporary one that does not own it.
  static CGdiObject* FromHandle(HGDIOBJ hObject);
};

class CFont : public CGdiObject {
  DECLARE_DYNCREATE(CFont)
 public:
  CFont() = default;
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFontIndirect(const LOGFONTW* lpLogFont);
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName);
  int GetLogFont(LOGFONTW* pLogFont);
  static CFont* FromHandle(HFONT hFont);
};

class CBrush : public CGdiObject {
  DECLARE_DYNCREATE(CBrush)
 public:
  CBrush() = default;
  // A solid brush; throws CResourceException when it cannot be made.
  explicit CBrush(COLORREF crColor);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF crColor);
  static CBrush* FromHandle(HBRUSH hBrush);
};
