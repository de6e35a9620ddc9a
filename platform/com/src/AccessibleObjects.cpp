// The objects that windows hand out through WM_GETOBJECT: each answer is a number for
// an object kept here until the asker takes it (a window and its asker share the
// process, so no marshalling is needed).
#include <oleacc.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace {

struct Pending {
  std::mutex mutex;
  std::map<LRESULT, IUnknown*> objects;
  LRESULT next = 1;
};

Pending& Objects() {
  static Pending* pending = new Pending;
  return *pending;
}

}  // namespace

LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk) {
  (void)wParam;
  if (!punk) return E_INVALIDARG;
  IUnknown* object = nullptr;
  if (FAILED(punk->QueryInterface(riid, reinterpret_cast<void**>(&object))) || !object) return E_NOINTERFACE;
  Pending& pending = Objects();
  std::lock_guard lock(pending.mutex);
  LRESULT result = pending.next++;
  pending.objects[result] = object;
  return result;
}

HRESULT ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM wParam, void** ppvObject) {
  (void)wParam;
  if (!ppvObject) return E_INVALIDARG;
  *ppvObject = nullptr;
  IUnknown* object = nullptr;
  {
    Pending& pending = Objects();
    std::lock_guard lock(pending.mutex);
    auto it = pending.objects.find(lResult);
    if (it == pending.objects.end()) return E_INVALIDARG;
    object = it->second;
    pending.objects.erase(it);
  }
  HRESULT hr = object->QueryInterface(riid, ppvObject);
  object->Release();
  return hr;
}

HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD dwId, REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_INVALIDARG;
  *ppvObject = nullptr;
  if (!IsWindow(hwnd)) return E_INVALIDARG;
  if (dwId != static_cast<DWORD>(OBJID_NATIVEOM)) {
    std::fprintf(stderr, "gridmere com: AccessibleObjectFromWindow serves only OBJID_NATIVEOM\n");
    return E_NOTIMPL;
  }
  LRESULT result = SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<LONG>(dwId)));
  if (result <= 0) return E_FAIL;  // the window has no object of that kind
  return ObjectFromLresult(result, riid, 0, ppvObject);
}
