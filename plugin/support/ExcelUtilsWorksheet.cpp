// ExcelUtils' worksheet data helpers: reading texts and values of ranges, writing an
// array of texts in one call, formatting cells at once or in queued batches, merging,
// inserting, deleting, fitting, and adding or activating worksheets.
#include <aced.h>
#include <acutads.h>
#include <afxwin.h>

#include <algorithm>
#include <climits>
#include <set>

#include "ArxUtilsFormat.h"
#include "CSysVarGuard.h"
#include "ExcelUtils.h"
#include "ExcelUtilsDispatch.h"

using namespace excelutils;

namespace {

// Reads, writes and formats the worksheet held in m_worksheet through late-bound calls to Excel,
// mostly inside Guarded, which turns an exception into a failure value. Texts to write are
// collected in one shared array: CreateSafeArray makes it, PutSafeArrayString fills it and
// WriteSafeArrayToRange sends and frees it. Formats can be set at once through OnRange, or queued
// as address lists that the ApplyQueued methods send in batches. The queues and the array are
// static, so they outlive a single call and are shared by all callers.
constexpr long kMaxRows = 1048576;
// With kMaxRows this is the size of Excel's grid, 2^20 rows by 2^14 columns. Array creation, row
// deletion and column fitting check against these limits before they call Excel.
constexpr long kMaxColumns = 16384;
// Addresses joined into one reference: Excel's references have a length limit.
constexpr int kBatchSize = 20;

// The status-bar meter of a read, removed on every path.
class CProgressMeter {
 public:
  // The meter takes an int, so large counts are divided by a scale. 3,000,000,000 steps give
  // 3,000,000,000 / INT_MAX + 1 = 2 and a meter length of 1,500,000,000; counts below INT_MAX keep
  // scale 1.
  CProgressMeter(LPCTSTR pszLabel, long long nSteps) : m_nScale(std::max(1LL, nSteps / INT_MAX + 1)) {
    acedSetStatusBarProgressMeter(pszLabel, 0, static_cast<int>(nSteps / m_nScale));
  }
  ~CProgressMeter() { acedRestoreStatusBar(); }
  // The count is divided by the same scale as the length, so the position ends where the meter
  // does. m_nDone is 64 bits wide because it counts unscaled steps.
  void Step() { acedSetStatusBarProgressMeterPos(static_cast<int>(++m_nDone / m_nScale)); }

 private:
  long long m_nScale;
  long long m_nDone = 0;
};

// Row and column count from 1 within the given cells object; with the worksheet's Cells they are
// sheet coordinates.
void GetCell(COleDispatchDriver& cells, long nRow, long nColumn, COleDispatchDriver& cell) {
  static const BYTE params[] = VTS_VARIANT VTS_VARIANT;
  COleVariant row(nRow), column(nColumn);
  LPDISPATCH object = nullptr;
  cells.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &row, &column);
  cell.AttachDispatch(object);
}

double GetDouble(COleDispatchDriver& object, DISPID id) {
  double value = 0;
  object.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_R8, &value, nullptr);
  return value;
}

// For DISPATCH_PROPERTYPUT, InvokeHelper itself marks the value as the named property-put
// argument. AutoWrap, which calls Invoke directly, has to do that by hand.
void PutVariant(COleDispatchDriver& object, DISPID id, const VARIANT& value) {
  static const BYTE params[] = VTS_VARIANT;
  object.InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, &value);
}

void CallMethod(COleDispatchDriver& object, DISPID id) { object.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

// A number as the host writes decimals; texts as they are.
bool ValueText(const VARIANT& value, CString& text) {
  // Returns false and leaves the text as it was for types it has no text for, such as dates, truth
  // values and errors. Callers start with an empty text and ignore the result, so such a cell
  // reads as empty.
  switch (value.vt) {
    case VT_EMPTY: text.Empty(); return true;
    case VT_BSTR: text = value.bstrVal; return true;
    case VT_R8:
    case VT_R4:
    case VT_I2:
    case VT_I4:
    case VT_CY: {
      COleVariant number;
      // All numeric types, currency included, pass through a double so that one formatting call
      // serves them all.
      if (FAILED(VariantChangeType(&number, &value, 0, VT_R8))) return false;
      realToText(number.dblVal, 2, -1, text);
      return true;
    }
    default: return false;
  }
}

CString BatchAddress(int nRow1, int nCol1, int nRow2, int nCol2) {
  // One cell gets the short form, which keeps joined references small: (2, 3, 2, 3) gives "$C$2",
  // while (2, 3, 4, 5) gives "$C$2:$E$4".
  if (nRow1 == nRow2 && nCol1 == nCol2) return ExcelUtils::FormatAbsoluteAddress(nRow1, nCol1);
  CString address;
  address.Format(_T("%s:%s"), static_cast<LPCTSTR>(ExcelUtils::FormatAbsoluteAddress(nRow1, nCol1)),
                 static_cast<LPCTSTR>(ExcelUtils::FormatAbsoluteAddress(nRow2, nCol2)));
  return address;
}

}  // namespace

// The three lists hold addresses that each end in a comma, as QueueAddress writes them and
// SplitIntoBatches expects.
CString ExcelUtils::m_strBoldList;
CString ExcelUtils::m_strItalicList;
CString ExcelUtils::m_strWrapList;
// The three maps hold one such list per format value, so that cells sharing a value can be set in
// one call.
std::map<long, CString> ExcelUtils::m_horizontalAlignments;
std::map<long, CString> ExcelUtils::m_verticalAlignments;
std::map<long, CString> ExcelUtils::m_interiorColors;
// Owned by the class from CreateSafeArray until WriteSafeArrayToRange takes it; null while no
// array is pending.
SAFEARRAY* ExcelUtils::m_pTexts = nullptr;

