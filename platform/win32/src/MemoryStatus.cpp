/*
 * Answers the memory query from /proc/meminfo, /proc/self/statm and the RLIMIT_AS limit, in bytes.
 * Page-file figures are physical memory plus swap, and a /proc value that cannot be read counts as
 * 0.
 */
#include <sysinfoapi.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// A "Name: N kB" line of /proc/meminfo in bytes; 0 when absent.
DWORDLONG MemInfo(const char* name) {
  std::ifstream in("/proc/meminfo");
  const size_t length = std::strlen(name);
  // The colon must follow the name at once, so a name that merely begins a longer one does not
  // match.
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
      return std::strtoull(line.c_str() + length + 1, nullptr, 10) * 1024;
  return 0;
}

// The first field of statm is the total program size in pages.
DWORDLONG AddressSpaceInUse() {
  unsigned long long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * static_cast<DWORDLONG>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer) {
  if (!lpBuffer || lpBuffer->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MEMORYSTATUSEX& s = *lpBuffer;
  s.ullTotalPhys = MemInfo("MemTotal");
  s.ullAvailPhys = MemInfo("MemAvailable");
  s.ullTotalPageFile = s.ullTotalPhys + MemInfo("SwapTotal");
  s.ullAvailPageFile = s.ullAvailPhys + MemInfo("SwapFree");
  rlimit limit{};
  const DWORDLONG kNoLimit = 128ull << 40;
  s.ullTotalVirtual = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : kNoLimit;
  const DWORDLONG used = AddressSpaceInUse();
  // These are unsigned, so a plain subtraction would wrap when more is in use than the limit.
  s.ullAvailVirtual = s.ullTotalVirtual > used ? s.ullTotalVirtual - used : 0;
  s.ullAvailExtendedVirtual = 0;
  // With 16 GB in total and 4 available, 100 - 25 gives 75; a total of 0 must not reach the
  // division.
  s.dwMemoryLoad = s.ullTotalPhys ? static_cast<DWORD>(100 - s.ullAvailPhys * 100 / s.ullTotalPhys) : 0;
  return TRUE;
}
