// Window tree, geometry, enabling, focus and the keyboard and pointer state.
#include "WindowUi.h"

#include "WindowState.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace gm::win {
namespace {

// One mutex guards the whole map. Readers get a copy of a record, so nothing outside the lock
// points into it.
struct UiTable {
  std::mutex mutex;
  std::map<HWND, UiRecord> records;
};

UiTable& Table() {
  static UiTable* table = new UiTable;  // windows may outlive static destructors
  return *table;
}

// The three handles may name windows that are gone by now. Their getters test them with IsWindow
// and clear a dead one before answering.
struct ThreadUi {
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  bool keys[256] = {};
  POINT cursor{};
};

thread_local ThreadUi t_ui;

}  // namespace

UiRecord GetUi(HWND hWnd) {
  // A lookup does not insert: a window without a record reads as a default one, with an empty
  // rectangle at 0,0.
  std::lock_guard lock(Table().mutex);
  auto it = Table().records.find(hWnd);
  return it == Table().records.end() ? UiRecord{} : it->second;
}

// The update runs while the table's mutex is held, and a std::mutex cannot be taken twice by one
// thread. An update that calls GetUi or UpdateUi, or sends a message whose handler does, would
// block for good, so it should only change fields.
void UpdateUiRecord(HWND hWnd, void (*update)(UiRecord&, void*), void* context) {
  if (!IsWindow(hWnd)) return;
  std::lock_guard lock(Table().mutex);
  auto& records = Table().records;
  // Records of windows that are gone are dropped as the table is touched.
  for (auto it = records.begin(); it != records.end();) {
    if (it->first != hWnd && !LookUpWindow(it->first))
      it = records.erase(it);
    else
      ++it;
  }
  // Indexing creates the record on the first update of a window.
  update(records[hWnd], context);
}

// Pairs compare by serial first, so windows with serials 7, 3 and 5 come out as 3, 5, 7 whatever
// their handles are. The result is a snapshot: the lock is released before the caller uses it, and
// a listed window may be destroyed meanwhile.
std::vector<HWND> ChildWindows(HWND hParent) {
  std::vector<std::pair<unsigned long long, HWND>> found;
  {
    std::lock_guard lock(State().mutex);
    for (const auto& [handle, window] : State().windows) {
      // The parent field also holds the owner of a top-level window, so the WS_CHILD test keeps
      // owned windows out of the list.
      if (window->parent == hParent && (window->style & WS_CHILD) && !window->destroying)
        found.emplace_back(window->serial, handle);
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<HWND> children;
  for (const auto& entry : found) children.push_back(entry.second);
  return children;
}

// Null for a top-level window even when it has an owner. The loops that climb with this function
// rely on that to stop at the top-level window.
HWND ParentOf(HWND hWnd) {
  auto window = LookUpWindow(hWnd);
  return window && (window->style & WS_CHILD) ? window->parent : nullptr;
}

DWORD StyleOf(HWND hWnd) { return static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE)); }

int IdOf(HWND hWnd) { return static_cast<int>(GetWindowLongPtrW(hWnd, GWLP_ID)); }

bool IsEnabledAndVisible(HWND hWnd) { return IsWindowVisible(hWnd) && IsWindowEnabled(hWnd); }

void SetKeyDown(int vk, bool down) { t_ui.keys[vk & 0xFF] = down; }

void SetCursorScreenPos(POINT pt) { t_ui.cursor = pt; }

// The id goes into the low word and the code into the high word: id 100 with code 1 gives
// 0x00010064. Only the low 16 bits of an id survive.
LRESULT NotifyParent(HWND hCtl, WORD code) {
  HWND parent = ParentOf(hCtl);
  if (!parent) return 0;
  return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(IdOf(hCtl), code), reinterpret_cast<LPARAM>(hCtl));
}

LRESULT NotifyParent(HWND hCtl, NMHDR* hdr, UINT code) {
  HWND parent = ParentOf(hCtl);
  // The header is filled in before the parent is tested, so the caller finds the sender fields set
  // even when no message is sent.
  hdr->hwndFrom = hCtl;
  hdr->idFrom = static_cast<UINT_PTR>(IdOf(hCtl));
  hdr->code = code;
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

}  // namespace gm::win

