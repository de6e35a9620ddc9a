// What the system reports about itself: one fixed Windows version (the one the
// system's operating-system names know best), and the real processor.
#include <gm/Utf.h>
#include <tchar.h>
#include <winbase.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Fills the caller's structures with a fixed system version and with processor facts taken from
// the build target and from sysconf, and picks the interface language from the environment. The
// functions keep no state between calls, and GetSystemInfo simply forwards to GetNativeSystemInfo.
WORD Architecture() {
#if defined(__x86_64__)
  return PROCESSOR_ARCHITECTURE_AMD64;
#elif defined(__aarch64__)
  return PROCESSOR_ARCHITECTURE_ARM64;
#elif defined(__i386__)
  return PROCESSOR_ARCHITECTURE_INTEL;
#elif defined(__arm__)
  return PROCESSOR_ARCHITECTURE_ARM;
#else
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
  if (!lpVersionInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The caller must set this size beforehand: it tells which of the two structures was passed, and
  // no other size is accepted.
  DWORD size = lpVersionInformation->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  lpVersionInformation->dwMajorVersion = 6;
  lpVersionInformation->dwMinorVersion = 1;
  lpVersionInformation->dwBuildNumber = 7601;
  lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
  // This text and the service pack numbers in the extended part describe the same release and must
  // change together.
  wcscpy_s(lpVersionInformation->szCSDVersion, 128, _T("Service Pack 1"));
  // The extended fields lie beyond the end of the shorter structure, so they are written only when
  // the size admits them.
  if (size == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(lpVersionInformation);
    ex->wServicePackMajor = 1;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
  }
  return TRUE;
}

void GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  if (!lpSystemInfo) return;
  // Fields not assigned below stay zero.
  std::memset(lpSystemInfo, 0, sizeof *lpSystemInfo);
  lpSystemInfo->wProcessorArchitecture = Architecture();
  lpSystemInfo->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
  lpSystemInfo->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  lpSystemInfo->lpMaximumApplicationAddress =
      reinterpret_cast<LPVOID>(sizeof(void*) == 8 ? 0x7FFFFFFEFFFFull : 0x7FFEFFFFull);
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // A failed query returns -1 and counts as one processor.
  lpSystemInfo->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
  DWORD shown = std::min<DWORD>(lpSystemInfo->dwNumberOfProcessors, sizeof(DWORD_PTR) * 8);
  // One bit per processor: 8 give 0xFF. A full mask is handled apart, since shifting by the whole
  // width is undefined. Processors beyond the mask's width are counted but have no bit.
  lpSystemInfo->dwActiveProcessorMask = shown >= sizeof(DWORD_PTR) * 8 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << shown) - 1;
  lpSystemInfo->dwProcessorType =
      Architecture() == PROCESSOR_ARCHITECTURE_AMD64 ? PROCESSOR_AMD_X8664 : PROCESSOR_INTEL_PENTIUM;
  lpSystemInfo->dwAllocationGranularity = 65536;
}

// A native process: both views of the machine are the same.
void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) { GetNativeSystemInfo(lpSystemInfo); }

LANGID GetUserDefaultUILanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is not empty decides alone: LC_ALL=C gives 0x0409 even when LANG is
    // ja_JP.UTF-8. Only the first two letters are compared.
    if (value && *value) return std::strncmp(value, "ja", 2) == 0 ? 0x0411 : 0x0409;
  }
  return 0x0409;
}
