// The benchmarks' scratch platform folder: the platform's state of one run (registry,
// options, drawings written) stays out of the user's own.
#pragma once
#include <string>

namespace benchsupport {

// Creates the folder on the first call, points GRIDMERE_PLATFORM_HOME at it and removes
// it when the program ends; every call returns it.
const std::string& ScratchPlatformFolder();

}  // namespace benchsupport
