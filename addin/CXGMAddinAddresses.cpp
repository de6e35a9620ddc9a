// The A1-address helpers of the condition pass: a condition's relative references are
// moved from the top-left cell of its ranges to the cell being read, and always written
// absolute. Columns run from A to XFD through CUtiFunc's one column routine.
#include "CXGMAddin.h"
#include "ConditionPass.h"
#include "UtiFunc.h"

namespace {

// A formula of this length or longer is returned unshifted.
constexpr int kMaxFormulaLength = 1024;
// A longer run of letters, digits and dollar signs is copied as a name.
constexpr int kMaxReferenceToken = 12;

bool IsLetter(TCHAR c) { return (c >= _T('A') && c <= _T('Z')) || (c >= _T('a') && c <= _T('z')); }
bool IsDigit(TCHAR c) { return c >= _T('0') && c <= _T('9'); }
bool IsTokenChar(TCHAR c) { return IsLetter(c) || IsDigit(c) || c == _T('$'); }
TCHAR Upper(TCHAR c) { return c >= _T('a') && c <= _T('z') ? static_cast<TCHAR>(c - 32) : c; }

}  // namespace

// Cuts the formula into tokens, moves those that look like cell references and copies everything
// else. For cell $C$5 and range $B$2:$D$9 the top-left is row 2, column 2, so A1 becomes row 1 + 5
// - 2 = 4 and column 1 + 3 - 2 = 2, written $B$4. When the cell address or the ranges give no
// usable position, the formula comes back unchanged.
CString CXGMAddin::ShiftFormulaReferences(LPCTSTR pszFormula, LPCTSTR pszCellAddress, LPCTSTR pszRangeText) {
  const CString strFormula(pszFormula ? pszFormula : _T(""));
  if (GetExcelVersion() <= 11 || !pszCellAddress || wcslen(pszCellAddress) <= 1) return strFormula;
  int nCellRow = 0, nCellCol = 0;
  if (!ParseAbsoluteAddress(pszCellAddress, nCellRow, nCellCol) || nCellRow <= 0 || nCellCol <= 0) return strFormula;

  // The top-left cell of the ranges, searched from beyond the sheet's last row and column.
  int nTopRow = CUtiFunc::kMaxRow + 1, nTopCol = CUtiFunc::kMaxColumn + 1;
  CStringArray parts;
  CUtiFunc::SplitString(pszRangeText ? pszRangeText : _T(""), _T(","), parts);
  for (INT_PTR k = 0; k < parts.GetSize(); ++k) {
    CString strPart = parts[k];
    strPart.Trim();
    if (strPart.IsEmpty()) continue;
    int nRow = 0, nCol = 0;
    const int nColon = strPart.Find(_T(':'));
    // Without a colon the part is a single cell, which serves as its own top-left corner.
    if (nColon <= 0) {
      if (ParseAbsoluteAddress(strPart, nRow, nCol) && nRow <= nTopRow && nCol <= nTopCol) {
        nTopRow = nRow;
        nTopCol = nCol;
      }
    } else if (ParseRangeStart(strPart, nRow, nCol)) {
      // Row and column are lowered separately, so the corner may lie in none of the ranges:
      // $C$1:$C$9,$A$4:$A$9 gives row 1 and column 1.
      if (nRow < nTopRow) nTopRow = nRow;
      if (nCol <= nTopCol) nTopCol = nCol;
      int nEndRow = 0, nEndCol = 0;
      ParseRangeEnd(strPart, nEndRow, nEndCol);
    }
  }
  // Without a range there is nothing to move the references from.
  if (nTopRow > CUtiFunc::kMaxRow || nTopCol > CUtiFunc::kMaxColumn) return strFormula;

  const int nLength = strFormula.GetLength();
  if (nLength >= kMaxFormulaLength) return strFormula;
  CString strResult;
  int nStart = -1;  // where the pending token starts
  // Ends the pending token just before nEnd and appends it, moved or as it was. Without a pending
  // token it does nothing, so it can be called at every separator.
  auto flushToken = [&](int nEnd) {
    if (nStart < 0) return;
    const CString strOriginal = strFormula.Mid(nStart, nEnd - nStart);
    int nDollars = 0;
    for (int k = 0; k < strOriginal.GetLength(); ++k)
      if (strOriginal[k] == _T('$')) ++nDollars;
    // A name followed by "(" calls a function (LOG10, ATAN2), whatever it looks like.
    const bool bFunction = nEnd < nLength && strFormula[nEnd] == _T('(');
    // Two dollar signs mean that the reference is already absolute, and a leading digit means a
    // number such as 1E5; both are copied. This is only a first sieve, as ShiftReference still
    // returns unchanged what proves not to be a cell.
    const bool bReference = !bFunction && (IsLetter(strOriginal[0]) || strOriginal[0] == _T('$')) &&
                            strOriginal.GetLength() >= 2 && strOriginal.GetLength() <= kMaxReferenceToken &&
                            nDollars <= 1;
    strResult += bReference ? ShiftReference(strOriginal, nCellRow, nCellCol, nTopRow, nTopCol) : strOriginal;
    nStart = -1;
  };
  for (int i = 0; i < nLength; ++i) {
    const TCHAR c = strFormula[i];
    if (IsTokenChar(c)) {
      if (nStart < 0) nStart = i;
      continue;
    }
    // The token must go out before the character that ended it, or the result would lose its
    // order.
    flushToken(i);
    if (c == _T('"') || c == _T('\'')) {
      // A text or a quoted sheet name is copied as it stands, its doubled quotes included.
      int j = i + 1;
      for (; j < nLength; ++j) {
        if (strFormula[j] != c) continue;
        // A doubled quote stands for one quote inside the text, so both are passed over and the
        // search goes on. Stopping at the first would expose the rest of the text to shifting.
        if (j + 1 < nLength && strFormula[j + 1] == c) {
          ++j;
          continue;
        }
        break;
      }
      // A quote that is never closed takes the rest of the formula with it.
      const int nEnd = j < nLength ? j + 1 : nLength;
      strResult += strFormula.Mid(i, nEnd - i);
      // The loop's own increment then lands on the character after the closing quote.
      i = nEnd - 1;
      continue;
    }
    strResult += c;
  }
  // A reference at the very end has no separator after it to flush it.
  flushToken(nLength);
  return strResult;
}

