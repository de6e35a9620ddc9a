// Module resources: the tables that compiled resource scripts register, looked up
// by type, name and the thread's user-interface language.
#include "ResourceLookup.h"

#include <gm/ModuleResources.h>
#include <gm/Utf.h>
#include <tchar.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The entries are borrowed, not copied: resource handles are addresses inside this array, so it
// must stay in place while registered.
struct Table {
  const gm::res::ResourceEntry* entries;
  size_t count;
};

// The mutex guards the map and its vectors. A module may register several tables, which are
// searched in the order they were added.
struct Registry {
  std::mutex mutex;
  std::map<HMODULE, std::vector<Table>> modules;
};

Registry& Modules() {
  static Registry* registry = new Registry;  // modules unregister during static destruction
  return *registry;
}

bool SameId(LPCWSTR a, LPCWSTR b) {
  // Integer ids are small numbers carried in a pointer and must not be read as text. An integer id
  // therefore never equals a string, while two strings compare without regard to case.
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return _wcsicmp(a, b) == 0;
}

// Names given as "#123" stand for the number 123, as Windows reads them.
LPCWSTR Normalize(LPCWSTR id) {
  // The integer test comes first because id[0] would read through a number.
  if (IS_INTRESOURCE(id) || id[0] != u'#') return id;
  return MAKEINTRESOURCEW(_wtoi(id + 1));
}

HMODULE ProgramOr(HMODULE module) { return module ? module : GetModuleHandleW(nullptr); }

// Chooses the language from the environment, with 0x0409 when the variable is unset, empty or
// unusable. Prefixes are tried before numbers, so "ja_JP" gives 0x0411. Base 0 accepts both
// "0x411" and "1041"; trailing text or a value outside 1 to 0xFFFF falls back.
LANGID ProcessUiLanguage() {
  const char* value = std::getenv("GRIDMERE_UI_LANGUAGE");
  if (!value || !*value) return 0x0409;
  std::string text(value);
  if (text.rfind("ja", 0) == 0) return 0x0411;
  if (text.rfind("en", 0) == 0) return 0x0409;
  char* end = nullptr;
  const unsigned long id = std::strtoul(value, &end, 0);
  return (end && *end == 0 && id > 0 && id <= 0xFFFF) ? static_cast<LANGID>(id) : 0x0409;
}

// 0 means not chosen yet; GetThreadUILanguage fills it at the thread's first request.
thread_local LANGID t_uiLanguage = 0;

// An HRSRC is the address of the entry in the module's table.
const gm::res::ResourceEntry* Find(HMODULE module, LPCWSTR type, LPCWSTR name, int language, bool exact) {
  type = Normalize(type);
  name = Normalize(name);
  std::lock_guard lock(Modules().mutex);
  auto it = Modules().modules.find(ProgramOr(module));
  if (it == Modules().modules.end()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  bool typeSeen = false;
  // One pass fills all four slots, and the first match in table order keeps each. With 0x0411
  // wanted and only 0x0407 and 0x0409 present, slots 0 and 1 stay empty and the English entry
  // wins, even if 0x0407 was met first.
  const gm::res::ResourceEntry* byLanguage[4] = {};  // wanted, neutral, English, any
  for (const Table& table : it->second) {
    for (size_t i = 0; i < table.count; ++i) {
      const auto& entry = table.entries[i];
      if (!SameId(entry.type, type)) continue;
      typeSeen = true;
      if (!SameId(entry.name, name)) continue;
      if (entry.language == language && !byLanguage[0]) byLanguage[0] = &entry;
      // Only the primary language counts here, so 0x0400 is neutral as well as 0.
      if (PRIMARYLANGID(entry.language) == LANG_NEUTRAL && !byLanguage[1]) byLanguage[1] = &entry;
      if (entry.language == 0x0409 && !byLanguage[2]) byLanguage[2] = &entry;
      if (!byLanguage[3]) byLanguage[3] = &entry;
    }
  }
  // An exact search accepts the wanted language alone; the other slots then serve only to choose
  // the error.
  const int tries = exact ? 1 : 4;
  for (int i = 0; i < tries; ++i)
    if (byLanguage[i]) return byLanguage[i];
  if (!typeSeen)
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  else if (exact && byLanguage[3])
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
  else
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

// Checks a handle by address range before its callers dereference it. A handle into a table that
// has been unregistered fails here.
bool Registered(const void* entry) {
  std::lock_guard lock(Modules().mutex);
  for (const auto& [module, tables] : Modules().modules)
    for (const Table& table : tables)
      if (entry >= table.entries && entry < table.entries + table.count) return true;
  return false;
}

}  // namespace

namespace gm::res {

size_t BytesLeftInResource(const void* address) {
  const BYTE* p = static_cast<const BYTE*>(address);
  std::lock_guard lock(Modules().mutex);
  for (const auto& [module, tables] : Modules().modules)
    for (const Table& table : tables)
      for (size_t i = 0; i < table.count; ++i) {
        const auto& entry = table.entries[i];
        // The end is exclusive: 40 bytes into a 100-byte resource leaves 60, and the address just
        // past it does not match.
        if (p >= entry.data && p < entry.data + entry.size) return static_cast<size_t>(entry.data + entry.size - p);
      }
  return 0;
}

ModuleRegistration::ModuleRegistration(const ResourceEntry* entries, size_t count) : m_entries(entries) {
  m_module = nullptr;
  // The table's own address identifies the module that contains it, so the registering code need
  // not know its handle. This runs before the lock is taken.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(entries), &m_module);
  std::lock_guard lock(Modules().mutex);
  Modules().modules[m_module].push_back(Table{entries, count});
}

ModuleRegistration::~ModuleRegistration() {
  std::lock_guard lock(Modules().mutex);
  auto it = Modules().modules.find(m_module);
  if (it == Modules().modules.end()) return;
  // Tables are told apart by address, so others of the same module stay. Dropping the emptied
  // module makes later searches report that it has no resource data.
  std::erase_if(it->second, [this](const Table& table) { return table.entries == m_entries; });
  if (it->second.empty()) Modules().modules.erase(it);
}

}  // namespace gm::res

LANGID GetThreadUILanguage() {
  if (!t_uiLanguage) t_uiLanguage = ProcessUiLanguage();
  return t_uiLanguage;
}

LANGID SetThreadUILanguage(LANGID LangId) {
  // 0 is refused because the thread variable uses it for "not chosen yet".
  if (!LangId) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  t_uiLanguage = LangId;
  return LangId;
}

BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  if (!phModule) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phModule = nullptr;
  // A call that expects a counted reference is refused rather than given a handle without one.
  if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    std::fprintf(stderr, "GetModuleHandleExW: only GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT is implemented\n");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    *phModule = GetModuleHandleW(lpModuleName);
    return *phModule ? TRUE : FALSE;
  }
  // With the address flag, lpModuleName is not text but any address inside the module. dladdr
  // finds the image around it, and the image's load base serves as the handle.
  Dl_info info{};
  if (!lpModuleName || !dladdr(reinterpret_cast<const void*>(lpModuleName), &info) || !info.dli_fbase) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  *phModule = static_cast<HMODULE>(info.dli_fbase);
  return TRUE;
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  if (!lpName || !lpType) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Find takes the type before the name, the reverse of this function's parameters.
  auto* entry = Find(hModule, lpType, lpName, GetThreadUILanguage(), false);
  return reinterpret_cast<HRSRC>(const_cast<gm::res::ResourceEntry*>(entry));
}

HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  if (!lpName || !lpType) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A neutral language means the thread's language with its fallbacks; any other must match
  // exactly.
  if (PRIMARYLANGID(wLanguage) == LANG_NEUTRAL) return FindResourceW(hModule, lpName, lpType);
  auto* entry = Find(hModule, lpType, lpName, wLanguage, true);
  return reinterpret_cast<HRSRC>(const_cast<gm::res::ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
  if (!hResInfo || !Registered(hResInfo)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Points straight at the registered bytes without copying, so they last only as long as the
  // module's table data. LockResource can return the handle unchanged for the same reason.
  return const_cast<BYTE*>(reinterpret_cast<const gm::res::ResourceEntry*>(hResInfo)->data);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  if (!hResInfo || !Registered(hResInfo)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<const gm::res::ResourceEntry*>(hResInfo)->size;
}

namespace {

// The text of string uID in its block of the language (0: the thread's, with the
// usual fallbacks); false when the block or the string is missing.
bool FindString(HINSTANCE hInstance, UINT uID, WORD language, const WCHAR*& text, WORD& length) {
  // Blocks are numbered from 1. String 37 lies in block 37 / 16 + 1 = 3 at index 37 & 15 = 5, the
  // sixth entry.
  LPCWSTR block = MAKEINTRESOURCEW((uID >> 4) + 1);
  HRSRC found =
      language ? FindResourceExW(hInstance, RT_STRING, block, language) : FindResourceW(hInstance, block, RT_STRING);
  const BYTE* data = found ? static_cast<const BYTE*>(LockResource(LoadResource(hInstance, found))) : nullptr;
  const DWORD size = found ? SizeofResource(hInstance, found) : 0;
  // Strings come in blocks of sixteen, each a length and that many characters.
  DWORD offset = 0;
  // Lengths vary, so the entries before the wanted one must be walked to find where it starts.
  // Both checks stop at a block that ends early.
  for (UINT i = 0; data && i <= (uID & 15); ++i) {
    if (offset + sizeof(WORD) > size) return false;
    std::memcpy(&length, data + offset, sizeof length);
    offset += sizeof(WORD);
    if (offset + length * sizeof(WCHAR) > size) return false;
    text = reinterpret_cast<const WCHAR*>(data + offset);
    offset += length * sizeof(WCHAR);
  }
  // A zero length marks an unused slot and counts as missing, which lets LoadStringW try English.
  return data && text && length > 0;
}

}  // namespace

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WCHAR* text = nullptr;
  WORD length = 0;
  // A string that its language's table lacks is taken from the English table, so a
  // missing translation shows the English text rather than nothing.
  if (!FindString(hInstance, uID, 0, text, length) && !FindString(hInstance, uID, 0x0409, text, length)) {
    if (cchBufferMax > 0) lpBuffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // With size 0 the buffer receives a pointer to the resource text itself. That text has no
  // terminator of its own, so the caller must use the returned length.
  if (cchBufferMax == 0) {
    *reinterpret_cast<const WCHAR**>(lpBuffer) = text;
    return length;
  }
  // One place is kept for the terminator: a 10-character string in a buffer of 8 is cut to 7, and
  // 7 is returned.
  const int n = std::min<int>(length, cchBufferMax - 1);
  std::memcpy(lpBuffer, text, static_cast<size_t>(n) * sizeof(WCHAR));
  lpBuffer[n] = 0;
  return n;
}
