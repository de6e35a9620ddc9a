// The plug-in's connection to Excel, in static members: three process-wide dispatch
// drivers (application, workbook, worksheet) and what fills them, and the address helpers.
#pragma once
#include <afx.h>
#include <afxdisp.h>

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

  // ---- The connection (automation errors go to ReportOleException; each member then
  // gives its failure result) ----
  // Attaches to the running Excel (made visible on request) and, with a path, opens
  // that workbook in it; false when no Excel runs.
  static bool AttachActiveExcel(bool bMakeVisible, LPCTSTR pszWorkbook, long nUpdateLinks, long nReadOnly);
  // Starts a new Excel; false (after a message) when it cannot be created.
  static bool StartExcel(bool bMakeVisible);
  // The workbook of the path becomes the current (and Excel's active) workbook: the
  // open one of that full name, else the file opened; false for another open workbook
  // of the same file name (after a message).
  static bool OpenWorkbook(LPCTSTR pszPath, long nUpdateLinks, long nReadOnly);
  static bool AddWorkbook();
  // The current workbook (Excel's active one when there is none) and its active sheet.
  static bool UseActiveSheet();
  // The current workbook's worksheet of that name (without regard to case), shown and activated.
  static bool ActivateWorksheet(LPCTSTR pszName);
  static bool OpenAndSelect(LPCTSTR pszPath, LPCTSTR pszSheet, LPCTSTR pszRange, long nUpdateLinks, long nReadOnly);
  // Releases the worksheet, workbook and application drivers; Excel keeps running.
  static void ReleaseExcel();
  // Excel's version text; empty when no Excel can be reached.
  static CString GetExcelVersion();
  // The workbook's "Last Save Time" (the current time for a workbook never saved);
  // false, with the date invalid, when it cannot be read.
  static bool GetLastSaveTime(COleDispatchDriver& workbook, COleDateTime& date);
  // A built-in document property of the workbook; the driver is taken over and released.
  static bool GetDocumentProperty(COleDispatchDriver& workbook, LPCTSTR pszName, COleVariant& value);
  // The system's text of the status in a message box, else "OLE Execption caught".
  static void ReportOleException(SCODE sc);

  static COleDispatchDriver m_excelApp;
  static COleDispatchDriver m_workbook;
  static COleDispatchDriver m_worksheet;
  // The number at the start of Application.Version; 0 until it was read.
  static int m_nExcelVersion;
};
