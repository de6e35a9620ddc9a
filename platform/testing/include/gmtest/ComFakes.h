// The tests' own COM objects and class factories, written without the ATL stand-in so
// that they try the platform's COM layer on its own (also inside test modules, which
// take this header without the rest of the test library).
#pragma once
#include <gm/ComUuid.h>
#include <objbase.h>

#include <atomic>
#include <tuple>
#include <type_traits>

namespace gmtest {

// IUnknown of an object with the interfaces given: QueryInterface answers IUnknown (and
// IDispatch, when the first interface is one) with the first interface, each interface
// by its IID, and what FindMore adds; the last Release deletes the object.
template <class... Interfaces>
class CComFake : public Interfaces... {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = Find(riid);
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG refs = --m_refs;
    if (!refs) delete this;
    return refs;
  }

 protected:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
  virtual ~CComFake() = default;
  // An interface the object answers for beyond those it derives from; null for none.
  virtual void* FindMore(REFIID) { return nullptr; }

 private:
  void* Find(REFIID riid) {
    if (IsEqualGUID(riid, IID_IUnknown)) return static_cast<First*>(this);
    if constexpr (std::is_base_of_v<IDispatch, First>)
      if (IsEqualGUID(riid, IID_IDispatch)) return static_cast<First*>(this);
    void* found = nullptr;
    ((found = found ? found : IsEqualGUID(riid, __uuidof(Interfaces)) ? static_cast<Interfaces*>(this) : nullptr), ...);
    return found ? found : FindMore(riid);
  }

  std::atomic<ULONG> m_refs{1};
};

// A dispatch object without type information: no names, no members unless it
// overrides GetIDsOfNames and Invoke.
template <class... Interfaces>
class CDispatchFake : public CComFake<Interfaces...> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

// A class factory for objects of T (made with new, handed out by the interface asked
// for), kept for the whole run as a static object of a module or a test: its references
// are counted, never deleting it.
template <class T>
class CFakeFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new T;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    lock ? ++m_locks : --m_locks;
    return S_OK;
  }
  // Whether anyone holds a reference or a server lock: what keeps a module in.
  bool InUse() const { return m_refs > 0 || m_locks > 0; }

 private:
  std::atomic<ULONG> m_refs{0};
  std::atomic<long> m_locks{0};
};

}  // namespace gmtest
