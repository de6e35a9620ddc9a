/*
 * Turns one character run into its exchange text and back, and builds the MText code that selects
 * a font. Parse splits an item into fields by their order and fills the members one at a time, so
 * a short item leaves the later ones as they were. The static FontCode uses no run state.
 */
#include "CCharFont.h"

#include <CharRuns.h>

#include <algorithm>
#include <climits>

namespace {

// "s%d": the letter, then an optional sign and at least one digit.
bool ReadScript(const CString& strField, int& nScript) {
  LPCTSTR p = strField;
  if (*p++ != _T('s')) return false;
  while (iswspace16(*p)) ++p;
  bool negative = false;
  if (*p == _T('+') || *p == _T('-')) negative = *p++ == _T('-');
  if (!iswdigit16(*p)) return false;
  long long value = 0;
  // Capping at every step keeps the product far inside long long, however many digits follow.
  for (; iswdigit16(*p); ++p) value = std::min<long long>(value * 10 + (*p - _T('0')), INT_MAX);
  nScript = static_cast<int>(negative ? -value : value);
  return true;
}

}  // namespace

CCharFont::CCharFont(LPCTSTR pszName, bool bBold, bool bItalic, int nPosition, int nScript)
    : m_strName(pszName), m_bBold(bBold), m_bItalic(bItalic), m_nPosition(nPosition), m_nScript(nScript) {}

CCharFont::~CCharFont() = default;

CString CCharFont::Format() const { return CharRuns::Format(m_strName, m_bBold, m_bItalic, m_nScript, m_nPosition); }

bool CCharFont::Parse(LPCTSTR pszItem) {
  CString strItem(pszItem);
  int iStart = 0;
  // Empty fields are skipped and do not count.
  CString strField = strItem.Tokenize(CharRuns::kFieldSeparator, iStart);
  // Tokenize sets iStart to -1 once no field is left, which ends the loop early; anything after
  // the fifth field is ignored.
  for (int nField = 1; iStart >= 0 && nField <= 5; ++nField) {
    switch (nField) {
      case 1: m_strName = strField; break;
      case 2: m_bBold = strField.CompareNoCase(CharRuns::kBoldOn) == 0; break;
      case 3: m_bItalic = strField.CompareNoCase(CharRuns::kItalicOn) == 0; break;
      // The result is ignored on purpose of the loop: a malformed script field leaves m_nScript
      // unchanged and the run can still be valid.
      case 4: ReadScript(strField, m_nScript); break;
      case 5: m_nPosition = _wtoi(strField); break;
    }
    strField = strItem.Tokenize(CharRuns::kFieldSeparator, iStart);
  }
  // A new run starts at position -1, so an item that ends before its fifth field is rejected here.
  return !m_strName.IsEmpty() && m_nPosition >= 0;
}

CString CCharFont::FontCode(LPCTSTR pszName, bool bBold, bool bItalic, int nCharset, int nPitchAndFamily) {
  CString strName(pszName ? pszName : _T(""));
  for (const WCHAR c : {u';', u'|', u'{', u'}', u'\\'}) strName.Remove(c);
  CString strCode;
  strCode.Format(_T("\\f%s|b%d|i%d|c%d|p%d;"), static_cast<LPCTSTR>(strName), bBold ? 1 : 0, bItalic ? 1 : 0, nCharset,
                 nPitchAndFamily);
  return strCode;
}
