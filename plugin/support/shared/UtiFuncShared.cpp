// The members of CUtiFunc that the add-in builds too: comparisons, strings, addresses.
#include "UtiFunc.h"

#include <cmath>
#include <cstdio>

namespace {

const double kTolerance = 1e-6;

bool IsUpperLetter(WCHAR ch) { return ch >= _T('A') && ch <= _T('Z'); }
bool IsDigit(WCHAR ch) { return ch >= _T('0') && ch <= _T('9'); }

}  // namespace

bool CUtiFunc::IsEqual(double a, double b) { return std::fabs(a - b) < kTolerance; }
bool CUtiFunc::IsGreater(double a, double b) { return a - b > kTolerance; }
bool CUtiFunc::IsGreaterOrEqual(double a, double b) { return a - b > -kTolerance; }
bool CUtiFunc::IsLess(double a, double b) { return b - a > kTolerance; }
bool CUtiFunc::IsLessOrEqual(double a, double b) { return b - a > -kTolerance; }

void CUtiFunc::SwapInts(int& a, int& b) {
  int t = a;
  a = b;
  b = t;
}

void CUtiFunc::Swap(double& a, double& b) {
  double t = a;
  a = b;
  b = t;
}

// Returns whether the delimiter occurred, not whether parts were produced: undivided text, even
// null or empty, still gives one part. Empty pieces at the start or in the middle are kept, but
// one after the last delimiter is dropped, so ",a,,b," gives "", "a", "", "b".
bool CUtiFunc::SplitString(LPCTSTR pszText, LPCTSTR pszDelimiter, CStringArray& parts) {
  parts.RemoveAll();
  CString strRest(pszText ? pszText : _T(""));
  const int nDelimiter = pszDelimiter ? static_cast<int>(wcslen(pszDelimiter)) : 0;
  // An empty delimiter occurs nowhere; searching for it would never advance.
  int nFound = nDelimiter > 0 ? strRest.Find(pszDelimiter) : -1;
  if (nFound < 0) {
    parts.Add(strRest);
    return false;
  }
  while (nFound >= 0) {
    parts.Add(strRest.Left(nFound));
    strRest = strRest.Mid(nFound + nDelimiter);
    nFound = strRest.Find(pszDelimiter);
  }
  if (!strRest.IsEmpty()) parts.Add(strRest);
  return true;
}

bool CUtiFunc::ColumnToLetters(int nCol, CString& strLetters) {
  strLetters.Empty();
  if (nCol < 1 || nCol > kMaxColumn) return false;
  WCHAR letters[4] = {0, 0, 0, 0};
  int nCount = 0;
  // Letters have no zero digit, hence the n - 1, and they come out last first. For 28, 27 % 26 = 1
  // gives B and 27 / 26 = 1 then gives A; the next loop reverses them to "AB".
  for (int n = nCol; n > 0; n = (n - 1) / 26) letters[nCount++] = static_cast<WCHAR>(_T('A') + (n - 1) % 26);
  for (int i = nCount - 1; i >= 0; --i) strLetters += letters[i];
  return true;
}

// Reads leading digits and ignores what follows, so "5:$D$6" gives 5; ParseRangeStart relies on
// this. nRow is written only on success.
bool CUtiFunc::ReadRowNumber(LPCTSTR pszText, int& nRow) {
  if (!pszText || !IsDigit(*pszText)) return false;
  int row = 0;
  for (LPCTSTR p = pszText; IsDigit(*p); ++p) {
    row = row * 10 + (*p - _T('0'));
    // Testing after each digit ends an overlong number early instead of letting row keep growing.
    if (row > kMaxRow) return false;
  }
  if (row < 1) return false;
  nRow = row;
  return true;
}

