/*
 * Holds the one shared state, made on first use, and the lookups that turn a class name, atom or
 * handle into its record. Functions ending in Locked leave locking to the caller; LookUpWindow and
 * CallProcedure take the mutex themselves, and since it is not recursive they must be called
 * without it. Records are returned as shared pointers, so one outlives the erasing of its table
 * entry.
 */
#include "WindowState.h"

#include <tchar.h>

namespace gm::win {

WindowState& State() {
  static WindowState* state = new WindowState;  // never destroyed: windows may outlive static destructors
  return *state;
}

HINSTANCE ModuleOrProgram(HINSTANCE hInstance) { return hInstance ? hInstance : GetModuleHandleW(nullptr); }

bool ClassNameMatches(const ClassRecord& cls, LPCWSTR lpClassName) {
  const auto value = reinterpret_cast<uintptr_t>(lpClassName);
  if (value <= 0xFFFF) return value == cls.atom;
  return _wcsicmp(cls.name.c_str(), lpClassName) == 0;
}

std::shared_ptr<ClassRecord> FindClassLocked(LPCWSTR lpClassName, HINSTANCE hInstance) {
  if (!lpClassName) return nullptr;
  const HINSTANCE module = ModuleOrProgram(hInstance);
  std::shared_ptr<ClassRecord> global;
  for (const auto& cls : State().classes) {
    if (!ClassNameMatches(*cls, lpClassName)) continue;
    if (cls->hInstance == module) return cls;
    // A global class of another module is only a fallback; the search goes on for the module's
    // own.
    if ((cls->style & CS_GLOBALCLASS) && !global) global = cls;
  }
  return global;
}

std::shared_ptr<WindowRecord> FindWindowLocked(HWND hWnd) {
  auto& windows = State().windows;
  auto it = windows.find(hWnd);
  if (it == windows.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<WindowRecord> LookUpWindow(HWND hWnd) {
  std::lock_guard lock(State().mutex);
  return FindWindowLocked(hWnd);
}

LRESULT CallProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard lock(State().mutex);
    auto window = FindWindowLocked(hWnd);
    if (!window) return 0;
    // Copied out so the call can run after the lock is released.
    proc = window->proc;
  }
  return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

void DropMessagesLocked(HWND hWnd) {
  for (auto& [thread, queue] : State().queues) {
    std::erase_if(queue.posted, [hWnd](const MSG& msg) { return msg.hwnd == hWnd; });
    std::erase_if(queue.timers, [hWnd](const TimerRecord& timer) { return timer.hwnd == hWnd; });
  }
}

}  // namespace gm::win
