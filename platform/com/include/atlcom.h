// ATL's COM objects: the object root with its reference count and interface map,
// CComObject, coclasses with their class factory and creator, IDispatchImpl over a
// type library, and IDispEventSimpleImpl with the sink map of an event receiver.
#pragma once
#include <atlbase.h>

#include <cstdint>
#include <new>
#include <tuple>
#include <utility>

// ---- The interface map ----
// Each entry gives an interface of the object: its IID and the cast from the object
// (the class that declares the map) to that interface.
struct _ATL_INTMAP_ENTRY {
  const IID* piid;
  void* (*pfnCast)(void* pThis);
};

namespace gm::atl {

template <class Class, class Interface, class Via = Interface>
void* CastTo(void* pThis) {
  return static_cast<Interface*>(static_cast<Via*>(static_cast<Class*>(pThis)));
}

}  // namespace gm::atl

class CComObjectRootBase {
 public:
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}

  // The first entry answers IUnknown.
  static HRESULT WINAPI InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown)) {
      *ppvObject = pEntries->pfnCast(pThis);
    } else {
      for (const _ATL_INTMAP_ENTRY* entry = pEntries; entry->piid; ++entry) {
        if (IsEqualGUID(*entry->piid, iid)) {
          *ppvObject = entry->pfnCast(pThis);
          break;
        }
      }
    }
    if (!*ppvObject) return E_NOINTERFACE;
    static_cast<IUnknown*>(*ppvObject)->AddRef();
    return S_OK;
  }

  LONG m_dwRef = 0;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
 public:
  typedef ThreadModel _ThreadModel;
  ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
  ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
  void Lock() {}
  void Unlock() {}
};

#define BEGIN_COM_MAP(x)                                                                              \
 public:                                                                                              \
  typedef x _ComMapClass;                                                                             \
  HRESULT _InternalQueryInterface(REFIID iid, void** ppvObject) {                                     \
    return InternalQueryInterface(this, _GetEntries(), iid, ppvObject);                               \
  }                                                                                                   \
  static const _ATL_INTMAP_ENTRY* WINAPI _GetEntries() {                                              \
    static const _ATL_INTMAP_ENTRY _entries[] = {
#define COM_INTERFACE_ENTRY(x) {&__uuidof(x), &::gm::atl::CastTo<_ComMapClass, x>},
#define COM_INTERFACE_ENTRY_IID(iid, x) {&iid, &::gm::atl::CastTo<_ComMapClass, x>},
// The interface x reached through the base x2 (for an interface several bases share).
#define COM_INTERFACE_ENTRY2(x, x2) {&__uuidof(x), &::gm::atl::CastTo<_ComMapClass, x, x2>},
#define COM_INTERFACE_ENTRY2_IID(iid, x, x2) {&iid, &::gm::atl::CastTo<_ComMapClass, x, x2>},
#define END_COM_MAP()  \
  {nullptr, nullptr}}; \
  return _entries;     \
  }

// ---- Objects ----
// The object whose last reference ends it; it holds a lock on the module while it lives.
template <class Base>
class CComObject : public Base {
 public:
  typedef Base _BaseClass;
  explicit CComObject(void* = nullptr) {
    if (_pAtlModule) _pAtlModule->Lock();
  }
  virtual ~CComObject() {
    this->m_dwRef = -(INT32_MAX / 2);
    this->FinalRelease();
    if (_pAtlModule) _pAtlModule->Unlock();
  }
  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG l = this->InternalRelease();
    if (l == 0) delete this;
    return l;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** ppvObject) override { return this->_InternalQueryInterface(iid, ppvObject); }

  // A new object with no reference (the caller takes the first with AddRef or a query).
  static HRESULT WINAPI CreateInstance(CComObject<Base>** pp) {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    auto* p = new (std::nothrow) CComObject<Base>();
    if (!p) return E_OUTOFMEMORY;
    p->InternalAddRef();  // FinalConstruct may hand the object around
    HRESULT hr = p->FinalConstruct();
    p->InternalRelease();
    if (FAILED(hr)) {
      delete p;
      return hr;
    }
    *pp = p;
    return hr;
  }
};

// As CComObject, but without the module lock: class objects, which must not keep a
// server loaded by existing (LockServer does that).
template <class Base>
class CComObjectNoLock : public Base {
 public:
  explicit CComObjectNoLock(void* = nullptr) {}
  virtual ~CComObjectNoLock() {
    this->m_dwRef = -(INT32_MAX / 2);
    this->FinalRelease();
  }
  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG l = this->InternalRelease();
    if (l == 0) delete this;
    return l;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** ppvObject) override { return this->_InternalQueryInterface(iid, ppvObject); }
};

