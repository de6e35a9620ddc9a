// "Excel.Application" as a class of the platform: its class factory, registered when
// the library loads, and the version setting.
#include <gm/ComClasses.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <windows.h>

#include "ExcelApplication.h"

#include <cstdlib>

namespace gm::xl {
namespace {

// One process-wide factory; its reference count does not govern its life.
class CExcelClassFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // Each instance is a new Excel, as each CreateObject starts a new Excel process.
  STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    Ref<CExcelApplication> app = CExcelApplication::Start();
    return app->QueryInterface(riid, ppv);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

CExcelClassFactory g_factory;

struct CAutoRegistration {
  CAutoRegistration() { RegisterExcelClass(); }
};
CAutoRegistration g_registration;

}  // namespace

HRESULT RegisterExcelClass() {
  return gm::RegisterBuiltinClass(kExcelApplicationClsid, kExcelProgId, CLSCTX_LOCAL_SERVER, &g_factory);
}

HRESULT RevokeExcelClass() { return gm::RevokeBuiltinClass(kExcelApplicationClsid); }

std::u16string ExcelVersionSetting() {
  if (const char* text = std::getenv(kExcelVersionVariable); text && *text) return FromUtf8(text);
  HKEY key = nullptr;
  std::u16string version = u"16.0";
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kExcelSettingsKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    WCHAR buffer[32] = {};
    DWORD type = 0, size = sizeof buffer - sizeof(WCHAR);
    if (RegQueryValueExW(key, u"Version", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS &&
        type == REG_SZ && buffer[0])
      version = buffer;
    RegCloseKey(key);
  }
  return version;
}

}  // namespace gm::xl
