// Helpers shared by the tests: fresh platform folders, fixture paths, files, commands.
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

// A text as one word of a shell command line (in single quotes).
std::string ShellQuoted(const std::string& text);
// Runs a shell command line with its standard error joined to its output; returns the
// output and sets exitCode (-1 when it did not end normally or could not be started).
std::string RunCommand(const std::string& command, int& exitCode);

}  // namespace gmtest
