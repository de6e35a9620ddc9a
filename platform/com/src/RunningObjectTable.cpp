// The running object table: applications register their running instance by class
// (RegisterActiveObject, found by GetActiveObject) and their documents by moniker
// (IRunningObjectTable::Register); EnumRunning lists the monikers of both.
#include <objbase.h>
#include <oleauto.h>
#include <tchar.h>

#include "Apartment.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The reference counting and QueryInterface of the small objects here: each answers
// IUnknown and its one interface.
template <class Interface, const IID& kInterfaceId>
class CCounted : public Interface {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = riid == IID_IUnknown || riid == kInterfaceId ? static_cast<Interface*>(this) : nullptr;
    if (!*ppv) return E_NOINTERFACE;
    this->AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  // The result of the decrement is kept in a local: once the count is down, another thread may
  // delete the object, so m_refs must not be read again.
  STDMETHODIMP_(ULONG) Release() override {
    ULONG refs = --m_refs;
    if (!refs) delete this;
    return refs;
  }

 protected:
  virtual ~CCounted() = default;

 private:
  // Starts at 1, so the creator owns the first reference; CreateFileMoniker and Clone hand that
  // one to their caller without an AddRef.
  std::atomic<ULONG> m_refs{1};
};

// A moniker that is its display name: a file's path, or "!" and a class id.
class CNameMoniker final : public CCounted<IMoniker, IID_IMoniker> {
 public:
  explicit CNameMoniker(std::u16string name) : m_name(std::move(name)) {}
  const std::u16string& Name() const { return m_name; }

  STDMETHODIMP GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* ppszDisplayName) override {
    if (!ppszDisplayName) return E_POINTER;
    // One character more for the terminator. The caller owns the text and frees it with
    // CoTaskMemFree.
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((m_name.size() + 1) * sizeof(OLECHAR)));
    if (!text) return E_OUTOFMEMORY;
    std::copy(m_name.begin(), m_name.end(), text);
    text[m_name.size()] = 0;
    *ppszDisplayName = text;
    return S_OK;
  }
  STDMETHODIMP IsEqual(IMoniker* pmkOtherMoniker) override {
    // The cast gives null for a null pointer and for a moniker of another class, and both count as
    // not equal. Names are compared without regard to case.
    auto* other = dynamic_cast<CNameMoniker*>(pmkOtherMoniker);
    return other && _wcsicmp(other->m_name.c_str(), m_name.c_str()) == 0 ? S_OK : S_FALSE;
  }

 private:
  std::u16string m_name;
};

// The moniker tells the two kinds apart: it is null for an active object, which is found by its
// clsid, and set for a document, whose clsid is all zero and unused.
struct Registration {
  DWORD cookie;
  CLSID clsid;              // for an active object
  IMoniker* moniker;        // for a registered moniker (a reference of its own), else null
  IUnknown* object;
  // If false, the table holds a bare pointer without a reference, so the registration must be
  // revoked before the object is destroyed; a lookup would otherwise call AddRef on a dead object.
  bool strong;
};

// Lives until exit: an application still registered then is simply left alone.
struct Table {
  std::mutex mutex;
  std::vector<Registration> entries;  // in registration order
  DWORD nextCookie = 1;
};

// The static is a pointer that is not deleted, so no destructor runs at exit while other code
// might still use the table.
Table& RunningObjects() {
  static Table* table = new Table;
  return *table;
}

HRESULT Add(IUnknown* object, const CLSID& clsid, IMoniker* moniker, bool strong, DWORD* cookie) {
  // The references are taken before the entry can be seen by other threads, and outside the lock,
  // because AddRef runs the application's code.
  if (strong) object->AddRef();
  if (moniker) moniker->AddRef();
  Table& table = RunningObjects();
  std::lock_guard lock(table.mutex);
  *cookie = table.nextCookie++;
  table.entries.push_back({*cookie, clsid, moniker, object, strong});
  return S_OK;
}

