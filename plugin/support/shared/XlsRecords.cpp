/*
 * Moves text between strings and fixed-size record fields, keeping every access within the
 * capacity given.
 */
#include "XlsRecords.h"

#include <algorithm>
#include <cstring>

CXlsRecordText::~CXlsRecordText() = default;

CString CXlsRecordText::Read(const WCHAR* pField, size_t nCapacity) {
  if (!pField || nCapacity == 0) return CString();
  // The last character is not searched: without a zero before it, the text ends there.
  const WCHAR* pEnd = std::find(pField, pField + (nCapacity - 1), WCHAR(0));
  return CString(pField, static_cast<int>(pEnd - pField));
}

void CXlsRecordText::Write(WCHAR* pField, size_t nCapacity, LPCTSTR pszText) {
  if (!pField || nCapacity == 0) return;
  size_t n = 0;
  if (pszText) {
    while (n < nCapacity - 1 && pszText[n]) ++n;
    // A cut never splits a surrogate pair: its first half goes with the second.
    if (n > 0 && pszText[n] && pszText[n - 1] >= 0xD800 && pszText[n - 1] <= 0xDBFF) --n;
    std::memcpy(pField, pszText, n * sizeof(WCHAR));
  }
  // n is at most nCapacity - 1, so this fill also writes the terminator.
  std::fill(pField + n, pField + nCapacity, WCHAR(0));
}
