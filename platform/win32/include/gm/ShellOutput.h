// Where ShellExecuteW shows a target that no opener takes, or why a file cannot be
// opened: by default one line of standard output; a host with a command line of its own
// shows it there instead.
#pragma once
#include <string>

namespace gm {

// The line comes without a line end and with control characters escaped.
using ShellLineWriter = void (*)(const std::u16string& line);
// Installs the writer (null: standard output) and returns the previous one.
ShellLineWriter SetShellLineWriter(ShellLineWriter writer);

}  // namespace gm
