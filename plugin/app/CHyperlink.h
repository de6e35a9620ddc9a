// A link in a dialog: a small window over a static control that shows a text and,
// when clicked, opens its target (a page or anything the shell can open). It paints
// its text in its current colour: the normal one, or the hover colour while the
// pointer is over it, which also takes the link's cursor.
#pragma once
#include <afxwin.h>

class CHyperlink : public CWnd {
 public:
  CHyperlink();
  ~CHyperlink() override;

  void SetColours(COLORREF crHover, COLORREF crNormal, COLORREF crBackground);
  void SetDisplayText(LPCTSTR pszText) { m_strText = pszText; }
  void SetTarget(LPCTSTR pszTarget) { m_strTarget = pszTarget; }
  void SetLinkCursor(HCURSOR hCursor) { m_hCursor = hCursor; }
  // Read when the window is created.
  void SetUnderline(int nUnderline) { m_nUnderline = nUnderline; }
  // The link's font made from the description as it is (its own underline); a link
  // made later takes the static's font instead.
  void SetLinkFont(const LOGFONTW& lf);

  // Creates the link as a visible child of the static's parent, in the static's
  // place and with its font; FALSE when the window class or the window cannot be
  // made.
  BOOL CreateOverStatic(CWnd* pStatic, UINT nID);

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Draw(CDC& dc);

  COLORREF m_crCurrent;
  COLORREF m_crHover;
  COLORREF m_crBackground;
  COLORREF m_crNormal;
  CString m_strText;
  CString m_strTarget;
  CFont m_font;
  int m_nUnderline = 0;
  HCURSOR m_hCursor;
};