using gm::win::ChildWindows;
using gm::win::GetUi;
using gm::win::ParentOf;
using gm::win::t_ui;
using gm::win::UpdateUi;

HWND GetWindow(HWND hWnd, UINT uCmd) {
  auto window = gm::win::LookUpWindow(hWnd);
  if (!window) return nullptr;
  if (uCmd == GW_CHILD) {
    auto children = ChildWindows(hWnd);
    return children.empty() ? nullptr : children.front();
  }
  // HWND_MESSAGE is a marker for message-only windows and not a window itself, so it is not handed
  // out as an owner.
  if (uCmd == GW_OWNER)
    return (window->style & WS_CHILD) ? nullptr : (window->parent == HWND_MESSAGE ? nullptr : window->parent);
  HWND parent = ParentOf(hWnd);
  if (!parent) return nullptr;  // the order of top-level windows is not kept
  auto siblings = ChildWindows(parent);
  auto it = std::find(siblings.begin(), siblings.end(), hWnd);
  // ChildWindows leaves out a window that is being destroyed, so such a window has no siblings
  // here.
  if (it == siblings.end()) return nullptr;
  switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

namespace {

// Depth first, each window before its own children: with children A (holding A1) and B the
// callback sees A, A1, B. One false answer ends the walk at every level. Each level walks a
// snapshot, so the callback may create or destroy windows without upsetting the loop.
bool EnumDescendants(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  for (HWND child : ChildWindows(parent)) {
    if (!callback(child, lParam)) return false;
    if (!EnumDescendants(child, callback, lParam)) return false;
  }
  return true;
}

}  // namespace

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc || !IsWindow(hWndParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The walk's result is dropped: FALSE means bad arguments, while a callback that stops early
  // still gives TRUE.
  EnumDescendants(hWndParent, lpEnumFunc, lParam);
  return TRUE;
}

HWND GetParent(HWND hWnd) {
  auto window = gm::win::LookUpWindow(hWnd);
  if (!window || window->parent == HWND_MESSAGE) return nullptr;
  return window->parent;  // the owner for a top-level window, as Windows answers
}

// Only the parent link changes. WS_CHILD stays as it was, so ParentOf still answers null for a
// window without that style, and the stored rectangle is from now on read relative to the new
// parent.
HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  if (!IsWindow(hWndChild) || (hWndNewParent && !IsWindow(hWndNewParent))) return nullptr;
  return reinterpret_cast<HWND>(
      SetWindowLongPtrW(hWndChild, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hWndNewParent)));
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  for (HWND parent = ParentOf(hWnd); parent; parent = ParentOf(parent))
    if (parent == hWndParent) return TRUE;
  return FALSE;
}

HWND GetTopWindow(HWND hWnd) { return GetWindow(hWnd, GW_CHILD); }

int GetDlgCtrlID(HWND hWnd) {
  if (!IsWindow(hWnd)) return 0;
  return gm::win::IdOf(hWnd);
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  auto window = gm::win::LookUpWindow(hWnd);
  if (!window || !lpClassName || nMaxCount <= 0) return 0;
  const std::u16string name = window->cls->name;
  // Room is kept for the terminator: "Button" with nMaxCount 5 copies 4 characters, "Butt", and
  // returns 4. The check for a count of zero or less must come first, since a negative value would
  // turn into a huge size_t.
  const size_t n = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
  std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), lpClassName);
  lpClassName[n] = 0;
  return static_cast<int>(n);
}

