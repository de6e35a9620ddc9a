// The plug-in's connection to Excel, in static members; here the address helpers.
#pragma once
#include <afx.h>

#include <vector>

class ExcelUtils {
 public:
  virtual ~ExcelUtils() = default;

  // The cell at the first "$", read after upper-casing ("$ab$3" gives row 3, column 28).
  static bool ParseAbsoluteAddress(LPCTSTR pszAddress, int& nRow, int& nCol);
  // "$B$7"; a message box and an empty text for a row or column of 0 or less.
  static CString FormatAbsoluteAddress(int nRow, int nCol);
  // Letters of a column up to XFD; "A" for 0 or less, empty beyond XFD.
  static CString ColumnLetters(int nCol);
  // A positive leading number, or the column of the leading letters; else what _wtoi reads.
  static int ColumnNumber(LPCTSTR pszText);
  static bool IsCellAddress(LPCTSTR pszText);
  // As CUtiFunc's pair, but a whole-row reference ("$3:$7") sets the row and gives false.
  static bool ParseRangeStart(LPCTSTR pszRange, int& nRow, int& nCol);
  static bool ParseRangeEnd(LPCTSTR pszRange, int& nRow, int& nCol);
  // The row of the cell or whole-row reference at the first "$"; 0 when there is none.
  static int ParseRow(LPCTSTR pszText);
  // First and last row of "a:b" (both of the one part without ":"); false when either is missing.
  static bool ParseRows(LPCTSTR pszText, int& nFirstRow, int& nLastRow);
  // Every row of a list of row or range references separated by commas or blanks.
  static void ParseRowList(LPCTSTR pszText, std::vector<int>& rows);
  // The parts before and after the first ":"; empty when ":" is missing or first.
  static CString RangeStart(LPCTSTR pszRange);
  static CString RangeEnd(LPCTSTR pszRange);
};