// ---- Reading ----

bool ExcelUtils::ReadTexts(LPCTSTR pszRange, CRangeRows& rows, bool bTextsOnly, const std::vector<std::pair<int, int>>* pRows) {
  if (!pszRange || !*pszRange || !m_worksheet.m_lpDispatch) return false;
  int nRow1 = 0, nCol1 = 0, nRow2 = 0, nCol2 = 0;
  CString strRange(pszRange);
  if (strRange.Find(_T(':')) < 0) {
    // A reference without a colon is one cell, treated as a range whose start and end are the
    // same.
    if (!ParseAbsoluteAddress(pszRange, nRow1, nCol1)) return false;
    nRow2 = nRow1;
    nCol2 = nCol1;
  } else if (!ParseRangeStart(pszRange, nRow1, nCol1) || !ParseRangeEnd(pszRange, nRow2, nCol2)) {
    return false;
  }
  // A reversed range such as "$D$9:$B$7" is refused, not turned round, because the loops below
  // count upwards.
  if (nRow1 < 1 || nCol1 < 1 || nRow2 < nRow1 || nCol2 < nCol1) return false;
  // A null pRows means that every row is wanted. An unwanted row still gets its line of empty
  // texts, so entry i of a fresh result is sheet row nRow1 + i.
  auto wanted = [&](int nRow) {
    if (!pRows) return true;
    for (const auto& [nFirst, nLast] : *pRows)
      if (nRow >= nFirst && nRow <= nLast) return true;
    return false;
  };
  // The cast comes before the multiplication, so the product is formed in 64 bits: a full grid of
  // 1048576 by 16384 cells is far beyond an int. The meter stands outside Guarded, so its
  // destructor clears the status bar also after a failed read.
  CProgressMeter meter(_T("Reading Excel data ..."), static_cast<long long>(nRow2 - nRow1 + 1) * (nCol2 - nCol1 + 1) + 1);
  return Guarded(false, [&] {
    COleDispatchDriver cells;
    GetObject(m_worksheet, kCells, cells);
    for (int nRow = nRow1; nRow <= nRow2; ++nRow) {
      // Appended at once, so the caller owns what was read even when a later row fails.
      CStringArrayEx* row = new CStringArrayEx;
      rows.Add(row);
      bool bRead = wanted(nRow);
      // With bTextsOnly the height is not asked for, so hidden rows are read like the others and
      // one call per row is saved.
      if (bRead && !bTextsOnly) {
        COleDispatchDriver first;
        GetCell(cells, nRow, nCol1, first);
        // Excel gives a hidden row the height 0; the small threshold avoids comparing a double
        // with exactly zero.
        bRead = GetDouble(first, kHeight) > 1e-5;  // a hidden row gives empty texts
      }
      for (int nCol = nCol1; nCol <= nCol2; ++nCol) {
        CString text;
        if (bRead) {
          COleDispatchDriver cell;
          GetCell(cells, nRow, nCol, cell);
          COleVariant value;
          // Text is what the cell displays, with its number format applied, unlike Value, which
          // ReadRangeValuesAsText uses. It is asked for cell by cell, because Excel gives no array
          // of texts for a larger range.
          cell.InvokeHelper(kText, DISPATCH_PROPERTYGET, VT_VARIANT, static_cast<VARIANT*>(&value), nullptr);
          if (value.vt == VT_BSTR) text = value.bstrVal;
          text.Trim();
        }
        // A text is added for skipped cells too, so every finished row has nCol2 - nCol1 + 1
        // entries and the columns stay aligned.
        row->Add(text);
        meter.Step();
      }
    }
    return true;
  });
}

bool ExcelUtils::ReadRangeTexts(LPCTSTR pszRange, CRangeRows& rows, bool bTextsOnly) {
  return ReadTexts(pszRange, rows, bTextsOnly, nullptr);
}

// The rows are those of nRow and of pszRows together, given as sheet row numbers, not as positions
// within the range. With nRow 2 and "7, 5:3" the spans are 2-2, 7-7 and 3-5.
bool ExcelUtils::ReadRangeTextsOfRows(LPCTSTR pszRange, CRangeRows& rows, bool bTextsOnly, int nRow, LPCTSTR pszRows) {
  // Row numbers and spans "3:5", separated by commas or blanks; unreadable items are skipped.
  std::vector<std::pair<int, int>> spans;
  if (nRow > 0) spans.emplace_back(nRow, nRow);
  CString strRows(pszRows ? pszRows : _T(""));
  int nPos = 0;
  // Tokenize sets nPos to -1 when it finds no further token, so the test on nPos ends the loop
  // only after the last item has been handled.
  for (CString item = strRows.Tokenize(_T(", "), nPos); nPos >= 0; item = strRows.Tokenize(_T(", "), nPos)) {
    int nColon = item.Find(_T(':'));
    int nFirst = _wtoi(nColon < 0 ? item : item.Left(nColon));
    int nLast = nColon < 0 ? nFirst : _wtoi(item.Mid(nColon + 1));
    // _wtoi gives 0 for text that is no number, so "x" and the open span "3:" are dropped here.
    if (nFirst < 1 || nLast < 1) continue;
    spans.emplace_back(std::min(nFirst, nLast), std::max(nFirst, nLast));
  }
  // If neither argument yields a span, the filter is left out and the whole range is read. A
  // pszRows holding nothing readable therefore selects all rows, not none.
  return ReadTexts(pszRange, rows, bTextsOnly, spans.empty() ? nullptr : &spans);
}

