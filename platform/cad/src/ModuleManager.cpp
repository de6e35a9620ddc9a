// Loading modules: the library comes in through the platform's loader (which runs
// its DllMain), the host finds its four exports, checks that it was built for this
// host, takes its module object and sends it its application messages. A module
// that fails any step leaves one line on the command line and nothing behind.
#include <acdocman.h>
#include <acrxEntryPoint.h>
#include <dbapserv.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gm/WideFormat.h>
#include <rxregsvc.h>
#include <windows.h>

#include "CommandTable.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace gm::cad {
namespace {

// A plain record, copied freely: copies share one library handle and one module object, so just
// one copy may go to Release. The path is the key by which the list is searched.
struct LoadedModule {
  std::u16string path;  // absolute
  HMODULE handle = nullptr;
  AcRxEntryPointFunc entryPoint = nullptr;
  OdRxModule* moduleObject = nullptr;
};

std::vector<LoadedModule>& Modules() {
  static std::vector<LoadedModule> modules;
  return modules;
}

// Makes the key for Find: relative names are resolved, and . and .. are removed by text alone, so
// /a/b/../c becomes /a/c. Links are not followed. If no absolute path can be made, the name stays
// as given.
std::u16string AbsolutePath(const ACHAR* name) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(gm::NativePath(name), ec);
  return ec ? std::u16string(name) : gm::FromUtf8(absolute.lexically_normal().string());
}

std::u16string SystemText(DWORD code) {
  WCHAR buffer[512] = {};
  // Without the ignore flag a system message with %1 in it would look for arguments, and none are
  // passed.
  if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer, 512,
                      nullptr))
    return FormatWide(u"error %u", code);
  std::u16string text = buffer;
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) text.pop_back();
  return text;
}

// An exception that leaves the module becomes kRetError, which acrxLoadModule takes as a refusal
// to initialise.
AcRx::AppRetCode Send(const LoadedModule& module, AcRx::AppMsgCode msg, void* pkt) {
  try {
    return module.entryPoint(msg, pkt);
  } catch (...) {
    std::fprintf(stderr, "cadshell: %s threw on application message %d\n", gm::ToUtf8(module.path).c_str(),
                 static_cast<int>(msg));
    return AcRx::kRetError;
  }
}

// The library goes last, because the commands and the module object's destructor are code inside
// it. Callers take the module off the list first, so Find cannot return it half released.
void Release(LoadedModule& module) {
  CommandTable::Instance().RemoveCommandsOfModule(reinterpret_cast<const void*>(module.handle));
  delete module.moduleObject;
  module.moduleObject = nullptr;
  FreeLibrary(module.handle);
}

// The pointer goes into the vector, so a later load or unload can make it stale.
LoadedModule* Find(const std::u16string& path) {
  for (LoadedModule& module : Modules())
    if (module.path == path) return &module;
  return nullptr;
}

}  // namespace

void SendAppMessage(AcRx::AppMsgCode msg, void* pkt) {
  // A module may load or unload others while it handles the message.
  const std::vector<LoadedModule> modules = Modules();
  // The copy may still hold modules unloaded since it was made, so each is looked up again before
  // its entry point is called. Modules loaded meanwhile miss this message.
  for (const LoadedModule& module : modules)
    if (Find(module.path)) Send(module, msg, pkt);
}

// Newest first, so a module goes before those that were loaded ahead of it. The loop ends because
// an unload takes the entry off the list whatever the module answers.
void UnloadAllModules() {
  while (!Modules().empty()) acrxUnloadModule(Modules().back().path.c_str());
}

std::vector<std::u16string> LoadedModules() {
  std::vector<std::u16string> paths;
  for (const LoadedModule& module : Modules()) paths.push_back(module.path);
  return paths;
}

}  // namespace gm::cad

bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool) {
  using namespace gm::cad;
  if (!moduleName || !*moduleName) return false;
  const std::u16string path = AbsolutePath(moduleName);
  const std::u16string shown = moduleName;
  if (Find(path)) {
    WriteCommandLine(u"\n" + shown + u" is loaded already.");
    return true;
  }
  auto fail = [&](const std::u16string& reason) {
    WriteCommandLine(u"\nCannot load " + shown + u": " + reason);
    return false;
  };
  LoadedModule module;
  module.path = path;
  module.handle = LoadLibraryW(path.c_str());
  if (!module.handle) return fail(SystemText(GetLastError()));
  // Windows hands out the same handle for a library the process already holds and counts one more
  // use, which FreeLibrary gives back.
  for (const LoadedModule& loaded : Modules()) {
    if (loaded.handle != module.handle) continue;
    FreeLibrary(module.handle);  // the same file by another path
    WriteCommandLine(u"\n" + shown + u" is loaded already.");
    return true;
  }
  auto* entryPoint = reinterpret_cast<AcRxEntryPointFunc>(GetProcAddress(module.handle, "acrxEntryPoint"));
  auto* apiVersion = reinterpret_cast<AcRxGetApiVersionFunc>(GetProcAddress(module.handle, "acrxGetApiVersion"));
  auto* createObject =
      reinterpret_cast<OdRxCreateModuleObjectFunc>(GetProcAddress(module.handle, "odrxCreateModuleObject"));
  auto* interfaceVersion = reinterpret_cast<OdRxGetApiVersionFunc>(GetProcAddress(module.handle, "odrxGetAPIVersion"));
  const char* missing = !entryPoint     ? "acrxEntryPoint"
                        : !apiVersion   ? "acrxGetApiVersion"
                        : !createObject ? "odrxCreateModuleObject"
                        : !interfaceVersion ? "odrxGetAPIVersion"
                                        : nullptr;
  if (missing) {
    FreeLibrary(module.handle);
    return fail(u"it does not export " + gm::FromUtf8(missing) + u".");
  }
  // The versions are compared before the module object is made, and must be equal: a module built
  // for 23 is refused by host 24 and by host 22 alike.
  const int hostRelease = acdbHostApplicationServices()->releaseMajorVersion();
  const int builtFor = apiVersion();
  if (builtFor != hostRelease) {
    FreeLibrary(module.handle);
    return fail(gm::FormatWide(u"it was built for host release %d; this host is release %d.", builtFor, hostRelease));
  }
  if (interfaceVersion() != ODRX_API_VERSION) {
    FreeLibrary(module.handle);
    return fail(gm::FormatWide(u"it was built for module interface %d; this host has interface %d.", interfaceVersion(),
                           ODRX_API_VERSION));
  }
  module.entryPoint = entryPoint;
  module.moduleObject = createObject();
  if (!module.moduleObject) {
    FreeLibrary(module.handle);
    return fail(u"it made no module object.");
  }
  // Listed before the init message, so that calls the module makes while initialising find it.
  // Such calls may change the list, hence the use of the local copy and the removal by path.
  Modules().push_back(module);
  if (Send(module, AcRx::kInitAppMsg, module.moduleObject) != AcRx::kRetOK) {
    std::erase_if(Modules(), [&](const LoadedModule& m) { return m.path == path; });
    Release(module);
    return fail(u"it refused to initialise.");
  }
  if (AcApDocument* pDoc = acDocManager->curDocument()) Send(module, AcRx::kLoadDwgMsg, pDoc);
  if (printit) WriteCommandLine(u"\n" + shown + u" loaded.");
  return true;
}

bool acrxUnloadModule(const ACHAR* moduleName, bool) {
  using namespace gm::cad;
  if (!moduleName) return false;
  LoadedModule* pModule = Find(AbsolutePath(moduleName));
  if (!pModule) return false;
  // A copy, since the module may load or unload others while it handles the message, which could
  // leave pModule pointing at moved or freed memory.
  LoadedModule module = *pModule;
  Send(module, AcRx::kUnloadAppMsg, module.moduleObject);
  std::erase_if(Modules(), [&](const LoadedModule& m) { return m.path == module.path; });
  Release(module);
  return true;
}

OdRxModule::~OdRxModule() = default;
