/*
 * Builds shell command lines and runs them, turning any end but a normal exit with 0 into an
 * exception that carries the command.
 */
#include "Commands.h"

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

namespace benchsupport {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // A single-quoted string cannot contain a quote, so it is closed, an escaped quote added and
    // the string reopened: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted += '\'';
}

void RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + command);
}

void RunSourceScript(const std::string& script, const std::vector<std::string>& arguments) {
  std::string command = "/usr/bin/python3 ";
  command += ShellQuoted(std::string(GRIDMERE_SOURCE_DIR) + "/" + script);
  for (const std::string& argument : arguments) {
    command += ' ';
    command += ShellQuoted(argument);
  }
  RunCommand(command + " > /dev/null");
}

}  // namespace benchsupport