// The range text is a local copy, so the address that ReadRangeValuesAsText writes back does not
// reach the caller.
bool ExcelUtils::ReadRangeValues(LPCTSTR pszStart, LPCTSTR pszEnd, CRangeRows& rows) {
  if (!pszStart || !pszEnd) return false;
  CString strRange;
  strRange.Format(_T("%s:%s"), pszStart, pszEnd);
  return ReadRangeValuesAsText(strRange, rows);
}

// Fetches all values in one call, which costs far fewer trips to Excel than the cell-by-cell
// ReadTexts. strRange is also an output: once the range is found, it holds the address as Excel
// writes it, so "a1:b2" becomes "$A$1:$B$2".
bool ExcelUtils::ReadRangeValuesAsText(CString& strRange, CRangeRows& rows) {
  if (strRange.IsEmpty() || !m_worksheet.m_lpDispatch) return false;
  // In AutoCAD, DIMZIN 8 drops the trailing zeros of decimals, so that 12.5000 is written 12.5.
  // The guard stands outside the body so that it covers every ValueText call made there.
  CSysVarGuard dimzin(_T("DIMZIN"), 8);
  return Guarded(false, [&] {
    COleDispatchDriver range;
    GetRange(m_worksheet, strRange, range);
    strRange = GetText(range, kAddress);
    COleVariant value;
    static const BYTE params[] = VTS_VARIANT;
    range.InvokeHelper(kValue, DISPATCH_PROPERTYGET, VT_VARIANT, static_cast<VARIANT*>(&value), params, &Missing());
    // A value without a text of its own (a truth value, an error, a date) is an empty
    // cell: dropping it would move every later value of its row one column left.
    if (!(value.vt & VT_ARRAY)) {
      // For a single cell Excel gives the plain value instead of an array, so the result is one
      // row with one text.
      CString text;
      ValueText(value, text);
      CStringArrayEx* row = new CStringArrayEx;
      rows.Add(row);
      row->Add(text);
      return true;
    }
    SAFEARRAY* array = value.parray;
    // The upper bounds start below the lower ones, so a bound that cannot be read does not send
    // the loops over unknown indexes.
    LONG lower[2] = {0, 0}, upper[2] = {-1, -1};
    // The bounds and the index below have two places, so an array of another dimension must not
    // get further.
    if (SafeArrayGetDim(array) != 2) return false;
    for (UINT d = 0; d < 2; ++d) {
      // Dimensions are numbered from 1, rows first and then columns. The bounds are asked for
      // because Excel's arrays start at 1: three rows by two columns run from 1 to 3 and from 1 to
      // 2, unlike the zero-based arrays made by CreateTextArray.
      SafeArrayGetLBound(array, d + 1, &lower[d]);
      SafeArrayGetUBound(array, d + 1, &upper[d]);
    }
    for (LONG r = lower[0]; r <= upper[0]; ++r) {
      CStringArrayEx* row = new CStringArrayEx;
      rows.Add(row);
      for (LONG c = lower[1]; c <= upper[1]; ++c) {
        LONG index[2] = {r, c};
        // SafeArrayGetElement hands out a copy; declared inside the loop, the variant frees it
        // before the next cell is read.
        COleVariant element;
        CString text;
        if (SUCCEEDED(SafeArrayGetElement(array, index, static_cast<VARIANT*>(&element)))) ValueText(element, text);
        row->Add(text);
      }
    }
    return true;
  });
}

namespace {

// Gives 0 also for a missing range or worksheet and for a failed call, so a caller cannot tell
// those from a real zero.
double RangeMeasure(COleDispatchDriver& worksheet, LPCTSTR pszRange, DISPID id) {
  if (!pszRange || !*pszRange || !worksheet.m_lpDispatch) return 0;
  return Guarded(0.0, [&] {
    COleDispatchDriver range;
    GetRange(worksheet, pszRange, range);
    return GetDouble(range, id);
  });
}

}  // namespace

// Excel gives these four measures in points; left and top count from the edges of the sheet's cell
// area.
double ExcelUtils::GetRangeHeight(LPCTSTR pszRange) { return RangeMeasure(m_worksheet, pszRange, kHeight); }
double ExcelUtils::GetRangeLeft(LPCTSTR pszRange) { return RangeMeasure(m_worksheet, pszRange, kLeft); }
double ExcelUtils::GetRangeTop(LPCTSTR pszRange) { return RangeMeasure(m_worksheet, pszRange, kTop); }
double ExcelUtils::GetRangeWidth(LPCTSTR pszRange) { return RangeMeasure(m_worksheet, pszRange, kWidth); }

CString ExcelUtils::GetSelectionAddress() {
  if (!m_excelApp.m_lpDispatch) return CString();
  return Guarded(CString(), [&] {
    COleDispatchDriver selection;
    GetObject(m_excelApp, kSelection, selection);
    IDispatch* range = nullptr;
    // The selection can also be a shape or a chart. Asking for the Range interface sorts these
    // out, and the result is then an empty text.
    if (!selection.m_lpDispatch || FAILED(selection.m_lpDispatch->QueryInterface(kRangeInterface, reinterpret_cast<void**>(&range))) || !range)
      return CString();
    // The driver takes over the reference from QueryInterface and releases it when it goes out of
    // scope.
    COleDispatchDriver driver(range);
    return GetText(driver, kAddress);
  });
}

