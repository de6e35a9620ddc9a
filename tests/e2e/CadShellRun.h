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
// Writes the script (one line each) and runs cadshell with the arguments before it;
// with mergeErrors, standard error goes into the output, as a terminal shows both.
ShellRun RunCadShell(const std::vector<std::string>& arguments, const std::vector<std::string>& script,
                     bool mergeErrors = false);

// The product's settings: HKEY_CURRENT_USER\Software\Veltrop\Gridmere.
inline constexpr char16_t kProductKey[] = u"Software\\Veltrop\\Gridmere";
// A number of the product's settings; -1 when it is missing.
long long ProductValue(const char16_t* name);

}  // namespace e2e
