// The font of a cell with the runs of differently formatted characters.
#pragma once
#include "CCharMultiFont.h"

class CGridFont : public CObject {
  DECLARE_SERIAL(CGridFont)
 public:
  CGridFont();
  CGridFont(const CGridFont& src);
  CGridFont(CGridFont&& src) noexcept;
  CGridFont& operator=(const CGridFont& src);
  CGridFont& operator=(CGridFont&& src) noexcept;

  // MText of the characters nStart..nEnd of the cell text with the codes of the
  // runs; characters after the last run are written in this font.
  CString BuildRunText(const CString& strText, int nStart, int nEnd, BOOL bPlain, LPCTSTR pszUnderline) const;

  const CString& GetName() const { return m_strName; }
  int GetBold() const { return m_nBold; }
  int GetItalic() const { return m_nItalic; }
  int GetUnderline() const { return m_nUnderline; }
  int GetStrikethrough() const { return m_nStrikethrough; }
  double GetSize() const { return m_dSize; }
  int GetColor() const { return m_nColor; }
  CCharMultiFont& GetRuns() { return m_runs; }
  const CCharMultiFont& GetRuns() const { return m_runs; }
  void SetName(LPCTSTR psz) { m_strName = psz; }
  void SetBold(int n) { m_nBold = n; }
  void SetItalic(int n) { m_nItalic = n; }
  void SetUnderline(int n) { m_nUnderline = n; }
  void SetStrikethrough(int n) { m_nStrikethrough = n; }
  void SetSize(double d) { m_dSize = d; }
  void SetColor(int n) { m_nColor = n; }

 private:
  // Copies or moves every member, as the source is given.
  template <class Source>
  void Assign(Source&& src);

  CString m_strName;
  int m_nBold;
  int m_nItalic;
  // Non-zero for any underline style.
  int m_nUnderline;
  int m_nStrikethrough;
  // Text height in drawing units.
  double m_dSize;
  int m_nColor;
  CCharMultiFont m_runs;
};
