// One event source of an object: sinks advise on it (asked for the event interface,
// else IDispatch) and are called through IDispatch::Invoke. It lives inside its
// object and counts references on it.
#pragma once
#include <ocidl.h>
#include <olectl.h>

#include <vector>

namespace gm::xl {

class CConnectionPoint final : public IConnectionPoint {
 public:
  CConnectionPoint(IConnectionPointContainer* container, REFIID events) : m_container(container), m_events(events) {}
  ~CConnectionPoint() { Drop(); }
  CConnectionPoint(const CConnectionPoint&) = delete;
  CConnectionPoint& operator=(const CConnectionPoint&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return m_container->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return m_container->Release(); }
  STDMETHODIMP GetConnectionInterface(IID* pIID) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
  STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
  STDMETHODIMP Unadvise(DWORD dwCookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

  REFIID Events() const { return m_events; }
  bool HasSinks() const { return !m_sinks.empty(); }
  // Calls the member on every sink advised now (arguments last first, as Invoke takes them).
  void Fire(DISPID id, VARIANT* args, UINT count);
  // Lets go of every sink (the source goes away).
  void Drop();

 private:
  IConnectionPointContainer* m_container;
  IID m_events;
  std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
  DWORD m_nextCookie = 1;
};

}  // namespace gm::xl
