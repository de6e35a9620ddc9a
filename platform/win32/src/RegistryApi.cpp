// The registry functions over the hives. A call first brings its hive up to date
// when the hive's change counter moved; every change is in the files before the
// call returns, made under the hive lock taken before that look.
#include "RegistryFile.h"
#include "RegistryHive.h"

#include <gm/PlatformFolder.h>

#include <tchar.h>
#include <winreg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace gm::registry {
namespace {

struct OpenKey {
  RootId root;
  std::vector<std::u16string> path;
  uint64_t id;
  REGSAM access;
  // The key as last found, valid while the key epoch stays `epoch`: most calls on a
  // handle need not look its path up again.
  Key* found = nullptr;
  uint64_t epoch = 0;
};

class Registry {
 public:
  static Registry& Instance() {
    static Registry* registry = new Registry;  // lives until exit, for handles closed late
    return *registry;
  }

  // The registry folder of the current platform folder. Looking the name up anew
  // at every call would cost more than the rest of a read.
  const std::string& Folder() {
    const char* home = std::getenv(gm::kPlatformHomeVariable);
    if (home && *home && m_home == home) return m_folder;
    m_home = home && *home ? home : "";
    std::string folder = RegistryFolder();
    if (folder != m_folder) {
      m_folder = std::move(folder);
      m_counters.Attach(m_folder);
      HiveLock lock(m_lockFile, m_folder);
      if (lock.Held()) RemoveLeftoverTemporaries(m_folder);
    }
    return m_folder;
  }

  // Called with the hive lock held: a lock file made anew means the folder was wiped,
  // and the counters mapped and the files read with it are no longer the folder's.
  void NoticeWipedFolder(const std::string& folder) {
    if (!m_lockFile.TakeRenewed()) return;
    m_counters.Attach(folder);
    for (Hive& hive : m_hives) hive.Forget();
  }

  std::mutex m_mutex;
  Hive m_hives[kRootCount] = {Hive(RootId::ClassesRoot), Hive(RootId::CurrentUser), Hive(RootId::LocalMachine)};
  ChangeCounters m_counters;
  LockFile m_lockFile;
  std::unordered_map<uintptr_t, OpenKey> m_handles;
  uintptr_t m_nextHandle = 0x1000;

 private:
  Registry() {
    // Changes not yet on the disk reach it when the process ends normally.
    std::atexit([] {
      Registry& r = Instance();
      std::lock_guard lock(r.m_mutex);
      for (Hive& hive : r.m_hives) hive.Flush();
    });
  }

  std::string m_home;  // the platform folder's variable when m_folder was found
  std::string m_folder;
};

std::optional<RootId> PredefinedRoot(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return RootId::ClassesRoot;
  if (key == HKEY_CURRENT_USER) return RootId::CurrentUser;
  if (key == HKEY_LOCAL_MACHINE) return RootId::LocalMachine;
  return std::nullopt;
}

// A key reached through a handle, with the hive brought up to date.
struct Target {
  Hive* hive = nullptr;
  Key* key = nullptr;
  RootId root{};
  const std::vector<std::u16string>* path = nullptr;  // below the root; the handle's own
  REGSAM access = 0;

