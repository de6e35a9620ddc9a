// COleDispatchDriver: late-bound calls through IDispatch, as the class library makes
// them. InvokeHelper takes a parameter string of VTS_ codes, one byte per argument,
// and the arguments themselves. Here the arguments are captured with their C++ types:
// an argument that does not fit its code, a missing or surplus argument, or a result
// pointer that does not fit vtRet throws COleException(DISP_E_TYPEMISMATCH or
// E_INVALIDARG) with a line on stderr, instead of reading or writing the wrong thing.
// A void* result keeps the class library's untyped contract (VT_I4 writes 32 bits).
// Failures of the call: DISP_E_EXCEPTION throws COleDispatchException with the
// server's EXCEPINFO texts, other errors COleException with the SCODE. Without a
// dispatch pointer, calls do nothing, as in the class library.
#pragma once
#include <afx/COleDateTime.h>
#include <afx/COleDispatchException.h>
#include <afx/COleException.h>
#include <afx/COleVariant.h>
#include <objbase.h>
#include <oleauto.h>

#include <array>
#include <type_traits>

// Parameter codes: the argument's VARTYPE, plus 0x40 for an argument by reference.
#define VTS_I2 "\x02"        // short
#define VTS_I4 "\x03"        // long (32 bits)
#define VTS_R4 "\x04"        // float
#define VTS_R8 "\x05"        // double
#define VTS_CY "\x06"        // CY or const CY*
#define VTS_DATE "\x07"      // DATE
#define VTS_WBSTR "\x08"     // LPCOLESTR
#define VTS_BSTR VTS_WBSTR   // LPCTSTR, CString
#define VTS_DISPATCH "\x09"  // IDispatch*
#define VTS_SCODE "\x0A"     // SCODE
#define VTS_BOOL "\x0B"      // BOOL
#define VTS_VARIANT "\x0C"   // const VARIANT* (or a VARIANT object)
#define VTS_UNKNOWN "\x0D"   // IUnknown*
#define VTS_I1 "\x10"
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"
#define VTS_I8 "\x14"
#define VTS_UI8 "\x15"
#define VTS_PI2 "\x42"        // short*
#define VTS_PI4 "\x43"        // long* (32 bits)
#define VTS_PR4 "\x44"        // float*
#define VTS_PR8 "\x45"        // double*
#define VTS_PCY "\x46"        // CY*
#define VTS_PDATE "\x47"      // DATE*
#define VTS_PBSTR "\x48"      // BSTR*
#define VTS_PDISPATCH "\x49"  // IDispatch**
#define VTS_PSCODE "\x4A"     // SCODE*
#define VTS_PBOOL "\x4B"      // VARIANT_BOOL*
#define VTS_PVARIANT "\x4C"   // VARIANT*
#define VTS_PUNKNOWN "\x4D"   // IUnknown**
#define VTS_NONE NULL

