// Windows: creation and destruction, captions, the values behind
// GetWindowLongPtrW, visibility, and the default window procedure.
#include <gm/Utf.h>
#include <tchar.h>
#include <windows.h>

#include "WindowState.h"

#include <algorithm>
#include <cstring>

using gm::win::State;
using gm::win::WindowRecord;

namespace {

// HWND_MESSAGE is a marker given as a parent, not a handle in the window table, so these windows
// need a test of their own: FindWindowW passes over them and GetWindowLongPtrW reports their
// parent as 0.
bool IsMessageOnly(const WindowRecord& window) { return window.parent == HWND_MESSAGE; }

// Takes the window out of the table once its last message has been handled.
void Forget(HWND hWnd) {
  std::lock_guard lock(State().mutex);
  auto& windows = State().windows;
  auto it = windows.find(hWnd);
  // A second call for the same handle stops here, so the class's count drops once per window.
  // UnregisterClassW refuses a class while that count is above zero.
  if (it == windows.end()) return;
  --it->second->cls->windowCount;
  windows.erase(it);
  gm::win::DropMessagesLocked(hWnd);
  if (State().foreground == hWnd) State().foreground = nullptr;
}

// A window belongs to the thread that called CreateWindowExW, which stored its id in the record. A
// mismatch sets the error here, so the caller only has to return.
bool OnOwnThread(const WindowRecord& window) {
  if (window.thread == std::this_thread::get_id()) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

}  // namespace

// Works in two phases. The record is built and entered in the table under the lock; then the lock
// is released and WM_NCCREATE and WM_CREATE go to the procedure, which may call back into
// functions that take the same mutex. The record must be in the table before the first message,
// because CallProcedure and DefWindowProcW find it by handle.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  HWND handle = nullptr;
  {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto cls = gm::win::FindClassLocked(lpClassName, hInstance);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    const bool topLevel = !hWndParent || hWndParent == HWND_MESSAGE;
    if (!topLevel && !gm::win::FindWindowLocked(hWndParent)) return nullptr;
    if ((dwStyle & WS_CHILD) && topLevel) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    auto window = std::make_shared<WindowRecord>();
    // Handles count up in steps of 4 from 0x10000: 0x10000, 0x10004, 0x10008. The counter does not
    // go back when a window dies, so a stale handle does not come to mean a newer window.
    handle = reinterpret_cast<HWND>(state.nextHandle);
    state.nextHandle += 4;
    window->handle = handle;
    window->cls = cls;
    window->proc = cls->proc;
    window->style = dwStyle;
    window->exStyle = dwExStyle;
    window->parent = hWndParent;
    window->hInstance = gm::win::ModuleOrProgram(hInstance);
    // For a child window the menu argument carries its numeric id. Other windows get id 0, and
    // their menu is only passed on in the CREATESTRUCTW.
    window->id = (dwStyle & WS_CHILD) ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
    window->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
    window->thread = std::this_thread::get_id();
    window->serial = state.nextSerial++;
    state.windows[handle] = window;
    ++cls->windowCount;
  }
  // The fields follow the declaration order of CREATESTRUCTW, which has height before width and y
  // before x, the reverse of the parameters above.
  CREATESTRUCTW cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                   static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
  // A zero answer ends creation before WM_CREATE was sent, so the window gets WM_NCDESTROY but no
  // WM_DESTROY, and its table entry is removed.
  if (!gm::win::CallProcedure(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    gm::win::CallProcedure(handle, WM_NCDESTROY, 0, 0);
    Forget(handle);
    return nullptr;
  }
  // Only -1 refuses creation here; 0, the default answer, accepts. By now the window may have
  // children, so it goes through the full DestroyWindow sequence.
  if (gm::win::CallProcedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  return handle;
}

// The parent hears WM_DESTROY first, while its children still exist; then the children are
// destroyed, each by the same steps, and WM_NCDESTROY is the parent's last message. The table
// entry must stay until after that, or CallProcedure would no longer find the procedure.
BOOL DestroyWindow(HWND hWnd) {
  std::vector<HWND> children;
  {
    std::lock_guard lock(State().mutex);
    auto window = gm::win::FindWindowLocked(hWnd);
    if (!window || !OnOwnThread(*window)) return FALSE;
    if (window->destroying) return TRUE;  // asked again from its own WM_DESTROY
    window->destroying = true;
  }
  gm::win::CallProcedure(hWnd, WM_DESTROY, 0, 0);
  {
    std::lock_guard lock(State().mutex);
    // Handles are copied out first because the recursive call takes the mutex itself and erases
    // from this map. Gathering them after WM_DESTROY takes in what that handler created or
    // destroyed. A child already being destroyed returns at once from the nested call.
    for (const auto& [handle, window] : State().windows) {
      if (window->parent == hWnd && (window->style & WS_CHILD)) children.push_back(handle);
    }
  }
  for (HWND child : children) DestroyWindow(child);
  gm::win::CallProcedure(hWnd, WM_NCDESTROY, 0, 0);
  Forget(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) {
  std::lock_guard lock(State().mutex);
  return State().windows.count(hWnd) ? TRUE : FALSE;
}

// A null class or caption matches anything, and the class may also be an atom. Captions compare
// without regard to case.
HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  std::lock_guard lock(State().mutex);
  const WindowRecord* found = nullptr;
  for (const auto& [handle, window] : State().windows) {
    if (window->destroying || (window->style & WS_CHILD) || IsMessageOnly(*window)) continue;
    if (lpClassName && !gm::win::ClassNameMatches(*window->cls, lpClassName)) continue;
    if (lpWindowName && _wcsicmp(window->text.c_str(), lpWindowName) != 0) continue;
    // The map is ordered by handle, so the serial decides between matches: with serials 3 and 7
    // the window numbered 7, the later one, is returned.
    if (!found || window->serial > found->serial) found = window.get();
  }
  return found ? found->handle : nullptr;
}

// The caption changes only if the window's procedure handles WM_SETTEXT or passes it to
// DefWindowProcW, which stores the text. The procedure's answer becomes the result.
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!gm::win::LookUpWindow(hWnd)) return FALSE;
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  auto window = gm::win::LookUpWindow(hWnd);
  if (!window || !lpString || nMaxCount <= 0) return 0;
  if (window->thread == std::this_thread::get_id())
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
  // Another thread's window answers with its stored caption, as Windows does.
  std::lock_guard lock(State().mutex);
  // One place is kept for the terminator. For the caption "Untitled" and a count of 5, n is min(8,
  // 4) = 4: "Unti" and a zero are written and 4 is returned.
  const size_t n = std::min(window->text.size(), static_cast<size_t>(nMaxCount - 1));
  std::memcpy(lpString, window->text.data(), n * sizeof(WCHAR));
  lpString[n] = 0;
  return static_cast<int>(n);
}

