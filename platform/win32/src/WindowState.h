// The process's window classes, windows and message queues, shared by the window
// and message functions. Everything is guarded by one mutex, which is never held
// while a window procedure runs.
#pragma once
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gm::win {

struct ClassRecord {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  int windowCount = 0;
};

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<ClassRecord> cls;
  std::u16string text;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  HINSTANCE hInstance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::thread::id thread;
  unsigned long long serial = 0;  // creation order, for FindWindowW
  bool destroying = false;
};

struct TimerRecord {
  HWND hwnd = nullptr;  // null: a thread timer
  UINT_PTR id = 0;
  UINT elapse = 0;  // milliseconds
  TIMERPROC proc = nullptr;
  std::chrono::steady_clock::time_point due;
};

struct ThreadQueue {
  std::deque<MSG> posted;
  std::vector<TimerRecord> timers;
  bool quit = false;
  int quitCode = 0;
  std::condition_variable arrived;
};

struct WindowState {
  std::mutex mutex;
  std::vector<std::shared_ptr<ClassRecord>> classes;
  std::map<HWND, std::shared_ptr<WindowRecord>> windows;
  std::map<std::thread::id, ThreadQueue> queues;
  uintptr_t nextHandle = 0x10000;
  unsigned long long nextSerial = 1;
  // Class atoms and registered messages come from one range, as on Windows.
  ATOM nextAtom = 0xC000;
  std::map<std::u16string, UINT> registeredMessages;  // by upper-cased text
  HWND foreground = nullptr;
};

WindowState& State();

// Classes of a module are looked up with that module's handle; null stands for the program.
HINSTANCE ModuleOrProgram(HINSTANCE hInstance);
// Callers hold the mutex. A name is either text or an atom (MAKEINTATOM).
std::shared_ptr<ClassRecord> FindClassLocked(LPCWSTR lpClassName, HINSTANCE hInstance);
bool ClassNameMatches(const ClassRecord& cls, LPCWSTR lpClassName);
// The live record of a handle, or null (sets ERROR_INVALID_WINDOW_HANDLE).
std::shared_ptr<WindowRecord> FindWindowLocked(HWND hWnd);
std::shared_ptr<WindowRecord> LookUpWindow(HWND hWnd);

// Calls a window's current procedure outside the lock; 0 for a dead window.
LRESULT CallProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Drops every queued message and every timer of a window (it is being destroyed).
void DropMessagesLocked(HWND hWnd);

}  // namespace gm::win
