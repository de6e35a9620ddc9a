#include "CGridFont.h"

IMPLEMENT_SERIAL(CGridFont, CObject, 1)

CGridFont::CGridFont()
    : m_strName(_T("Arial")), m_nBold(0), m_nItalic(0), m_nUnderline(0), m_nStrikethrough(0), m_dSize(10000),
      m_nColor(0) {}

CGridFont::CGridFont(const CGridFont& src) : CGridFont() { *this = src; }

CGridFont& CGridFont::operator=(const CGridFont& src) {
  if (this != &src) {
    m_strName = src.m_strName;
    m_nBold = src.m_nBold;
    m_nItalic = src.m_nItalic;
    m_nUnderline = src.m_nUnderline;
    m_nStrikethrough = src.m_nStrikethrough;
    m_dSize = src.m_dSize;
    m_nColor = src.m_nColor;
    m_runs = src.m_runs;
  }
  return *this;
}

CString CGridFont::BuildRunText(const CString& strText, int nStart, int nEnd, BOOL bPlain,
                                LPCTSTR pszUnderline) const {
  return m_runs.BuildRunText(strText, nStart, nEnd, bPlain, pszUnderline,
                             CCharFont(m_strName, m_nBold != 0, m_nItalic != 0));
}