  // The path of a key below this one.
  std::vector<std::u16string> PathTo(const std::vector<std::u16string>& parts, size_t count) const {
    std::vector<std::u16string> full = *path;
    full.insert(full.end(), parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(count));
    return full;
  }
};

// Resolves a handle; the caller holds the registry mutex (and, for a change, the
// hive lock, taken before the hive is brought up to date).
LONG Resolve(HKEY handle, const std::string& folder, Target& t) {
  static const std::vector<std::u16string> kNoPath;
  Registry& r = Registry::Instance();
  OpenKey* open = nullptr;
  t.path = &kNoPath;
  if (auto root = PredefinedRoot(handle)) {
    t.root = *root;
    t.access = KEY_ALL_ACCESS;
  } else {
    auto it = r.m_handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == r.m_handles.end()) return ERROR_INVALID_HANDLE;
    open = &it->second;
    t.root = open->root;
    t.path = &open->path;
    t.access = open->access;
  }
  t.hive = &r.m_hives[static_cast<int>(t.root)];
  // After the refresh, which may have replaced the tree.
  if (LONG rc = t.hive->Refresh(folder, r.m_counters); rc != ERROR_SUCCESS) return rc;
  if (!open || open->path.empty()) {
    t.key = &t.hive->Root();
    return ERROR_SUCCESS;
  }
  if (open->found && open->epoch == KeyEpoch()) {
    t.key = open->found;
    return ERROR_SUCCESS;
  }
  t.key = t.hive->Root().Find(open->path);
  if (!t.key || t.key->id != open->id) return ERROR_KEY_DELETED;
  open->found = t.key;
  open->epoch = KeyEpoch();
  return ERROR_SUCCESS;
}

