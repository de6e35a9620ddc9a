// Runs the DXF checks (ezdxf audit and the raw invariants of tests/dxfcheck.py) on a file.
#pragma once
#include <string>
#include <vector>

namespace gmtest {

// Empty when the file passes; otherwise the checker's findings.
std::string CheckDxf(const std::string& path);

// Runs a Python script of the source tree's tests/ folder with Debian's Python and the
// arguments given (each quoted for the shell); returns its output (stdout and stderr)
// and sets exitCode (-1 when it did not end normally).
std::string RunTestScript(const std::string& script, const std::vector<std::string>& args, int& exitCode);

}  // namespace gmtest