HRESULT Remove(DWORD cookie) {
  Registration revoked{};
  {
    Table& table = RunningObjects();
    std::lock_guard lock(table.mutex);
    // Both kinds of registration draw their cookies from one counter, so RevokeActiveObject and
    // IRunningObjectTable::Revoke can share this search. A cookie that was already revoked is no
    // longer found and gives E_INVALIDARG.
    auto it = std::find_if(table.entries.begin(), table.entries.end(), [&](const Registration& r) { return r.cookie == cookie; });
    if (it == table.entries.end()) return E_INVALIDARG;
    revoked = *it;
    table.entries.erase(it);
  }
  // Released outside the lock: the object's end may revoke or register others.
  if (revoked.strong) revoked.object->Release();
  if (revoked.moniker) revoked.moniker->Release();
  return S_OK;
}

// The object registered under a moniker of the same name (with a reference), or null.
IUnknown* Lookup(IMoniker* moniker) {
  Table& table = RunningObjects();
  std::lock_guard lock(table.mutex);
  // The oldest match wins. Its reference is added under the lock, so that a Remove on another
  // thread cannot release the object between finding and counting it.
  for (const Registration& r : table.entries)
    if (r.moniker && r.moniker->IsEqual(moniker) == S_OK) {
      r.object->AddRef();
      return r.object;
    }
  return nullptr;
}

class CMonikerEnum final : public CCounted<IEnumMoniker, IID_IEnumMoniker> {
 public:
  explicit CMonikerEnum(std::vector<std::u16string> names) : m_names(std::move(names)) {}

  // The monikers are created here, and the caller has to release them. With 3 names left, a
  // request for 5 stores 3 and returns S_FALSE; the count may be left out for at most one moniker.
  STDMETHODIMP Next(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) override {
    if (!rgelt || (celt > 1 && !pceltFetched)) return E_POINTER;
    ULONG fetched = 0;
    for (; fetched < celt && m_next < m_names.size(); ++fetched) rgelt[fetched] = new CNameMoniker(m_names[m_next++]);
    if (pceltFetched) *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG celt) override {
    // The position stops at the end: with 2 names left, Skip(5) moves by 2 and returns S_FALSE.
    size_t left = m_names.size() - m_next;
    m_next += std::min<size_t>(celt, left);
    return celt <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    m_next = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumMoniker** ppenum) override {
    if (!ppenum) return E_POINTER;
    // The copy shares nothing with this enumerator: it has its own names and goes on from the same
    // position.
    auto* copy = new CMonikerEnum(m_names);
    copy->m_next = m_next;
    *ppenum = copy;
    return S_OK;
  }

 private:
  std::vector<std::u16string> m_names;  // a snapshot: what ran when the enumeration began
  size_t m_next = 0;
};

class CRunningObjectTable final : public IRunningObjectTable {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = riid == IID_IUnknown || riid == IID_IRunningObjectTable ? static_cast<IRunningObjectTable*>(this) : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  // The table is process-wide and never freed.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP Register(DWORD grfFlags, IUnknown* punkObject, IMoniker* pmkObjectName, DWORD* pdwRegister) override {
    if (!punkObject || !pmkObjectName || !pdwRegister || (grfFlags & ~static_cast<DWORD>(ROTFLAGS_REGISTRATIONKEEPSALIVE)))
      return E_INVALIDARG;
    // EnumRunning casts stored monikers to CNameMoniker without a check, so other classes have to
    // be turned away here.
    if (!dynamic_cast<CNameMoniker*>(pmkObjectName)) return E_INVALIDARG;
    bool running = false;
    // Looked up before Add, or the new entry would find itself. A second registration under the
    // same name is still added, but Lookup keeps giving the older one until that is revoked.
    if (IUnknown* existing = Lookup(pmkObjectName)) {
      existing->Release();
      running = true;
    }
    Add(punkObject, CLSID{}, pmkObjectName, grfFlags & ROTFLAGS_REGISTRATIONKEEPSALIVE, pdwRegister);
    return running ? MK_S_MONIKERALREADYREGISTERED : S_OK;
  }
  STDMETHODIMP Revoke(DWORD dwRegister) override { return Remove(dwRegister); }
  STDMETHODIMP IsRunning(IMoniker* pmkObjectName) override {
    if (!pmkObjectName) return E_INVALIDARG;
    // Lookup returns a counted reference, which has to be given back even though only the answer
    // matters.
    IUnknown* found = Lookup(pmkObjectName);
    if (!found) return S_FALSE;
    found->Release();
    return S_OK;
  }
  STDMETHODIMP GetObject(IMoniker* pmkObjectName, IUnknown** ppunkObject) override {
    if (!ppunkObject) return E_POINTER;
    *ppunkObject = pmkObjectName ? Lookup(pmkObjectName) : nullptr;
    return *ppunkObject ? S_OK : MK_E_UNAVAILABLE;
  }
  STDMETHODIMP EnumRunning(IEnumMoniker** ppenumMoniker) override {
    if (!ppenumMoniker) return E_POINTER;
    std::vector<std::u16string> names;
    Table& table = RunningObjects();
    std::lock_guard lock(table.mutex);
    for (const Registration& r : table.entries) {
      if (r.moniker) {
        names.push_back(static_cast<CNameMoniker*>(r.moniker)->Name());
      } else {
        // A class id in braces takes 38 characters and a terminator, so 40 are enough.
        OLECHAR guid[40] = {};
        StringFromGUID2(r.clsid, guid, 40);
        std::u16string name(u"!");
        name += guid;
        names.push_back(name);
      }
    }
    *ppenumMoniker = new CMonikerEnum(std::move(names));
    return S_OK;
  }
};

