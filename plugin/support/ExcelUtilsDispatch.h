// The dispatch helpers that ExcelUtils' source files share: Excel's DISPIDs, the
// exception rule of every member that calls Excel, and property and collection access.
#pragma once
#include <afxdisp.h>
#include <comdef.h>

#include "ExcelUtils.h"

namespace excelutils {

// Excel's dispatch ids of the members the plug-in calls, in one list that a test holds
// against Excel's GetIDsOfNames. ID(constant, id, interface, member) declares the
// constant for the member of that name on that interface; ALSO(constant, interface,
// member) names a further interface the same id is called on. The interfaces are the
// type library's (excel.h), named only where the list is expanded for the test.
#define GM_EXCEL_DISPIDS(ID, ALSO)                                                \
  ID(kActiveCell, 0x131, Excel::_Application, ActiveCell)                         \
  ID(kActiveSheet, 0x133, Excel::_Application, ActiveSheet)                       \
  ALSO(kActiveSheet, Excel::_Workbook, ActiveSheet)                               \
  ID(kActiveWorkbook, 0x134, Excel::_Application, ActiveWorkbook)                 \
  ID(kCaption, 0x8B, Excel::_Application, Caption)                                \
  ID(kComAddIns, 0x663, Excel::_Application, COMAddIns)                           \
  ID(kDisplayAlerts, 0x157, Excel::_Application, DisplayAlerts)                   \
  ID(kHwnd, 0x79E, Excel::_Application, Hwnd)                                     \
  ID(kQuit, 0x12E, Excel::_Application, Quit)                                     \
  ID(kSelection, 0x93, Excel::_Application, Selection)                            \
  ID(kVersion, 0x188, Excel::_Application, Version)                               \
  ID(kVisible, 0x22E, Excel::_Application, Visible)                               \
  ALSO(kVisible, Excel::_Worksheet, Visible)                                      \
  ID(kWorkbooks, 0x23C, Excel::_Application, Workbooks)                           \
  /* the collections */                                                           \
  ID(kAdd, 0xB5, Excel::Workbooks, Add)                                           \
  ALSO(kAdd, Excel::Sheets, Add)                                                  \
  ID(kCount, 0x76, Excel::Workbooks, Count)                                       \
  ALSO(kCount, Excel::Sheets, Count)                                              \
  ID(kItem, 0xAA, Excel::Workbooks, Item)                                         \
  ALSO(kItem, Excel::Sheets, Item)                                                \
  ALSO(kItem, Excel::Range, Item)                                                 \
  ALSO(kItem, Excel::Borders, Item)                                               \
  ID(kOpen, 0x2AA, Excel::Workbooks, _Open)                                       \
  /* a workbook */                                                                \
  ID(kActivate, 0x130, Excel::_Workbook, Activate)                                \
  ALSO(kActivate, Excel::_Worksheet, Activate)                                    \
  ID(kBuiltinDocumentProperties, 0x498, Excel::_Workbook, BuiltinDocumentProperties) \
  ID(kClose, 0x115, Excel::_Workbook, Close)                                      \
  ID(kFullName, 0x121, Excel::_Workbook, FullName)                                \
  ID(kName, 0x6E, Excel::_Workbook, Name)                                         \
  ALSO(kName, Excel::_Worksheet, Name)                                            \
  ID(kPath, 0x123, Excel::_Workbook, Path)                                        \
  ID(kSaveCopyAs, 0xAF, Excel::_Workbook, SaveCopyAs)                             \
  ID(kSaved, 0x12A, Excel::_Workbook, Saved)                                     \
  ID(kSheets, 0x1E5, Excel::_Workbook, Sheets)                                    \
  ID(kWorksheets, 0x1EE, Excel::_Workbook, Worksheets)                            \
  /* a worksheet */                                                               \
  ID(kApplication, 0x94, Excel::_Worksheet, Application)                          \
  ID(kCells, 0xEE, Excel::_Worksheet, Cells)                                      \
  ID(kColumns, 0xF1, Excel::_Worksheet, Columns)                                  \
  ALSO(kColumns, Excel::Range, Columns)                                           \
  ID(kPageSetup, 0x3E6, Excel::_Worksheet, PageSetup)                             \
  ID(kRange, 0xC5, Excel::_Worksheet, Range)                                      \
  ID(kRows, 0x102, Excel::_Worksheet, Rows)                                       \
  ALSO(kRows, Excel::Range, Rows)                                                 \
  ID(kUsedRange, 0x19C, Excel::_Worksheet, UsedRange)                             \
  /* a range */                                                                   \
  ID(kAddComment, 0x56D, Excel::Range, AddComment)                                \
  ID(kAddress, 0xEC, Excel::Range, Address)                                       \
  ID(kAutoFit, 0xED, Excel::Range, AutoFit)                                       \
  ID(kBorders, 0x1B3, Excel::Range, Borders)                                      \
  ID(kClearComments, 0x56E, Excel::Range, ClearComments)                          \
  ID(kComment, 0x38E, Excel::Range, Comment)                                      \
  ID(kDelete, 0x75, Excel::Range, Delete)                                         \
  ALSO(kDelete, Excel::Comment, Delete)                                           \
  ALSO(kDelete, Excel::Hyperlinks, Delete)                                        \
  ID(kFont, 0x92, Excel::Range, Font)                                             \
  ID(kHeight, 0x7B, Excel::Range, Height)                                         \
  ID(kHorizontalAlignment, 0x88, Excel::Range, HorizontalAlignment)               \
  ID(kHyperlinks, 0x571, Excel::Range, Hyperlinks)                                \
  ID(kInsert, 0xFC, Excel::Range, Insert)                                         \
  ID(kInterior, 0x81, Excel::Range, Interior)                                     \
  ID(kLeft, 0x7F, Excel::Range, Left)                                             \
  ID(kMerge, 0x234, Excel::Range, Merge)                                          \
  ID(kResize, 0x100, Excel::Range, Resize)                                        \
  ID(kSelect, 0xEB, Excel::Range, Select)                                         \
  ID(kText, 0x8A, Excel::Range, Text)                                             \
  ID(kTop, 0x7E, Excel::Range, Top)                                               \
  ID(kValue, 0x6, Excel::Range, Value)                                            \
  ID(kVerticalAlignment, 0x89, Excel::Range, VerticalAlignment)                   \
  ID(kWidth, 0x7A, Excel::Range, Width)                                           \
  ID(kWrapText, 0x114, Excel::Range, WrapText)                                    \
  /* a range's parts, whose Parent is the range */                                \
  ID(kParent, 0x96, Excel::Font, Parent)                                          \
  ALSO(kParent, Excel::Interior, Parent)                                          \
  ID(kBold, 0x60, Excel::Font, Bold)                                              \
  ID(kItalic, 0x65, Excel::Font, Italic)                                          \
  ID(kColorIndex, 0x61, Excel::Interior, ColorIndex)                              \
  ALSO(kColorIndex, Excel::Border, ColorIndex)                                    \
  ID(kLineStyle, 0x77, Excel::Border, LineStyle)                                  \
  ID(kWeight, 0x78, Excel::Border, Weight)                                        \
  ID(kPrintArea, 0x3FB, Excel::PageSetup, PrintArea)                              \
  /* the default members of Office's collections and properties */               \
  ID(kDefault, 0, Office::DocumentProperties, Item)                               \
  ALSO(kDefault, Office::DocumentProperty, Value)                                 \
  ALSO(kDefault, Office::COMAddIns, Item)

#define GM_DECLARE_EXCEL_DISPID(constant, id, iface, member) inline constexpr DISPID constant = id;
#define GM_DECLARE_NOTHING(constant, iface, member)
GM_EXCEL_DISPIDS(GM_DECLARE_EXCEL_DISPID, GM_DECLARE_NOTHING)
#undef GM_DECLARE_EXCEL_DISPID
#undef GM_DECLARE_NOTHING

// Excel's enumeration values the plug-in passes or compares: X(constant, name in the
// type library, value). A test holds each against the type library.
#define GM_EXCEL_UTILS_CONSTANTS(X)                      \
  X(kA1, xlA1, 1) /* the reference style of Address */    \
  X(kColorIndexAutomatic, xlColorIndexAutomatic, -4105)   \
  X(kSheetVisible, xlSheetVisible, -1)

#define GM_DECLARE_EXCEL_CONSTANT(constant, name, value) inline constexpr LONG constant = value;
GM_EXCEL_UTILS_CONSTANTS(GM_DECLARE_EXCEL_CONSTANT)
#undef GM_DECLARE_EXCEL_CONSTANT

// Excel's interfaces that the plug-in asks an object for.
inline constexpr IID kRangeInterface = {0x00020846, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID kWindowInterface = {0x00020893, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline const COleVariant& Missing() {
  static const COleVariant missing(static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR);
  return missing;
}

// Reports a class-library exception of an Excel call: Excel's own description where it
// gave one (the status alone says no more than "Catastrophic failure"), else the status.
void ReportFailure(const CException* e);

// Runs Excel calls under the class's exception rule: a class-library exception is
// reported, a COM-support error is swallowed; either gives `failure`.
template <class Result, class Body>
Result Guarded(Result failure, Body body) {
  try {
    return body();
  } catch (CException* e) {
    ReportFailure(e);
    e->Delete();
  } catch (const _com_error&) {
  }
  return failure;
}

// A dispatch property of a driver's object, in a new driver.
inline void GetObject(COleDispatchDriver& from, DISPID id, COleDispatchDriver& to) {
  LPDISPATCH object = nullptr;
  from.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, nullptr);
  to.AttachDispatch(object);
}

inline CString GetText(COleDispatchDriver& from, DISPID id) {
  CString text;
  from.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
  return text;
}

inline long GetCount(COleDispatchDriver& collection) {
  long count = 0;
  collection.InvokeHelper(kCount, DISPATCH_PROPERTYGET, VT_I4, &count, nullptr);
  return count;
}

inline void GetItem(COleDispatchDriver& collection, long index, COleDispatchDriver& item) {
  static const BYTE params[] = VTS_VARIANT;
  COleVariant key(index);
  LPDISPATCH object = nullptr;
  collection.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &key);
  item.AttachDispatch(object);
}

// The item of a collection whose Name is the name, without regard to case.
inline bool FindByName(COleDispatchDriver& collection, LPCTSTR pszName, COleDispatchDriver& item) {
  const long count = GetCount(collection);
  for (long index = 1; index <= count; ++index) {
    COleDispatchDriver candidate;
    GetItem(collection, index, candidate);
    if (GetText(candidate, kName).CompareNoCase(pszName) != 0) continue;
    item = candidate;
    return true;
  }
  return false;
}

// Range(address) of a worksheet (or the application), in a new driver.
inline void GetRange(COleDispatchDriver& from, LPCTSTR pszAddress, COleDispatchDriver& range) {
  static const BYTE params[] = VTS_VARIANT VTS_VARIANT;
  COleVariant cell(pszAddress);
  LPDISPATCH object = nullptr;
  from.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &cell, &Missing());
  range.AttachDispatch(object);
}

// What an exception of an Excel call says: the description Excel gave, else the
// class library's message for it.
inline CString DescribeException(CException* e) {
  if (auto* pDispatch = dynamic_cast<COleDispatchException*>(e); pDispatch && !pDispatch->m_strDescription.IsEmpty())
    return pDispatch->m_strDescription;
  WCHAR szText[512] = {};
  if (!e->GetErrorMessage(szText, 512) || !*szText) return _T("Excel reported an error");
  return szText;
}

}  // namespace excelutils
