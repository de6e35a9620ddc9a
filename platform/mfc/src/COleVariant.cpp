/*
 * Wraps a VARIANT so that it owns the string, array or interface it holds. Constructors first make
 * it VT_EMPTY, and assignments release the old value before a new tag and payload go in. Failed
 * system calls become exceptions through AfxCheckError. Attach and Detach hand ownership over
 * without copying the payload.
 */
#include <afxdisp.h>

namespace {

// A null text with length 0 gives an empty string, so a null result means lack of memory.
BSTR NewBstr(LPCWSTR text, UINT length) {
  BSTR b = SysAllocStringLen(text, length);
  if (!b) AfxThrowMemoryException();
  return b;
}

}  // namespace

COleVariant::COleVariant(const VARIANT& varSrc) {
  // VariantCopy frees what its target holds, so the target needs a valid tag first.
  VariantInit(this);
  AfxCheckError(VariantCopy(this, &varSrc));
}

COleVariant::COleVariant(LPCVARIANT pSrc) {
  VariantInit(this);
  // A null source leaves the value VT_EMPTY.
  if (pSrc) AfxCheckError(VariantCopy(this, pSrc));
}

COleVariant::COleVariant(LPCWSTR lpszSrc) {
  VariantInit(this);
  *this = lpszSrc;
}

COleVariant::COleVariant(LPCWSTR lpszSrc, VARTYPE vtSrc) {
  VariantInit(this);
  SetString(lpszSrc, vtSrc);
}

COleVariant::COleVariant(const CString& strSrc) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = strSrc.AllocSysString();
}

COleVariant::COleVariant(BYTE nSrc) {
  VariantInit(this);
  vt = VT_UI1;
  bVal = nSrc;
}

COleVariant::COleVariant(short nSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_I2 && vtSrc != VT_BOOL) AfxThrowInvalidArgException();
  vt = vtSrc;
  // VARIANT_TRUE is -1, so a non-zero source is stored as -1, whatever its value: 5 becomes -1.
  if (vtSrc == VT_BOOL) boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
  else iVal = nSrc;
}

COleVariant::COleVariant(LONG lSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_I4 && vtSrc != VT_ERROR && vtSrc != VT_BOOL) AfxThrowInvalidArgException();
  vt = vtSrc;
  if (vtSrc == VT_BOOL) boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  else if (vtSrc == VT_ERROR) scode = lSrc;
  else lVal = lSrc;
}

COleVariant::COleVariant(LONGLONG nSrc) {
  VariantInit(this);
  vt = VT_I8;
  llVal = nSrc;
}

COleVariant::COleVariant(ULONGLONG nSrc) {
  VariantInit(this);
  vt = VT_UI8;
  ullVal = nSrc;
}

COleVariant::COleVariant(float fltSrc) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}

COleVariant::COleVariant(double dblSrc) {
  VariantInit(this);
  vt = VT_R8;
  dblVal = dblSrc;
}

COleVariant::COleVariant(bool bSrc) {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = bSrc ? VARIANT_TRUE : VARIANT_FALSE;
}

COleVariant::COleVariant(const COleDateTime& timeSrc) {
  VariantInit(this);
  *this = timeSrc;
}

COleVariant& COleVariant::operator=(const VARIANT& varSrc) {
  if (&varSrc != this) AfxCheckError(VariantCopy(this, &varSrc));
  return *this;
}

COleVariant& COleVariant::operator=(LPCVARIANT pSrc) {
  if (!pSrc) Clear();
  else *this = *pSrc;
  return *this;
}

COleVariant& COleVariant::operator=(LPCWSTR lpszSrc) {
  // Allocated before Clear, since lpszSrc may point into this variant's own string, and a failed
  // allocation then leaves the old value in place.
  BSTR b = NewBstr(lpszSrc, lpszSrc ? static_cast<UINT>(wcslen(lpszSrc)) : 0);
  Clear();
  vt = VT_BSTR;
  bstrVal = b;
  return *this;
}

COleVariant& COleVariant::operator=(short nSrc) {
  Clear();
  vt = VT_I2;
  iVal = nSrc;
  return *this;
}

COleVariant& COleVariant::operator=(LONG lSrc) {
  Clear();
  vt = VT_I4;
  lVal = lSrc;
  return *this;
}

COleVariant& COleVariant::operator=(double dblSrc) {
  Clear();
  vt = VT_R8;
  dblVal = dblSrc;
  return *this;
}

COleVariant& COleVariant::operator=(bool bSrc) {
  Clear();
  vt = VT_BOOL;
  boolVal = bSrc ? VARIANT_TRUE : VARIANT_FALSE;
  return *this;
}

COleVariant& COleVariant::operator=(const COleDateTime& dateSrc) {
  // The date is stored whatever its status, as the real class does.
  Clear();
  vt = VT_DATE;
  date = dateSrc.m_dt;
  return *this;
}

bool COleVariant::operator==(const VARIANT& varSrc) const {
  // No conversion takes place: a VT_I2 5 and a VT_I4 5 are unequal.
  if (vt != varSrc.vt) return false;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_UI1: return bVal == varSrc.bVal;
    case VT_I2: return iVal == varSrc.iVal;
    case VT_BOOL: return boolVal == varSrc.boolVal;
    case VT_I4: return lVal == varSrc.lVal;
    case VT_ERROR: return scode == varSrc.scode;
    case VT_I8: return llVal == varSrc.llVal;
    case VT_UI8: return ullVal == varSrc.ullVal;
    case VT_R4: return fltVal == varSrc.fltVal;
    case VT_R8: return dblVal == varSrc.dblVal;
    case VT_DATE: return date == varSrc.date;
    case VT_CY: return cyVal.int64 == varSrc.cyVal.int64;
    case VT_BSTR: {
      // SysStringLen gives 0 for a null BSTR, so null equals empty and compare gets no null
      // pointer. Comparing by length also covers embedded zero characters.
      UINT n = SysStringLen(bstrVal);
      return n == SysStringLen(varSrc.bstrVal) && (n == 0 || std::char_traits<WCHAR>::compare(bstrVal, varSrc.bstrVal, n) == 0);
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: return punkVal == varSrc.punkVal;
    default:
      // Arrays and references: the same object only.
      return byref == varSrc.byref;
  }
}

void COleVariant::Clear() { AfxCheckError(VariantClear(this)); }

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc) {
  // Without a source the value is converted in place, and nothing happens when it has the type
  // already.
  if (!pSrc) pSrc = this;
  if (pSrc != this || vartype != vt) AfxCheckError(VariantChangeType(this, pSrc, 0, vartype));
}

void COleVariant::Attach(VARIANT& varSrc) {
  Clear();
  // A bitwise move: the payload now belongs to this object, and varSrc is marked empty so that it
  // isn't freed twice.
  static_cast<VARIANT&>(*this) = varSrc;
  varSrc.vt = VT_EMPTY;
}

VARIANT COleVariant::Detach() {
  // Copies the struct alone, so the caller takes over the payload and must release it with
  // VariantClear.
  VARIANT result = *this;
  vt = VT_EMPTY;
  return result;
}

void COleVariant::SetString(LPCWSTR lpszSrc, VARTYPE vtSrc) {
  // Narrow (VT_BSTRT) strings do not exist on this platform.
  if (vtSrc != VT_BSTR) AfxThrowInvalidArgException();
  *this = lpszSrc;
}
