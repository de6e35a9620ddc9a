// Helpers shared by the tests: fresh platform folders, fixture paths, files.
#pragma once
#include <string>

namespace gmtest {

// The platform folder of the running test (fresh for every test).
std::string CurrentPlatformFolder();
// Points the platform at a new empty folder; returns it.
std::string FreshPlatformFolder();
// A path below tests/fixtures of the source tree.
std::string FixturePath(const std::string& name);
// A new empty scratch folder for the running test.
std::string ScratchFolder();
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace gmtest