// Lists the sheets of the workbook active in Excel, which need not be m_workbook. Names are
// appended without clearing the array, and a failure midway leaves those already added.
bool ExcelUtils::ListWorksheetNames(CStringArray& names) {
  if (!m_excelApp.m_lpDispatch) return false;
  return Guarded(false, [&] {
    COleDispatchDriver workbook, worksheets;
    GetObject(m_excelApp, kActiveWorkbook, workbook);
    if (!workbook.m_lpDispatch) return false;
    GetObject(workbook, kWorksheets, worksheets);
    const long count = GetCount(worksheets);
    for (long index = 1; index <= count; ++index) {
      COleDispatchDriver worksheet;
      GetItem(worksheets, index, worksheet);
      names.Add(GetText(worksheet, kName));
    }
    return true;
  });
}

bool ExcelUtils::GetWorkbookProperty(LPCTSTR pszName, COleVariant& value) {
  if (!pszName || !m_workbook.m_lpDispatch) return false;
  COleDispatchDriver copy(m_workbook);
  return GetDocumentProperty(copy, pszName, value);
}

// ---- Writing ----

SAFEARRAY* ExcelUtils::CreateTextArray(long nRows, long nColumns) {
  if (nRows < 1 || nColumns < 1 || nRows > kMaxRows || nColumns > kMaxColumns) return nullptr;
  // Both dimensions start at 0, so the upper bounds are nRows - 1 and nColumns - 1. WriteTextArray
  // counts on this when it works out the size to write.
  SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(nRows), 0}, {static_cast<ULONG>(nColumns), 0}};
  return SafeArrayCreate(VT_BSTR, 2, bounds);
}

// The new array is made before the old one is destroyed, so a refused size leaves the pending
// array and its texts in place. On success, the earlier texts are gone.
bool ExcelUtils::CreateSafeArray(long nRows, long nColumns) {
  SAFEARRAY* pArray = CreateTextArray(nRows, nColumns);
  if (!pArray) return false;
  if (m_pTexts) SafeArrayDestroy(m_pTexts);
  m_pTexts = pArray;
  return true;
}

// Row and column count from 0 here, unlike SetCellValue, where they count from 1.
bool ExcelUtils::PutSafeArrayString(long nRow, long nColumn, LPCTSTR pszText) {
  if (!m_pTexts) return false;
  LONG upper[2] = {-1, -1};
  SafeArrayGetUBound(m_pTexts, 1, &upper[0]);
  SafeArrayGetUBound(m_pTexts, 2, &upper[1]);
  if (nRow < 0 || nColumn < 0 || nRow > upper[0] || nColumn > upper[1]) return false;
  LONG index[2] = {static_cast<LONG>(nRow), static_cast<LONG>(nColumn)};
  BSTR text = SysAllocString(pszText ? pszText : _T(""));
  HRESULT hr = SafeArrayPutElement(m_pTexts, index, text);
  // SafeArrayPutElement stores a copy of the string, so this one has to be freed whether or not
  // the call succeeded.
  SysFreeString(text);
  return SUCCEEDED(hr);
}

// Needs a zero-based two-dimensional array and a worksheet, both checked by the callers. The array
// stays theirs to destroy, whatever the result.
bool ExcelUtils::WriteTextArray(LPCTSTR pszStart, SAFEARRAY* pArray, bool bClearComments) {
  LONG upper[2] = {-1, -1};
  SafeArrayGetUBound(pArray, 1, &upper[0]);
  SafeArrayGetUBound(pArray, 2, &upper[1]);
  return Guarded(false, [&] {
    COleDispatchDriver start, range;
    GetRange(m_worksheet, pszStart, start);
    static const BYTE params[] = VTS_VARIANT VTS_VARIANT;
    COleVariant rows(static_cast<long>(upper[0] + 1)), columns(static_cast<long>(upper[1] + 1));
    LPDISPATCH object = nullptr;
    // The target is stretched from the start cell to the array's size: upper bounds 2 and 1 make
    // Resize(3, 2), so "$B$2" becomes "$B$2:$C$4".
    start.InvokeHelper(kResize, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &rows, &columns);
    range.AttachDispatch(object);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = pArray;  // still the caller's: not cleared here
    static const BYTE put[] = VTS_VARIANT VTS_VARIANT;
    // Value takes an optional data type ahead of the new value, so that place is filled with
    // Missing. One call writes the whole array.
    range.InvokeHelper(kValue, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, put, &Missing(), &value);
    // This runs after the texts are written, so a failure here returns false although the sheet
    // already holds them.
    if (bClearComments) {
      CallMethod(range, kClearComments);
      COleDispatchDriver links;
      GetObject(range, kHyperlinks, links);
      CallMethod(links, kDelete);
    }
    return true;
  });
}

// Uses up the pending array whether or not the write succeeds, so another attempt has to start
// again with CreateSafeArray. The member is set to null before the write, so it does not refer to
// an array that is about to be destroyed.
bool ExcelUtils::WriteSafeArrayToRange(LPCTSTR pszStart, bool bClearComments) {
  if (!m_pTexts) return false;
  SAFEARRAY* pArray = m_pTexts;
  m_pTexts = nullptr;
  bool bWritten = pszStart && *pszStart && m_worksheet.m_lpDispatch && WriteTextArray(pszStart, pArray, bClearComments);
  SafeArrayDestroy(pArray);
  return bWritten;
}

