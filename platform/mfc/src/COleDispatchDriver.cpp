/*
 * Calls automation objects through IDispatch. A driver holds one interface pointer, created from a
 * class or attached, and m_bAutoRelease tells whether it gives up a reference on release.
 * InvokeCore arranges the arguments, makes the call, turns failures into exceptions and converts
 * the result to the requested type; StoreUntypedResult can then move such a result into a plain
 * C++ variable.
 */
#include <afxdisp.h>
#include <gm/Utf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gm::mfc {

void ThrowDispatchMismatch(const char* what, int index, unsigned code) {
  std::fprintf(stderr, "gridmere mfc: InvokeHelper: %s %d does not fit the type code 0x%02X\n", what, index, code);
  AfxThrowOleException(DISP_E_TYPEMISMATCH);
}

void ThrowArgumentCount(size_t arguments, size_t codes) {
  std::fprintf(stderr, "gridmere mfc: InvokeHelper: %zu arguments for a parameter string of %zu codes\n", arguments, codes);
  AfxThrowOleException(E_INVALIDARG);
}

// pvRet must point to the C++ type that goes with vtRet, such as CString for VT_BSTR, since the
// casts cannot check it. result must already have that type.
void StoreUntypedResult(VARTYPE vtRet, VARIANT& result, void* pvRet) {
  switch (vtRet) {
    case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_I2: *static_cast<SHORT*>(pvRet) = result.iVal; break;
    case VT_I4: case VT_ERROR: *static_cast<LONG*>(pvRet) = result.lVal; break;
    case VT_R4: *static_cast<FLOAT*>(pvRet) = result.fltVal; break;
    case VT_R8: case VT_DATE: *static_cast<DOUBLE*>(pvRet) = result.dblVal; break;
    case VT_CY: *static_cast<CY*>(pvRet) = result.cyVal; break;
    // VARIANT_TRUE is -1 in 16 bits; the comparison turns it into a BOOL of 1.
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE; break;
    // The text is copied, so result still owns its BSTR and has to be cleared by the caller.
    case VT_BSTR: *static_cast<CString*>(pvRet) = CString(result.bstrVal, static_cast<int>(SysStringLen(result.bstrVal))); break;
    case VT_DISPATCH: case VT_UNKNOWN:
      *static_cast<IUnknown**>(pvRet) = result.punkVal;
      // The reference now belongs to the receiver; emptying result without a release keeps a later
      // clear from dropping it.
      VariantInit(&result);
      break;
    case VT_VARIANT: {
      auto* target = static_cast<VARIANT*>(pvRet);
      // The old content is released, so the target must be an initialised VARIANT.
      VariantClear(target);
      *target = result;
      VariantInit(&result);
      break;
    }
    default: ThrowDispatchMismatch("result", 0, vtRet);
  }
}

}  // namespace gm::mfc

// The copy takes its own reference and releases it, even when the source merely borrows the
// pointer.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc) {
  if (this != &dispatchSrc) {
    LPDISPATCH shared = dispatchSrc.m_lpDispatch;
    // Referenced before the old pointer is released: both drivers may hold the same interface, and
    // releasing first could destroy it.
    if (shared) shared->AddRef();
    ReleaseDispatch();
    m_lpDispatch = shared;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError) {
  ReleaseDispatch();
  IUnknown* unknown = nullptr;
  SCODE sc = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  if (SUCCEEDED(sc)) {
    sc = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_lpDispatch));
    // The first pointer is dropped whether or not the object supports IDispatch; on success the
    // reference from QueryInterface remains.
    unknown->Release();
  }
  if (FAILED(sc)) {
    m_lpDispatch = nullptr;
    if (pError) pError->m_sc = sc;
    return FALSE;
  }
  m_bAutoRelease = TRUE;
  return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCWSTR lpszProgID, COleException* pError) {
  CLSID clsid;
  SCODE sc = lpszProgID ? CLSIDFromString(lpszProgID, &clsid) : E_INVALIDARG;
  if (FAILED(sc)) {
    if (pError) pError->m_sc = sc;
    // Returns before anything is released, so a failed lookup keeps the current interface, unlike
    // a failure in the CLSID overload.
    return FALSE;
  }
  return CreateDispatch(clsid, pError);
}

// Adds no reference: with bAutoRelease TRUE the driver takes over the caller's.
void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH lpDispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return lpDispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (!m_lpDispatch) return;
  LPDISPATCH lpDispatch = m_lpDispatch;
  // Cleared before the release, so code that runs during Release finds the driver empty.
  m_lpDispatch = nullptr;
  if (m_bAutoRelease) lpDispatch->Release();
}

// A missing interface gives false, while a failed call throws. The caller keeps ownership of args.
bool COleDispatchDriver::InvokeCore(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, VARIANT* pResult, VARIANT* args,
                                    UINT count) {
  if (!m_lpDispatch) {
    TRACE(_T("Warning: attempt to call Invoke with NULL m_lpDispatch!\n"));
    return false;
  }
  // IDispatch takes the arguments last first.
  std::vector<VARIANT> reversed(args, args + count);
  // The elements are bitwise copies sharing strings and pointers with args, so they must not be
  // cleared here.
  std::reverse(reversed.begin(), reversed.end());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, count, 0};
  // A property put has to name its new value DISPID_PROPERTYPUT. The value is the last argument,
  // so after the reversal it stands first, where the one named argument is expected.
  if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.cNamedArgs = 1;
    params.rgdispidNamedArgs = &named;
  }
  EXCEPINFO info{};
  UINT argError = 0;
  VARIANT result;
  VariantInit(&result);
  SCODE sc = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params, vtRet != VT_EMPTY ? &result : nullptr, &info,
                                  &argError);
  if (FAILED(sc)) {
    VariantClear(&result);
    // info is filled only for DISP_E_EXCEPTION; other failures have just their code to report.
    if (sc != DISP_E_EXCEPTION) AfxThrowOleException(sc);
    // The server may put off filling in the details, so this must run before the strings are read.
    if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
    auto* exception = new COleDispatchException(nullptr, 0, info.wCode);
    exception->m_strSource = CString(info.bstrSource, static_cast<int>(SysStringLen(info.bstrSource)));
    exception->m_strDescription = CString(info.bstrDescription, static_cast<int>(SysStringLen(info.bstrDescription)));
    exception->m_strHelpFile = CString(info.bstrHelpFile, static_cast<int>(SysStringLen(info.bstrHelpFile)));
    exception->m_dwHelpContext = info.dwHelpContext;
    exception->m_scError = info.scode;
    // The strings belong to the caller of Invoke; they are freed after copying and before the
    // throw leaves.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    throw exception;
  }
  if (vtRet == VT_EMPTY) return true;
  if (vtRet != VT_VARIANT && result.vt != vtRet) {
    // Servers may answer with another type, for instance VT_I2 where VT_I4 was asked for, so the
    // result is converted in place.
    sc = VariantChangeType(&result, &result, 0, vtRet);
    if (FAILED(sc)) {
      VariantClear(&result);
      AfxThrowOleException(sc);
    }
  }
  // Ownership moves to pResult, whose old content is overwritten without being cleared, so it
  // should hold nothing.
  if (pResult) *pResult = result;
  else VariantClear(&result);
  return true;
}
