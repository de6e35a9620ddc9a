/*
 * Keeps error lines apart from unfinished standard output: writers report what they wrote, and the
 * error writer first ends a line left open.
 */
#include <gm/ConsoleLines.h>

#include <atomic>
#include <cstdio>

namespace gm {
namespace {
std::atomic<bool> g_outputLineOpen{false};
}

void NoteStandardOutput(std::string_view written) {
  if (!written.empty()) g_outputLineOpen = written.back() != '\n';
}

void WriteErrorLine(const std::string& text) {
  std::fflush(stdout);
  const std::string line = (g_outputLineOpen.exchange(false) ? "\n" : "") + text + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace gm