// Reads an optional dollar sign, column letters, another optional dollar sign and row digits, then
// moves only the parts without a dollar sign. With cell row 5, column 3 and top-left row 2, column
// 2, A$1 keeps row 1 and gets column 1 + 3 - 2 = 2, so it becomes $B$1. A token of another form is
// returned exactly as it came, its letter case included.
CString CXGMAddin::ShiftReference(LPCTSTR pszReference, int nCellRow, int nCellCol, int nTopRow, int nTopCol) {
  const CString strReference(pszReference ? pszReference : _T(""));
  int nDollars = 0;
  for (int k = 0; k < strReference.GetLength(); ++k)
    if (strReference[k] == _T('$')) ++nDollars;
  if (strReference.IsEmpty() || nDollars >= 2) return strReference;
  int i = 0;
  const bool bColumnAbsolute = strReference[0] == _T('$');
  if (bColumnAbsolute) ++i;
  if (i >= strReference.GetLength() || !IsLetter(strReference[i])) return strReference;

  // Columns A to XFD, in either case.
  CString strLetters;
  while (i < strReference.GetLength() && IsLetter(strReference[i])) strLetters += Upper(strReference[i++]);
  int nColumn = 0;
  // The letters must be used up entirely as a column; otherwise the token is a name.
  if (CUtiFunc::LettersToColumn(strLetters, nColumn) != strLetters.GetLength()) return strReference;
  bool bRowAbsolute = false;
  if (i < strReference.GetLength() && strReference[i] == _T('$')) {
    bRowAbsolute = true;
    ++i;
  }
  // The row digits end the token; anything after them makes it a name, not a cell.
  int nRow = 0;
  const int nDigits = i;
  while (i < strReference.GetLength() && IsDigit(strReference[i])) {
    nRow = nRow * 10 + (strReference[i++] - _T('0'));
    // Checking after each digit also keeps a long run of digits from overflowing the integer.
    if (nRow > CUtiFunc::kMaxRow) return strReference;
  }
  // Letters alone, such as TRUE, row 0 and mixed forms such as A1B all end here.
  if (i == nDigits || i != strReference.GetLength() || nRow == 0 || nColumn == 0 || (bColumnAbsolute && bRowAbsolute))
    return strReference;

  if (!bRowAbsolute) nRow = nTopRow > 0 ? nRow + nCellRow - nTopRow : nCellRow;
  if (!bColumnAbsolute) nColumn = nTopCol > 0 ? nColumn + nCellCol - nTopCol : nCellCol;
  // The shift can leave the sheet: reference row 1 with cell row 3 and top row 5 gives -1.
  if (nRow <= 0 || nColumn <= 0 || nRow > CUtiFunc::kMaxRow || nColumn > CUtiFunc::kMaxColumn) {
    CString strMessage;
    strMessage.Format(_T("Failed to get the absolute address: %d, %d."), nCellRow, nCellCol);
    // During a condition pass the failure goes to the pass's flag and the log, so no message box
    // holds up the import.
    if (g_pConditionPass) {
      g_pConditionPass->bFailed = true;
      GetLog().AddMessage(strMessage + _T(" The condition counts as false; step"), GetStep());
    } else {
      AfxMessageBox(strMessage, MB_OK);
    }
    // The cell's own position stands in, so the caller still gets a valid address to put into the
    // formula.
    nRow = nCellRow;
    nColumn = nCellCol;
  }
  return MakeAbsoluteAddress(nRow, nColumn);
}

