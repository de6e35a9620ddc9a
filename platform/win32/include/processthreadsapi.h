// Processes of the machine by id. OpenProcess fails with ERROR_INVALID_PARAMETER for an
// id no process has; GetExitCodeProcess gives STILL_ACTIVE while the process runs, and
// 0 once it has ended (its exit code belongs to its parent here).
#pragma once
#include <windows.h>

#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
#define STILL_ACTIVE 259

DWORD GetCurrentProcessId();
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
