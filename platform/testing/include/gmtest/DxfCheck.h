// Runs the DXF checks (ezdxf audit and the raw invariants of tests/dxfcheck.py) on a file.
#pragma once
#include <string>

namespace gmtest {

// Empty when the file passes; otherwise the checker's findings.
std::string CheckDxf(const std::string& path);

}  // namespace gmtest
