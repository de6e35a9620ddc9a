// The running object table for GetActiveObject: applications register their running
// instance by CLSID, and clients attach to it.
#include <oleauto.h>

#include "Apartment.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Registration {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;
  bool strong;
};

// Lives until exit: an application still registered then is simply left alone.
struct Table {
  std::mutex mutex;
  std::vector<Registration> entries;  // in registration order
  DWORD nextCookie = 1;
};

Table& RunningObjects() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister) {
  if (!punk || !pdwRegister || (dwFlags & ~static_cast<DWORD>(ACTIVEOBJECT_WEAK))) return E_INVALIDARG;
  if (!gmcom::IsComInitialized()) return CO_E_NOTINITIALIZED;
  bool strong = !(dwFlags & ACTIVEOBJECT_WEAK);
  if (strong) punk->AddRef();
  Table& table = RunningObjects();
  std::lock_guard lock(table.mutex);
  *pdwRegister = table.nextCookie++;
  table.entries.push_back({*pdwRegister, rclsid, punk, strong});
  return S_OK;
}

HRESULT RevokeActiveObject(DWORD dwRegister, void* pvReserved) {
  (void)pvReserved;
  Registration revoked{};
  {
    Table& table = RunningObjects();
    std::lock_guard lock(table.mutex);
    auto it = std::find_if(table.entries.begin(), table.entries.end(),
                           [&](const Registration& r) { return r.cookie == dwRegister; });
    if (it == table.entries.end()) return E_INVALIDARG;
    revoked = *it;
    table.entries.erase(it);
  }
  // Released outside the lock: the object's end may revoke or register others.
  if (revoked.strong) revoked.object->Release();
  return S_OK;
}

HRESULT GetActiveObject(REFCLSID rclsid, void* pvReserved, IUnknown** ppunk) {
  (void)pvReserved;
  if (!ppunk) return E_INVALIDARG;
  *ppunk = nullptr;
  if (!gmcom::IsComInitialized()) return CO_E_NOTINITIALIZED;
  IUnknown* found = nullptr;
  {
    Table& table = RunningObjects();
    std::lock_guard lock(table.mutex);
    for (const Registration& r : table.entries)
      if (r.clsid == rclsid) {
        found = r.object;
        found->AddRef();
        break;
      }
  }
  if (!found) return MK_E_UNAVAILABLE;
  HRESULT hr = found->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppunk));
  found->Release();
  return hr;
}
