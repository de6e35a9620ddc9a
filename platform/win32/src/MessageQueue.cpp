// Message queues, one per thread: PostMessageW queues, SendMessageW calls the
// window procedure at once, PeekMessageW and GetMessageW take from the queue (and
// make the WM_TIMER of a timer that is due), DispatchMessageW hands a taken message
// to its window or its timer's procedure.
#include <gm/MessagePump.h>
#include <windows.h>

#include "WindowState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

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

using Clock = std::chrono::steady_clock;

ThreadQueue& OwnQueueLocked() { return State().queues[std::this_thread::get_id()]; }

// The timer messages a filter lets through.
bool TimerMatches(const gm::win::TimerRecord& timer, HWND filter, UINT first, UINT last) {
  if (filter == kThreadMessagesOnly) {
    if (timer.hwnd) return false;
  } else if (filter && timer.hwnd != filter) {
    return false;
  }
  return (first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last);
}

// The matching timer that fell due first; null when none is due.
gm::win::TimerRecord* DueTimerLocked(ThreadQueue& queue, HWND filter, UINT first, UINT last) {
  gm::win::TimerRecord* due = nullptr;
  const Clock::time_point now = Clock::now();
  for (gm::win::TimerRecord& timer : queue.timers)
    if (timer.due <= now && TimerMatches(timer, filter, first, last) && (!due || timer.due < due->due)) due = &timer;
  return due;
}

// A timer's message; taking it starts the timer's next interval.
MSG TakeTimerLocked(gm::win::TimerRecord& timer, bool remove) {
  if (remove) timer.due = Clock::now() + std::chrono::milliseconds(timer.elapse);
  return MSG{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), TickCount(), {0, 0}};
}

// The first matching posted message; WM_QUIT (whatever the filters) only when no
// other message matches; then, with allowTimers, a timer that is due. Callers hold
// the mutex.
bool TakeLocked(ThreadQueue& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove, bool allowQuit,
                bool allowTimers) {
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
  if (allowTimers) {
    if (gm::win::TimerRecord* timer = DueTimerLocked(queue, filter, first, last)) {
      *out = TakeTimerLocked(*timer, remove);
      return true;
    }
  }
  return false;
}

// When the first matching timer falls due; nullopt when no timer matches.
std::optional<Clock::time_point> NextDueLocked(const ThreadQueue& queue, HWND filter, UINT first, UINT last) {
  std::optional<Clock::time_point> next;
  for (const gm::win::TimerRecord& timer : queue.timers)
    if (TimerMatches(timer, filter, first, last) && (!next || timer.due < *next)) next = timer.due;
  return next;
}

// The live timer that a WM_TIMER names, or null: a message posted by anyone must
// not make the dispatcher call an arbitrary address.
TIMERPROC LiveTimerProcLocked(const MSG& msg) {
  const auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
  for (const gm::win::TimerRecord& timer : OwnQueueLocked().timers)
    if (timer.hwnd == msg.hwnd && timer.id == msg.wParam && timer.proc == proc) return proc;
  return nullptr;
}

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
                    true, true)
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
    if (TakeLocked(queue, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, true, true))
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    if (const auto due = NextDueLocked(queue, hWnd, wMsgFilterMin, wMsgFilterMax))
      queue.arrived.wait_until(lock, *due);
    else
      queue.arrived.wait(lock);
  }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg && lpMsg->message == WM_TIMER && lpMsg->lParam) {
    TIMERPROC proc = nullptr;
    {
      std::lock_guard lock(State().mutex);
      proc = LiveTimerProcLocked(*lpMsg);
    }
    if (proc) proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
    return 0;
  }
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

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  std::lock_guard lock(State().mutex);
  if (hWnd) {
    auto window = gm::win::FindWindowLocked(hWnd);
    if (!window) return 0;
    if (window->thread != std::this_thread::get_id()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  ThreadQueue& queue = OwnQueueLocked();
  const UINT elapse = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  auto same = std::find_if(queue.timers.begin(), queue.timers.end(), [&](const gm::win::TimerRecord& timer) {
    return timer.hwnd == hWnd && timer.id == nIDEvent;
  });
  if (same == queue.timers.end()) {
    UINT_PTR id = nIDEvent;
    if (!hWnd) {
      // A new thread timer gets an id of its own, whatever the caller asked for.
      static UINT_PTR s_nextThreadTimer = 0x7FF0;
      auto taken = [&queue](UINT_PTR candidate) {
        return std::any_of(queue.timers.begin(), queue.timers.end(), [candidate](const gm::win::TimerRecord& t) {
          return !t.hwnd && t.id == candidate;
        });
      };
      do {
        id = ++s_nextThreadTimer;
      } while (id == 0 || taken(id));
    }
    queue.timers.push_back(gm::win::TimerRecord{hWnd, id, 0, nullptr, {}});
    same = queue.timers.end() - 1;
  }
  same->elapse = elapse;
  same->proc = lpTimerFunc;
  same->due = Clock::now() + std::chrono::milliseconds(elapse);
  queue.arrived.notify_all();
  // A window's timer keeps the caller's id; the function still says success when it is 0.
  return same->id ? same->id : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::lock_guard lock(State().mutex);
  ThreadQueue& queue = OwnQueueLocked();
  const size_t removed = std::erase_if(
      queue.timers, [&](const gm::win::TimerRecord& timer) { return timer.hwnd == hWnd && timer.id == uIDEvent; });
  if (removed == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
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
      if (!TakeLocked(OwnQueueLocked(), &msg, nullptr, 0, 0, true, false, false)) break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++dispatched;
  }
  return dispatched;
}

int DispatchDueTimers() {
  std::vector<MSG> due;
  {
    std::lock_guard lock(State().mutex);
    const Clock::time_point now = Clock::now();
    for (gm::win::TimerRecord& timer : OwnQueueLocked().timers)
      if (timer.due <= now) due.push_back(TakeTimerLocked(timer, true));
  }
  for (const MSG& msg : due) DispatchMessageW(&msg);
  return static_cast<int>(due.size());
}

}  // namespace gm
