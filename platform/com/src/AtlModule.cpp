// ATL's module over its object map, the sinks' connection to event sources, and the
// type information behind IDispatchImpl.
#include <atlcom.h>

#include <cstdio>

// The map is kept by pointer, not copied, so it must stay alive and writable until Term. A null
// plibid leaves m_libid as it was.
HRESULT CComModule::Init(_ATL_OBJMAP_ENTRY* p, HINSTANCE h, const GUID* plibid) {
  m_pObjMap = p;
  m_hInst = h;
  if (plibid) m_libid = *plibid;
  return S_OK;
}

void CComModule::Term() {
  if (!m_pObjMap) return;
  // An entry with a null pclsid ends the map; each walk here relies on that terminator.
  for (_ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry->pclsid; ++entry) {
    if (entry->pCF) entry->pCF->Release();
    // Cleared so that a later Init over the same map builds a new factory rather than using the
    // released one.
    entry->pCF = nullptr;
  }
  m_pObjMap = nullptr;
}

// Finds the class by its id and creates its factory on the first request. The entry keeps that
// first reference until Term, and the caller gets a separate one from QueryInterface, so releasing
// the result does not end the cached factory.
HRESULT CComModule::GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!m_pObjMap) return CLASS_E_CLASSNOTAVAILABLE;
  for (_ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry->pclsid; ++entry) {
    if (!IsEqualGUID(*entry->pclsid, rclsid)) continue;
    if (!entry->pCF) {
      HRESULT hr = entry->pfnGetClassObject(reinterpret_cast<void*>(entry->pfnCreateInstance), IID_IUnknown,
                                            reinterpret_cast<void**>(&entry->pCF));
      if (FAILED(hr)) return hr;
    }
    return entry->pCF->QueryInterface(riid, ppv);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// A null pCLSID means every class in the map. The walk stops at the first failure, leaving the
// entries before it updated and the type library untouched. An id that matches no entry is not an
// error.
HRESULT CComModule::UpdateServer(BOOL bRegister, BOOL bTypeLib, const CLSID* pCLSID) {
  if (!m_pObjMap) return E_UNEXPECTED;
  for (_ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry->pclsid; ++entry) {
    if (pCLSID && !IsEqualGUID(*pCLSID, *entry->pclsid)) continue;
    HRESULT hr = entry->pfnUpdateRegistry(bRegister);
    if (FAILED(hr)) return hr;
  }
  return bTypeLib ? gm::atl::RegisterModuleTypeLib(m_hInst, bRegister) : S_OK;
}

namespace gm::atl {

// Goes from the source to its container, then to the point for iid, and connects the sink there.
// The caller must keep the cookie together with the same source and iid, as UnadviseSink looks the
// point up again from them.
HRESULT AdviseSink(IUnknown* pSource, const IID& iid, IUnknown* pSink, DWORD* pdwCookie) {
  if (!pSource || !pSink || !pdwCookie) return E_POINTER;
  IConnectionPointContainer* container = nullptr;
  HRESULT hr = pSource->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (FAILED(hr)) return hr;
  IConnectionPoint* point = nullptr;
  hr = container->FindConnectionPoint(iid, &point);
  // Released before hr is tested, so the failing path drops the container as well.
  container->Release();
  if (FAILED(hr)) return hr;
  hr = point->Advise(pSink, pdwCookie);
  point->Release();
  return hr;
}

HRESULT UnadviseSink(IUnknown* pSource, const IID& iid, DWORD dwCookie) {
  if (!pSource) return E_POINTER;
  IConnectionPointContainer* container = nullptr;
  HRESULT hr = pSource->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (FAILED(hr)) return hr;
  IConnectionPoint* point = nullptr;
  hr = container->FindConnectionPoint(iid, &point);
  container->Release();
  if (FAILED(hr)) return hr;
  hr = point->Unadvise(dwCookie);
  point->Release();
  return hr;
}

}  // namespace gm::atl

CComTypeInfoHolder::~CComTypeInfoHolder() {
  if (ITypeInfo* info = m_pInfo.exchange(nullptr)) info->Release();
}

// Gives the caller a counted reference to the type information, loading it from the registered
// library on first use. The lcid matters only for that load; once an info is held, later calls get
// it whatever locale they name.
HRESULT CComTypeInfoHolder::GetTI(LCID lcid, ITypeInfo** ppInfo) {
  if (!ppInfo) return E_POINTER;
  *ppInfo = nullptr;
  if (ITypeInfo* info = m_pInfo.load()) {
    info->AddRef();
    *ppInfo = info;
    return S_OK;
  }
  // Without both ids there is nothing to look up.
  if (!m_plibid || !m_pguid) return E_UNEXPECTED;
  ITypeLib* library = nullptr;
  HRESULT hr = LoadRegTypeLib(*m_plibid, m_wMajor, m_wMinor, lcid, &library);
  if (FAILED(hr)) return hr;
  ITypeInfo* info = nullptr;
  hr = library->GetTypeInfoOfGuid(*m_pguid, &info);
  // The type information keeps its library alive by itself, so this reference is no longer needed.
  library->Release();
  if (FAILED(hr)) return hr;
  ITypeInfo* expected = nullptr;
  // Threads may load at the same time, but only the first to get here stores its pointer. If two
  // arrive, the second finds the field set, adds no reference and returns its own info, which then
  // belongs to its caller alone.
  if (m_pInfo.compare_exchange_strong(expected, info)) {
    info->AddRef();  // the holder's own reference
  }
  *ppInfo = info;
  return S_OK;
}

HRESULT CComTypeInfoHolder::GetTypeInfo(UINT itinfo, LCID lcid, ITypeInfo** pptinfo) {
  if (!pptinfo) return E_POINTER;
  *pptinfo = nullptr;
  // A dispatch object describes itself by a single type information, at index 0.
  if (itinfo != 0) return DISP_E_BADINDEX;
  return GetTI(lcid, pptinfo);
}

HRESULT CComTypeInfoHolder::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid) {
  ITypeInfo* info = nullptr;
  HRESULT hr = GetTI(lcid, &info);
  if (FAILED(hr)) return hr;
  hr = info->GetIDsOfNames(rgszNames, cNames, rgdispid);
  info->Release();
  return hr;
}

HRESULT CComTypeInfoHolder::Invoke(IDispatch* p, DISPID dispidMember, REFIID riid, LCID lcid, WORD wFlags,
                                   DISPPARAMS* pdispparams, VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr) {
  // The riid of Invoke is reserved and must be IID_NULL; it does not choose an interface.
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* info = nullptr;
  HRESULT hr = GetTI(lcid, &info);
  if (FAILED(hr)) return hr;
  // The call is made on p through the described interface, so p must be the interface that m_pguid
  // names. The info is released afterwards whether or not the call succeeded.
  hr = info->Invoke(p, dispidMember, wFlags, pdispparams, pvarResult, pexcepinfo, puArgErr);
  info->Release();
  return hr;
}
