// Modules over the dynamic loader. An HMODULE is the load address of a shared
// object (as on Windows, its base address); "kernel32.dll" and "wininet.dll" are
// this library.
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <tchar.h>
#include <winbase.h>

#include "StringOut.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HMODULE BaseOf(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fbase) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE ExecutableBase() {
  // The main program's dynamic section lies inside its image.
  void* self = dlopen(nullptr, RTLD_LAZY);
  struct link_map* map = nullptr;
  HMODULE base = nullptr;
  if (self && dlinfo(self, RTLD_DI_LINKMAP, &map) == 0 && map) base = BaseOf(map->l_ld);
  if (self) dlclose(self);
  return base;
}

HMODULE ThisLibrary() { return BaseOf(reinterpret_cast<const void*>(&GetModuleHandleW)); }

// The file of a loaded module, absolute; empty when hModule is no module.
std::string ModulePath(HMODULE module) {
  if (!module || module == ExecutableBase()) {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }
  Dl_info info{};
  if (!dladdr(module, &info) || info.dli_fbase != module || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string(info.dli_fname);
}

// A loader handle for a loaded module (one more reference; the caller closes it).
void* LoaderHandle(HMODULE module) {
  if (module == ExecutableBase()) return dlopen(nullptr, RTLD_LAZY);
  std::string path = ModulePath(module);
  return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
}

// The system modules this library stands for: the kernel and the Internet client.
bool IsSystemModule(std::u16string_view name) {
  for (const WCHAR* system : {_T("kernel32.dll"), _T("kernel32"), _T("wininet.dll"), _T("wininet")})
    if (_wcsicmp(std::u16string(name).c_str(), system) == 0) return true;
  return false;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Search {
  std::u16string wanted;  // a file name, or a path when it holds a separator
  HMODULE found = nullptr;
};

int MatchModule(struct dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  std::string name = info->dlpi_name;
  bool byPath = search->wanted.find(u'/') != std::u16string::npos;
  std::u16string candidate = gm::FromUtf8(byPath ? name : BaseName(name));
  if (_wcsicmp(candidate.c_str(), search->wanted.c_str()) != 0) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
      search->found = BaseOf(reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
      return 1;
    }
  }
  return 0;
}

// References taken by LoadLibrary on modules whose entry point it called. A count of 0:
// the module was detached by its last FreeLibrary but the dynamic loader kept it in
// memory (as it keeps any module with C++ unique symbols), so the next LoadLibrary
// attaches it again, as Windows would after loading it afresh.
std::mutex g_loadMutex;
std::map<HMODULE, int> g_loadCounts;

using EntryPoint = BOOL (*)(HINSTANCE, DWORD, LPVOID);

// The module's own DllMain, not one a dependency exports.
EntryPoint EntryPointOf(void* handle, HMODULE base) {
  void* symbol = dlsym(handle, "DllMain");
  return symbol && BaseOf(symbol) == base ? reinterpret_cast<EntryPoint>(symbol) : nullptr;
}

// After the last reference of a module LoadLibrary detached (or whose attach failed) is
// closed: forgets the module if the dynamic loader let it go; if it kept it, the count
// of 0 stays, so that the next LoadLibrary attaches it again.
void ForgetIfUnloaded(HMODULE module, const std::string& path) {
  if (void* kept = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(kept);
    return;
  }
  std::lock_guard lock(g_loadMutex);
  if (auto it = g_loadCounts.find(module); it != g_loadCounts.end() && it->second == 0) g_loadCounts.erase(it);
}

HMODULE Load(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (IsSystemModule(name)) return ThisLibrary();
  std::string path = gm::NativePath(name);
  // A module already in the process is attached again only when LoadLibrary detached it.
  void* present = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (present) dlclose(present);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    struct stat st {};
    bool present = stat(path.c_str(), &st) == 0;
    // A module that is there but does not load is worth a word: a missing symbol or dependency.
    if (present) std::fprintf(stderr, "gridmere win32: cannot load %s: %s\n", path.c_str(), dlerror());
    SetLastError(present ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  struct link_map* map = nullptr;
  HMODULE base = dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map ? BaseOf(map->l_ld) : nullptr;
  if (!base) {
    dlclose(handle);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  {
    std::lock_guard lock(g_loadMutex);
    auto it = g_loadCounts.find(base);
    // A module the program brought in by itself gets no attach; one still attached, one more reference.
    if (present && (it == g_loadCounts.end() || it->second > 0)) {
      if (it != g_loadCounts.end()) ++it->second;
      return base;
    }
    EntryPoint entry = EntryPointOf(handle, base);
    if (!entry) return base;
    if (entry(base, DLL_PROCESS_ATTACH, nullptr)) {
      g_loadCounts[base] = 1;
      return base;  // the loader's reference stays until FreeLibrary
    }
    g_loadCounts[base] = 0;
  }
  dlclose(handle);
  ForgetIfUnloaded(base, path);
  SetLastError(ERROR_DLL_INIT_FAILED);
  return nullptr;
}

// Drops one of LoadLibrary's references: detaches the module with the last one.
void ReleaseReference(HMODULE module, void* handle) {
  const std::string path = ModulePath(module);
  bool detached = false;
  {
    std::lock_guard lock(g_loadMutex);
    auto it = g_loadCounts.find(module);
    detached = it != g_loadCounts.end() && it->second > 0 && --it->second == 0;
    if (detached)
      if (EntryPoint entry = EntryPointOf(handle, module)) entry(module, DLL_PROCESS_DETACH, nullptr);
  }
  dlclose(handle);  // the reference LoaderHandle took
  dlclose(handle);  // the one LoadLibrary took
  if (detached) ForgetIfUnloaded(module, path);
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  if (!lpModuleName) return ExecutableBase();
  if (IsSystemModule(lpModuleName)) return ThisLibrary();
  Search search{gm::FromUtf8(gm::NativePath(lpModuleName))};
  dl_iterate_phdr(MatchModule, &search);
  if (!search.found && search.wanted.find(u'.') == std::u16string::npos) {
    search.wanted += u".dll";  // Windows' default extension
    dl_iterate_phdr(MatchModule, &search);
  }
  if (!search.found) SetLastError(ERROR_MOD_NOT_FOUND);
  return search.found;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::string path = ModulePath(hModule);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::u16string wide = gm::FromUtf8(path);
  if (wide.size() < nSize) return gm::CopyOut(wide, lpFilename, nSize);
  // Too long: as Windows does, the text is cut and terminated, and the size returned.
  if (nSize > 0) {
    wcsncpy_s(lpFilename, nSize, wide.c_str(), nSize - 1);
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return Load(lpLibFileName); }

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  // The altered search path only matters for Windows' search order of dependencies.
  if (hFile || (dwFlags & ~static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH))) {
    std::fprintf(stderr, "gridmere win32: LoadLibraryExW flags 0x%x are not implemented\n", dwFlags);
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  return Load(lpLibFileName);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  if (hLibModule == ThisLibrary() || hLibModule == ExecutableBase()) return TRUE;
  void* handle = LoaderHandle(hLibModule);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ReleaseReference(hLibModule, handle);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (reinterpret_cast<uintptr_t>(lpProcName) <= 0xFFFF) {
    std::fprintf(stderr, "gridmere win32: GetProcAddress by ordinal is not implemented\n");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  void* handle = LoaderHandle(hModule ? hModule : ExecutableBase());
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* symbol = dlsym(handle, lpProcName);
  dlclose(handle);
  if (!symbol) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(symbol);
}
