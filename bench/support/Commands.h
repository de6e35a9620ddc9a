// Commands the benchmarks run to set up their inputs: the tests' fixture scripts and the
// built programs.
#pragma once
#include <string>
#include <vector>

namespace benchsupport {

// `text` in single quotes for the shell.
std::string ShellQuoted(const std::string& text);

// Runs `command` in the shell; throws when it does not exit with 0.
void RunCommand(const std::string& command);

// Runs `script` (a path in the source tree) under /usr/bin/python3 with `arguments`; what
// it prints is dropped, its errors show. Throws when it fails.
void RunSourceScript(const std::string& script, const std::vector<std::string>& arguments);

}  // namespace benchsupport