class CBindContext final : public CCounted<IBindCtx, IID_IBindCtx> {
 public:
  // The "::" is needed: inside the class the plain name means this method, which hides the global
  // function.
  STDMETHODIMP GetRunningObjectTable(IRunningObjectTable** pprot) override { return ::GetRunningObjectTable(0, pprot); }
};

}  // namespace

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister) {
  if (!punk || !pdwRegister || (dwFlags & ~static_cast<DWORD>(ACTIVEOBJECT_WEAK))) return E_INVALIDARG;
  if (!gmcom::IsComInitialized()) return CO_E_NOTINITIALIZED;
  // The null moniker marks the entry as an active object. Without ACTIVEOBJECT_WEAK the table
  // keeps the object alive until it is revoked.
  return Add(punk, rclsid, nullptr, !(dwFlags & ACTIVEOBJECT_WEAK), pdwRegister);
}

HRESULT RevokeActiveObject(DWORD dwRegister, void* pvReserved) {
  (void)pvReserved;
  return Remove(dwRegister);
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
      if (!r.moniker && r.clsid == rclsid) {
        found = r.object;
        found->AddRef();
        break;
      }
  }
  if (!found) return MK_E_UNAVAILABLE;
  // Called after the lock is gone, since the object's own code may come back to the table and a
  // std::mutex cannot be locked twice by one thread. The search's reference keeps the object alive
  // during the call and is dropped afterwards.
  HRESULT hr = found->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppunk));
  found->Release();
  return hr;
}

HRESULT GetRunningObjectTable(DWORD reserved, LPRUNNINGOBJECTTABLE* pprot) {
  if (!pprot) return E_INVALIDARG;
  *pprot = nullptr;
  if (reserved) return E_INVALIDARG;
  if (!gmcom::IsComInitialized()) return CO_E_NOTINITIALIZED;
  // One object serves all callers; it has no data of its own, as the entries are in
  // RunningObjects().
  static CRunningObjectTable table;
  *pprot = &table;
  return S_OK;
}

HRESULT CreateBindCtx(DWORD reserved, LPBC* ppbc) {
  if (!ppbc) return E_INVALIDARG;
  *ppbc = nullptr;
  if (reserved) return E_INVALIDARG;
  *ppbc = new CBindContext;
  return S_OK;
}

HRESULT CreateFileMoniker(LPCOLESTR lpszPathName, LPMONIKER* ppmk) {
  if (!ppmk) return E_INVALIDARG;
  *ppmk = nullptr;
  // The path is taken as it stands, without checking that the file exists or bringing it to a full
  // path, so two spellings of one file are different monikers.
  if (!lpszPathName || !*lpszPathName) return MK_E_SYNTAX;
  *ppmk = new CNameMoniker(lpszPathName);
  return S_OK;
}