namespace gm::mfc {

constexpr BYTE kByRefCode = 0x40;

// Report an argument or result that does not fit its code, or a parameter string
// of another length than the arguments, and throw.
[[noreturn]] void ThrowDispatchMismatch(const char* what, int index, unsigned code);
[[noreturn]] void ThrowArgumentCount(size_t arguments, size_t codes);

template <class T>
constexpr bool kIsText = std::is_same_v<T, const WCHAR*> || std::is_same_v<T, WCHAR*> || std::is_same_v<T, CString> ||
                         std::is_same_v<T, std::u16string>;

// Fills v from an argument passed for code; false when the argument cannot stand for it.
// Arrays stand for their first element's address, so a text literal or a character
// buffer passes as LPCTSTR.
template <class T>
bool PackArgument(BYTE code, const T& arg, VARIANT& v, BSTR& owned) {
  using U = std::decay_t<const T>;  // const T: an array decays to a pointer to const
  if (code & kByRefCode) {
    VARTYPE vt = static_cast<VARTYPE>(code & ~kByRefCode);
    v.vt = static_cast<VARTYPE>(vt | VT_BYREF);
    if constexpr (std::is_pointer_v<U> && !std::is_const_v<std::remove_pointer_t<U>>) {
      using P = std::remove_pointer_t<U>;
      v.byref = arg;
      if constexpr (std::is_base_of_v<VARIANT, P>) return vt == VT_VARIANT;
      else if constexpr (std::is_same_v<P, SHORT>) return vt == VT_I2 || vt == VT_BOOL;
      else if constexpr (std::is_same_v<P, LONG>) return vt == VT_I4 || vt == VT_ERROR;
      else if constexpr (std::is_same_v<P, FLOAT>) return vt == VT_R4;
      else if constexpr (std::is_same_v<P, DOUBLE>) return vt == VT_R8 || vt == VT_DATE;
      else if constexpr (std::is_same_v<P, CY>) return vt == VT_CY;
      else if constexpr (std::is_same_v<P, BSTR>) return vt == VT_BSTR;
      else if constexpr (std::is_same_v<P, IDispatch*>) return vt == VT_DISPATCH;
      else if constexpr (std::is_same_v<P, IUnknown*>) return vt == VT_UNKNOWN;
      else return false;
    } else {
      return false;
    }
  }
  v.vt = code;
  switch (code) {
    case VT_I2: case VT_I4: case VT_ERROR: case VT_BOOL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_I8: case VT_UI8:
      if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
        long long n = static_cast<long long>(arg);
        switch (code) {
          case VT_I2: v.iVal = static_cast<SHORT>(n); break;
          case VT_BOOL: v.boolVal = n ? VARIANT_TRUE : VARIANT_FALSE; break;
          case VT_I1: case VT_UI1: v.bVal = static_cast<BYTE>(n); break;
          case VT_UI2: v.uiVal = static_cast<USHORT>(n); break;
          case VT_I8: case VT_UI8: v.llVal = n; break;
          default: v.lVal = static_cast<LONG>(n); break;
        }
        return true;
      } else {
        return false;
      }
    case VT_R4: case VT_R8: case VT_DATE:
      if constexpr (std::is_same_v<U, COleDateTime>) {
        v.date = arg.m_dt;
        return code == VT_DATE;
      } else if constexpr (std::is_arithmetic_v<U>) {
        if (code == VT_R4) v.fltVal = static_cast<FLOAT>(arg);
        else v.dblVal = static_cast<DOUBLE>(arg);
        return true;
      } else {
        return false;
      }
    case VT_CY:
      if constexpr (std::is_same_v<U, CY>) return v.cyVal = arg, true;
      else if constexpr (std::is_same_v<U, const CY*> || std::is_same_v<U, CY*>) return arg && (v.cyVal = *arg, true);
      else return false;
    case VT_BSTR:
      if constexpr (std::is_same_v<U, std::nullptr_t>) return v.bstrVal = nullptr, true;
      else if constexpr (kIsText<U>) {
        const WCHAR* text = nullptr;
        if constexpr (std::is_same_v<U, CString>) text = arg.GetString();
        else if constexpr (std::is_same_v<U, std::u16string>) text = arg.c_str();
        else text = arg;
        owned = text ? SysAllocString(text) : nullptr;
        if (text && !owned) AfxThrowMemoryException();
        v.bstrVal = owned;
        return true;
      } else {
        return false;
      }
    case VT_DISPATCH: case VT_UNKNOWN:
      if constexpr (std::is_same_v<U, std::nullptr_t>) return v.punkVal = nullptr, true;
      else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<IUnknown, std::remove_cv_t<std::remove_pointer_t<U>>>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if (code == VT_DISPATCH && !std::is_base_of_v<IDispatch, P>) return false;
        if constexpr (std::is_base_of_v<IDispatch, P>) {
          if (code == VT_DISPATCH) return v.pdispVal = const_cast<P*>(arg), true;
        }
        v.punkVal = const_cast<P*>(arg);
        return true;
      } else {
        return false;
      }
    case VT_VARIANT:
      if constexpr (std::is_pointer_v<U> && std::is_base_of_v<VARIANT, std::remove_cv_t<std::remove_pointer_t<U>>>) {
        if (!arg) return false;
        v = *arg;  // a view of the caller's value: not freed here
        return true;
      } else if constexpr (std::is_base_of_v<VARIANT, U>) {
        v = arg;
        return true;
      } else {
        return false;
      }
    default:
      return false;
  }
}

// Stores the call's result (already of type vtRet, or any type for VT_VARIANT).
template <class R>
bool StoreResult(VARTYPE vtRet, VARIANT& result, R* pvRet) {
  using U = std::remove_cv_t<R>;
  if constexpr (std::is_base_of_v<VARIANT, U>) {
    if (vtRet != VT_VARIANT) return false;
    VariantClear(pvRet);
    *static_cast<VARIANT*>(pvRet) = result;
    VariantInit(&result);
    return true;
  } else if constexpr (std::is_same_v<U, CString>) {
    if (vtRet != VT_BSTR) return false;
    *pvRet = CString(result.bstrVal, static_cast<int>(SysStringLen(result.bstrVal)));
    return true;
  } else if constexpr (std::is_same_v<U, COleDateTime>) {
    if (vtRet != VT_DATE) return false;
    *pvRet = COleDateTime(result.date);
    return true;
  } else if constexpr (std::is_same_v<U, CY>) {
    if (vtRet != VT_CY) return false;
    *pvRet = result.cyVal;
    return true;
  } else if constexpr (std::is_same_v<U, bool>) {
    if (vtRet != VT_BOOL) return false;
    *pvRet = result.boolVal != VARIANT_FALSE;
    return true;
  } else if constexpr (std::is_integral_v<U>) {
    switch (vtRet) {
      case VT_BOOL: *pvRet = static_cast<U>(result.boolVal != VARIANT_FALSE); return true;
      case VT_I2: *pvRet = static_cast<U>(result.iVal); return true;
      case VT_I4: case VT_ERROR: *pvRet = static_cast<U>(result.lVal); return true;
      case VT_UI1: *pvRet = static_cast<U>(result.bVal); return true;
      case VT_UI2: *pvRet = static_cast<U>(result.uiVal); return true;
      case VT_UI4: *pvRet = static_cast<U>(result.ulVal); return true;
      case VT_I8: *pvRet = static_cast<U>(result.llVal); return true;
      default: return false;
    }
  } else if constexpr (std::is_floating_point_v<U>) {
    switch (vtRet) {
      case VT_R4: *pvRet = static_cast<U>(result.fltVal); return true;
      case VT_R8: case VT_DATE: *pvRet = static_cast<U>(result.dblVal); return true;
      default: return false;
    }
  } else if constexpr (std::is_same_v<U, IDispatch*>) {
    if (vtRet != VT_DISPATCH) return false;
    *pvRet = result.pdispVal;
    VariantInit(&result);
    return true;
  } else if constexpr (std::is_same_v<U, IUnknown*>) {
    if (vtRet != VT_UNKNOWN) return false;
    *pvRet = result.punkVal;
    VariantInit(&result);
    return true;
  } else {
    return false;
  }
}

