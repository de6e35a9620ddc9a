// ExcelUtils: the address helpers, on CUtiFunc's column and cell readers.
#include "ExcelUtils.h"

#include "CStringTokenizer.h"
#include "GridmereProduct.h"
#include "UtiFunc.h"

#include <winuser.h>

#include <algorithm>

namespace {

// Turns absolute Excel references such as $B$7, $7 or $B$7:$D$9 into row and column numbers, and
// numbers back into text. The address parsers look for a dollar sign and pass the text from there
// to CUtiFunc, so a reference without one gives no result. A digit right after the dollar marks a
// whole row, which sets the row but counts as no cell. ParseRow depends on that distinction, and
// ParseRows and ParseRowList build on it.
bool IsDigit(WCHAR ch) { return ch >= _T('0') && ch <= _T('9'); }

// The cell or whole-row reference at pszDollar ("$B$7" or "$7"). A whole row sets
// the row and gives false: it names no cell.
bool ReadCellOrRow(LPCTSTR pszDollar, int& nRow, int& nCol) {
  if (IsDigit(pszDollar[1])) {
    CUtiFunc::ReadRowNumber(pszDollar + 1, nRow);
    return false;
  }
  return CUtiFunc::ReadAbsoluteCell(pszDollar, nRow, nCol);
}

}  // namespace

bool ExcelUtils::ParseAbsoluteAddress(LPCTSTR pszAddress, int& nRow, int& nCol) {
  if (!pszAddress || !*pszAddress) return false;
  CString strAddress(pszAddress);
  strAddress.MakeUpper();
  const int nDollar = strAddress.Find(_T('$'));
  if (nDollar < 0) return false;
  // Reading starts at the first dollar, so a sheet prefix is skipped: "Sheet1!$B$7" is read from
  // "$B$7".
  return CUtiFunc::ReadAbsoluteCell(static_cast<LPCTSTR>(strAddress) + nDollar, nRow, nCol);
}

CString ExcelUtils::FormatAbsoluteAddress(int nRow, int nCol) {
  if (nRow <= 0 || nCol <= 0) {
    MessageBoxW(nullptr, _T("The row index and column index should be a positive number."), kMessageCaption,
                MB_OK | MB_ICONINFORMATION);
    return CString();
  }
  return CUtiFunc::FormatCellAddress(nRow, nCol, true);
}

CString ExcelUtils::ColumnLetters(int nCol) {
  if (nCol <= 0) return CString(_T("A"));
  CString strLetters;
  CUtiFunc::ColumnToLetters(nCol, strLetters);
  return strLetters;
}

// A positive number is taken as it stands, so "12" gives 12. Text starting with a letter goes
// through LettersToColumn, and other text returns what _wtoi made of it: "-3" gives -3.
int ExcelUtils::ColumnNumber(LPCTSTR pszText) {
  if (!pszText || !*pszText) return 0;
  const int nNumber = _wtoi(pszText);
  if (nNumber > 0) return nNumber;
  if (!iswalpha16(pszText[0])) return nNumber;
  CString strText(pszText);
  strText.MakeUpper();
  int nCol = 0;
  return CUtiFunc::LettersToColumn(strText, nCol) > 0 ? nCol : 0;
}

bool ExcelUtils::IsCellAddress(LPCTSTR pszText) {
  int nRow = 0, nCol = 0, nEndRow = 0, nEndCol = 0;
  if (ParseRangeStart(pszText, nRow, nCol) && ParseRangeEnd(pszText, nEndRow, nEndCol)) return true;
  return ParseAbsoluteAddress(pszText, nRow, nCol);
}

bool ExcelUtils::ParseRangeStart(LPCTSTR pszRange, int& nRow, int& nCol) {
  if (!pszRange || !*pszRange) return false;
  LPCTSTR pszColon = wcschr(pszRange, _T(':'));
  LPCTSTR pszDollar = wcschr(pszRange, _T('$'));
  // The first dollar must stand before the colon; in "B7:$D$9" it belongs to the end of the range.
  if (!pszColon || !pszDollar || pszDollar > pszColon) return false;
  return ReadCellOrRow(pszDollar, nRow, nCol);
}

bool ExcelUtils::ParseRangeEnd(LPCTSTR pszRange, int& nRow, int& nCol) {
  if (!pszRange || !*pszRange) return false;
  LPCTSTR pszColon = wcschr(pszRange, _T(':'));
  if (!pszColon || pszColon[1] != _T('$')) return false;
  return ReadCellOrRow(pszColon + 1, nRow, nCol);
}

int ExcelUtils::ParseRow(LPCTSTR pszText) {
  LPCTSTR pszDollar = pszText ? wcschr(pszText, _T('$')) : nullptr;
  if (!pszDollar) return 0;
  int nRow = 0, nCol = 0;
  // ReadCellOrRow gives false both for a whole row and for an unreadable cell. The digit test
  // tells them apart: "$7" still yields 7.
  if (!ReadCellOrRow(pszDollar, nRow, nCol) && !IsDigit(pszDollar[1])) return 0;
  return nRow;
}

bool ExcelUtils::ParseRows(LPCTSTR pszText, int& nFirstRow, int& nLastRow) {
  if (!pszText || !wcschr(pszText, _T(':'))) {
    nFirstRow = nLastRow = ParseRow(pszText);
  } else {
    nFirstRow = ParseRow(RangeStart(pszText));
    nLastRow = ParseRow(RangeEnd(pszText));
  }
  return nFirstRow > 0 && nLastRow > 0;
}

void ExcelUtils::ParseRowList(LPCTSTR pszText, std::vector<int>& rows) {
  rows.clear();
  CStringTokenizer tokenizer(pszText, _T(", "));
  CString strItem;
  while (tokenizer.NextToken(strItem)) {
    int nFirst = 0, nLast = 0;
    if (!ParseRows(strItem, nFirst, nLast)) continue;
    // A reversed span is turned round, so "$9:$7" adds 7, 8 and 9. Rows named twice stay in the
    // list twice.
    if (nFirst > nLast) std::swap(nFirst, nLast);
    for (int nRow = nFirst; nRow <= nLast; ++nRow) rows.push_back(nRow);
  }
}

CString ExcelUtils::RangeStart(LPCTSTR pszRange) {
  CString strRange(pszRange ? pszRange : _T(""));
  const int nColon = strRange.Find(_T(':'));
  // A missing colon and a leading colon both give an empty text, which ParseRow turns into 0.
  if (nColon <= 0) return CString();
  return strRange.Left(nColon);
}

CString ExcelUtils::RangeEnd(LPCTSTR pszRange) {
  CString strRange(pszRange ? pszRange : _T(""));
  const int nColon = strRange.Find(_T(':'));
  if (nColon <= 0) return CString();
  return strRange.Mid(nColon + 1);
}
