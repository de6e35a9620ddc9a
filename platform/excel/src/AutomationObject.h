// The base of the stand-in's automation objects: reference counting, QueryInterface
// for the object's interface (and IDispatch, IUnknown, ISupportErrorInfo), and the
// dispatch face from the interface's table. Failures are reported as Excel reports
// them: an error object with Excel's text and the HRESULT (see Fail).
#pragma once
#include "DispatchBinder.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace gm::xl {

// Excel's code for an error that its text describes (Application-defined or object-defined error).
constexpr HRESULT kExcelError = static_cast<HRESULT>(0x800A03EC);

// Sets the thread's error object (source "Microsoft Excel") and returns hr.
HRESULT Fail(HRESULT hr, const std::u16string& description);
// Excel's texts for the common failures.
HRESULT FailMethod(const char16_t* member, const char16_t* object);    // Method 'X' of object 'Y' failed
HRESULT FailProperty(const char16_t* verb, const char16_t* property, const char16_t* object);  // Unable to get the X property of the Y class
// A call on an object of an Excel that was quit, or of a workbook that was closed.
HRESULT FailDisconnected();
// Puts a new reference of an object into an out pointer.
template <class I, class T>
HRESULT Give(T* object, I** out) {
  if (!out) return E_POINTER;
  *out = object;
  if (object) object->AddRef();
  return S_OK;
}

template <class Interface, class... More>
class CAutomationObject : public Interface, public ISupportErrorInfo, public More... {
 public:
  CAutomationObject(const CAutomationObject&) = delete;
  CAutomationObject& operator=(const CAutomationObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(Interface))
      *ppv = static_cast<Interface*>(this);
    else if (riid == IID_ISupportErrorInfo)
      *ppv = static_cast<ISupportErrorInfo*>(this);
    else
      *ppv = QueryMore(riid);
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }

  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    if (!pctinfo) return E_INVALIDARG;
    *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo) *ppTInfo = nullptr;
    std::fprintf(stderr, "gridmere excel: %s has no type information\n", ObjectName());
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
    return DispatchTableOf<Interface>().GetIDsOfNames(rgszNames, cNames, rgDispId);
  }
  STDMETHODIMP Invoke(DISPID dispIdMember, REFIID, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
    AddRef();  // the object stays while its member runs, even if the call releases the last outside reference
    HRESULT hr = DispatchTableOf<Interface>().Invoke(static_cast<Interface*>(this), ObjectName(), dispIdMember, wFlags,
                                                     lcid, pDispParams, pVarResult, pExcepInfo, puArgErr);
    Release();
    return hr;
  }

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == __uuidof(Interface) || SupportsMore(riid) ? S_OK : S_FALSE;
  }

 protected:
  CAutomationObject() = default;
  virtual ~CAutomationObject() = default;

  // The object's name in messages ("Range").
  virtual const char* ObjectName() const = 0;
  // Interfaces besides the object's own (its bases, connection points).
  virtual void* QueryMore(REFIID) { return nullptr; }
  virtual bool SupportsMore(REFIID) const { return false; }

 private:
  std::atomic<ULONG> m_refs{1};
};

// A counted reference to one of the stand-in's own objects.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Takes over a new object's first reference.
  static Ref Adopt(T* object) {
    Ref ref;
    ref.m_object = object;
    return ref;
  }
  explicit Ref(T* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  Ref(const Ref& other) : Ref(other.m_object) {}
  Ref(Ref&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
  ~Ref() { Reset(); }
  Ref& operator=(Ref other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  void Reset() {
    T* object = m_object;
    m_object = nullptr;
    if (object) object->Release();
  }
  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  bool operator==(const Ref& other) const { return m_object == other.m_object; }
  // Hands the reference to an out pointer of one of the object's interfaces.
  template <class I>
  HRESULT CopyTo(I** out) const {
    return Give<I>(m_object, out);
  }

 private:
  T* m_object = nullptr;
};

// A new object with its first reference.
template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace gm::xl
