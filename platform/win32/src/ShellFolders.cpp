// Special folders and their item lists. The shell hands out item lists from the
// COM task allocator, as on Windows, so callers may free them with ILFree, with
// SHGetMalloc's allocator or with CoTaskMemFree alike. The COM library is loaded
// on first need (it is built on this one, so it cannot be linked here).
#include <gm/NativePath.h>
#include <gm/PlatformFolder.h>
#include <gm/Utf.h>
#include <shlobj.h>
#include <tchar.h>
#include <winbase.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

struct TaskAllocator {
  void* (*alloc)(SIZE_T) = nullptr;
  void (*free)(void*) = nullptr;
  HRESULT (*getMalloc)(DWORD, IMalloc**) = nullptr;
};

const TaskAllocator* Com() {
  static const TaskAllocator allocator = [] {
    TaskAllocator a;
    void* com = dlopen("libgm_com.so", RTLD_LAZY | RTLD_NOLOAD);
    if (!com) {
      WCHAR self[4096];
      DWORD n = GetModuleFileNameW(GetModuleHandleW(_T("kernel32.dll")), self, 4096);
      std::string beside = std::filesystem::path(gm::ToUtf8(std::u16string_view(self, n))).parent_path() /
                           "libgm_com.so";
      com = dlopen(beside.c_str(), RTLD_LAZY);
    }
    if (!com) {
      std::fprintf(stderr, "gridmere win32: the COM library cannot be loaded for the shell's allocator: %s\n",
                   dlerror());
      return a;
    }
    a.alloc = reinterpret_cast<void* (*)(SIZE_T)>(dlsym(com, "CoTaskMemAlloc"));
    a.free = reinterpret_cast<void (*)(void*)>(dlsym(com, "CoTaskMemFree"));
    a.getMalloc = reinterpret_cast<HRESULT (*)(DWORD, IMalloc**)>(dlsym(com, "CoGetMalloc"));
    if (!a.alloc || !a.free || !a.getMalloc) {
      std::fprintf(stderr, "gridmere win32: the COM library lacks its task allocator\n");
      a = TaskAllocator{};
    }
    return a;
  }();
  return allocator.alloc ? &allocator : nullptr;
}

// The folder of a CSIDL, created; empty for one the platform does not know.
std::string SpecialFolder(int csidl) {
  const char* name = nullptr;
  switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_PERSONAL: name = "Documents"; break;
    case CSIDL_COMMON_APPDATA: name = "ProgramData"; break;
    case CSIDL_APPDATA: name = "AppData/Roaming"; break;
    case CSIDL_LOCAL_APPDATA: name = "AppData/Local"; break;
    default: return {};
  }
  std::string folder = gm::PlatformFolder() + "/" + name;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

// Our item lists hold one item: this tag and the UTF-16 path with its NUL.
constexpr BYTE kTag[4] = {'G', 'M', 'F', 'S'};

}  // namespace

namespace {

// A one-item list for a path, from the task allocator.
HRESULT MakeItemList(const std::string& folder, PIDLIST_ABSOLUTE* ppidl) {
  const TaskAllocator* com = Com();
  if (!com) return E_FAIL;
  std::u16string path = gm::FromUtf8(folder);
  size_t itemSize = sizeof(USHORT) + sizeof kTag + (path.size() + 1) * sizeof(WCHAR);
  if (itemSize > 0xFFFF) return E_FAIL;
  auto* bytes = static_cast<BYTE*>(com->alloc(itemSize + sizeof(USHORT)));
  if (!bytes) return E_OUTOFMEMORY;
  USHORT cb = static_cast<USHORT>(itemSize), end = 0;
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof cb, kTag, sizeof kTag);
  std::memcpy(bytes + sizeof cb + sizeof kTag, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  std::memcpy(bytes + itemSize, &end, sizeof end);
  *ppidl = reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
  return S_OK;
}

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, PIDLIST_ABSOLUTE* ppidl) {
  (void)hwnd;
  if (!ppidl) return E_INVALIDARG;
  *ppidl = nullptr;
  std::string folder = SpecialFolder(csidl);
  if (folder.empty()) return E_INVALIDARG;
  return MakeItemList(folder, ppidl);
}

PIDLIST_ABSOLUTE ILCreateFromPathW(LPCWSTR pszPath) {
  if (!pszPath || !*pszPath) return nullptr;
  std::error_code ec;
  std::filesystem::path path(gm::NativePath(pszPath));
  if (!std::filesystem::exists(path, ec)) return nullptr;
  // Item lists name folders without a trailing separator, as the shell shows them.
  std::string text = std::filesystem::absolute(path, ec).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  PIDLIST_ABSOLUTE pidl = nullptr;
  return SUCCEEDED(MakeItemList(text, &pidl)) ? pidl : nullptr;
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
  if (!pidl || !pszPath) return FALSE;
  pszPath[0] = 0;
  const BYTE* bytes = reinterpret_cast<const BYTE*>(pidl);
  USHORT cb = 0;
  std::memcpy(&cb, bytes, sizeof cb);
  size_t header = sizeof cb + sizeof kTag;
  if (cb < header + sizeof(WCHAR) || (cb - header) % sizeof(WCHAR) || std::memcmp(bytes + sizeof cb, kTag, sizeof kTag))
    return FALSE;
  std::u16string path((cb - header) / sizeof(WCHAR), u'\0');
  std::memcpy(path.data(), bytes + header, cb - header);
  path.resize(std::char_traits<char16_t>::length(path.c_str()));
  if (path.size() >= MAX_PATH) return FALSE;
  return wcscpy_s(pszPath, MAX_PATH, path.c_str()) == 0;
}

HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath) {
  (void)hwnd;
  (void)hToken;
  (void)dwFlags;  // current and default paths are the same folder here
  if (!pszPath) return E_INVALIDARG;
  pszPath[0] = 0;
  std::string folder = SpecialFolder(csidl);
  if (folder.empty()) return E_INVALIDARG;
  std::u16string path = gm::FromUtf8(folder);
  if (path.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  wcscpy_s(pszPath, MAX_PATH, path.c_str());
  return S_OK;
}

void ILFree(PIDLIST_ABSOLUTE pidl) {
  if (!pidl) return;
  if (const TaskAllocator* com = Com()) com->free(pidl);
}

HRESULT SHGetMalloc(IMalloc** ppMalloc) {
  if (!ppMalloc) return E_INVALIDARG;
  *ppMalloc = nullptr;
  const TaskAllocator* com = Com();
  return com ? com->getMalloc(1 /* MEMCTX_TASK */, ppMalloc) : E_FAIL;
}
