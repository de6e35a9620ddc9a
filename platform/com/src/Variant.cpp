// VARIANT life cycle: initialise, clear, copy.
#include "VariantTypes.h"

namespace gmcom {

// Decides which type codes a VARIANT may carry and manages what it owns: a BSTR, an array or an
// interface reference. Clearing and copying check the type first, because the type alone tells
// which union field is live and whether it must be freed. Copies are completed before the
// destination is cleared, so a failed copy leaves the destination as it was. A VARIANT with
// VT_BYREF owns nothing; VariantCopyInd is the one that follows the pointer and makes an owned
// copy.
bool IsScalarType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
      return true;
    default:
      return false;
  }
}

bool IsValidVariantType(VARTYPE vt) {
  VARTYPE base = vt & VT_TYPEMASK;
  VARTYPE flags = vt & ~VT_TYPEMASK;
  // Flags other than array and reference, such as VT_VECTOR, have no place in a VARIANT.
  if (flags & ~(VT_ARRAY | VT_BYREF)) return false;
  // A VARIANT cannot directly hold another one, only a reference to one or an array of them.
  if (base == VT_VARIANT) return flags != 0;
  if ((flags & (VT_ARRAY | VT_BYREF)) && (base == VT_EMPTY || base == VT_NULL)) return false;
  return IsScalarType(base);
}

}  // namespace gmcom

using namespace gmcom;

// Ignores the old content and frees nothing. It is meant for raw memory or for a VARIANT whose
// value has been handed on; the value field keeps its old bits.
void VariantInit(VARIANTARG* pvarg) {
  if (!pvarg) return;
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  // Values that own nothing, the most common by far, only reset.
  switch (pvarg->vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BOOL: case VT_ERROR:
      pvarg->vt = VT_EMPTY;
      pvarg->llVal = 0;
      return S_OK;
    default:
      break;
  }
  // The type is read to decide what to free, so a VARIANT must have been initialised before it
  // comes here.
  if (!IsValidVariantType(pvarg->vt)) return DISP_E_BADVARTYPE;
  if ((pvarg->vt & VT_ARRAY) && !(pvarg->vt & VT_BYREF)) {
    HRESULT hr = SafeArrayDestroy(pvarg->parray);
    // An array that cannot be destroyed, for example because it is locked, stays in place with its
    // type unchanged.
    if (FAILED(hr)) return hr;
  } else if (pvarg->vt == VT_BSTR) {
    // VT_BSTR must match exactly: with VT_BYREF added the string belongs to someone else and is
    // left alone.
    SysFreeString(pvarg->bstrVal);
  } else if (pvarg->vt == VT_UNKNOWN || pvarg->vt == VT_DISPATCH) {
    if (pvarg->punkVal) pvarg->punkVal->Release();
  }
  pvarg->vt = VT_EMPTY;
  pvarg->llVal = 0;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  // Copying onto itself must do nothing, as the clearing below would otherwise act on the source.
  if (pvargDest == pvargSrc) return S_OK;
  if (!IsValidVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  // Starts as a bitwise copy, which is already complete for numbers and references; the branches
  // below replace or count what is owned.
  VARIANT copy = *pvargSrc;
  if ((pvargSrc->vt & VT_ARRAY) && !(pvargSrc->vt & VT_BYREF)) {
    HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
    if (FAILED(hr)) return hr;
  } else if (pvargSrc->vt == VT_BSTR && pvargSrc->bstrVal) {
    BSTR text = pvargSrc->bstrVal;
    // Copied by byte length, so embedded zeros and an odd number of bytes survive. A null BSTR
    // skips this and stays null.
    copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if ((pvargSrc->vt == VT_UNKNOWN || pvargSrc->vt == VT_DISPATCH) && pvargSrc->punkVal) {
    pvargSrc->punkVal->AddRef();
  }
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    // Gives back the string, array or reference just obtained for the copy.
    VariantClear(&copy);
    return hr;
  }
  *pvargDest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
  if (!pvarDest || !pvargSrc) return E_INVALIDARG;
  if (!IsValidVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  if (!(pvargSrc->vt & VT_BYREF)) return VariantCopy(pvarDest, pvargSrc);
  if (!pvargSrc->byref) return E_INVALIDARG;
  VARTYPE target = pvargSrc->vt & ~VT_BYREF;
  if (target == VT_VARIANT) {
    const VARIANT* inner = pvargSrc->pvarVal;
    // Ends the chain of references: the inner VARIANT cannot lead back into this branch, so the
    // recursion goes one level deep at most, even if a VARIANT refers to itself.
    if (inner->vt == (VT_VARIANT | VT_BYREF)) return E_INVALIDARG;
    // The inner VARIANT may itself hold a reference; one more level is resolved.
    VARIANT value;
    VariantInit(&value);
    // Read into a local first, since the destination may be the very VARIANT the source refers to.
    HRESULT hr = VariantCopyInd(&value, inner);
    if (FAILED(hr)) return hr;
    hr = VariantClear(pvarDest);
    if (FAILED(hr)) {
      VariantClear(&value);
      return hr;
    }
    *pvarDest = value;
    return S_OK;
  }
  // A view of the referenced value, then an ordinary deep copy of it.
  VARIANT view;
  VariantInit(&view);
  view.vt = target;
  if (target & VT_ARRAY) {
    // The view borrows the pointer and must not be cleared; that would free the data of the
    // referenced variable.
    view.parray = *pvargSrc->pparray;
  } else {
    // Types of equal width share a case, because only the bits are moved and the type is already
    // set.
    switch (target) {
      case VT_I1:
      case VT_UI1:
        view.bVal = *pvargSrc->pbVal;
        break;
      case VT_I2:
      case VT_UI2:
      case VT_BOOL:
        view.iVal = *pvargSrc->piVal;
        break;
      case VT_I4:
      case VT_UI4:
      case VT_INT:
      case VT_UINT:
      case VT_ERROR:
        view.lVal = *pvargSrc->plVal;
        break;
      case VT_R4:
        view.fltVal = *pvargSrc->pfltVal;
        break;
      case VT_I8:
      case VT_UI8:
      case VT_R8:
      case VT_CY:
      case VT_DATE:
        view.llVal = *pvargSrc->pllVal;
        break;
      case VT_BSTR:
        view.bstrVal = *pvargSrc->pbstrVal;
        break;
      case VT_UNKNOWN:
      case VT_DISPATCH:
        view.punkVal = *pvargSrc->ppunkVal;
        break;
      case VT_DECIMAL: {
        DECIMAL value = *pvargSrc->pdecVal;
        view.decVal = value;
        // A DECIMAL overlays the whole VARIANT, type field included, so the type must be set again
        // after it.
        view.vt = VT_DECIMAL;
        break;
      }
      default:
        return DISP_E_BADVARTYPE;
    }
  }
  return VariantCopy(pvarDest, &view);
}