// The class library's untyped store: sizes as on Windows.
void StoreUntypedResult(VARTYPE vtRet, VARIANT& result, void* pvRet);

}  // namespace gm::mfc

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE)
      : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}
  // Shares the other's object, with a reference of its own.
  COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
  ~COleDispatchDriver() { ReleaseDispatch(); }
  const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);

  // A new instance by CLSID, or by ProgID (or a braced CLSID text); on failure FALSE
  // with the status in pError.
  BOOL CreateDispatch(REFCLSID clsid, COleException* pError = nullptr);
  BOOL CreateDispatch(LPCWSTR lpszProgID, COleException* pError = nullptr);
  // Releases what the driver holds, then holds lpDispatch (released later when bAutoRelease).
  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();
  operator LPDISPATCH() { return m_lpDispatch; }

  template <class R, class... Args>
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, R* pvRet, const BYTE* pbParamInfo,
                    const Args&... args) {
    VARIANT result;
    VariantInit(&result);
    if (!Invoke(dwDispID, wFlags, vtRet, pvRet ? &result : nullptr, pbParamInfo, args...)) return;
    if (!pvRet || vtRet == VT_EMPTY) return;
    struct Guard {
      VARIANT& v;
      ~Guard() { VariantClear(&v); }
    } guard{result};
    if constexpr (std::is_void_v<R>) gm::mfc::StoreUntypedResult(vtRet, result, pvRet);
    else if (!gm::mfc::StoreResult(vtRet, result, pvRet)) gm::mfc::ThrowDispatchMismatch("result", 0, vtRet);
  }
  template <class... Args>
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, std::nullptr_t, const BYTE* pbParamInfo,
                    const Args&... args) {
    if (vtRet != VT_EMPTY) gm::mfc::ThrowDispatchMismatch("result", 0, vtRet);
    Invoke(dwDispID, wFlags, VT_EMPTY, nullptr, pbParamInfo, args...);
  }

  template <class R>
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, R* pvProp) const {
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
  }
  // A VT_DISPATCH value is put by reference (DISPATCH_PROPERTYPUTREF).
  template <class T>
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, const T& value) {
    const BYTE params[2] = {static_cast<BYTE>(vtProp), 0};
    InvokeHelper(dwDispID, vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                 params, value);
  }

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;

 private:
  // Packs the arguments and calls; false when there is no dispatch pointer.
  template <class... Args>
  bool Invoke(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, VARIANT* pResult, const BYTE* pbParamInfo,
              const Args&... args) {
    if (!m_lpDispatch) return InvokeCore(dwDispID, wFlags, vtRet, pResult, nullptr, 0);
    constexpr size_t n = sizeof...(Args);
    size_t codes = 0;
    while (pbParamInfo && pbParamInfo[codes]) ++codes;
    if (codes != n) gm::mfc::ThrowArgumentCount(n, codes);
    std::array<VARIANT, n + 1> vars{};
    std::array<BSTR, n + 1> owned{};
    struct Guard {
      std::array<BSTR, n + 1>& bstrs;
      ~Guard() {
        for (BSTR b : bstrs) SysFreeString(b);
      }
    } guard{owned};
    size_t i = 0;
    bool fits = true;
    int bad = -1;
    ((fits = fits && (gm::mfc::PackArgument(pbParamInfo[i], args, vars[i], owned[i]) || (bad = static_cast<int>(i), false)),
      ++i),
     ...);
    if (!fits) gm::mfc::ThrowDispatchMismatch("argument", bad + 1, pbParamInfo[bad]);
    return InvokeCore(dwDispID, wFlags, vtRet, pResult, vars.data(), static_cast<UINT>(n));
  }
  // args in the order of the parameter string; throws for a failed call.
  bool InvokeCore(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, VARIANT* pResult, VARIANT* args, UINT count);
};
