// The plug-in's connection to Excel, in static members: three process-wide dispatch
// drivers (application, workbook, worksheet) and what fills them, and the address helpers.
#pragma once
#include <afx.h>
#include <afxdisp.h>
#include <afx/CTypedPtrArray.h>
#include <afxcoll.h>
#include <oleauto.h>

#include <map>
#include <vector>

#include "CStringArrayEx.h"

// The rows read from a range, one array of cell texts per row; the caller deletes them.
typedef CTypedPtrArray<CObArray, CStringArrayEx*> CRangeRows;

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

  // ---- Worksheet data (ExcelUtilsWorksheet.cpp): the worksheet driver's contents ----
  // The displayed texts of "$A$1:$C$9" (or of one cell), one array per row appended to
  // rows; without bTextsOnly a hidden row gives empty texts. A progress meter runs.
  static bool ReadRangeTexts(LPCTSTR pszRange, CRangeRows& rows, bool bTextsOnly);
  // The same for the rows of nRow (when positive) and of the list ("3, 5:7"); other
  // rows give empty texts; no rows at all reads every row.
  static bool ReadRangeTextsOfRows(LPCTSTR pszRange, CRangeRows& rows, bool bTextsOnly, int nRow, LPCTSTR pszRows);
  static bool ReadRangeValues(LPCTSTR pszStart, LPCTSTR pszEnd, CRangeRows& rows);
  // The range's values with numbers as the host writes decimals (DIMZIN 8 meanwhile);
  // the text becomes the range's address.
  static bool ReadRangeValuesAsText(CString& strRange, CRangeRows& rows);
  static double GetRangeHeight(LPCTSTR pszRange);
  static double GetRangeLeft(LPCTSTR pszRange);
  static double GetRangeTop(LPCTSTR pszRange);
  static double GetRangeWidth(LPCTSTR pszRange);
  static CString GetSelectionAddress();
  static bool ListWorksheetNames(CStringArray& names);
  static bool GetWorkbookProperty(LPCTSTR pszName, COleVariant& value);

  // A two-dimensional array of texts written into a range in one call.
  static bool CreateSafeArray(long nRows, long nColumns);
  static bool PutSafeArrayString(long nRow, long nColumn, LPCTSTR pszText);
  // True once the array was written (it is then destroyed); false when there was none
  // or Excel refused it.
  static bool WriteSafeArrayToRange(LPCTSTR pszStart, bool bClearComments);
  static bool FillRangeWithCellNames(LPCTSTR pszStart, long nRows, long nColumns);
  static bool SetCellValue(long nRow, long nColumn, const COleVariant& value);
  static bool SetCellComment(LPCTSTR pszAddress, LPCTSTR pszText);
  static bool SetBoldItalic(LPCTSTR pszAddress, bool bBold, bool bItalic);
  static bool SetHorizontalAlignment(LPCTSTR pszAddress, long nValue);
  static bool SetVerticalAlignment(LPCTSTR pszAddress, long nValue);
  static bool SetInteriorColorIndex(LPCTSTR pszAddress, short nColorIndex);
  static bool SetWrapText(LPCTSTR pszAddress);
  static bool SetBorder(LPCTSTR pszAddress, long nIndex, short nLineStyle, short nWeight, short nColorIndex);
  static bool MergeCells(int nRow1, int nCol1, int nRow2, int nCol2);
  static bool InsertAt(int nRow, int nCol, long nShift);
  // Formats collected per address and applied to up to 20 addresses in one call.
  static void QueueBoldItalic(int nRow1, int nCol1, int nRow2, int nCol2, bool bBold, bool bItalic);
  static void QueueHorizontalAlignment(int nRow1, int nCol1, int nRow2, int nCol2, long nValue);
  static void QueueVerticalAlignment(int nRow1, int nCol1, int nRow2, int nCol2, long nValue);
  static void QueueInteriorColor(int nRow1, int nCol1, int nRow2, int nCol2, long nColorIndex);
  static void QueueWrapText(int nRow1, int nCol1, int nRow2, int nCol2);
  static void ApplyQueuedBoldItalic();
  static void ApplyQueuedWrapText();
  static void ApplyQueuedHorizontalAlignment();
  static void ApplyQueuedVerticalAlignment();
  static void ApplyQueuedInteriorColor();
  // The references an address list is applied in: up to 20 addresses each.
  static void SplitIntoBatches(const CString& strList, CStringArray& references);
  static bool DeleteRows(const std::vector<long>& rows);
  static bool AutoFitColumn(long nIndex);
  static bool AutoFitRangeColumns(LPCTSTR pszRange);
  static bool AutoFitRangeRows(LPCTSTR pszRange);
  static bool AutoFitUsedColumns();
  static bool AutoFitUsedRows();
  static bool UseOrAddWorksheet(LPCTSTR pszName);
  static bool ActivateWorksheetByIndex(long nIndex);
  static bool SetApplicationFlag(DISPID dispid, bool bValue);
  static bool QueryParentRange(COleDispatchDriver& object, COleDispatchDriver& range);
  // The display names of the running object table's monikers (ExcelUtilsWindows.cpp).
  static bool ListRunningObjects(CStringArray& names);
  // Excel's main window, found by a caption set for the search.
  static HWND FindExcelMainWindow();
  // For EnumChildWindows: a workbook window ("EXCEL7") gives the connection through
  // its window object; the enumeration then stops.
  static BOOL CALLBACK AttachThroughWindow(HWND hWnd, LPARAM lParam);
  // Set when AttachThroughWindow found the connection.
  static bool m_bAttachedThroughWindow;

  static COleDispatchDriver m_excelApp;
  static COleDispatchDriver m_workbook;
  static COleDispatchDriver m_worksheet;
  // The number at the start of Application.Version; 0 until it was read.
  static int m_nExcelVersion;

 private:
  // The worksheet becomes the worksheet driver, shown and activated.
  static void ShowAndActivate(COleDispatchDriver& worksheet);
  // pRows: the spans of rows to read (first, last); null reads every row.
  static bool ReadTexts(LPCTSTR pszRange, CRangeRows& rows, bool bTextsOnly, const std::vector<std::pair<int, int>>* pRows);
  static void QueueAddress(CString& strList, int nRow1, int nCol1, int nRow2, int nCol2);
  static void ApplyBatches(CString& strList, DISPID object, DISPID property, const COleVariant& value);

  // The format queues: address lists joined by ",", per format value where one is given.
  static CString m_strBoldList;
  static CString m_strItalicList;
  static CString m_strWrapList;
  static std::map<long, CString> m_horizontalAlignments;
  static std::map<long, CString> m_verticalAlignments;
  static std::map<long, CString> m_interiorColors;
  static SAFEARRAY* m_pTexts;
  // The array bounds: rows and columns up to a sheet's, no more cells than a sheet's.
  static SAFEARRAY* CreateTextArray(long nRows, long nColumns);
  static bool WriteTextArray(LPCTSTR pszStart, SAFEARRAY* pArray, bool bClearComments);
};

// A call of a member by name through IDispatch (the member's last argument first in
// args); errors are shown in a box. The failure status is returned.
HRESULT AutoWrap(int nType, VARIANT* pResult, IDispatch* pDispatch, LPCTSTR pszName, int nArgs, VARIANT* pArgs);