// Creates T1 and queries it; pv is the outer object (aggregation is not offered) or,
// for class objects, the creator of the instances.
template <class T1>
class CComCreator {
 public:
  static HRESULT WINAPI CreateInstance(void* pv, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    auto* p = new (std::nothrow) T1(pv);
    if (!p) return E_OUTOFMEMORY;
    p->InternalAddRef();
    HRESULT hr = p->FinalConstruct();
    if (SUCCEEDED(hr)) hr = p->QueryInterface(riid, ppv);
    // The query holds the object now; the creation's own reference goes.
    if (p->InternalRelease() == 0) delete p;
    return hr;
  }
};

template <class T1>
class CComCreatorNoAggregation {
 public:
  static HRESULT WINAPI CreateInstance(void* pv, REFIID riid, LPVOID* ppv) {
    if (ppv) *ppv = nullptr;
    if (pv) return CLASS_E_NOAGGREGATION;
    return CComCreator<T1>::CreateInstance(nullptr, riid, ppv);
  }
};

class ATL_NO_VTABLE CComClassFactory : public IClassFactory, public CComObjectRootEx<CComGlobalsThreadModel> {
 public:
  BEGIN_COM_MAP(CComClassFactory)
  COM_INTERFACE_ENTRY(IClassFactory)
  END_COM_MAP()

  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObj) override {
    if (!ppvObj) return E_POINTER;
    *ppvObj = nullptr;
    if (!m_pfnCreateInstance) return E_UNEXPECTED;
    if (pUnkOuter && !IsEqualGUID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    return m_pfnCreateInstance(pUnkOuter, riid, ppvObj);
  }
  STDMETHOD(LockServer)(BOOL fLock) override {
    if (_pAtlModule) fLock ? _pAtlModule->Lock() : _pAtlModule->Unlock();
    return S_OK;
  }
  void SetVoid(void* pv) { m_pfnCreateInstance = reinterpret_cast<_ATL_CREATORFUNC*>(pv); }

 protected:
  virtual ~CComClassFactory() = default;
  _ATL_CREATORFUNC* m_pfnCreateInstance = nullptr;
};

// The class object's creator: a factory that makes instances through pv.
template <class Factory>
class CComClassFactoryCreator {
 public:
  static HRESULT WINAPI CreateInstance(void* pv, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    auto* p = new (std::nothrow) CComObjectNoLock<Factory>();
    if (!p) return E_OUTOFMEMORY;
    p->SetVoid(pv);
    p->InternalAddRef();
    HRESULT hr = p->QueryInterface(riid, ppv);
    p->Release();
    return hr;
  }
};

#define DECLARE_CLASSFACTORY() typedef ::CComClassFactoryCreator<CComClassFactory> _ClassFactoryCreatorClass;
#define DECLARE_NOT_AGGREGATABLE(x) typedef ::CComCreatorNoAggregation<CComObject<x>> _CreatorClass;
#define DECLARE_PROTECT_FINAL_CONSTRUCT()
// The class registers itself with the module's registrar script resource x.
#define DECLARE_REGISTRY_RESOURCEID(x)                               \
  static HRESULT WINAPI UpdateRegistry(BOOL bRegister) {             \
    return _pAtlModule ? _pAtlModule->UpdateRegistryFromResource(x, bRegister) : E_UNEXPECTED; \
  }

template <class T, const CLSID* pclsid = nullptr>
class CComCoClass {
 public:
  DECLARE_CLASSFACTORY()
  DECLARE_NOT_AGGREGATABLE(T)
  static const CLSID& WINAPI GetObjectCLSID() { return *pclsid; }
};

#define BEGIN_OBJECT_MAP(x) static _ATL_OBJMAP_ENTRY x[] = {
#define OBJECT_ENTRY(clsid, class) \
  {&clsid, &class ::UpdateRegistry, &class ::_ClassFactoryCreatorClass::CreateInstance, &class ::_CreatorClass::CreateInstance, nullptr},
#define END_OBJECT_MAP() {nullptr, nullptr, nullptr, nullptr, nullptr}};

// ---- IDispatch over a type library ----
// GetIDsOfNames and Invoke go through the type information of *piid in the registered
// type library *plibid (version wMajor.wMinor).
template <class T, const IID* piid = &__uuidof(T), const GUID* plibid = nullptr, WORD wMajor = 1, WORD wMinor = 0>
class ATL_NO_VTABLE IDispatchImpl : public T {
 public:
  STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override {
    if (!pctinfo) return E_POINTER;
    *pctinfo = 1;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT itinfo, LCID lcid, ITypeInfo** pptinfo) override {
    return _tih.GetTypeInfo(itinfo, lcid, pptinfo);
  }
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid) override {
    return _tih.GetIDsOfNames(riid, rgszNames, cNames, lcid, rgdispid);
  }
  STDMETHOD(Invoke)(DISPID dispidMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pdispparams, VARIANT* pvarResult,
                    EXCEPINFO* pexcepinfo, UINT* puArgErr) override {
    return _tih.Invoke(static_cast<T*>(this), dispidMember, riid, lcid, wFlags, pdispparams, pvarResult, pexcepinfo, puArgErr);
  }

 protected:
  static inline CComTypeInfoHolder _tih{piid, plibid, wMajor, wMinor};
};

