// VariantChangeType: references resolved, objects read through their value
// property, arrays only copied, everything else converted value by value.
#include "VarScalar.h"
#include "VariantTypes.h"

using namespace gmcom;

namespace {

HRESULT ConvertObject(const VARIANT& source, VARTYPE vt, VARIANT& result) {
  if (source.vt != VT_UNKNOWN && source.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  VariantInit(&result);
  result.vt = vt;
  result.punkVal = nullptr;
  if (!source.punkVal) return S_OK;
  void* object = nullptr;
  if (FAILED(source.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &object)))
    return DISP_E_TYPEMISMATCH;
  result.punkVal = static_cast<IUnknown*>(object);
  return S_OK;
}

// The conversions callers make for nearly every property they read (a number, a flag or
// a colour to a double or a long): exact, so they skip the general road. False, with
// nothing changed, for any other.
bool ConvertSmallNumber(const VARIANT& source, VARTYPE vt, VARIANT& destination, HRESULT& hr) {
  if (vt != VT_R8 && vt != VT_I4) return false;
  LONG integer = 0;
  double real = 0;
  switch (source.vt) {
    case VT_I2: integer = source.iVal; break;
    case VT_I4: integer = source.lVal; break;
    case VT_UI1: integer = source.bVal; break;
    case VT_BOOL: integer = source.boolVal ? -1 : 0; break;
    case VT_R8:
      if (vt != VT_R8) return false;
      real = source.dblVal;
      break;
    default: return false;
  }
  if (source.vt != VT_R8) real = integer;
  // The value is read before the destination, which may be the source, is cleared; it
  // is then written field by field (a whole VARIANT built apart and copied in stalls the
  // processor on its narrow stores).
  hr = VariantClear(&destination);
  if (FAILED(hr)) return true;
  destination.vt = vt;
  if (vt == VT_R8) destination.dblVal = real;
  else destination.lVal = integer;
  return true;
}

// Converts a VARIANT that holds no reference; result is empty on entry.
HRESULT Convert(const VARIANT& source, LCID lcid, USHORT flags, VARTYPE vt, VARIANT& result) {
  if (source.vt == vt) return VariantCopy(&result, &source);
  if (vt == VT_EMPTY) return S_OK;
  if ((source.vt & VT_ARRAY) || (vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) return ConvertObject(source, vt, result);
  if (source.vt == VT_DISPATCH) {
    if ((flags & VARIANT_NOVALUEPROP) || !source.pdispVal) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = source.pdispVal->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                         nullptr);
    if (FAILED(hr)) return hr;
    hr = Convert(value, lcid, flags | VARIANT_NOVALUEPROP, vt, result);
    VariantClear(&value);
    return hr;
  }
  if (vt == VT_NULL || vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
  Scalar value;
  HRESULT hr = ReadScalar(source, value);
  if (FAILED(hr)) return hr;
  return WriteScalar(value, flags, vt, result);
}

// Every other conversion, apart so that the common ones above stay short.
[[gnu::noinline]] HRESULT ChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags,
                                     VARTYPE vt) {
  if ((vt & VT_BYREF) || !IsValidVariantType(vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = S_OK;
  VARIANT result;
  VariantInit(&result);
  if (!(pvarSrc->vt & VT_BYREF)) {
    // A value held directly is converted where it is: the result is built apart from it,
    // so the source may also be the destination.
    if (!IsValidVariantType(pvarSrc->vt)) return DISP_E_BADVARTYPE;
    hr = Convert(*pvarSrc, lcid, wFlags, vt, result);
  } else {
    VARIANT source;
    VariantInit(&source);
    hr = VariantCopyInd(&source, pvarSrc);
    if (FAILED(hr)) return hr;
    hr = Convert(source, lcid, wFlags, vt, result);
    VariantClear(&source);
  }
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  // The destination changes only once the conversion has succeeded.
  hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *pvargDest = result;
  return S_OK;
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags, VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  HRESULT hr = S_OK;
  if (ConvertSmallNumber(*pvarSrc, vt, *pvargDest, hr)) return hr;
  return ChangeType(pvargDest, pvarSrc, lcid, wFlags, vt);
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}
