/*
 * Holds a cell's basic font together with its character runs. BuildRunText passes the work to the
 * runs and supplies the basic font as the fallback for text they do not cover. Copying and moving
 * go through Assign, runs included.
 */
#include "CGridFont.h"

#include <utility>

IMPLEMENT_SERIAL(CGridFont, CObject, 1)

CGridFont::CGridFont()
    : m_strName(_T("Arial")), m_nBold(0), m_nItalic(0), m_nUnderline(0), m_nStrikethrough(0), m_dSize(10000),
      m_nColor(0) {}

template <class Source>
void CGridFont::Assign(Source&& src) {
  // Every member must appear here, because both constructors and both assignments rely on it.
  m_strName = std::forward<Source>(src).m_strName;
  m_nBold = std::forward<Source>(src).m_nBold;
  m_nItalic = std::forward<Source>(src).m_nItalic;
  m_nUnderline = std::forward<Source>(src).m_nUnderline;
  m_nStrikethrough = std::forward<Source>(src).m_nStrikethrough;
  m_dSize = std::forward<Source>(src).m_dSize;
  m_nColor = std::forward<Source>(src).m_nColor;
  m_runs = std::forward<Source>(src).m_runs;
}

CGridFont::CGridFont(const CGridFont& src) : CGridFont() { Assign(src); }

CGridFont::CGridFont(CGridFont&& src) noexcept : CGridFont() { Assign(std::move(src)); }

CGridFont& CGridFont::operator=(const CGridFont& src) {
  if (this != &src) Assign(src);
  return *this;
}

CGridFont& CGridFont::operator=(CGridFont&& src) noexcept {
  if (this != &src) Assign(std::move(src));
  return *this;
}

CString CGridFont::BuildRunText(const CString& strText, int nStart, int nEnd, BOOL bPlain,
                                LPCTSTR pszUnderline) const {
  // Only name, bold and italic reach the runs. Size, colour and strikethrough are not written by
  // this call, and underlining comes from pszUnderline.
  return m_runs.BuildRunText(strText, nStart, nEnd, bPlain, pszUnderline,
                             CCharFont(m_strName, m_nBold != 0, m_nItalic != 0));
}