int GetWindowTextLengthW(HWND hWnd) {
  auto window = gm::win::LookUpWindow(hWnd);
  if (!window) return 0;
  if (window->thread == std::this_thread::get_id())
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
  std::lock_guard lock(State().mutex);
  return static_cast<int>(window->text.size());
}

// Zero can be a stored value as well as a failure, and success does not reset the last error. A
// caller who must tell them apart clears the last error first.
LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
  std::lock_guard lock(State().mutex);
  auto window = gm::win::FindWindowLocked(hWnd);
  if (!window) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->hInstance);
    case GWLP_HWNDPARENT: return IsMessageOnly(*window) ? 0 : reinterpret_cast<LONG_PTR>(window->parent);
    case GWLP_ID: return window->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: break;
  }
  // The whole value has to fit in the extra bytes. With 16 bytes and 8-byte pointers, index 8
  // passes (8 + 8 = 16) and 12 fails (20). The sign is tested separately because -1 cast to size_t
  // plus 8 wraps round to 7 and would pass.
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > window->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR value = 0;
  // Copied bytewise because the index may be any offset, not only one aligned for a LONG_PTR.
  std::memcpy(&value, window->extra.data() + nIndex, sizeof value);
  return value;
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  std::lock_guard lock(State().mutex);
  auto window = gm::win::FindWindowLocked(hWnd);
  if (!window) return 0;
  LONG_PTR previous = 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      if (!dwNewLong) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(window->proc);
      // CallProcedure reads this field for each call, so the new procedure gets the next message
      // sent that way. The returned old one lets the new procedure pass messages on to it.
      window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(window->hInstance);
      window->hInstance = reinterpret_cast<HINSTANCE>(dwNewLong);
      return previous;
    case GWLP_HWNDPARENT:
      previous = reinterpret_cast<LONG_PTR>(window->parent);
      window->parent = reinterpret_cast<HWND>(dwNewLong);
      return previous;
    case GWLP_ID:
      previous = window->id;
      window->id = dwNewLong;
      return previous;
    case GWL_STYLE:
      previous = static_cast<LONG_PTR>(window->style);
      window->style = static_cast<DWORD>(dwNewLong);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG_PTR>(window->exStyle);
      window->exStyle = static_cast<DWORD>(dwNewLong);
      return previous;
    case GWLP_USERDATA:
      previous = window->userData;
      window->userData = dwNewLong;
      return previous;
    default: break;
  }
  // Same bounds rule as in GetWindowLongPtrW; it must hold before either copy, since the second
  // one writes.
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > window->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  std::memcpy(&previous, window->extra.data() + nIndex, sizeof previous);
  std::memcpy(window->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
  return previous;
}

