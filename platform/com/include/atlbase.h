// ATL's base: threading models, the module with its lock count and object map, class
// factories and creators, the registrar that runs a module's .rgs script, and the
// type-information holder behind IDispatchImpl.
//
// Each module that includes this header gets its own module pointer (_pAtlModule), as
// each DLL links its own copy of the library on Windows.
#pragma once
#include <comdef.h>
#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>
#include <windows.h>

#include <atomic>
#include <string>

#define ATL_NO_VTABLE
#define ATLASSERT(expr) ((void)0)
#define GM_ATL_HIDDEN __attribute__((visibility("hidden")))

// ---- Threading models ----
class CComSingleThreadModel {
 public:
  static ULONG WINAPI Increment(LONG* p) { return static_cast<ULONG>(++(*p)); }
  static ULONG WINAPI Decrement(LONG* p) { return static_cast<ULONG>(--(*p)); }
};

class CComMultiThreadModel {
 public:
  static ULONG WINAPI Increment(LONG* p) { return static_cast<ULONG>(__atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST)); }
  static ULONG WINAPI Decrement(LONG* p) { return static_cast<ULONG>(__atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST)); }
};

typedef CComSingleThreadModel CComObjectThreadModel;
typedef CComMultiThreadModel CComGlobalsThreadModel;

// ---- Creators and the object map ----
typedef HRESULT(WINAPI _ATL_CREATORFUNC)(void* pv, REFIID riid, LPVOID* ppv);

struct _ATL_OBJMAP_ENTRY {
  const CLSID* pclsid;
  HRESULT(WINAPI* pfnUpdateRegistry)(BOOL bRegister);
  _ATL_CREATORFUNC* pfnGetClassObject;  // called with pfnCreateInstance as pv
  _ATL_CREATORFUNC* pfnCreateInstance;
  IUnknown* pCF;  // the class object, made at the first request and kept until Term
};

// A replacement of the registrar: "%name%" in the script becomes the text.
struct _ATL_REGMAP_ENTRY {
  LPCOLESTR szKey;
  LPCOLESTR szData;
};

// ---- The module ----
class CAtlModule;
// The module of the binary that includes this header (one per module).
GM_ATL_HIDDEN inline CAtlModule* _pAtlModule = nullptr;

namespace gm::atl {

// Runs the registrar script held as resource nResID (type "REGISTRY") of the module:
// registers, or with bRegister FALSE removes, what it describes. "%MODULE%" stands for
// the module's path; further replacements come from pMap (ended by a null key).
HRESULT UpdateRegistryFromResource(HINSTANCE hInstance, LPCOLESTR lpszRes, BOOL bRegister,
                                   const _ATL_REGMAP_ENTRY* pMap);
// The same for a script given as text (the registrar's parser and writer).
HRESULT UpdateRegistryFromText(LPCOLESTR lpszScript, BOOL bRegister, const _ATL_REGMAP_ENTRY* pMap);
// Reads the script without writing anything: false with the reason when it is not one.
bool CheckRegistrarScript(LPCOLESTR lpszScript, const _ATL_REGMAP_ENTRY* pMap, std::string& error);
// Registers (or removes) the type library held as TYPELIB resource 1 of the module.
HRESULT RegisterModuleTypeLib(HINSTANCE hInstance, BOOL bRegister);

}  // namespace gm::atl

class CAtlModule {
 public:
  CAtlModule() { _pAtlModule = this; }
  virtual ~CAtlModule() {
    if (_pAtlModule == this) _pAtlModule = nullptr;
  }
  CAtlModule(const CAtlModule&) = delete;
  CAtlModule& operator=(const CAtlModule&) = delete;

  virtual LONG Lock() { return static_cast<LONG>(CComGlobalsThreadModel::Increment(&m_nLockCnt)); }
  virtual LONG Unlock() { return static_cast<LONG>(CComGlobalsThreadModel::Decrement(&m_nLockCnt)); }
  virtual LONG GetLockCount() { return __atomic_load_n(&m_nLockCnt, __ATOMIC_SEQ_CST); }

  HINSTANCE GetModuleInstance() const { return m_hInst; }
  HINSTANCE GetResourceInstance() const { return m_hInst; }

  HRESULT WINAPI UpdateRegistryFromResource(UINT nResID, BOOL bRegister, const _ATL_REGMAP_ENTRY* pMap = nullptr) {
    return gm::atl::UpdateRegistryFromResource(m_hInst, MAKEINTRESOURCEW(nResID), bRegister, pMap);
  }
  HRESULT WINAPI UpdateRegistryFromResource(LPCOLESTR lpszRes, BOOL bRegister, const _ATL_REGMAP_ENTRY* pMap = nullptr) {
    return gm::atl::UpdateRegistryFromResource(m_hInst, lpszRes, bRegister, pMap);
  }

  GUID m_libid{};

 protected:
  LONG m_nLockCnt = 0;
  HINSTANCE m_hInst = nullptr;
};

// An in-process server's module: the exports' work over the object map.
class CComModule : public CAtlModule {
 public:
  HRESULT Init(_ATL_OBJMAP_ENTRY* p, HINSTANCE h, const GUID* plibid = nullptr);
  void Term();

  HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
  // The object map's scripts, then (bRegTypeLib) the module's type library; pCLSID
  // limits the work to one class.
  HRESULT RegisterServer(BOOL bRegTypeLib = FALSE, const CLSID* pCLSID = nullptr) {
    return UpdateServer(TRUE, bRegTypeLib, pCLSID);
  }
  HRESULT UnregisterServer(BOOL bUnRegTypeLib, const CLSID* pCLSID = nullptr) {
    return UpdateServer(FALSE, bUnRegTypeLib, pCLSID);
  }
  HRESULT DllCanUnloadNow() { return GetLockCount() == 0 ? S_OK : S_FALSE; }
  HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return GetClassObject(rclsid, riid, ppv); }
  HRESULT DllRegisterServer(BOOL bRegTypeLib = TRUE) { return RegisterServer(bRegTypeLib); }
  HRESULT DllUnregisterServer(BOOL bUnRegTypeLib = TRUE) { return UnregisterServer(bUnRegTypeLib); }

 private:
  HRESULT UpdateServer(BOOL bRegister, BOOL bTypeLib, const CLSID* pCLSID);
  _ATL_OBJMAP_ENTRY* m_pObjMap = nullptr;
};

// ---- Type information for IDispatchImpl ----
// The type information of one interface from a registered type library, loaded at
// the first request and kept for the process.
class CComTypeInfoHolder {
 public:
  CComTypeInfoHolder(const GUID* pguid, const GUID* plibid, WORD wMajor, WORD wMinor)
      : m_pguid(pguid), m_plibid(plibid), m_wMajor(wMajor), m_wMinor(wMinor) {}
  ~CComTypeInfoHolder();
  CComTypeInfoHolder(const CComTypeInfoHolder&) = delete;
  CComTypeInfoHolder& operator=(const CComTypeInfoHolder&) = delete;

  const GUID* m_pguid;
  const GUID* m_plibid;
  WORD m_wMajor;
  WORD m_wMinor;

  HRESULT GetTI(LCID lcid, ITypeInfo** ppInfo);
  HRESULT GetTypeInfo(UINT itinfo, LCID lcid, ITypeInfo** pptinfo);
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid);
  HRESULT Invoke(IDispatch* p, DISPID dispidMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pdispparams,
                 VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr);

 private:
  std::atomic<ITypeInfo*> m_pInfo{nullptr};
};