// ---- Event sinks ----
// The description of an event's parameters, as a sink map entry gives it.
#define _ATL_MAX_VARTYPES 8
struct _ATL_FUNC_INFO {
  CALLCONV cc;
  VARTYPE vtReturn;
  SHORT nParams;
  VARTYPE pVarTypes[_ATL_MAX_VARTYPES];
};

template <class T>
struct _ATL_EVENT_ENTRY {
  UINT nControlID;
  const IID* piid;
  DISPID dispid;
  HRESULT (*pfnCall)(T* pT, const _ATL_FUNC_INFO* pInfo, DISPPARAMS* pdispparams);
  const _ATL_FUNC_INFO* pInfo;
};

namespace gm::atl {

// One argument of an event, taken from its VARIANT as the handler's parameter type.
template <class A>
struct SinkArg;
template <>
struct SinkArg<IDispatch*> {
  IDispatch* value = nullptr;
  HRESULT From(VARIANT& v) {
    if (v.vt == VT_DISPATCH) value = v.pdispVal;
    else if (v.vt == (VT_DISPATCH | VT_BYREF) && v.ppdispVal) value = *v.ppdispVal;
    else if (v.vt != VT_EMPTY && v.vt != VT_NULL) return DISP_E_TYPEMISMATCH;
    return S_OK;
  }
  IDispatch* Get() const { return value; }
};
template <>
struct SinkArg<VARIANT_BOOL*> {
  VARIANT_BOOL* value = nullptr;
  HRESULT From(VARIANT& v) {
    if (v.vt != (VT_BOOL | VT_BYREF)) return DISP_E_TYPEMISMATCH;
    value = v.pboolVal;
    return S_OK;
  }
  VARIANT_BOOL* Get() const { return value; }
};
template <>
struct SinkArg<VARIANT*> {
  VARIANT* value = nullptr;
  HRESULT From(VARIANT& v) {
    value = &v;
    return S_OK;
  }
  VARIANT* Get() const { return value; }
};
// A value coerced to the parameter's automation type.
template <class A, VARTYPE vt, A VARIANT::*member>
struct CoercedSinkArg {
  A value{};
  HRESULT From(VARIANT& v) {
    VARIANT converted;
    VariantInit(&converted);
    HRESULT hr = VariantChangeType(&converted, &v, 0, vt);
    if (SUCCEEDED(hr)) value = converted.*member;
    return hr;
  }
  A Get() const { return value; }
};
template <>
struct SinkArg<LONG> : CoercedSinkArg<LONG, VT_I4, &VARIANT::lVal> {};
template <>
struct SinkArg<VARIANT_BOOL> : CoercedSinkArg<VARIANT_BOOL, VT_BOOL, &VARIANT::boolVal> {};
template <>
struct SinkArg<BSTR> {
  BSTR value = nullptr;
  HRESULT From(VARIANT& v) {
    if (v.vt == VT_BSTR) value = v.bstrVal;
    else if (v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    return S_OK;
  }
  BSTR Get() const { return value; }
};

template <class Fn>
struct SinkHandler;

// Calls a handler of the sink map with the event's arguments (given last first).
template <class T, class R, class... Args>
struct SinkHandler<R (T::*)(Args...)> {
  template <R (T::*Fn)(Args...)>
  static HRESULT Call(T* pT, const _ATL_FUNC_INFO* pInfo, DISPPARAMS* pdispparams) {
    constexpr UINT count = sizeof...(Args);
    UINT given = pdispparams ? pdispparams->cArgs : 0;
    if (given != count || (pInfo && pInfo->nParams != static_cast<SHORT>(count))) return DISP_E_BADPARAMCOUNT;
    std::tuple<SinkArg<std::decay_t<Args>>...> args;
    HRESULT hr = S_OK;
    Take(args, pdispparams, hr, std::index_sequence_for<Args...>{});
    if (FAILED(hr)) return hr;
    std::apply([pT](auto&... arg) { (pT->*Fn)(arg.Get()...); }, args);
    return S_OK;
  }

