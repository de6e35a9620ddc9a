#include <gm/CompilerWarnings.h>
#include <gmtest/DxfCheck.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace gmtest {

namespace {

// A script of the source tree: from GRIDMERE_SOURCE_DIR, else found upwards from here.
std::string ScriptPath(const std::string& script) {
  const std::string relative = "tests/" + script;
  if (const char* src = std::getenv("GRIDMERE_SOURCE_DIR")) return std::string(src) + "/" + relative;
  for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / relative)) return (dir / relative).string();
    if (dir == dir.root_path()) break;
  }
  return relative;
}

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string RunTestScript(const std::string& script, const std::vector<std::string>& args, int& exitCode) {
  std::string command = "/usr/bin/python3 " + Quoted(ScriptPath(script));
  GM_BEGIN_GCC12_STRING_CONCAT
  for (const std::string& a : args) command += " " + Quoted(a);
  GM_END_GCC12_STRING_CONCAT
  command += " 2>&1";
  exitCode = -1;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run " + command;
  std::string output;
  std::array<char, 4096> buffer;
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return output;
}

std::string CheckDxf(const std::string& path) {
  int exitCode = -1;
  const std::string output = RunTestScript("dxfcheck.py", {path}, exitCode);
  if (exitCode == 0) return std::string();
  return output.empty() ? "the DXF check failed without a message" : output;
}

}  // namespace gmtest
