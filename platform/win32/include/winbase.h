// Kernel services: last error, files and paths, modules, system information.
#pragma once
#include <windef.h>
#include <winerror.h>

// The calling thread's last-error code, as Windows keeps it per thread.
DWORD GetLastError();
void SetLastError(DWORD code);
