/*
 * Runs the registration tool, quoting only its path; callers quote their own arguments.
 */
#include "ComTestSupport.h"

#include <gmtest/Fixture.h>

namespace comtest {

RegsvrRun RunRegsvr(const std::string& arguments) {
  RegsvrRun run{-1, {}};
  run.output = gmtest::RunCommand(gmtest::ShellQuoted(GM_REGSVR) + " " + arguments, run.exitCode);
  return run;
}

}  // namespace comtest
