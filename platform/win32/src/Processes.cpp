/*
 * Offers Win32 process calls over POSIX process ids. OpenProcess wraps the id of an existing
 * process in a handle, and GetExitCodeProcess looks that handle up and probes the id anew.
 */
#include <processthreadsapi.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "KernelHandles.h"

namespace {

struct Process : gm::win::KernelObject {
  explicit Process(pid_t id) : pid(id) {}
  pid_t pid;
};

// A process that exists, even one this user may not signal.
bool Exists(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL, DWORD dwProcessId) {
  const auto pid = static_cast<pid_t>(dwProcessId);
  // An id of 0, or one negative as a pid_t, is refused before kill could take it for a process
  // group.
  if (!Exists(pid)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return gm::win::AddHandle(std::make_shared<Process>(pid), dwDesiredAccess);
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  DWORD access = 0;
  // A handle to another kind of object casts to null.
  const auto process = std::dynamic_pointer_cast<Process>(gm::win::LookUpHandle(hProcess, &access));
  if (!process || !lpExitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpExitCode = Exists(process->pid) ? STILL_ACTIVE : 0;
  return TRUE;
}
