/*
 * Works on its own copy of the text with one forward cursor: NextToken skips delimiters and cuts
 * up to the next one, while Remainder looks ahead from the same cursor without moving it.
 */
#include "CStringTokenizer.h"

CStringTokenizer::CStringTokenizer(LPCTSTR pszText, LPCTSTR pszDelimiters)
    : m_strText(pszText ? pszText : _T("")), m_bits{0, 0, 0, 0}, m_nPos(0) {
  AddDelimiters(pszDelimiters);
}

void CStringTokenizer::AddDelimiters(LPCTSTR pszDelimiters) {
  if (!pszDelimiters) return;
  for (LPCTSTR p = pszDelimiters; *p; ++p) {
    WCHAR ch = *p;
    // A comma (0x2C) sets bit 44 of word 0, and "|" (0x7C) bit 60 of word 1.
    if (ch < 256)
      m_bits[ch >> 6] |= uint64_t{1} << (ch & 0x3F);
    else if (m_strWideDelimiters.Find(ch) < 0)
      m_strWideDelimiters += ch;
  }
}

void CStringTokenizer::Reset(LPCTSTR pszText, LPCTSTR pszDelimiters) {
  m_strText = pszText ? pszText : _T("");
  m_nPos = 0;
  AddDelimiters(pszDelimiters);
}

bool CStringTokenizer::IsDelimiter(WCHAR ch) const {
  if (ch < 256) return (m_bits[ch >> 6] >> (ch & 0x3F)) & 1;
  return m_strWideDelimiters.Find(ch) >= 0;
}

int CStringTokenizer::SkipDelimiters(int nPos) const {
  const int nLength = m_strText.GetLength();
  while (nPos < nLength && IsDelimiter(m_strText[nPos])) ++nPos;
  return nPos;
}

bool CStringTokenizer::NextToken(CString& strToken) {
  strToken.Empty();
  const int nLength = m_strText.GetLength();
  m_nPos = SkipDelimiters(m_nPos);
  if (m_nPos >= nLength) return false;
  // For "a,,b" split at ",", the first call stops with the cursor at 1; the second skips to 3 and
  // yields "b".
  const int nStart = m_nPos;
  while (m_nPos < nLength && !IsDelimiter(m_strText[m_nPos])) ++m_nPos;
  strToken = m_strText.Mid(nStart, m_nPos - nStart);
  return true;
}

CString CStringTokenizer::Remainder() const {
  const int nStart = SkipDelimiters(m_nPos);
  if (nStart >= m_strText.GetLength()) return CString();
  return m_strText.Mid(nStart);
}
