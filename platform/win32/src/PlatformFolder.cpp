#include <gm/PlatformFolder.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace gm {

std::string PlatformFolder() {
  std::string folder;
  if (const char* home = std::getenv(kPlatformHomeVariable); home && *home) {
    folder = home;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    folder = std::string(xdg) + "/gridmere-platform";
  } else {
    const char* user = std::getenv("HOME");
    folder = std::string(user && *user ? user : "/tmp") + "/.local/share/gridmere-platform";
  }
  // Created once per name: every caller makes the subfolder it uses itself, which
  // brings the folder back should it have been removed since.
  static thread_local std::string created;
  if (folder != created) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    created = folder;
  }
  return folder;
}

}  // namespace gm
