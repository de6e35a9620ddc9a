#include "ScratchPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace benchsupport {

const std::string& ScratchPlatformFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridmere-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    setenv("GRIDMERE_PLATFORM_HOME", pattern.c_str(), 1);
    // Read back from the environment: the folder's own string is gone by then.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::getenv("GRIDMERE_PLATFORM_HOME"), ec);
    });
    return pattern;
  }();
  return folder;
}

}  // namespace benchsupport