// Returns the number of letters read, so the caller can find the character after them, or 0 on
// failure. Only capitals count, and pszText must not be null.
int CUtiFunc::LettersToColumn(LPCTSTR pszText, int& nCol) {
  int nCount = 0;
  int nValue = 0;
  while (IsUpperLetter(pszText[nCount])) {
    if (nCount == 3) return 0;
    // "AB" gives 1, then 1 * 26 + 2 = 28, the inverse of ColumnToLetters.
    nValue = nValue * 26 + (pszText[nCount] - _T('A') + 1);
    ++nCount;
  }
  if (nCount == 0 || nValue > kMaxColumn) return 0;
  nCol = nValue;
  return nCount;
}

// In "$C$5" one letter is read, so the second "$" is at index 2 and the row starts at index 3.
// Both outputs stay untouched unless the whole cell parses.
bool CUtiFunc::ReadAbsoluteCell(LPCTSTR pszText, int& nRow, int& nCol) {
  if (!pszText || pszText[0] != _T('$')) return false;
  int col = 0;
  const int nLetters = LettersToColumn(pszText + 1, col);
  if (nLetters == 0 || pszText[1 + nLetters] != _T('$')) return false;
  int row = 0;
  if (!ReadRowNumber(pszText + 2 + nLetters, row)) return false;
  nRow = row;
  nCol = col;
  return true;
}

bool CUtiFunc::ParseAbsoluteAddress(LPCTSTR pszAddress, int& nRow, int& nCol) {
  return ReadAbsoluteCell(pszAddress, nRow, nCol);
}

// Parsing starts at the first "$", so a prefix before it, such as a sheet name, is skipped.
bool CUtiFunc::ParseRangeStart(LPCTSTR pszRange, int& nRow, int& nCol) {
  if (!pszRange || !*pszRange) return false;
  LPCTSTR pszColon = wcschr(pszRange, _T(':'));
  LPCTSTR pszDollar = wcschr(pszRange, _T('$'));
  // The start cell lies before the colon: "A1:$B$2" has no absolute start.
  if (!pszColon || !pszDollar || pszDollar > pszColon) return false;
  return ReadAbsoluteCell(pszDollar, nRow, nCol);
}

bool CUtiFunc::ParseRangeEnd(LPCTSTR pszRange, int& nRow, int& nCol) {
  if (!pszRange || !*pszRange) return false;
  LPCTSTR pszColon = wcschr(pszRange, _T(':'));
  if (!pszColon) return false;
  return ReadAbsoluteCell(pszColon + 1, nRow, nCol);
}

LPTSTR CUtiFunc::FormatAbsoluteAddress(int nRow, int nCol, LPTSTR pszBuffer, size_t cchBuffer) {
  if (!pszBuffer || cchBuffer == 0) return pszBuffer;
  pszBuffer[0] = 0;
  CString strAddress = FormatCellAddress(nRow, nCol, true);
  // An address that does not fit with its terminator leaves the buffer empty rather than cut:
  // "$C$5" needs five characters.
  if (static_cast<size_t>(strAddress.GetLength()) < cchBuffer) wcscpy_s(pszBuffer, cchBuffer, strAddress);
  return pszBuffer;
}

CString CUtiFunc::FormatCellAddress(int nRow, int nCol, bool bAbsolute) {
  CString strLetters;
  if (nRow < 1 || nRow > kMaxRow || !ColumnToLetters(nCol, strLetters)) return CString();
  CString strAddress;
  if (bAbsolute)
    strAddress.Format(_T("$%s$%d"), static_cast<LPCTSTR>(strLetters), nRow);
  else
    strAddress.Format(_T("%s%d"), static_cast<LPCTSTR>(strLetters), nRow);
  return strAddress;
}

bool CUtiFunc::IsTempFileName(LPCTSTR pszPath) {
  if (!pszPath) return false;
  const size_t nLength = wcslen(pszPath);
  // The length test must come first, or the pointer would fall before a short string.
  return nLength >= 4 && _wcsicmp(pszPath + nLength - 4, _T(".tmp")) == 0;
}
