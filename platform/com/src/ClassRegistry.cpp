// Class lookup and activation: ProgIDs, the platform's built-in classes, and
// in-process servers registered in HKEY_CLASSES_ROOT.
#include <gm/ComClasses.h>
#include <gm/Utf.h>
#include <tchar.h>
#include <winbase.h>
#include <winreg.h>

#include "Apartment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Maps class identifiers and ProgIDs to class factories. One process-wide table, guarded by a
// mutex, holds the built-in factories and the server modules loaded so far. Lookups try the
// built-in entries first and then the registry, where an in-process server's path leads to its
// module and its DllGetClassObject. CoCreateInstance rests on CoGetClassObject, which needs COM to
// be initialized first. Factories and servers are called with the mutex released, but a module is
// loaded while it is held.
struct BuiltinClass {
  CLSID clsid;
  std::u16string progId;
  DWORD context;
  IClassFactory* factory;
};

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using CanUnloadNowFn = HRESULT (*)();

struct LoadedServer {
  std::u16string path;
  HMODULE module;
  GetClassObjectFn getClassObject;
  // Null when the module lacks the export; such a server stays loaded.
  CanUnloadNowFn canUnloadNow;
};

// Lives until exit: factories and modules may be released after static destruction began.
struct ClassTables {
  // Recursive because LoadLibraryW runs under this lock, and a module's start-up code may call
  // back into these functions on the same thread.
  std::recursive_mutex mutex;
  std::vector<BuiltinClass> builtins;
  std::vector<LoadedServer> servers;
};

ClassTables& Tables() {
  static ClassTables* tables = new ClassTables;
  return *tables;
}

bool SameText(const std::u16string& a, LPCWSTR b) { return _wcsicmp(a.c_str(), b) == 0; }

// The default value of a key below HKEY_CLASSES_ROOT (REG_SZ, or REG_EXPAND_SZ with
// %NAME% taken from the environment).
bool ReadClassesText(const std::u16string& subKey, std::u16string& text) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  // The first query fetches only the type and size, so that the buffer can be sized and other
  // value types refused.
  bool ok = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ);
  // One extra unit keeps the buffer non-empty even for a zero-sized value. A value of 10 bytes
  // gives 6 units, so the second query may write up to 12 bytes.
  std::u16string buffer(size / sizeof(WCHAR) + 1, u'\0');
  DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(WCHAR));
  ok = ok && RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) ==
                 ERROR_SUCCESS;
  RegCloseKey(key);
  if (!ok) return false;
  // The second query reports the bytes really stored. Terminators may or may not be among them, so
  // trailing nulls are trimmed afterwards.
  buffer.resize(bytes / sizeof(WCHAR));
  while (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
  if (type == REG_EXPAND_SZ) {
    std::u16string expanded;
    for (size_t i = 0; i < buffer.size(); ++i) {
      // With ROOT set to C:\srv, "%ROOT%\x.dll" finds end = 5 at i = 0, appends C:\srv and goes on
      // at index 6. A percent sign without a partner, or around an unknown name, is copied as it
      // stands.
      size_t end = buffer[i] == u'%' ? buffer.find(u'%', i + 1) : std::u16string::npos;
      const char* value = end != std::u16string::npos ? std::getenv(gm::ToUtf8(buffer.substr(i + 1, end - i - 1)).c_str()) : nullptr;
      if (value) {
        expanded += gm::FromUtf8(value);
        i = end;
      } else {
        expanded += buffer[i];
      }
    }
    buffer = expanded;
  }
  text = buffer;
  return true;
}

std::u16string ClsidText(REFCLSID clsid) {
  // 38 characters of braced text and the terminator.
  WCHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return text;
}

// Only the braced form: a ProgID stored where a CLSID belongs is not followed.
bool ParseClsid(const std::u16string& text, CLSID& clsid) {
  return text.size() == 38 && text[0] == u'{' && IIDFromString(text.c_str(), &clsid) == S_OK;
}

// The caller must hold the table's mutex. The pointer leads into the vector, so it must not be
// used after the lock is released, when an insertion or removal may move the entries.
const BuiltinClass* FindBuiltin(REFCLSID clsid) {
  for (const BuiltinClass& entry : Tables().builtins)
    if (entry.clsid == clsid) return &entry;
  return nullptr;
}

// The registered server's module, loaded on first use and kept until it may unload.
HRESULT ServerModule(const std::u16string& path, GetClassObjectFn& getClassObject) {
  // The caller holds the mutex. Paths are compared without regard to case, so two such spellings
  // share one module.
  ClassTables& tables = Tables();
  for (const LoadedServer& server : tables.servers)
    if (SameText(server.path, path.c_str())) {
      getClassObject = server.getClassObject;
      return S_OK;
    }
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    // Read before printing, which could change the thread's last error.
    DWORD error = GetLastError();
    std::fprintf(stderr, "gridmere com: cannot load the server %s (error %u)\n", gm::ToUtf8(path).c_str(), error);
    // A zero error would turn into S_OK, so it is replaced by a real failure code.
    return HRESULT_FROM_WIN32(error ? error : ERROR_MOD_NOT_FOUND);
  }
  auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "DllGetClassObject"));
  if (!get) {
    std::fprintf(stderr, "gridmere com: %s exports no DllGetClassObject\n", gm::ToUtf8(path).c_str());
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  auto canUnload = reinterpret_cast<CanUnloadNowFn>(GetProcAddress(module, "DllCanUnloadNow"));
  tables.servers.push_back({path, module, get, canUnload});
  getClassObject = get;
  return S_OK;
}

}  // namespace

