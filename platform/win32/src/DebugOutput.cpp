#include <gm/Utf.h>
#include <winbase.h>

#include <cstdio>
#include <cstdlib>

// The debugger's output window is stderr, and only when tracing is asked for.
void OutputDebugStringW(LPCWSTR lpOutputString) {
  const char* trace = std::getenv("GRIDMERE_TRACE");
  if (!trace || !*trace || !lpOutputString) return;
  std::fputs(gm::ToUtf8(lpOutputString).c_str(), stderr);
  std::fflush(stderr);
}