 private:
  template <class Tuple, size_t... I>
  static void Take(Tuple& args, DISPPARAMS* p, HRESULT& hr, std::index_sequence<I...>) {
    ((hr = SUCCEEDED(hr) ? std::get<I>(args).From(p->rgvarg[p->cArgs - 1 - I]) : hr), ...);
  }
};

template <class T, auto Fn>
HRESULT SinkCall(T* pT, const _ATL_FUNC_INFO* pInfo, DISPPARAMS* pdispparams) {
  return SinkHandler<decltype(Fn)>::template Call<Fn>(pT, pInfo, pdispparams);
}

// The sink object that an event source calls: a dispatch interface of its own that
// hands each event to the owner's sink map. Like ATL's sinks it does not count
// references: the owner unadvises before it goes.
class CDispEventSink final : public IDispatch {
 public:
  using Handler = HRESULT (*)(void* owner, UINT nID, const IID& iid, DISPID dispid, DISPPARAMS* pdispparams);
  CDispEventSink(void* owner, UINT nID, const IID& iid, Handler handler)
      : m_owner(owner), m_nID(nID), m_iid(iid), m_handler(handler) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, m_iid)) {
      *ppv = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Events the sink map does not name are accepted and ignored, as ATL's sinks do.
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* pdispparams, VARIANT*, EXCEPINFO*, UINT*) override {
    return m_handler(m_owner, m_nID, m_iid, dispid, pdispparams);
  }

  const IID& EventIid() const { return m_iid; }
  void SetEventIid(const IID& iid) { m_iid = iid; }

 private:
  void* m_owner;
  UINT m_nID;
  IID m_iid;
  Handler m_handler;
};

// Advises (or unadvises) a sink on an event source's connection point for iid.
HRESULT AdviseSink(IUnknown* pSource, const IID& iid, IUnknown* pSink, DWORD* pdwCookie);
HRESULT UnadviseSink(IUnknown* pSource, const IID& iid, DWORD dwCookie);

}  // namespace gm::atl

// An event receiver for the events *pdiid of one source; T's sink map names the
// handlers of control nID. The handlers take the event's parameters in order.
template <UINT nID, class T, const IID* pdiid>
class ATL_NO_VTABLE IDispEventSimpleImpl {
 public:
  IDispEventSimpleImpl() : m_sink(this, nID, *pdiid, &Dispatch) {}
  virtual ~IDispEventSimpleImpl() = default;
  IDispEventSimpleImpl(const IDispEventSimpleImpl&) = delete;
  IDispEventSimpleImpl& operator=(const IDispEventSimpleImpl&) = delete;

  HRESULT DispEventAdvise(IUnknown* pUnk, const IID* piid = pdiid) {
    if (!piid) return E_INVALIDARG;
    if (m_dwEventCookie != kNoCookie) return CONNECT_E_ADVISELIMIT;
    m_sink.SetEventIid(*piid);
    DWORD cookie = 0;
    HRESULT hr = gm::atl::AdviseSink(pUnk, *piid, &m_sink, &cookie);
    if (SUCCEEDED(hr)) m_dwEventCookie = cookie;
    return hr;
  }
  HRESULT DispEventUnadvise(IUnknown* pUnk, const IID* piid = pdiid) {
    if (!piid) return E_INVALIDARG;
    if (m_dwEventCookie == kNoCookie) return CONNECT_E_NOCONNECTION;
    HRESULT hr = gm::atl::UnadviseSink(pUnk, *piid, m_dwEventCookie);
    if (SUCCEEDED(hr)) m_dwEventCookie = kNoCookie;
    return hr;
  }
  bool IsAdvised() const { return m_dwEventCookie != kNoCookie; }

  static constexpr DWORD kNoCookie = 0xFEFEFEFE;
  DWORD m_dwEventCookie = kNoCookie;

 private:
  static HRESULT Dispatch(void* owner, UINT id, const IID& iid, DISPID dispid, DISPPARAMS* pdispparams) {
    T* pT = static_cast<T*>(static_cast<IDispEventSimpleImpl*>(owner));
    for (const _ATL_EVENT_ENTRY<T>* entry = T::_GetSinkMap(); entry->piid; ++entry)
      if (entry->nControlID == id && entry->dispid == dispid && IsEqualGUID(*entry->piid, iid))
        return entry->pfnCall(pT, entry->pInfo, pdispparams);
    return S_OK;
  }

  gm::atl::CDispEventSink m_sink;
};

// The sink map: SINK_ENTRY_INFO(control id, event IID, DISPID, handler name, parameter info).
#define BEGIN_SINK_MAP(_class)                                           \
  typedef _class _atl_event_classtype;                                   \
  static const _ATL_EVENT_ENTRY<_class>* _GetSinkMap() {                 \
    static const _ATL_EVENT_ENTRY<_class> map[] = {
#define SINK_ENTRY_INFO(id, iid, dispid, fn, info) \
  {id, &iid, dispid, &::gm::atl::SinkCall<_atl_event_classtype, &_atl_event_classtype::fn>, info},
#define END_SINK_MAP()                \
  {0, nullptr, 0, nullptr, nullptr}}; \
  return map;                         \
  }
