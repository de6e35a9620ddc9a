// The console CAD host: a drawing, the modules it loads and a command line read
// from the terminal or a script.
#pragma once
#include <gm/CadHost.h>

#include <memory>
#include <string>
#include <vector>

namespace gm::cadshell {

struct Options {
  std::vector<std::string> modules;  // --load, in order
  std::string script;                // --script
  std::string drawing;               // the drawing to open; none: a new drawing
  bool help = false;
};

// False with the reason for arguments the host does not take.
bool ParseArguments(const std::vector<std::string>& arguments, Options& options, std::string& error);
std::string HelpText();

class CadShell {
 public:
  CadShell();
  ~CadShell();
  CadShell(const CadShell&) = delete;
  CadShell& operator=(const CadShell&) = delete;

  // Starts up (windows, menus, drawing, modules), runs commands until QUIT or the
  // end of input, and shuts down; the program's exit code.
  int Run(const Options& options, gm::cad::InputSource& input);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

// Lines of a script file, then of standard input when it is a terminal; or only of
// standard input.
std::unique_ptr<gm::cad::InputSource> MakeInput(const std::string& scriptPath, std::string& error);

}  // namespace gm::cadshell
