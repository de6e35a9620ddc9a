// Standard output and standard error share the terminal's lines. A host whose command
// line leaves a prompt open on standard output says so with every write, and the
// platform's messages on standard error (Excel's, unanswered message boxes) then start on
// a line of their own instead of after the prompt.
#pragma once
#include <string>
#include <string_view>

namespace gm {

// Records what was just written to standard output (whether its last line is open).
void NoteStandardOutput(std::string_view written);
// Writes the text and a line end to standard error, on a line of its own.
void WriteErrorLine(const std::string& text);

}  // namespace gm
