/*
 * Runs shell command lines through popen and gathers their whole output, with a helper that quotes
 * single words for them.
 */
#include <gmtest/Fixture.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace gmtest {

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string RunCommand(const std::string& command, int& exitCode) {
  exitCode = -1;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return "cannot run " + command;
  std::string output;
  std::array<char, 4096> buffer;
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // When a signal ended the shell, exitCode keeps its -1.
  if (status != -1 && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return output;
}

}  // namespace gmtest
