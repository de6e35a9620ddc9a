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
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace gm