// Splits a subkey path at backslashes. A trailing backslash is tolerated; a
// leading one or an empty name inside the path is a syntax error.
LONG SplitSubKey(LPCWSTR subKey, std::vector<std::u16string>& parts) {
  parts.clear();
  if (!subKey || !*subKey) return ERROR_SUCCESS;
  std::u16string_view s(subKey);
  if (s.front() == u'\\') return ERROR_BAD_PATHNAME;
  if (s.back() == u'\\') s.remove_suffix(1);
  size_t start = 0;
  for (;;) {
    size_t end = s.find(u'\\', start);
    std::u16string_view part = s.substr(start, end == std::u16string_view::npos ? s.npos : end - start);
    if (part.empty()) return ERROR_BAD_PATHNAME;
    parts.emplace_back(part);
    if (end == std::u16string_view::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

HKEY NewHandle(const Target& base, const std::vector<std::u16string>& parts, Key& key, REGSAM access) {
  Registry& r = Registry::Instance();
  OpenKey open{base.root, base.PathTo(parts, parts.size()), key.id, access, &key, KeyEpoch()};
  uintptr_t value = r.m_nextHandle;
  r.m_nextHandle += 4;
  r.m_handles.emplace(value, std::move(open));
  return reinterpret_cast<HKEY>(value);
}

// What a change did: the journal lines that say it, and how many bytes it added
// to a save of the tree (negative for what it removed).
struct ChangeRecord {
  std::string lines;
  int64_t liveChange = 0;
};

// Runs an action on the key behind a handle under the hive lock, the hive brought up
// to date after the lock was taken.
template <class Action>
LONG UnderHiveLock(HKEY handle, Action&& action) {
  Registry& r = Registry::Instance();
  const std::string& folder = r.Folder();
  HiveLock lock(r.m_lockFile, folder);
  if (!lock.Held()) return ERROR_CANTWRITE;
  r.NoticeWipedFolder(folder);
  Target t;
  if (LONG rc = Resolve(handle, folder, t); rc != ERROR_SUCCESS) return rc;
  return action(t);
}

// Runs a change to the key behind a handle under the hive lock and records it:
// the change fills in its record.
template <class Change>
LONG ChangeKey(HKEY handle, Change&& change) {
  return UnderHiveLock(handle, [&](Target& t) -> LONG {
    ChangeRecord record;
    if (LONG rc = change(t, record); rc != ERROR_SUCCESS) return rc;
    Registry& r = Registry::Instance();
    return record.lines.empty() ? ERROR_SUCCESS : t.hive->Commit(record.lines, record.liveChange, r.m_counters);
  });
}

template <class Query>
LONG QueryKey(HKEY handle, Query&& query) {
  Target t;
  if (LONG rc = Resolve(handle, Registry::Instance().Folder(), t); rc != ERROR_SUCCESS) return rc;
  return query(t);
}

std::u16string_view NameOf(LPCWSTR name) { return name ? std::u16string_view(name) : std::u16string_view(); }

void CopyName(std::u16string_view name, LPWSTR out) {
  std::memcpy(out, name.data(), name.size() * sizeof(WCHAR));
  out[name.size()] = 0;
}

void StoreFileTime(PFILETIME out, uint64_t ticks) {
  if (!out) return;
  out->dwLowDateTime = static_cast<DWORD>(ticks);
  out->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

LONG NotImplemented(const char* what) {
  std::fprintf(stderr, "gridmere registry: %s is not implemented\n", what);
  return ERROR_CALL_NOT_IMPLEMENTED;
}

// Copies value data the way RegQueryValueExW and RegEnumValueW do: a size query
// with no buffer, ERROR_MORE_DATA and the needed size when the buffer is short.
LONG CopyData(const Value& v, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type) *type = v.type;
  DWORD needed = static_cast<DWORD>(v.data.size());
  if (data) {
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, v.data.data(), needed);
  }
  if (size) *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace gm::registry

using namespace gm::registry;

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  (void)ulOptions;
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::lock_guard lock(Registry::Instance().m_mutex);
  std::vector<std::u16string> parts;
  return QueryKey(hKey, [&](Target& t) {
    if (LONG rc = SplitSubKey(lpSubKey, parts); rc != ERROR_SUCCESS) return rc;
    Key* key = t.key->Find(parts);
    if (!key) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    *phkResult = NewHandle(t, parts, *key, samDesired);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition) {
  (void)Reserved;
  (void)lpClass;  // classes of keys are not kept, as most callers never read them
  (void)lpSecurityAttributes;
  if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (dwOptions != REG_OPTION_NON_VOLATILE) return NotImplemented("RegCreateKeyExW with options other than non-volatile");
  std::lock_guard lock(Registry::Instance().m_mutex);
  std::vector<std::u16string> parts;
  Target base;
  Key* key = nullptr;
  DWORD disposition = REG_OPENED_EXISTING_KEY;
  // Most calls open a key that exists: find it without taking the hive lock.
  LONG rc = QueryKey(hKey, [&](Target& t) {
    if (LONG split = SplitSubKey(lpSubKey, parts); split != ERROR_SUCCESS) return split;
    base = t;
    key = t.key->Find(parts);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
  if (rc == ERROR_SUCCESS && key) {
    *phkResult = NewHandle(base, parts, *key, samDesired);
    if (lpdwDisposition) *lpdwDisposition = disposition;
    return ERROR_SUCCESS;
  }
  if (rc != ERROR_SUCCESS) return rc;
  rc = ChangeKey(hKey, [&](Target& t, ChangeRecord& record) {
    if (LONG split = SplitSubKey(lpSubKey, parts); split != ERROR_SUCCESS) return split;
    base = t;
    key = t.key;
    uint64_t now = FileTimeNow();
    for (size_t i = 0; i < parts.size(); ++i) {
      Key* child = key->FindSubkey(parts[i]);
      if (!child) {
        if (!(t.access & KEY_CREATE_SUB_KEY)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
        child = key->AddSubkey(parts[i], now);
        key->lastWrite = now;
        const std::string childLine = FormatKeyLine(t.PathTo(parts, i + 1), now);
        record.lines += FormatKeyLine(t.PathTo(parts, i), now) + childLine;
        record.liveChange += static_cast<int64_t>(childLine.size());
        disposition = REG_CREATED_NEW_KEY;
      }
      key = child;
    }
    return static_cast<LONG>(ERROR_SUCCESS);
  });
  if (rc != ERROR_SUCCESS) return rc;
  *phkResult = NewHandle(base, parts, *key, samDesired);
  if (lpdwDisposition) *lpdwDisposition = disposition;
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY hKey) {
  if (PredefinedRoot(hKey)) return ERROR_SUCCESS;
  Registry& r = Registry::Instance();
  std::lock_guard lock(r.m_mutex);
  return r.m_handles.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(Registry::Instance().m_mutex);
  return QueryKey(hKey, [&](Target& t) {
    if (!(t.access & KEY_QUERY_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    Value* v = t.key->FindValue(NameOf(lpValueName));
    if (!v) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    return CopyData(*v, lpType, lpData, lpcbData);
  });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
  (void)Reserved;
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(Registry::Instance().m_mutex);
  return ChangeKey(hKey, [&](Target& t, ChangeRecord& record) {
    if (!(t.access & KEY_SET_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    std::u16string_view name = NameOf(lpValueName);
    Value* v = t.key->FindValue(name);
    if (v)
      record.liveChange -= static_cast<int64_t>(FormatValueLine(*v).size());
    else
      v = t.key->values.Insert(Value{std::u16string(name), 0, {}}).first;
    v->type = dwType;
    v->data.assign(lpData, lpData + cbData);
    t.key->lastWrite = FileTimeNow();
    const std::string valueLine = FormatValueLine(*v);
    record.lines = FormatKeyLine(*t.path, t.key->lastWrite) + valueLine;
    record.liveChange += static_cast<int64_t>(valueLine.size());
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(Registry::Instance().m_mutex);
  // The handle's access rights do not matter here, as on Windows: the key to delete
  // is opened for deletion on its own.
  return ChangeKey(hKey, [&](Target& t, ChangeRecord& record) {
    std::vector<std::u16string> parts;
    if (LONG rc = SplitSubKey(lpSubKey, parts); rc != ERROR_SUCCESS) return rc;
    std::vector<std::u16string> path = t.PathTo(parts, parts.size());
    Key* victim = t.key->Find(parts);
    if (!victim) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    // A root cannot be deleted, nor a key with subkeys of its own.
    if (path.empty() || !victim->subkeys.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    record.lines = FormatDeleteKeyLine(path);
    record.liveChange = -static_cast<int64_t>(StoredSize(*victim, path));
    path.pop_back();
    Key* parent = t.hive->Root().Find(path);
    parent->RemoveSubkey(victim);
    parent->lastWrite = FileTimeNow();
    record.lines += FormatKeyLine(path, parent->lastWrite);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  std::lock_guard lock(Registry::Instance().m_mutex);
  return ChangeKey(hKey, [&](Target& t, ChangeRecord& record) {
    if (!(t.access & KEY_SET_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    const std::u16string_view name = NameOf(lpValueName);
    Value* v = t.key->FindValue(name);
    if (!v) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    t.key->lastWrite = FileTimeNow();
    record.lines = FormatKeyLine(*t.path, t.key->lastWrite) + FormatDeleteValueLine(v->name);
    record.liveChange = -static_cast<int64_t>(FormatValueLine(*v).size());
    t.key->values.Erase(name);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LSTATUS RegRenameKey(HKEY hKey, LPCWSTR lpSubKeyName, LPCWSTR lpNewKeyName) {
  const std::u16string_view newName = NameOf(lpNewKeyName);
  if (newName.empty() || newName.find(u'\\') != std::u16string_view::npos) return ERROR_INVALID_PARAMETER;
  Registry& r = Registry::Instance();
  std::lock_guard lock(r.m_mutex);
  RootId root{};
  std::vector<std::u16string> renamed;
  const LONG rc = ChangeKey(hKey, [&](Target& t, ChangeRecord& record) {
    constexpr REGSAM kWrite = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
    if ((t.access & kWrite) != kWrite) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    std::vector<std::u16string> parts;
    if (LONG split = SplitSubKey(lpSubKeyName, parts); split != ERROR_SUCCESS) return split;
    std::vector<std::u16string> path = t.PathTo(parts, parts.size());
    Key* key = t.key->Find(parts);
    if (!key) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    if (path.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED);  // a root keeps its name
    std::vector<std::u16string> parentPath(path.begin(), path.end() - 1);
    Key* parent = t.hive->Root().Find(parentPath);
    if (Key* other = parent->FindSubkey(newName); other && other != key) return static_cast<LONG>(ERROR_ALREADY_EXISTS);
    parent->lastWrite = FileTimeNow();
    // One line: a reader of the journal finds the key under one name or the other.
    record.lines = FormatRenameKeyLine(path, newName) + FormatKeyLine(parentPath, parent->lastWrite);
    record.liveChange = RenamedSizeChange(*key, newName);
    parent->subkeys.Rename(key, std::u16string(newName));
    root = t.root;
    renamed = std::move(path);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
  if (rc != ERROR_SUCCESS) return rc;
  // This process's handles to the key and below it follow it to its new name.
  for (auto& [value, open] : r.m_handles) {
    if (open.root != root || open.path.size() < renamed.size()) continue;
    if (std::equal(renamed.begin(), renamed.end(), open.path.begin(), SameName)) open.path[renamed.size() - 1] = newName;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
  if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  if (lpcbSecurityDescriptor) return NotImplemented("RegQueryInfoKeyW's security descriptor size");
  std::lock_guard lock(Registry::Instance().m_mutex);
  return QueryKey(hKey, [&](Target& t) {
    if (!(t.access & KEY_QUERY_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    const Key& k = *t.key;
    // Name lengths in characters without the terminating NUL; data sizes in bytes.
    DWORD maxSubKey = 0, maxValueName = 0, maxValueData = 0;
    for (const auto& child : k.subkeys) maxSubKey = std::max<DWORD>(maxSubKey, child->name.size());
    for (const Value& v : k.values) {
      maxValueName = std::max<DWORD>(maxValueName, v.name.size());
      maxValueData = std::max<DWORD>(maxValueData, v.data.size());
    }
    if (lpClass) {
      if (*lpcchClass == 0) return static_cast<LONG>(ERROR_MORE_DATA);
      lpClass[0] = 0;
    }
    if (lpcchClass) *lpcchClass = 0;
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(k.subkeys.size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxSubKey;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(k.values.size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxValueName;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = maxValueData;
    StoreFileTime(lpftLastWriteTime, k.lastWrite);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                      LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(Registry::Instance().m_mutex);
  return QueryKey(hKey, [&](Target& t) {
    if (!(t.access & KEY_ENUMERATE_SUB_KEYS)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    if (dwIndex >= t.key->subkeys.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const Key& child = *t.key->subkeys[dwIndex];
    if (child.name.size() >= *lpcchName) return static_cast<LONG>(ERROR_MORE_DATA);
    CopyName(child.name, lpName);
    *lpcchName = static_cast<DWORD>(child.name.size());
    if (lpClass) {
      if (*lpcchClass == 0) return static_cast<LONG>(ERROR_MORE_DATA);
      lpClass[0] = 0;
      *lpcchClass = 0;
    }
    StoreFileTime(lpftLastWriteTime, child.lastWrite);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(Registry::Instance().m_mutex);
  return QueryKey(hKey, [&](Target& t) {
    if (!(t.access & KEY_QUERY_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    if (dwIndex >= t.key->values.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const Value& v = t.key->values[dwIndex];
    if (v.name.size() >= *lpcchValueName) return static_cast<LONG>(ERROR_MORE_DATA);
    CopyName(v.name, lpValueName);
    *lpcchValueName = static_cast<DWORD>(v.name.size());
    return CopyData(v, lpType, lpData, lpcbData);
  });
}

LSTATUS RegFlushKey(HKEY hKey) {
  // Every change is in the files before its call returns; this puts them on the disk.
  Registry& r = Registry::Instance();
  std::lock_guard lock(r.m_mutex);
  return UnderHiveLock(hKey, [&](Target& t) { return t.hive->FlushAll(r.m_counters); });
}