namespace gm {

HRESULT RegisterBuiltinClass(REFCLSID clsid, LPCWSTR progId, DWORD clsContext, IClassFactory* factory) {
  if (!factory || !progId || !*progId || !clsContext) return E_INVALIDARG;
  ClassTables& tables = Tables();
  std::lock_guard lock(tables.mutex);
  // Either a known CLSID or a known ProgID is a duplicate, because lookups go by both and must
  // find a single entry.
  for (const BuiltinClass& entry : tables.builtins)
    if (entry.clsid == clsid || SameText(entry.progId, progId)) return E_INVALIDARG;
  // The table holds its own reference until RevokeBuiltinClass takes the entry out.
  factory->AddRef();
  tables.builtins.push_back({clsid, progId, clsContext, factory});
  return S_OK;
}

HRESULT RevokeBuiltinClass(REFCLSID clsid) {
  IClassFactory* factory = nullptr;
  {
    ClassTables& tables = Tables();
    std::lock_guard lock(tables.mutex);
    for (auto it = tables.builtins.begin(); it != tables.builtins.end(); ++it)
      if (it->clsid == clsid) {
        // The table's reference moves to the local variable and is released after the lock is
        // gone, since the last release may run the factory's own code.
        factory = it->factory;
        tables.builtins.erase(it);
        break;
      }
  }
  if (!factory) return S_FALSE;
  factory->Release();
  return S_OK;
}

}  // namespace gm

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  {
    ClassTables& tables = Tables();
    std::lock_guard lock(tables.mutex);
    for (const BuiltinClass& entry : tables.builtins)
      if (SameText(entry.progId, lpszProgID)) {
        *lpclsid = entry.clsid;
        return S_OK;
      }
  }
  // CurVer names the current versioned ProgID; a few steps at most, so a loop ends.
  std::u16string progId = lpszProgID;
  // If App.Doc has a CurVer of App.Doc.2, and that name has a CLSID value, the search moves on to
  // App.Doc.2. A missing, empty or self-naming CurVer ends it, and the last name that was accepted
  // is used.
  for (int step = 0; step < 4; ++step) {
    std::u16string next;
    if (!ReadClassesText(progId + u"\\CurVer", next) || next.empty() || SameText(next, progId.c_str())) break;
    std::u16string text;
    if (!ReadClassesText(next + u"\\CLSID", text)) break;
    progId = next;
  }
  std::u16string text;
  if (!ReadClassesText(progId + u"\\CLSID", text) || !ParseClsid(text, *lpclsid)) return CO_E_CLASSSTRING;
  return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (!lplpszProgID) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  std::u16string progId;
  {
    ClassTables& tables = Tables();
    std::lock_guard lock(tables.mutex);
    if (const BuiltinClass* entry = FindBuiltin(clsid)) progId = entry->progId;
  }
  // Built-in entries cannot have an empty ProgID, so an empty string here means that the class was
  // not found among them.
  if (progId.empty() && !ReadClassesText(u"CLSID\\" + ClsidText(clsid) + u"\\ProgID", progId)) return REGDB_E_CLASSNOTREG;
  if (progId.empty()) return REGDB_E_CLASSNOTREG;
  // The caller owns the text and frees it with CoTaskMemFree.
  auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((progId.size() + 1) * sizeof(OLECHAR)));
  if (!text) return E_OUTOFMEMORY;
  std::copy(progId.c_str(), progId.c_str() + progId.size() + 1, text);
  *lplpszProgID = text;
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, COSERVERINFO* pServerInfo, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!gmcom::IsComInitialized()) return CO_E_NOTINITIALIZED;
  if (pServerInfo) {
    std::fprintf(stderr, "gridmere com: activation on another machine is not implemented\n");
    return E_NOTIMPL;
  }
  ClassTables& tables = Tables();
  IClassFactory* builtin = nullptr;
  {
    std::lock_guard lock(tables.mutex);
    // A built-in entry that shares no context bit with the request is passed over, and the
    // registry may still supply the class.
    if (const BuiltinClass* entry = FindBuiltin(rclsid); entry && (entry->context & dwClsContext)) {
      builtin = entry->factory;
      // Taken under the lock, so that a revocation on another thread cannot destroy the factory
      // before QueryInterface runs.
      builtin->AddRef();
    }
  }
  if (builtin) {
    HRESULT hr = builtin->QueryInterface(riid, ppv);
    builtin->Release();
    return hr;
  }
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::u16string path;
  if (!ReadClassesText(u"CLSID\\" + ClsidText(rclsid) + u"\\InprocServer32", path) || path.empty())
    return REGDB_E_CLASSNOTREG;
  GetClassObjectFn getClassObject = nullptr;
  {
    // The lock spans both the search and the loading, so two threads asking for one path do not
    // both add it. It ends before the server is called.
    std::lock_guard lock(tables.mutex);
    if (HRESULT hr = ServerModule(path, getClassObject); FAILED(hr)) return hr;
  }
  return getClassObject(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  // The created object has to keep itself alive; the factory was needed only for this call.
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() {
  // Asked outside the lock: a server's answer may release objects that call back in.
  std::vector<LoadedServer> servers;
  ClassTables& tables = Tables();
  {
    std::lock_guard lock(tables.mutex);
    servers = tables.servers;
  }
  for (const LoadedServer& server : servers) {
    if (!server.canUnloadNow || server.canUnloadNow() != S_OK) continue;
    {
      std::lock_guard lock(tables.mutex);
      // The entry goes before the module is freed, so a later lookup loads the server again rather
      // than using a stale function pointer.
      std::erase_if(tables.servers, [&](const LoadedServer& s) { return s.module == server.module; });
    }
    FreeLibrary(server.module);
  }
}