namespace {

// Adds up the parent-relative positions to the top-level window: a child at 10,20 in a dialog at
// 100,50 has its origin at 110,70. No frame or caption is counted, so a window's client origin is
// also its top left corner.
POINT ClientOrigin(HWND hWnd) {
  POINT origin{0, 0};
  for (HWND w = hWnd; w; w = ParentOf(w)) {
    const RECT r = GetUi(w).rect;
    origin.x += r.left;
    origin.y += r.top;
  }
  return origin;
}

}  // namespace

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!IsWindow(hWnd) || !lpRect) return FALSE;
  const RECT r = GetUi(hWnd).rect;
  // The origin already includes the window's own left and top, so only the size is added:
  // 10,20,60,45 in a parent at 100,50 becomes 110,70,160,95.
  const POINT origin = ClientOrigin(hWnd);
  *lpRect = RECT{origin.x, origin.y, origin.x + (r.right - r.left), origin.y + (r.bottom - r.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!IsWindow(hWnd) || !lpRect) return FALSE;
  const RECT r = GetUi(hWnd).rect;
  *lpRect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  return TRUE;
}

// The new rectangle is worked out and stored first, then visibility changes, and WM_MOVE and
// WM_SIZE come last, so their handlers already read the new geometry. The insert-after handle is
// ignored because no stacking order is kept.
BOOL SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
  if (!IsWindow(hWnd)) return FALSE;
  RECT before = GetUi(hWnd).rect;
  RECT after = before;
  if (!(uFlags & SWP_NOMOVE)) {
    // Moving carries the old size along, so SWP_NOSIZE alone needs no further work: 10,10,60,40
    // moved to 100,200 becomes 100,200,150,230.
    after.right = X + (before.right - before.left);
    after.bottom = Y + (before.bottom - before.top);
    after.left = X;
    after.top = Y;
  }
  if (!(uFlags & SWP_NOSIZE)) {
    // Measured from the left edge after the move. A negative size becomes 0, so the rectangle
    // never turns inside out.
    after.right = after.left + std::max(cx, 0);
    after.bottom = after.top + std::max(cy, 0);
  }
  // The table's lock is free again when this returns, which the messages below need: their
  // handlers may read or update records themselves.
  UpdateUi(hWnd, [&](gm::win::UiRecord& record) { record.rect = after; });
  if (uFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, SW_SHOWNA);
  if (uFlags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  if (after.left != before.left || after.top != before.top)
    SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(after.left, after.top));
  // Sent only on a real change, so a handler that sets the same size again starts no endless
  // round.
  if (after.right - after.left != before.right - before.left || after.bottom - after.top != before.bottom - before.top)
    SendMessageW(hWnd, WM_SIZE, 0, MAKELPARAM(after.right - after.left, after.bottom - after.top));
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!IsWindow(hWnd) || !lpPoint) return FALSE;
  const POINT origin = ClientOrigin(hWnd);
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!IsWindow(hWnd) || !lpPoint) return FALSE;
  const POINT origin = ClientOrigin(hWnd);
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

// Adding the first origin takes a point to the screen, subtracting the second takes it into the
// target; a null window stands for the screen. From origin 110,70 to origin 100,50 the shift is
// 10,20, so 5,5 becomes 15,25.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  const POINT from = hWndFrom ? ClientOrigin(hWndFrom) : POINT{0, 0};
  const POINT to = hWndTo ? ClientOrigin(hWndTo) : POINT{0, 0};
  const LONG dx = from.x - to.x;
  const LONG dy = from.y - to.y;
  for (UINT i = 0; i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

// No update region is kept, so nothing is marked here; the answer only tells whether the handle is
// acceptable.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) { return hWnd == nullptr || IsWindow(hWnd); }
BOOL UpdateWindow(HWND hWnd) { return IsWindow(hWnd); }

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint || !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  *lpPaint = PAINTSTRUCT{};
  // Without an update region the whole client area counts as needing paint.
  GetClientRect(hWnd, &lpPaint->rcPaint);
  lpPaint->hdc = GetDC(hWnd);
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (lpPaint && lpPaint->hdc) ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}

// Returns whether the window was disabled before, not whether the call succeeded.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  if (!IsWindow(hWnd)) return FALSE;
  const DWORD style = gm::win::StyleOf(hWnd);
  const BOOL wasDisabled = (style & WS_DISABLED) ? TRUE : FALSE;
  if (bEnable == !wasDisabled) return wasDisabled;
  if (!bEnable) {
    SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
    HWND focus = GetFocus();
    // A focused descendant loses the focus too, because IsWindowEnabled treats it as disabled
    // along with its ancestor.
    if (focus == hWnd || IsChild(hWnd, focus)) SetFocus(nullptr);
  }
  SetWindowLongPtrW(hWnd, GWL_STYLE, static_cast<LONG_PTR>(bEnable ? (style & ~WS_DISABLED) : (style | WS_DISABLED)));
  SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled;
}

