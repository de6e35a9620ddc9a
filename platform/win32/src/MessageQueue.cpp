// Message queues, one per thread: PostMessageW queues, SendMessageW calls the
// window procedure at once, PeekMessageW and GetMessageW take from the queue,
// DispatchMessageW hands a taken message to its window.
#include <gm/MessagePump.h>
#include <windows.h>

#include "WindowState.h"

#include <chrono>
#include <cstdio>

using gm::win::State;
using gm::win::ThreadQueue;

namespace {

// Message parameters that are pointers into the sender's memory cannot wait in a queue.
bool IsSyncOnly(UINT msg) {
  return msg == WM_COPYDATA || msg == WM_SETTEXT || msg == WM_GETTEXT || msg == WM_NCCREATE || msg == WM_CREATE;
}

DWORD TickCount() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

bool Matches(const MSG& msg, HWND filter, UINT first, UINT last) {
  if (filter == kThreadMessagesOnly) {
    if (msg.hwnd) return false;
  } else if (filter && msg.hwnd != filter) {
    return false;
  }
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

// The first matching message of the queue; WM_QUIT (whatever the filters) only
// when no other message matches. Callers hold the mutex.
bool TakeLocked(ThreadQueue& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove, bool allowQuit) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!Matches(*it, filter, first, last)) continue;
    *out = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  if (allowQuit && queue.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, TickCount(), {0, 0}};
    if (remove) queue.quit = false;
    return true;
  }
  return false;
}

ThreadQueue& OwnQueueLocked() { return State().queues[std::this_thread::get_id()]; }

// A window filter must name a window of the calling thread.
bool ValidFilterLocked(HWND filter) {
  if (!filter || filter == kThreadMessagesOnly) return true;
  auto window = gm::win::FindWindowLocked(filter);
  return window && window->thread == std::this_thread::get_id();
}

}  // namespace

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto window = gm::win::LookUpWindow(hWnd);
  if (!window) return 0;
  if (window->thread != std::this_thread::get_id()) {
    std::fprintf(stderr, "gridmere win32: SendMessageW to a window of another thread is not implemented\n");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
  }
  return gm::win::CallProcedure(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (IsSyncOnly(Msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    std::thread::id thread = std::this_thread::get_id();
    if (hWnd) {
      auto window = gm::win::FindWindowLocked(hWnd);
      if (!window) return FALSE;
      thread = window->thread;
    }
    ThreadQueue& queue = state.queues[thread];
    queue.posted.push_back(MSG{hWnd, Msg, wParam, lParam, TickCount(), {0, 0}});
    queue.arrived.notify_all();
  }
  return TRUE;
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(State().mutex);
  if (!ValidFilterLocked(hWnd)) return FALSE;
  return TakeLocked(OwnQueueLocked(), lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0,
                    true)
             ? TRUE
             : FALSE;
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::unique_lock lock(State().mutex);
  for (;;) {
    if (!ValidFilterLocked(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return -1;
    }
    ThreadQueue& queue = OwnQueueLocked();
    if (TakeLocked(queue, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, true))
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    queue.arrived.wait(lock);
  }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg || !lpMsg->hwnd) return 0;
  return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void PostQuitMessage(int nExitCode) {
  std::lock_guard lock(State().mutex);
  ThreadQueue& queue = OwnQueueLocked();
  queue.quit = true;
  queue.quitCode = nExitCode;
  queue.arrived.notify_all();
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

namespace gm {

int PumpPostedMessages() {
  int dispatched = 0;
  for (;;) {
    MSG msg{};
    {
      std::lock_guard lock(State().mutex);
      if (!TakeLocked(OwnQueueLocked(), &msg, nullptr, 0, 0, true, false)) break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++dispatched;
  }
  return dispatched;
}

}  // namespace gm
