/*
 * Finds a Python script, builds a command line with each word quoted, and hands it to RunCommand.
 * CheckDxf goes through the same path and reduces exit code and output to one string, empty for a
 * pass.
 */
#include <gm/CompilerWarnings.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>

#include <cstdlib>
#include <filesystem>

namespace gmtest {

namespace {

// A script of the source tree: from GRIDMERE_SOURCE_DIR, else found upwards from here.
std::string ScriptPath(const std::string& script) {
  const std::string relative = "tests/" + script;
  if (const char* src = std::getenv("GRIDMERE_SOURCE_DIR")) return std::string(src) + "/" + relative;
  for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / relative)) return (dir / relative).string();
    // The parent of the root is the root itself, so dir never becomes empty there and the loop
    // needs this exit.
    if (dir == dir.root_path()) break;
  }
  return relative;
}

}  // namespace

std::string RunTestScript(const std::string& script, const std::vector<std::string>& args, int& exitCode) {
  std::string command = "/usr/bin/python3 " + ShellQuoted(ScriptPath(script));
  GM_BEGIN_GCC12_STRING_CONCAT
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  GM_END_GCC12_STRING_CONCAT
  return RunCommand(command, exitCode);
}

std::string CheckDxf(const std::string& path) {
  int exitCode = -1;
  const std::string output = RunTestScript("dxfcheck.py", {path}, exitCode);
  if (exitCode == 0) return std::string();
  // An empty result means a pass, so a failure without output needs a text of its own.
  return output.empty() ? "the DXF check failed without a message" : output;
}

}  // namespace gmtest
