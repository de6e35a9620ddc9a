// The dispatch helpers that ExcelUtils' source files share: Excel's DISPIDs, the
// exception rule of every member that calls Excel, and property and collection access.
#pragma once
#include <afxdisp.h>
#include <comdef.h>

#include "ExcelUtils.h"

namespace excelutils {

// Excel's dispatch ids of the members used.
constexpr DISPID kWorkbooks = 0x23C;
constexpr DISPID kActiveWorkbook = 0x134;
constexpr DISPID kVisible = 0x22E;
constexpr DISPID kVersion = 0x188;
constexpr DISPID kHwnd = 0x79E;
constexpr DISPID kQuit = 0x12E;
constexpr DISPID kCount = 0x76;
constexpr DISPID kItem = 0xAA;
constexpr DISPID kAdd = 0xB5;
constexpr DISPID kOpen = 0x2AA;
constexpr DISPID kFullName = 0x121;
constexpr DISPID kName = 0x6E;
constexpr DISPID kPath = 0x123;
constexpr DISPID kActiveSheet = 0x133;
constexpr DISPID kWorksheets = 0x1EE;
constexpr DISPID kBuiltinDocumentProperties = 0x498;
constexpr DISPID kActivate = 0x130;
constexpr DISPID kRange = 0xC5;
constexpr DISPID kSelect = 0xEB;
constexpr DISPID kDefault = 0;
constexpr DISPID kClose = 0x115;
constexpr DISPID kDisplayAlerts = 0x157;
constexpr DISPID kSheets = 0x1E5;
constexpr DISPID kSaveCopyAs = 0xAF;
constexpr DISPID kSaved = 0x12A;
constexpr DISPID kPageSetup = 0x3E6;
constexpr DISPID kPrintArea = 0x3FB;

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
