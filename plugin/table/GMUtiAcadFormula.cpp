// A worksheet formula moved into a cell of a host table: the references to the cells
// the table shows are moved to the table's own rows and columns.
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"

#include <acutads.h>
#include <dbtable.h>

#include <vector>

namespace {

// The characters of a word of a formula (a reference, a name, a function name, a
// number, a sheet-qualified reference); every other character (the operators "+", "-",
// "*", "/", "=", "(", ")", ":", the other operators and separators, and spaces) stands
// between words and is kept as it is.
bool IsWordChar(WCHAR ch) {
  return (ch >= _T('A') && ch <= _T('Z')) || (ch >= _T('a') && ch <= _T('z')) || (ch >= _T('0') && ch <= _T('9')) ||
         ch == _T('$') || ch == _T('_') || ch == _T('.') || ch == _T('!') || ch == _T('[') || ch == _T(']') ||
         ch == _T('\\') || ch == _T('?') || ch == _T('#') || ch > 0x7F;
}

struct Token {
  int nStart = 0;
  int nLength = 0;
  bool bWord = false;  // a word (else text between words, or a string kept whole)
};

// Splits the formula into words and what lies between them. A string ("...", with ""
// inside) and a quoted sheet name ('...'!, with '' inside) are never split; a quoted
// sheet name joins the word after its "!".
std::vector<Token> Tokenize(const CString& strFormula) {
  std::vector<Token> tokens;
  const int nLength = strFormula.GetLength();
  auto skipQuoted = [&](int i, WCHAR quote) {
    for (++i; i < nLength; ++i) {
      if (strFormula[i] != quote) continue;
      if (i + 1 < nLength && strFormula[i + 1] == quote) {
        ++i;
        continue;
      }
      return i + 1;
    }
    return nLength;
  };
  for (int i = 0; i < nLength;) {
    Token token;
    token.nStart = i;
    const WCHAR ch = strFormula[i];
    if (ch == _T('"')) {
      i = skipQuoted(i, ch);
    } else if (ch == _T('\'') || IsWordChar(ch)) {
      if (ch == _T('\'')) i = skipQuoted(i, ch);
      while (i < nLength && IsWordChar(strFormula[i])) ++i;
      token.bWord = true;
    } else {
      while (i < nLength && strFormula[i] != _T('"') && strFormula[i] != _T('\'') && !IsWordChar(strFormula[i])) ++i;
    }
    token.nLength = i - token.nStart;
    tokens.push_back(token);
  }
  return tokens;
}

// A reference to one cell of this sheet, A1 style, as Excel writes it.
struct CellReference {
  bool bAbsoluteCol = false;
  bool bAbsoluteRow = false;
  int nRow = 0;
  int nCol = 0;
};

bool ReadCellReference(const CString& strWord, CellReference& ref) {
  LPCTSTR p = strWord;
  ref.bAbsoluteCol = *p == _T('$');
  if (ref.bAbsoluteCol) ++p;
  const int nLetters = CUtiFunc::LettersToColumn(p, ref.nCol);
  if (nLetters == 0) return false;
  p += nLetters;
  ref.bAbsoluteRow = *p == _T('$');
  if (ref.bAbsoluteRow) ++p;
  if (!CUtiFunc::ReadRowNumber(p, ref.nRow)) return false;
  while (*p >= _T('0') && *p <= _T('9')) ++p;
  return *p == 0;
}

// The block of worksheet cells that the table shows.
struct Block {
  int nFirstRow, nFirstCol, nRows, nCols;
  bool Holds(const CellReference& ref) const {
    return ref.nRow >= nFirstRow && ref.nRow < nFirstRow + nRows && ref.nCol >= nFirstCol &&
           ref.nCol < nFirstCol + nCols;
  }
  CString Moved(const CellReference& ref) const {
    CString strLetters;
    CUtiFunc::ColumnToLetters(ref.nCol - nFirstCol + 1, strLetters);
    CString strMoved;
    strMoved.Format(_T("%s%s%s%d"), ref.bAbsoluteCol ? _T("$") : _T(""), static_cast<LPCTSTR>(strLetters),
                    ref.bAbsoluteRow ? _T("$") : _T(""), ref.nRow - nFirstRow + 1);
    return strMoved;
  }
};

CString MoveReferences(const CString& strFormula, const Block& block) {
  const std::vector<Token> tokens = Tokenize(strFormula);
  auto text = [&](size_t k) { return strFormula.Mid(tokens[k].nStart, tokens[k].nLength); };
  auto isColon = [&](size_t k) { return k < tokens.size() && !tokens[k].bWord && text(k) == _T(":"); };
  // A word is a reference of this sheet unless it is a function name (an opening
  // bracket follows) or names a sheet.
  auto reference = [&](size_t k, CellReference& ref) {
    if (k >= tokens.size() || !tokens[k].bWord) return false;
    const CString strWord = text(k);
    if (strWord.Find(_T('!')) >= 0 || strWord.Find(_T('\'')) >= 0) return false;
    if (k + 1 < tokens.size() && strFormula[tokens[k + 1].nStart] == _T('(')) return false;
    return ReadCellReference(strWord, ref);
  };
  CString strResult;
  for (size_t k = 0; k < tokens.size(); ++k) {
    CellReference first, last;
    if (!reference(k, first)) {
      // A range that starts on another sheet ends there too.
      const bool bOtherSheet = tokens[k].bWord && text(k).Find(_T('!')) >= 0;
      strResult += text(k);
      if (bOtherSheet && isColon(k + 1) && k + 2 < tokens.size()) {
        strResult += text(k + 1) + text(k + 2);
        k += 2;
      }
      continue;
    }
    if (isColon(k + 1) && reference(k + 2, last)) {
      const bool bInside = block.Holds(first) && block.Holds(last);
      strResult += bInside ? block.Moved(first) : text(k);
      strResult += text(k + 1);
      strResult += bInside ? block.Moved(last) : text(k + 2);
      k += 2;
      continue;
    }
    strResult += block.Holds(first) ? block.Moved(first) : text(k);
  }
  return strResult;
}

}  // namespace

bool CGMUtiAcad::RewriteFormulaForTable(LPCTSTR pszFormula, int nFirstRow, int nFirstCol, int nRows, int nCols,
                                        AcDbObjectId tableId, int nRow, int nCol, CString& strRewritten) {
  strRewritten = MoveReferences(CString(pszFormula ? pszFormula : _T("")), Block{nFirstRow, nFirstCol, nRows, nCols});
  AcDbTable* pTable = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pTable, tableId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    return false;
  }
  ACHAR* pszShown = pTable->textString(nRow, nCol);
  if (!pszShown) {
    pTable->close();
    GMUTIACAD_ARX_ERROR(Acad::eInvalidInput);
    return false;
  }
  const CString strShown(pszShown);
  acutDelString(pszShown);
  const bool bWrite =
      strShown == _T("####") || (strShown.Find(_T('#')) >= 0 && strRewritten.Find(_T('#')) < 0);
  if (bWrite) {
    es = pTable->setTextString(nRow, nCol, strRewritten);
    if (es != Acad::eOk) GMUTIACAD_ARX_ERROR(es);
  }
  pTable->close();
  return bWrite && es == Acad::eOk;
}
