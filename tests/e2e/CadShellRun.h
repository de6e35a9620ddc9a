// Runs the built console host on a script, with the test's platform folder.
#pragma once
#include <string>
#include <vector>

namespace e2e {

struct ShellRun {
  int exitCode = -1;
  std::string output;  // the command line
  std::string errors;  // standard error
};

std::string BinaryDir();
std::string CadShellPath();
std::string ModulePath();  // Gridmere_V24 in the build's lib folder
// Writes the script (one line each) and runs cadshell with the arguments before it.
ShellRun RunCadShell(const std::vector<std::string>& arguments, const std::vector<std::string>& script);

}  // namespace e2e