// The style is changed under the lock, and the three flags carry the outcome past it, since the
// messages and activation below must run unlocked. The result is the earlier visibility, not
// success.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  bool wasVisible = false;
  bool nowVisible = false;
  bool topLevel = false;
  {
    std::lock_guard lock(State().mutex);
    auto window = gm::win::FindWindowLocked(hWnd);
    if (!window) return FALSE;
    DWORD style = window->style;
    wasVisible = style & WS_VISIBLE;
    switch (nCmdShow) {
      case SW_HIDE: style &= ~WS_VISIBLE; break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE: style |= WS_VISIBLE | WS_MINIMIZE; break;
      case SW_SHOWNORMAL:
      case SW_SHOWMAXIMIZED:
      case SW_RESTORE:
      case SW_SHOWDEFAULT: style = (style | WS_VISIBLE) & ~WS_MINIMIZE; break;
      case SW_SHOWNOACTIVATE:
      case SW_SHOW:
      case SW_SHOWNA: style |= WS_VISIBLE; break;
      // Returns before the style is written back, so an unknown command leaves the window as it
      // was.
      default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    window->style = style;
    nowVisible = style & WS_VISIBLE;
    topLevel = !(style & WS_CHILD);
  }
  // Sent only on a real change: SW_SHOW on a window already visible sends nothing.
  if (nowVisible != wasVisible) SendMessageW(hWnd, WM_SHOWWINDOW, nowVisible ? TRUE : FALSE, 0);
  // Showing a top-level window activates it; hiding the active window hands the
  // activation to its owner. Children take no part.
  const bool activating = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
  if (topLevel && nowVisible && !wasVisible && activating)
    SetActiveWindow(hWnd);
  else if (topLevel && !nowVisible && wasVisible && GetActiveWindow() == hWnd)
    SetActiveWindow(GetWindow(hWnd, GW_OWNER));
  return wasVisible ? TRUE : FALSE;
}

// A child is visible only if every window up to its first non-child ancestor is: a visible button
// in a hidden dialog gives FALSE. One lock covers the whole climb, so the chain cannot change
// midway.
BOOL IsWindowVisible(HWND hWnd) {
  std::lock_guard lock(State().mutex);
  for (auto window = gm::win::FindWindowLocked(hWnd); window; ) {
    if (!(window->style & WS_VISIBLE)) return FALSE;
    if (!(window->style & WS_CHILD)) return TRUE;
    window = gm::win::FindWindowLocked(window->parent);
  }
  return FALSE;
}

BOOL IsIconic(HWND hWnd) {
  std::lock_guard lock(State().mutex);
  auto window = gm::win::FindWindowLocked(hWnd);
  return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Only records the handle; no message is sent. Forget clears it when that window goes.
BOOL SetForegroundWindow(HWND hWnd) {
  std::lock_guard lock(State().mutex);
  if (!gm::win::FindWindowLocked(hWnd)) return FALSE;
  State().foreground = hWnd;
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard lock(State().mutex);
  return State().foreground;
}

// Runs from inside window procedures, so it takes the mutex itself, case by case, and must be
// called without it.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // A caption given as a resource ordinal is no text.
      if (cs && cs->lpszName && reinterpret_cast<uintptr_t>(cs->lpszName) > 0xFFFF) {
        std::lock_guard lock(State().mutex);
        if (auto window = gm::win::FindWindowLocked(hWnd)) window->text = cs->lpszName;
      }
      // Creation goes on only after a nonzero answer, so a procedure that passes WM_NCCREATE here
      // must return this result.
      return TRUE;
    }
    case WM_SETTEXT: {
      std::lock_guard lock(State().mutex);
      auto window = gm::win::FindWindowLocked(hWnd);
      if (!window) return FALSE;
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      window->text = text ? text : u"";
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      // A count of 0 has to stop here: wParam is unsigned, and wParam - 1 would wrap to a huge
      // limit for the copy.
      if (!buffer || wParam == 0) return 0;
      std::lock_guard lock(State().mutex);
      auto window = gm::win::FindWindowLocked(hWnd);
      if (!window) return 0;
      const size_t n = std::min(window->text.size(), static_cast<size_t>(wParam - 1));
      std::memcpy(buffer, window->text.data(), n * sizeof(WCHAR));
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard lock(State().mutex);
      auto window = gm::win::FindWindowLocked(hWnd);
      return window ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    // No lock is held in this case, as DestroyWindow takes it and sends further messages.
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    default: return 0;
  }
}
