#include "CadShellRun.h"

#include <gm/CompilerWarnings.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>

#include <cstdlib>
#include <sys/wait.h>

namespace e2e {

using gmtest::ShellQuoted;

std::string BinaryDir() {
  const char* dir = std::getenv("GRIDMERE_BINARY_DIR");
  return dir ? dir : ".";
}

std::string CadShellPath() { return BinaryDir() + "/bin/cadshell"; }

std::string ModulePath() { return BinaryDir() + "/lib/Gridmere_V24.so"; }

ShellRun RunCadShell(const std::vector<std::string>& arguments, const std::vector<std::string>& script,
                     bool mergeErrors) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string scriptPath = folder + "/run.scr";
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  gmtest::WriteFileBytes(scriptPath, text);
  std::string command = ShellQuoted(CadShellPath());
  GM_BEGIN_GCC12_STRING_CONCAT
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  GM_END_GCC12_STRING_CONCAT
  command += " --script " + ShellQuoted(scriptPath) + " < /dev/null > " + ShellQuoted(folder + "/out.txt") +
             (mergeErrors ? std::string(" 2>&1") : " 2> " + ShellQuoted(folder + "/err.txt"));
  ShellRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = gmtest::ReadFileBytes(folder + "/out.txt");
  if (!mergeErrors) run.errors = gmtest::ReadFileBytes(folder + "/err.txt");
  return run;
}

long long ProductValue(const char16_t* name) { return gmtest::RegistryDword(HKEY_CURRENT_USER, kProductKey, name); }

}  // namespace e2e