// An empty string from the formatter marks an unusable row or column. It is reported in the same
// two ways as a failed shift and still returned, so a caller passing unchecked numbers must expect
// an empty result.
CString CXGMAddin::MakeAbsoluteAddress(int nRow, int nCol) {
  const CString strAddress = CUtiFunc::FormatCellAddress(nRow, nCol, true);
  if (strAddress.IsEmpty()) {
    const LPCTSTR pszMessage = _T("The row index and column index should be a positive number.");
    if (g_pConditionPass) {
      g_pConditionPass->bFailed = true;
      GetLog().AddMessage(CString(pszMessage) + _T(" The condition counts as false; step"), GetStep());
    } else {
      AfxMessageBox(pszMessage, MB_OK);
    }
  }
  return strAddress;
}

BOOL CXGMAddin::ParseAbsoluteAddress(LPCTSTR pszAddress, int& nRow, int& nCol) {
  return CUtiFunc::ParseAbsoluteAddress(pszAddress, nRow, nCol) ? TRUE : FALSE;
}

BOOL CXGMAddin::ParseRangeStart(LPCTSTR pszRange, int& nRow, int& nCol) {
  return CUtiFunc::ParseRangeStart(pszRange, nRow, nCol) ? TRUE : FALSE;
}

BOOL CXGMAddin::ParseRangeEnd(LPCTSTR pszRange, int& nRow, int& nCol) {
  return CUtiFunc::ParseRangeEnd(pszRange, nRow, nCol) ? TRUE : FALSE;
}

// Equal texts match at once, ignoring case and without being parsed. Otherwise both sides are
// compared as numbers, and an address that cannot be parsed counts as outside.
BOOL CXGMAddin::IsCellInRange(LPCTSTR pszCellAddress, LPCTSTR pszRangeAddress) {
  if (!pszCellAddress || !pszRangeAddress) return FALSE;
  if (_wcsicmp(pszCellAddress, pszRangeAddress) == 0) return TRUE;
  int nRow = 0, nCol = 0;
  if (!ParseAbsoluteAddress(pszCellAddress, nRow, nCol)) return FALSE;
  if (wcschr(pszRangeAddress, _T(':'))) {
    int nTop = 0, nLeft = 0, nBottom = 0, nRight = 0;
    if (!ParseRangeStart(pszRangeAddress, nTop, nLeft) || !ParseRangeEnd(pszRangeAddress, nBottom, nRight)) return FALSE;
    // The borders belong to the range: $B$2:$D$9 contains $D$9 but not $E$9.
    return nRow >= nTop && nRow <= nBottom && nCol >= nLeft && nCol <= nRight;
  }
  int nRangeRow = 0, nRangeCol = 0;
  return ParseAbsoluteAddress(pszRangeAddress, nRangeRow, nRangeCol) && nRow == nRangeRow && nCol == nRangeCol;
}