// Fills the cells with their zero-based offsets from the start cell, so two rows by two columns
// read r0c0, r0c1 and r1c0, r1c1. It uses an array of its own and leaves a pending m_pTexts alone.
bool ExcelUtils::FillRangeWithCellNames(LPCTSTR pszStart, long nRows, long nColumns) {
  if (!m_worksheet.m_lpDispatch) {
    AfxMessageBox(_T("Please specific a worksheet."), MB_OK);
    return false;
  }
  if (!pszStart || !*pszStart) return false;
  SAFEARRAY* pArray = CreateTextArray(nRows, nColumns);
  if (!pArray) return false;
  for (long r = 0; r < nRows; ++r)
    for (long c = 0; c < nColumns; ++c) {
      CString name;
      name.Format(_T("r%dc%d"), static_cast<int>(r), static_cast<int>(c));
      LONG index[2] = {static_cast<LONG>(r), static_cast<LONG>(c)};
      BSTR text = SysAllocString(name);
      SafeArrayPutElement(pArray, index, text);
      SysFreeString(text);
    }
  bool bWritten = WriteTextArray(pszStart, pArray, false);
  SafeArrayDestroy(pArray);
  return bWritten;
}

bool ExcelUtils::SetCellValue(long nRow, long nColumn, const COleVariant& value) {
  if (!m_worksheet.m_lpDispatch || nRow < 1 || nColumn < 1) return false;
  return Guarded(false, [&] {
    COleDispatchDriver cells;
    GetObject(m_worksheet, kCells, cells);
    static const BYTE params[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT;
    COleVariant row(nRow), column(nColumn);
    // Item is set with its indexes first and the new value last, which writes the cell without
    // fetching a range object for it.
    cells.InvokeHelper(kItem, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, &row, &column, &value);
    return true;
  });
}

namespace {

// Runs body on Range(address) of the worksheet under the exception rule.
template <class Body>
bool OnRange(COleDispatchDriver& worksheet, LPCTSTR pszAddress, Body body) {
  // The body's own result is not looked at: true means that the range was found and the body ran
  // without an exception.
  if (!pszAddress || !*pszAddress || !worksheet.m_lpDispatch) return false;
  return Guarded(false, [&] {
    COleDispatchDriver range;
    GetRange(worksheet, pszAddress, range);
    body(range);
    return true;
  });
}

void PutProperty(COleDispatchDriver& object, DISPID id, const COleVariant& value) { PutVariant(object, id, value); }

// Sets the property on a part of the range, such as its Interior, or on the range itself when
// child is 0. An object with dispatch id 0 therefore cannot be named as the part.
void PutOn(COleDispatchDriver& range, DISPID child, DISPID id, const COleVariant& value) {
  if (!child) return PutProperty(range, id, value);
  COleDispatchDriver object;
  GetObject(range, child, object);
  PutProperty(object, id, value);
}

}  // namespace

bool ExcelUtils::SetCellComment(LPCTSTR pszAddress, LPCTSTR pszText) {
  return OnRange(m_worksheet, pszAddress, [&](COleDispatchDriver& range) {
    COleDispatchDriver comment;
    GetObject(range, kComment, comment);
    // AddComment fails on a cell that already has a comment, so the old one has to go first.
    if (comment.m_lpDispatch) CallMethod(comment, kDelete);
    static const BYTE params[] = VTS_VARIANT;
    COleVariant text(pszText ? pszText : _T(""));
    LPDISPATCH added = nullptr;
    range.InvokeHelper(kAddComment, DISPATCH_METHOD, VT_DISPATCH, &added, params, &text);
    // The call returns the new comment with a reference that belongs to the caller; it is not
    // needed, so it is released at once.
    if (added) added->Release();
  });
}

// Only switches formats on: a false flag leaves the font as it is and does not remove bold or
// italic.
bool ExcelUtils::SetBoldItalic(LPCTSTR pszAddress, bool bBold, bool bItalic) {
  return OnRange(m_worksheet, pszAddress, [&](COleDispatchDriver& range) {
    COleDispatchDriver font;
    GetObject(range, kFont, font);
    // The type is given explicitly because a COleVariant made from a short alone would be a
    // number, not a truth value.
    COleVariant on(static_cast<short>(VARIANT_TRUE), VT_BOOL);
    if (bBold) PutProperty(font, kBold, on);
    if (bItalic) PutProperty(font, kItalic, on);
  });
}

bool ExcelUtils::SetHorizontalAlignment(LPCTSTR pszAddress, long nValue) {
  return OnRange(m_worksheet, pszAddress, [&](COleDispatchDriver& range) { PutOn(range, 0, kHorizontalAlignment, COleVariant(nValue)); });
}

bool ExcelUtils::SetVerticalAlignment(LPCTSTR pszAddress, long nValue) {
  return OnRange(m_worksheet, pszAddress, [&](COleDispatchDriver& range) { PutOn(range, 0, kVerticalAlignment, COleVariant(nValue)); });
}

bool ExcelUtils::SetInteriorColorIndex(LPCTSTR pszAddress, short nColorIndex) {
  return OnRange(m_worksheet, pszAddress, [&](COleDispatchDriver& range) { PutOn(range, kInterior, kColorIndex, COleVariant(nColorIndex)); });
}

bool ExcelUtils::SetWrapText(LPCTSTR pszAddress) {
  return OnRange(m_worksheet, pszAddress, [&](COleDispatchDriver& range) {
    PutOn(range, 0, kWrapText, COleVariant(static_cast<short>(VARIANT_TRUE), VT_BOOL));
  });
}

bool ExcelUtils::SetBorder(LPCTSTR pszAddress, long nIndex, short nLineStyle, short nWeight, short nColorIndex) {
  return OnRange(m_worksheet, pszAddress, [&](COleDispatchDriver& range) {
    COleDispatchDriver borders, border;
    GetObject(range, kBorders, borders);
    GetItem(borders, nIndex, border);
    PutProperty(border, kLineStyle, COleVariant(nLineStyle));
    PutProperty(border, kWeight, COleVariant(nWeight));
    // The automatic colour is not written, so the border keeps the colour it has after style and
    // weight are set.
    if (nColorIndex != kColorIndexAutomatic) PutProperty(border, kColorIndex, COleVariant(nColorIndex));
  });
}

bool ExcelUtils::MergeCells(int nRow1, int nCol1, int nRow2, int nCol2) {
  if (nRow1 < 1 || nCol1 < 1 || nRow2 < 1 || nCol2 < 1 || !m_excelApp.m_lpDispatch || !m_worksheet.m_lpDispatch) return false;
  CString strRange;
  strRange.Format(_T("%s:%s"), static_cast<LPCTSTR>(FormatAbsoluteAddress(nRow1, nCol1)),
                  static_cast<LPCTSTR>(FormatAbsoluteAddress(nRow2, nCol2)));
  return Guarded(false, [&] {
    BOOL alerts = TRUE;
    m_excelApp.GetProperty(kDisplayAlerts, VT_BOOL, &alerts);
    // Excel would otherwise ask the user before merging cells that hold several values, and the
    // call would wait for the answer. Without the question it keeps the upper-left value and drops
    // the others.
    m_excelApp.SetProperty(kDisplayAlerts, VT_BOOL, FALSE);
    // The user's setting comes back also when the merge fails.
    struct Restore {
      BOOL alerts;
      ~Restore() {
        Guarded(false, [&] {
          m_excelApp.SetProperty(kDisplayAlerts, VT_BOOL, alerts);
          return true;
        });
      }
    } restore{alerts};
    COleDispatchDriver range;
    GetRange(m_worksheet, strRange, range);
    static const BYTE params[] = VTS_VARIANT;
    // The omitted argument is Across; without it the whole block becomes one cell instead of one
    // merged cell per row.
    range.InvokeHelper(kMerge, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &Missing());
    return true;
  });
}

bool ExcelUtils::InsertAt(int nRow, int nCol, long nShift) {
  if (nRow < 1 || nCol < 1) return false;
  // The address is a temporary that lives until OnRange returns, so the pointer passed on stays
  // valid throughout the call.
  return OnRange(m_worksheet, FormatAbsoluteAddress(nRow, nCol), [&](COleDispatchDriver& range) {
    static const BYTE params[] = VTS_VARIANT VTS_VARIANT;
    COleVariant shift(nShift);
    range.InvokeHelper(kInsert, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &shift, &Missing());
  });
}

// ---- Queued formats ----

void ExcelUtils::QueueAddress(CString& strList, int nRow1, int nCol1, int nRow2, int nCol2) {
  // Bad coordinates are dropped without a word. Passed on, they would make FormatAbsoluteAddress
  // show its message box for each queued item.
  if (nRow1 < 1 || nCol1 < 1 || nRow2 < 1 || nCol2 < 1) return;
  strList += BatchAddress(nRow1, nCol1, nRow2, nCol2) + _T(",");
}

void ExcelUtils::QueueBoldItalic(int nRow1, int nCol1, int nRow2, int nCol2, bool bBold, bool bItalic) {
  if (bBold) QueueAddress(m_strBoldList, nRow1, nCol1, nRow2, nCol2);
  if (bItalic) QueueAddress(m_strItalicList, nRow1, nCol1, nRow2, nCol2);
}

void ExcelUtils::QueueHorizontalAlignment(int nRow1, int nCol1, int nRow2, int nCol2, long nValue) {
  // The lookup creates the list for a new value. If the address is then refused, the list stays
  // empty and sends nothing when applied.
  QueueAddress(m_horizontalAlignments[nValue], nRow1, nCol1, nRow2, nCol2);
}

void ExcelUtils::QueueVerticalAlignment(int nRow1, int nCol1, int nRow2, int nCol2, long nValue) {
  QueueAddress(m_verticalAlignments[nValue], nRow1, nCol1, nRow2, nCol2);
}

void ExcelUtils::QueueInteriorColor(int nRow1, int nCol1, int nRow2, int nCol2, long nColorIndex) {
  QueueAddress(m_interiorColors[nColorIndex], nRow1, nCol1, nRow2, nCol2);
}

void ExcelUtils::QueueWrapText(int nRow1, int nCol1, int nRow2, int nCol2) {
  QueueAddress(m_strWrapList, nRow1, nCol1, nRow2, nCol2);
}

// Cuts a comma-terminated list into references of up to kBatchSize addresses: 45 addresses give
// parts of 20, 20 and 5.
void ExcelUtils::SplitIntoBatches(const CString& strList, CStringArray& references) {
  int nStart = 0, nAddresses = 0;
  for (int i = 0; i < strList.GetLength(); ++i) {
    // A range such as "$C$2:$E$4" contains no comma, so each comma ends exactly one address. The
    // count rises only at commas, and the twentieth closes a batch.
    if (strList[i] != _T(',') || ++nAddresses < kBatchSize) continue;
    references.Add(strList.Mid(nStart, i - nStart));
    nStart = i + 1;
    nAddresses = 0;
  }
  CString strRest = strList.Mid(nStart);
  // The last address brings its own comma, which must not end up in the reference. After exactly
  // 40 addresses nothing is left here, and no empty reference is added.
  strRest.TrimRight(_T(','));
  if (!strRest.IsEmpty()) references.Add(strRest);
}

void ExcelUtils::ApplyBatches(CString& strList, DISPID object, DISPID property, const COleVariant& value) {
  CStringArray references;
  SplitIntoBatches(strList, references);
  // The list is emptied before Excel is called, so a failed batch is not tried again by the next
  // apply. The first failure also ends the loop, and the remaining batches are given up without
  // notice to the caller.
  strList.Empty();
  for (INT_PTR i = 0; i < references.GetSize(); ++i)
    if (!OnRange(m_worksheet, references[i], [&](COleDispatchDriver& range) { PutOn(range, object, property, value); })) break;
}

void ExcelUtils::ApplyQueuedBoldItalic() {
  const COleVariant on(static_cast<short>(VARIANT_TRUE), VT_BOOL);
  ApplyBatches(m_strBoldList, kFont, kBold, on);
  ApplyBatches(m_strItalicList, kFont, kItalic, on);
}

void ExcelUtils::ApplyQueuedWrapText() {
  ApplyBatches(m_strWrapList, 0, kWrapText, COleVariant(static_cast<short>(VARIANT_TRUE), VT_BOOL));
}

void ExcelUtils::ApplyQueuedHorizontalAlignment() {
  // The lists are taken by reference, so ApplyBatches empties the stored ones; the clear
  // afterwards removes the values themselves. Values are applied in ascending order, not in the
  // order queued, which decides the result where cells were queued under two values.
  for (auto& [value, list] : m_horizontalAlignments) ApplyBatches(list, 0, kHorizontalAlignment, COleVariant(value));
  m_horizontalAlignments.clear();
}

void ExcelUtils::ApplyQueuedVerticalAlignment() {
  for (auto& [value, list] : m_verticalAlignments) ApplyBatches(list, 0, kVerticalAlignment, COleVariant(value));
  m_verticalAlignments.clear();
}

void ExcelUtils::ApplyQueuedInteriorColor() {
  // The queue keys are long, but the colour goes out as a short, the type that
  // SetInteriorColorIndex sends too.
  for (auto& [value, list] : m_interiorColors) ApplyBatches(list, kInterior, kColorIndex, COleVariant(static_cast<short>(value)));
  m_interiorColors.clear();
}

// ---- Rows, columns and sheets ----

bool ExcelUtils::DeleteRows(const std::vector<long>& rows) {
  if (!m_worksheet.m_lpDispatch) return false;
  // All numbers are checked before the first deletion, so one bad number leaves the sheet
  // untouched.
  for (long nRow : rows)
    if (nRow < 1 || nRow > kMaxRows) return false;
  // From the bottom up, so that every number names the row it named when called.
  std::vector<long> ordered(rows);
  std::sort(ordered.begin(), ordered.end(), std::greater<long>());
  // A number given twice must delete once: {3, 5, 3} becomes 5, 3. A second deletion of row 3
  // would take the row that had moved up into its place. unique only removes neighbours, hence the
  // sort before it.
  ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
  return Guarded(false, [&] {
    COleDispatchDriver all;
    GetObject(m_worksheet, kRows, all);
    // If a deletion fails partway, the result is false, but the rows already deleted, those with
    // the higher numbers, stay deleted.
    for (long nRow : ordered) {
      COleDispatchDriver row;
      GetItem(all, nRow, row);
      static const BYTE params[] = VTS_VARIANT;
      row.InvokeHelper(kDelete, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &Missing());
      acutPrintf(_T("\nDelete the row %ld successfully."), nRow);
    }
    return true;
  });
}

namespace {

// A null range stands for the sheet's used range, and part is kColumns or kRows.
bool AutoFit(COleDispatchDriver& worksheet, LPCTSTR pszRange, DISPID part) {
  if (!worksheet.m_lpDispatch) return false;
  return Guarded(false, [&] {
    COleDispatchDriver range, lines;
    if (pszRange) GetRange(worksheet, pszRange, range);
    else GetObject(worksheet, kUsedRange, range);
    // Excel's AutoFit works on rows or columns, not on a plain block of cells, so the range's
    // Columns or Rows are fetched first. The fit then considers the cells of the range alone.
    GetObject(range, part, lines);
    CallMethod(lines, kAutoFit);
    return true;
  });
}

}  // namespace

bool ExcelUtils::AutoFitColumn(long nIndex) {
  if (!m_worksheet.m_lpDispatch || nIndex < 1 || nIndex > kMaxColumns) return false;
  return Guarded(false, [&] {
    COleDispatchDriver columns, column;
    GetObject(m_worksheet, kColumns, columns);
    GetItem(columns, nIndex, column);
    CallMethod(column, kAutoFit);
    return true;
  });
}

// A null or empty text is refused here because AutoFit would take a null as a request for the used
// range.
bool ExcelUtils::AutoFitRangeColumns(LPCTSTR pszRange) { return pszRange && *pszRange && AutoFit(m_worksheet, pszRange, kColumns); }
bool ExcelUtils::AutoFitRangeRows(LPCTSTR pszRange) { return pszRange && *pszRange && AutoFit(m_worksheet, pszRange, kRows); }
bool ExcelUtils::AutoFitUsedColumns() { return AutoFit(m_worksheet, nullptr, kColumns); }
bool ExcelUtils::AutoFitUsedRows() { return AutoFit(m_worksheet, nullptr, kRows); }

bool ExcelUtils::UseOrAddWorksheet(LPCTSTR pszName) {
  if (!pszName || !*pszName || !m_workbook.m_lpDispatch) return false;
  return Guarded(false, [&] {
    COleDispatchDriver worksheets, worksheet;
    GetObject(m_workbook, kWorksheets, worksheets);
    // The comparison ignores case, as Excel does: it would refuse a second sheet named "DATA"
    // beside "Data".
    if (FindByName(worksheets, pszName, worksheet)) {
      m_worksheet = worksheet;
      CallMethod(m_worksheet, kActivate);
      return true;
    }
    static const BYTE params[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
    LPDISPATCH added = nullptr;
    worksheets.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &added, params, &Missing(), &Missing(), &Missing(), &Missing());
    // The new sheet becomes the current one before it is named. If Excel refuses the name, the
    // result is false, yet m_worksheet already refers to the added sheet.
    m_worksheet.AttachDispatch(added);
    m_worksheet.SetProperty(kName, VT_BSTR, pszName);
    CallMethod(m_worksheet, kActivate);
    return true;
  });
}

bool ExcelUtils::ActivateWorksheetByIndex(long nIndex) {
  if (!m_excelApp.m_lpDispatch) return false;
  return Guarded(false, [&] {
    COleDispatchDriver workbook, worksheets, worksheet;
    GetObject(m_excelApp, kActiveWorkbook, workbook);
    if (!workbook.m_lpDispatch) return false;
    GetObject(workbook, kWorksheets, worksheets);
    // Indexes count from 1 among the worksheets of the active workbook; chart sheets are not
    // counted.
    if (nIndex < 1 || nIndex > GetCount(worksheets)) return false;
    GetItem(worksheets, nIndex, worksheet);
    ShowAndActivate(worksheet);
    return true;
  });
}

bool ExcelUtils::SetApplicationFlag(DISPID dispid, bool bValue) {
  if (!m_excelApp.m_lpDispatch) return false;
  return Guarded(false, [&] {
    m_excelApp.SetProperty(dispid, VT_BOOL, bValue ? TRUE : FALSE);
    return true;
  });
}

// Leads from a part of a range, such as its Font or Interior, back to the range. The range driver
// is changed only on success and then owns the reference from QueryInterface.
bool ExcelUtils::QueryParentRange(COleDispatchDriver& object, COleDispatchDriver& range) {
  if (!object.m_lpDispatch) return false;
  return Guarded(false, [&] {
    COleDispatchDriver parent;
    GetObject(object, kParent, parent);
    IDispatch* found = nullptr;
    if (!parent.m_lpDispatch || FAILED(parent.m_lpDispatch->QueryInterface(kRangeInterface, reinterpret_cast<void**>(&found))) || !found)
      return false;
    range.AttachDispatch(found);
    return true;
  });
}

// Calls a member by name, so it works without a known dispatch id. As Invoke requires, pArgs holds
// the arguments in reverse order, the last one first. A failed lookup or call, or a null object,
// shows a message box that waits for the user; other bad arguments return E_INVALIDARG silently. A
// value stored in pResult is the caller's to clear.
HRESULT AutoWrap(int nType, VARIANT* pResult, IDispatch* pDispatch, LPCTSTR pszName, int nArgs, VARIANT* pArgs) {
  if (!pDispatch) {
    MessageBoxW(nullptr, _T("NULL IDispatch passed to AutoWrap()"), _T("Error"), MB_ICONERROR | MB_OK);
    return E_INVALIDARG;
  }
  if (!pszName || nArgs < 0 || (nArgs > 0 && !pArgs)) return E_INVALIDARG;
  CString message;
  DISPID dispid = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(pszName);
  HRESULT hr = pDispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispid);
  if (FAILED(hr)) {
    message.Format(_T("IDispatch::GetIDsOfNames(\"%s\") failed w/err 0x%08lx"), pszName, static_cast<unsigned long>(hr));
    MessageBoxW(nullptr, message, _T("AutoWrap()"), MB_ICONERROR | MB_OK);
    return hr;
  }
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{pArgs, nullptr, static_cast<UINT>(nArgs), 0};
  // Automation requires the new value of a property put to be passed as a named argument with this
  // id. It applies to pArgs[0], so the value must come first in the array.
  if (nType & DISPATCH_PROPERTYPUT) {
    params.cNamedArgs = 1;
    params.rgdispidNamedArgs = &put;
  }
  hr = pDispatch->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, static_cast<WORD>(nType), &params, pResult, nullptr, nullptr);
  if (FAILED(hr)) {
    message.Format(_T("IDispatch::Invoke(\"%s\"=%08lx) failed w/err 0x%08lx"), pszName, static_cast<unsigned long>(dispid),
                   static_cast<unsigned long>(hr));
    MessageBoxW(nullptr, message, _T("AutoWrap()"), MB_ICONERROR | MB_OK);
  }
  return hr;
}
