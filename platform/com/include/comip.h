// Compiler COM support: _com_ptr_t, the smart pointer over one interface. It releases
// what it holds, asks other interfaces for its own with QueryInterface (an object
// without it gives a null pointer; other failures throw _com_error), and throws
// _com_error(E_POINTER) when a null pointer is used.
#pragma once
#include <comutil.h>
#include <gm/ComUuid.h>
#include <objbase.h>

#include <cstddef>
#include <memory>
#include <type_traits>

// Binds an interface to its IID at compile time and builds on that pair a pointer that owns one
// reference. A source of the same type is just counted or moved, while other interface types and
// VARIANTs are queried for this IID. The private _AddRef and _Release accept null, but the public
// AddRef and Release and the dereferencing operators throw on it. CreateInstance and
// QueryInterface report failure by HRESULT, so their callers must check the result.
template <class _Interface, const IID* _IID>
class _com_IIID {
 public:
  typedef _Interface Interface;
  static const IID& GetIID() noexcept { return *_IID; }
};

template <class _IIID>
class _com_ptr_t {
 public:
  typedef typename _IIID::Interface Interface;

  static const IID& GetIID() noexcept { return _IIID::GetIID(); }

  _com_ptr_t() noexcept = default;
  _com_ptr_t(std::nullptr_t) noexcept {}
  // Takes a reference of its own.
  _com_ptr_t(Interface* pInterface) noexcept : m_pInterface(pInterface) { _AddRef(); }
  // fAddRef false takes over the caller's reference.
  _com_ptr_t(Interface* pInterface, bool fAddRef) noexcept : m_pInterface(pInterface) {
    if (fAddRef) _AddRef();
  }
  _com_ptr_t(const _com_ptr_t& cp) noexcept : m_pInterface(cp.m_pInterface) { _AddRef(); }
  // Moves the reference across, so the count does not change and cp is left null.
  _com_ptr_t(_com_ptr_t&& cp) noexcept : m_pInterface(cp.m_pInterface) { cp.m_pInterface = nullptr; }
  // Another interface (or a smart pointer to one) is asked for this one.
  template <class _OtherIIID>
  _com_ptr_t(const _com_ptr_t<_OtherIIID>& p) {
    _QueryFrom(p.GetInterfacePtr());
  }
  // The condition leaves Interface* to the counting constructor above and admits only types
  // derived from IUnknown, since _QueryFrom needs their QueryInterface.
  template <class _Other, class = std::enable_if_t<!std::is_same_v<_Other, Interface> && std::is_base_of_v<IUnknown, _Other>>>
  _com_ptr_t(_Other* p) {
    _QueryFrom(p);
  }
  // An object in a VARIANT (VT_DISPATCH or VT_UNKNOWN, also by reference).
  _com_ptr_t(const _variant_t& varSrc) { _QueryFromVariant(varSrc); }
  // A new instance of a class (by CLSID or ProgID); throws _com_error on failure.
  explicit _com_ptr_t(const CLSID& clsid, IUnknown* pOuter = nullptr, DWORD dwClsContext = CLSCTX_ALL) {
    HRESULT hr = CreateInstance(clsid, pOuter, dwClsContext);
    // A class without this interface leaves the pointer null and does not throw, so the caller
    // must test the pointer after construction.
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  explicit _com_ptr_t(LPCWSTR clsidString, IUnknown* pOuter = nullptr, DWORD dwClsContext = CLSCTX_ALL) {
    HRESULT hr = CreateInstance(clsidString, pOuter, dwClsContext);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  ~_com_ptr_t() noexcept { _Release(); }

  _com_ptr_t& operator=(Interface* pInterface) noexcept {
    if (pInterface != m_pInterface) {
      // The new reference is taken before the old one is released, because ending the old object
      // may drop the last other reference to the new one.
      Interface* old = m_pInterface;
      m_pInterface = pInterface;
      _AddRef();
      if (old) old->Release();
    }
    return *this;
  }
  _com_ptr_t& operator=(const _com_ptr_t& cp) noexcept { return *this = cp.m_pInterface; }
  _com_ptr_t& operator=(_com_ptr_t&& cp) noexcept {
    // Without this test a move onto itself would release the reference and then store null.
    if (this != std::addressof(cp)) {
      _Release();
      m_pInterface = cp.m_pInterface;
      cp.m_pInterface = nullptr;
    }
    return *this;
  }
  _com_ptr_t& operator=(std::nullptr_t) noexcept {
    _Release();
    return *this;
  }
  template <class _OtherIIID>
  _com_ptr_t& operator=(const _com_ptr_t<_OtherIIID>& p) {
    // The query fills a temporary, so an exception leaves the current pointer as it was. A source
    // without the interface gives null, which then replaces the held pointer.
    _com_ptr_t other(p);
    return *this = std::move(other);
  }
  template <class _Other, class = std::enable_if_t<!std::is_same_v<_Other, Interface> && std::is_base_of_v<IUnknown, _Other>>>
  _com_ptr_t& operator=(_Other* p) {
    _com_ptr_t other(p);
    return *this = std::move(other);
  }
  _com_ptr_t& operator=(const _variant_t& varSrc) {
    _com_ptr_t other(varSrc);
    return *this = std::move(other);
  }

  // Takes over a reference without adding one (or adds one when fAddRef).
  void Attach(Interface* pInterface, bool fAddRef = false) noexcept {
    _Release();
    m_pInterface = pInterface;
    if (fAddRef) _AddRef();
  }
  // The caller becomes the owner of the reference and has to release it.
  Interface* Detach() noexcept {
    Interface* p = m_pInterface;
    m_pInterface = nullptr;
    return p;
  }
  void AddRef() {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    m_pInterface->AddRef();
  }
  // Also empties the pointer, so a second call throws E_POINTER and the destructor releases
  // nothing.
  void Release() {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    m_pInterface->Release();
    m_pInterface = nullptr;
  }

  Interface* GetInterfacePtr() const noexcept { return m_pInterface; }
  // Exposes the member itself: a write through it neither releases the old interface nor counts
  // the new one.
  Interface*& GetInterfacePtr() noexcept { return m_pInterface; }
  // The result is borrowed, with no reference added, and must not outlive its holder unless the
  // caller adds one.
  operator Interface*() const noexcept { return m_pInterface; }
  Interface& operator*() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return *m_pInterface;
  }
  // For out parameters: releases what is held and gives the address to store into.
  Interface** operator&() noexcept {
    // The callee overwrites the slot without releasing its old value, which would leak a held
    // reference. Taking the address therefore empties the pointer, even if nothing is stored
    // afterwards.
    _Release();
    return &m_pInterface;
  }
  Interface* operator->() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return m_pInterface;
  }
  explicit operator bool() const noexcept { return m_pInterface != nullptr; }
  bool operator!() const noexcept { return m_pInterface == nullptr; }

