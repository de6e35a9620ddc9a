// regsvr [/u] [/s] module
// Loads the module, calls its DllRegisterServer (or DllUnregisterServer with /u) and
// says what happened. Exit codes as the Windows tool's: 0 done, 1 bad arguments,
// 2 COM could not start (or the platform folder cannot be used), 3 the module did not load, 4 it lacks the entry point,
// 5 the entry point failed.
#include <gm/PlatformFolder.h>
#include <gm/Utf.h>
#include <objbase.h>
#include <olectl.h>
#include <windows.h>

#include <comdef.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using EntryPoint = HRESULT (*)();

void Usage() {
  std::fprintf(stderr,
               "usage: regsvr [/u] [/s] module\n"
               "  registers an in-process COM server by calling its DllRegisterServer\n"
               "  /u  unregister (DllUnregisterServer)\n"
               "  /s  silent: no message when it worked\n");
}

std::string Text(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return gm::ToUtf8(_com_error(hr).ErrorMessage()) + " (" + code + ")";
}

bool IsOption(const char* arg, char letter) {
  return (arg[0] == '/' || arg[0] == '-') && (arg[1] == letter || arg[1] == (letter - 'a' + 'A')) && arg[2] == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false, silent = false;
  const char* module = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (IsOption(argv[i], 'u')) unregister = true;
    else if (IsOption(argv[i], 's')) silent = true;
    // Paths start with "/" here: only two-character words are options.
    else if (!module && !((argv[i][0] == '/' || argv[i][0] == '-') && std::strlen(argv[i]) == 2)) module = argv[i];
    else {
      Usage();
      return 1;
    }
  }
  if (!module) {
    Usage();
    return 1;
  }
  if (const std::string problem = gm::PlatformFolderProblem(); !problem.empty()) {
    std::fprintf(stderr, "regsvr: %s\n", problem.c_str());
    return 2;
  }
  HRESULT hr = CoInitialize(nullptr);
  if (FAILED(hr)) {
    std::fprintf(stderr, "regsvr: COM could not be initialised: %s\n", Text(hr).c_str());
    return 2;
  }
  std::u16string path = gm::FromUtf8(module);
  HMODULE handle = LoadLibraryW(path.c_str());
  if (!handle) {
    DWORD error = GetLastError();
    std::fprintf(stderr, "regsvr: the module \"%s\" failed to load: %s\n", module, Text(HRESULT_FROM_WIN32(error)).c_str());
    CoUninitialize();
    return 3;
  }
  const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(handle, entryName));
  if (!entry) {
    std::fprintf(stderr, "regsvr: the module \"%s\" was loaded, but the entry point %s was not found.\n", module, entryName);
    FreeLibrary(handle);
    CoUninitialize();
    return 4;
  }
  hr = entry();
  int rc = 0;
  if (FAILED(hr)) {
    std::fprintf(stderr, "regsvr: %s in \"%s\" failed: %s\n", entryName, module, Text(hr).c_str());
    rc = 5;
  } else if (!silent) {
    std::printf("%s in \"%s\" succeeded.\n", entryName, module);
  }
  FreeLibrary(handle);
  CoUninitialize();
  return rc;
}
