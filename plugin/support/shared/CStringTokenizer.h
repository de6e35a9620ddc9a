// Splits a text at any character of a set of delimiters; runs of delimiters
// yield no empty tokens.
#pragma once
#include <afx.h>

class CStringTokenizer {
 public:
  CStringTokenizer(LPCTSTR pszText, LPCTSTR pszDelimiters);

  // The next token; false (and an empty token) when only delimiters remain.
  bool NextToken(CString& strToken);
  // A new text from its start; the delimiters are added to the current set.
  void Reset(LPCTSTR pszText, LPCTSTR pszDelimiters);
  void AddDelimiters(LPCTSTR pszDelimiters);
  // The text from the next non-delimiter to the end, without moving on.
  CString Remainder() const;

 private:
  bool IsDelimiter(WCHAR ch) const;
  int SkipDelimiters(int nPos) const;

  CString m_strText;
  // Code units below 256 in a bit set; others compared whole, so that a
  // character such as U+672A is not taken for "*" (0x2A).
  uint64_t m_bits[4];
  CString m_strWideDelimiters;
  int m_nPos;
};
