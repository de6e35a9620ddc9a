// The machine's memory and the process's address space, as GlobalMemoryStatusEx reports
// them: physical memory from the system's counts, the address space from the process's
// limit (RLIMIT_AS; 128 TB when there is none). dwLength must be set to the structure's
// size (else ERROR_INVALID_PARAMETER).
#pragma once
#include <windows.h>

typedef ULONGLONG DWORDLONG;

typedef struct _MEMORYSTATUSEX {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  DWORDLONG ullTotalPhys;
  DWORDLONG ullAvailPhys;
  DWORDLONG ullTotalPageFile;
  DWORDLONG ullAvailPageFile;
  DWORDLONG ullTotalVirtual;
  DWORDLONG ullAvailVirtual;
  DWORDLONG ullAvailExtendedVirtual;
} MEMORYSTATUSEX, *LPMEMORYSTATUSEX;

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer);
