/*
 * Keeps the sinks advised on one event source and calls them when an event fires. Each entry owns
 * one reference, taken by QueryInterface in Advise and given back by Unadvise or Drop. Outside
 * code can call back in at any Invoke or Release, so the list is never walked while such a call
 * runs.
 */
#include "ConnectionPoint.h"

#include <cstdio>

namespace gm::xl {

STDMETHODIMP CConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CConnectionPoint::GetConnectionInterface(IID* pIID) {
  if (!pIID) return E_POINTER;
  *pIID = m_events;
  return S_OK;
}

STDMETHODIMP CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
  if (!ppCPC) return E_POINTER;
  *ppCPC = m_container;
  m_container->AddRef();
  return S_OK;
}

STDMETHODIMP CConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
  if (!pUnkSink || !pdwCookie) return E_POINTER;
  *pdwCookie = 0;
  IDispatch* sink = nullptr;
  if (FAILED(pUnkSink->QueryInterface(m_events, reinterpret_cast<void**>(&sink))) &&
      FAILED(pUnkSink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&sink))))
    return CONNECT_E_CANNOTCONNECT;
  *pdwCookie = m_nextCookie++;
  // Cookies start at 1, which leaves the 0 stored above to mean that no connection was made.
  m_sinks.emplace_back(*pdwCookie, sink);
  return S_OK;
}

STDMETHODIMP CConnectionPoint::Unadvise(DWORD dwCookie) {
  for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it)
    if (it->first == dwCookie) {
      IDispatch* sink = it->second;
      // The entry goes before the Release, which may destroy the sink and lead back into this
      // list, making the iterator invalid.
      m_sinks.erase(it);
      sink->Release();
      return S_OK;
    }
  return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP CConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
  if (ppEnum) *ppEnum = nullptr;
  std::fprintf(stderr, "gridmere excel: enumerating the connections of an event source is not implemented\n");
  return E_NOTIMPL;
}

void CConnectionPoint::Fire(DISPID id, VARIANT* args, UINT count) {
  // The sinks of this moment, each kept alive through its call (a handler may unadvise).
  std::vector<IDispatch*> sinks;
  for (const auto& [cookie, sink] : m_sinks) {
    sink->AddRef();
    sinks.push_back(sink);
  }
  for (IDispatch* sink : sinks) {
    DISPPARAMS params{args, nullptr, count, 0};
    // The result is ignored, so a failing sink does not stop the rest. The sinks share one args
    // array: what one writes through a by-reference argument, the next one sees.
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    sink->Release();
  }
}

void CConnectionPoint::Drop() {
  std::vector<std::pair<DWORD, IDispatch*>> sinks;
  // Swapping first leaves the list empty, so an Unadvise made during a Release finds nothing to
  // release twice.
  sinks.swap(m_sinks);
  for (const auto& [cookie, sink] : sinks) sink->Release();
}

}  // namespace gm::xl
