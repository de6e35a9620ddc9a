// The one folder that holds the platform's persistent state (registry hives,
// clipboard, temporary files). It is named by the environment variable
// GRIDMERE_PLATFORM_HOME, else $XDG_DATA_HOME/gridmere-platform, else
// ~/.local/share/gridmere-platform; it is created on first use of each name.
#pragma once
#include <string>

namespace gm {

inline constexpr const char* kPlatformHomeVariable = "GRIDMERE_PLATFORM_HOME";

// Read anew on every call, so a test that points the variable at a fresh folder
// gets a fresh platform.
std::string PlatformFolder();

}  // namespace gm
