#include "ComTestSupport.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace comtest {

RegsvrRun RunRegsvr(const std::string& arguments) {
  std::string command = std::string("'") + GM_REGSVR + "' " + arguments + " 2>&1";
  RegsvrRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 1024> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace comtest
