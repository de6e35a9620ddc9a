// An in-process COM server for the class-loading tests: class "GridmereTest.Counter"
// (versioned "GridmereTest.Counter.1", CurVer in the version-independent ProgID), an
// IDispatch object with one member, Add(a, b). It registers itself like an ATL server
// and may be unloaded once no object of it lives.
#include <gm/Utf.h>
#include <gmtest/ComFakes.h>
#include <objbase.h>
#include <olectl.h>
#include <oleauto.h>
#include <windows.h>

#include <atomic>

namespace {

// {6A0C5E51-2D4B-4B7E-9C61-3A7D2B1C0F11}
const CLSID kCounterClsid = {0x6A0C5E51, 0x2D4B, 0x4B7E, {0x9C, 0x61, 0x3A, 0x7D, 0x2B, 0x1C, 0x0F, 0x11}};

// Set when the module is loaded and needed by DllRegisterServer to find the module's own path.
HINSTANCE g_module = nullptr;
// Counts living CCounter objects for DllCanUnloadNow. It is atomic because objects may be created
// and released on different threads.
std::atomic<long> g_objects{0};

class CCounter final : public gmtest::CDispatchFake<IDispatch> {
 public:
  CCounter() { ++g_objects; }
  ~CCounter() override { --g_objects; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Accepts one name at a time and ignores case, so "add" works too. The DISPID 1 given out here
    // is the one that Invoke checks for.
    if (count != 1 || _wcsicmp(names[0], u"Add") != 0) return DISP_E_UNKNOWNNAME;
    ids[0] = 1;
    return S_OK;
  }
  // Arguments are coerced to VT_I4 before adding, so Add(2, "40") gives 42.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    if (!params || params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    // Arguments arrive last first, so a is at index 1 and b at index 0. The converted values are
    // VT_I4 and own nothing, so no clearing is needed on any way out.
    if (FAILED(VariantChangeType(&a, &params->rgvarg[1], 0, VT_I4)) || FAILED(VariantChangeType(&b, &params->rgvarg[0], 0, VT_I4)))
      return DISP_E_TYPEMISMATCH;
    // A caller that doesn't want the sum may pass null. Otherwise result is treated as
    // uninitialised output: it is initialised, not cleared.
    if (result) {
      VariantInit(result);
      result->vt = VT_I4;
      result->lVal = a.lVal + b.lVal;
    }
    return S_OK;
  }
};

// A single factory that lives as long as the module and serves every request for the class.
gmtest::CFakeFactory<CCounter> g_factory;

// Creates the key if it is missing and writes one string value; a null name sets the key's default
// value. The size is in bytes and includes the terminator: "Counter Class" has 13 characters, so
// 28 bytes are written.
bool SetText(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS) return false;
  LONG rc = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(handle);
  return rc == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The output pointer is already null at this point, so a caller that asks for another class
  // doesn't read a stale value.
  if (rclsid != kCounterClsid) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

// The factory is checked as well as the objects, because a client may hold it before creating
// anything.
STDAPI DllCanUnloadNow() { return g_objects == 0 && !g_factory.InUse() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  WCHAR path[MAX_PATH];
  if (!GetModuleFileNameW(g_module, path, MAX_PATH)) return SELFREG_E_CLASS;
  // A GUID in braces has 38 characters, plus the terminator.
  WCHAR clsid[39];
  StringFromGUID2(kCounterClsid, clsid, 39);
  std::u16string classKey = u"CLSID\\" + std::u16string(clsid);
  // The chain stops at the first write that fails, and the result becomes SELFREG_E_CLASS. The
  // default value of InprocServer32 is the path from which COM loads this module.
  bool ok = SetText(HKEY_CLASSES_ROOT, classKey, nullptr, u"Counter Class") &&
            SetText(HKEY_CLASSES_ROOT, classKey + u"\\ProgID", nullptr, u"GridmereTest.Counter.1") &&
            SetText(HKEY_CLASSES_ROOT, classKey + u"\\InprocServer32", nullptr, path) &&
            SetText(HKEY_CLASSES_ROOT, u"GridmereTest.Counter.1\\CLSID", nullptr, clsid) &&
            SetText(HKEY_CLASSES_ROOT, u"GridmereTest.Counter\\CLSID", nullptr, clsid) &&
            SetText(HKEY_CLASSES_ROOT, u"GridmereTest.Counter\\CurVer", nullptr, u"GridmereTest.Counter.1");
  return ok ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  WCHAR clsid[39];
  StringFromGUID2(kCounterClsid, clsid, 39);
  std::u16string classKey = u"CLSID\\" + std::u16string(clsid);
  // Subkeys come before their parents because RegDeleteKeyW refuses a key that still has subkeys.
  // Its results are ignored, so a key that is already gone doesn't stop the rest from being
  // removed.
  for (const std::u16string& key : {classKey + u"\\ProgID", classKey + u"\\InprocServer32", classKey,
                                    std::u16string(u"GridmereTest.Counter.1\\CLSID"), std::u16string(u"GridmereTest.Counter.1"),
                                    std::u16string(u"GridmereTest.Counter\\CLSID"), std::u16string(u"GridmereTest.Counter\\CurVer"),
                                    std::u16string(u"GridmereTest.Counter")})
    RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
  return S_OK;
}