// One disabled ancestor is enough: a button whose own style is enabled still answers FALSE inside
// a disabled dialog, and SetFocus then refuses it.
BOOL IsWindowEnabled(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  for (HWND w = hWnd; w; w = ParentOf(w))
    if (gm::win::StyleOf(w) & WS_DISABLED) return FALSE;
  return TRUE;
}

HWND GetFocus() {
  if (t_ui.focus && !IsWindow(t_ui.focus)) t_ui.focus = nullptr;
  return t_ui.focus;
}

// Null is ambiguous: it is returned on failure and also when no window had the focus before.
HWND SetFocus(HWND hWnd) {
  HWND previous = GetFocus();
  if (hWnd == previous) return previous;
  if (hWnd) {
    auto window = gm::win::LookUpWindow(hWnd);
    if (!window) return nullptr;
    // The focus is kept per thread, so this thread's state cannot speak for a window of another
    // one.
    if (window->thread != std::this_thread::get_id()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (!IsWindowEnabled(hWnd)) return nullptr;
  }
  // The focus moves first, so a window that sets the focus again while it loses it
  // (to the window that is getting it) causes no second round of messages.
  t_ui.focus = hWnd;
  if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere. That nested call has then sent
  // its own messages, and a WM_SETFOCUS here would tell the wrong window.
  if (hWnd && t_ui.focus == hWnd) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetActiveWindow() {
  if (t_ui.active && !IsWindow(t_ui.active)) t_ui.active = nullptr;
  return t_ui.active;
}

HWND SetActiveWindow(HWND hWnd) {
  HWND previous = GetActiveWindow();
  if (hWnd && !IsWindow(hWnd)) return nullptr;
  if (hWnd == previous) return previous;
  // Set before the messages, so a handler that asks GetActiveWindow gets the new window.
  t_ui.active = hWnd;
  if (previous) SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
  if (hWnd) SendMessageW(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
  return previous;
}

HWND SetCapture(HWND hWnd) {
  HWND previous = GetCapture();
  // A null or dead handle ends the capture instead of failing.
  t_ui.capture = IsWindow(hWnd) ? hWnd : nullptr;
  if (previous && previous != t_ui.capture)
    SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(t_ui.capture));
  return previous;
}

HWND GetCapture() {
  if (t_ui.capture && !IsWindow(t_ui.capture)) t_ui.capture = nullptr;
  return t_ui.capture;
}

BOOL ReleaseCapture() {
  HWND previous = GetCapture();
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no capture and
  // sends nothing more.
  t_ui.capture = nullptr;
  if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

SHORT GetKeyState(int nVirtKey) {
  // The high bit makes the SHORT negative, so callers may test for a value below 0. The low toggle
  // bit is never set.
  return t_ui.keys[nVirtKey & 0xFF] ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

SHORT GetAsyncKeyState(int vKey) { return GetKeyState(vKey); }

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = t_ui.cursor;
  return TRUE;
}

// Gives the pointer's present position, not the one at the time of a message. The casts keep the
// sign within 16 bits: an x of -5 is stored as 0xFFFB.
DWORD GetMessagePos() {
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(static_cast<SHORT>(t_ui.cursor.x)),
                                     static_cast<WORD>(static_cast<SHORT>(t_ui.cursor.y))));
}

void MessageBeep(UINT) {}

// Fixed measures, so layouts come out the same on every machine; an index not listed gives 0.
int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN: return 1920;
    case SM_CYSCREEN: return 1080;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
  }
}

// RGB puts red in the lowest byte, so the highlight colour is 0x00D77800. An unlisted index gives
// 0, which cannot be told from black.
DWORD GetSysColor(int nIndex) {
  switch (nIndex) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(0, 0, 0);
    default: return 0;
  }
}