  // Identity comparison (through IUnknown, as COM defines object identity).
  template <class _Other>
  bool operator==(_Other* p) const {
    return _CompareUnknown(p) == 0;
  }
  template <class _OtherIIID>
  bool operator==(const _com_ptr_t<_OtherIIID>& p) const {
    return _CompareUnknown(p.GetInterfacePtr()) == 0;
  }
  bool operator==(std::nullptr_t) const noexcept { return m_pInterface == nullptr; }

  HRESULT CreateInstance(const CLSID& rclsid, IUnknown* pOuter = nullptr, DWORD dwClsContext = CLSCTX_ALL) noexcept {
    _Release();
    return CoCreateInstance(rclsid, pOuter, dwClsContext, GetIID(), reinterpret_cast<void**>(&m_pInterface));
  }
  // A braced CLSID or a ProgID.
  HRESULT CreateInstance(LPCWSTR clsidString, IUnknown* pOuter = nullptr, DWORD dwClsContext = CLSCTX_ALL) noexcept {
    if (!clsidString) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = clsidString[0] == u'{' ? CLSIDFromString(clsidString, &clsid) : CLSIDFromProgID(clsidString, &clsid);
    // Text that names no class returns here with the held pointer untouched; the CLSID overload
    // releases it before it tries to create.
    if (FAILED(hr)) return hr;
    return CreateInstance(clsid, pOuter, dwClsContext);
  }
  template <class _InterfaceType>
  HRESULT QueryInterface(const IID& iid, _InterfaceType*& p) noexcept {
    if (!m_pInterface) return E_POINTER;
    // On success p carries a reference of its own that the caller releases; whatever p held before
    // is overwritten without a release.
    return m_pInterface->QueryInterface(iid, reinterpret_cast<void**>(&p));
  }
  template <class _InterfaceType>
  HRESULT QueryInterface(const IID& iid, _InterfaceType** p) noexcept {
    return QueryInterface(iid, *p);
  }

 private:
  void _AddRef() noexcept {
    if (m_pInterface) m_pInterface->AddRef();
  }
  void _Release() noexcept {
    if (m_pInterface) {
      Interface* p = m_pInterface;
      // Cleared before the call, because Release can run a destructor that reaches this pointer
      // again and must then find it null.
      m_pInterface = nullptr;
      p->Release();
    }
  }
  template <class _Other>
  void _QueryFrom(_Other* p) {
    // The member must be null on entry, as the query writes over it; the constructors that call
    // this meet that. A null source simply leaves it null.
    if (!p) return;
    HRESULT hr = p->QueryInterface(GetIID(), reinterpret_cast<void**>(&m_pInterface));
    if (FAILED(hr)) {
      m_pInterface = nullptr;
      if (hr != E_NOINTERFACE) _com_issue_error(hr);
    }
  }
  void _QueryFromVariant(const VARIANT& var) {
    VARTYPE vt = var.vt;
    IUnknown* p = nullptr;
    // Reading punkVal serves VT_DISPATCH too, since IDispatch derives from IUnknown and both union
    // members share the same storage.
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) p = var.punkVal;
    else if ((vt == (VT_DISPATCH | VT_BYREF) || vt == (VT_UNKNOWN | VT_BYREF)) && var.ppunkVal) p = *var.ppunkVal;
    else if (vt == (VT_VARIANT | VT_BYREF) && var.pvarVal) return _QueryFromVariant(*var.pvarVal);
    else if (vt != VT_EMPTY && vt != VT_NULL) _com_issue_error(DISP_E_TYPEMISMATCH);
    // VT_EMPTY and VT_NULL arrive here with p still null and so give a null pointer, not a type
    // mismatch.
    _QueryFrom(p);
  }
  template <class _Other>
  int _CompareUnknown(_Other* p) const {
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    if (m_pInterface) m_pInterface->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    if (p) p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    // One object seen through two interfaces may have two addresses but gives the same IUnknown,
    // hence 0. Two null pointers also give 0. Both references are held until the comparison is
    // done.
    int result = a == b ? 0 : (a < b ? -1 : 1);
    if (a) a->Release();
    if (b) b->Release();
    return result;
  }

  Interface* m_pInterface = nullptr;
};

// Names the type by appending Ptr, so IDispatch gives IDispatchPtr. The address of IID becomes a
// template argument, so it must be an object with static storage, not a temporary.
#define _COM_SMARTPTR_TYPEDEF(Interface, IID) typedef _com_ptr_t<_com_IIID<Interface, &IID>> Interface##Ptr
