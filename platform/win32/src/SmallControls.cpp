// The up-down control (a position in a range, shown in its buddy), the progress
// bar and the tab control.
#include <commctrl.h>

#include "Controls.h"

#include <algorithm>
#include <vector>

namespace gm::win {
namespace {

// Runs three small controls as window procedures, each with its own state struct fetched through
// StateOf. A message first goes to CommonControlMessage, which may settle it and supply the
// result; without a state the window falls back to DefWindowProcW. The up-down control moves its
// number both ways: ReadBuddy takes in the buddy's text before a step or a position query, and
// ShowInBuddy writes the new position back. Up-down steps and tab clicks ask the parent through
// NotifyParent before anything moves, and a nonzero answer cancels them.
struct UpDownState : ControlState {
  int low = 0;
  int high = 100;  // the classic default range is 100 down to 0
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
};

// Does nothing unless the control has UDS_SETBUDDYINT and the buddy window still exists, since the
// stored handle can outlive its window.
void ShowInBuddy(HWND hWnd, const UpDownState& s) {
  if (!s.buddy || !(StyleOf(hWnd) & UDS_SETBUDDYINT) || !IsWindow(s.buddy)) return;
  WCHAR text[32];
  std::u16string digits;
  // Widened first, because negating the smallest int would overflow an int.
  const long long value = s.pos;
  if (s.base == 16) {
    static const char16_t hex[] = u"0123456789ABCDEF";
    // Keeps 32 bits of the widened value, so -1 shows as 0xFFFFFFFF and not as sixteen digits.
    unsigned long long v = static_cast<unsigned long long>(value) & 0xFFFFFFFFull;
    // Digits come out lowest first, so each goes in front. Testing at the end lets zero still
    // produce one digit.
    do {
      digits.insert(digits.begin(), hex[v % 16]);
      v /= 16;
    } while (v);
    digits = u"0x" + digits;
  } else {
    unsigned long long v = static_cast<unsigned long long>(value < 0 ? -value : value);
    do {
      digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
      v /= 10;
    } while (v);
    if (value < 0) digits.insert(digits.begin(), u'-');
  }
  CopyText(digits, text, 32);
  SetWindowTextW(s.buddy, text);
}

// The range may run downwards, and std::clamp needs its bounds in order, so the ends are sorted
// first: with low 100 and high 0, position 150 becomes 100.
int Clamp(const UpDownState& s, int pos) {
  const int lo = std::min(s.low, s.high);
  const int hi = std::max(s.low, s.high);
  return std::clamp(pos, lo, hi);
}

// Reads the buddy's number back, as the control does before it steps.
void ReadBuddy(HWND hWnd, UpDownState& s) {
  if (!s.buddy || !(StyleOf(hWnd) & UDS_SETBUDDYINT) || !IsWindow(s.buddy)) return;
  const std::u16string text = WindowText(s.buddy);
  // An empty buddy leaves the last position standing. A typed 250 in a range of 0 to 100 is taken
  // as 100.
  if (!text.empty()) s.pos = Clamp(s, _wtoi(text.c_str()));
}

// Steps from what the buddy shows now, so a number the user has just typed is the starting point.
void Step(HWND hWnd, UpDownState& s, int delta) {
  ReadBuddy(hWnd, s);
  NMUPDOWN nm{};
  nm.iPos = s.pos;
  nm.iDelta = delta;
  // On a refusal the position keeps the value read from the buddy, and the buddy is not rewritten.
  if (NotifyParent(hWnd, &nm.hdr, UDN_DELTAPOS)) return;
  // The delta is taken from the structure again because the parent may have changed it while
  // handling the notification.
  int next = s.pos + nm.iDelta;
  const int lo = std::min(s.low, s.high);
  const int hi = std::max(s.low, s.high);
  // Wrapping jumps to the opposite end and drops the excess: in 0 to 100, a step of 5 from 98
  // gives 0 with UDS_WRAP and 100 without.
  if (next < lo || next > hi) next = (StyleOf(hWnd) & UDS_WRAP) ? (next < lo ? hi : lo) : std::clamp(next, lo, hi);
  s.pos = next;
  ShowInBuddy(hWnd, s);
}

struct ProgressState : ControlState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
};

struct Tab {
  std::u16string text;
  LPARAM data = 0;
};

// The current index is -1 while there are no tabs; the first insertion selects its tab.
struct TabState : ControlState {
  std::vector<Tab> tabs;
  int cur = -1;
};

// Shared by TCM_GETITEMRECT and the click test, which must agree on where each tab lies.
constexpr int kTabWidth = 80;

}  // namespace

LRESULT CALLBACK UpDownProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<UpDownState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* s = StateOf<UpDownState>(hWnd);
  if (!s) return DefWindowProcW(hWnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      // An automatic buddy is the sibling created just before.
      if (StyleOf(hWnd) & UDS_AUTOBUDDY) s->buddy = GetWindow(hWnd, GW_HWNDPREV);
      return 0;
    case UDM_SETRANGE:
      // The low word carries the upper end. Both words are signed, so 0xFFFF means -1.
      s->high = static_cast<SHORT>(LOWORD(lParam));
      s->low = static_cast<SHORT>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE: return MAKELRESULT(static_cast<WORD>(s->high), static_cast<WORD>(s->low));
    case UDM_SETRANGE32:
      // Here wParam is the low end and lParam the high one, with the full 32 bits of each.
      s->low = static_cast<int>(static_cast<INT_PTR>(wParam));
      s->high = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->low;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = s->pos;
      // UDM_SETPOS uses only a signed low word, UDM_SETPOS32 the whole int.
      s->pos = Clamp(*s, msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam));
      ShowInBuddy(hWnd, *s);
      return previous;
    }
    case UDM_GETPOS: ReadBuddy(hWnd, *s); return MAKELRESULT(static_cast<WORD>(s->pos), 0);
    case UDM_GETPOS32:
      ReadBuddy(hWnd, *s);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
      return s->pos;
    case UDM_SETBUDDY: {
      HWND previous = s->buddy;
      s->buddy = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETBASE: {
      // Any other base is refused with 0, which cannot be mistaken for a previous base.
      if (wParam != 10 && wParam != 16) return 0;
      const int previous = s->base;
      s->base = static_cast<int>(wParam);
      return previous;
    }
    case UDM_GETBASE: return s->base;
    case WM_KEYDOWN:
      if (wParam == VK_UP) Step(hWnd, *s, 1);
      if (wParam == VK_DOWN) Step(hWnd, *s, -1);
      return 0;
    case WM_LBUTTONDOWN: {
      // The upper half is the up arrow.
      RECT client{};
      GetClientRect(hWnd, &client);
      // With a client height of 21, rows 0 to 9 step up and rows 10 to 20 step down.
      Step(hWnd, *s, GET_Y_LPARAM(lParam) < client.bottom / 2 ? 1 : -1);
      return 0;
    }
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK ProgressProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<ProgressState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* s = StateOf<ProgressState>(hWnd);
  if (!s) return DefWindowProcW(hWnd, msg, wParam, lParam);
  // Looks the range up at each call, so a clamp made after a range change already uses the new
  // ends.
  auto clamp = [s](int pos) { return std::clamp(pos, std::min(s->low, s->high), std::max(s->low, s->high)); };
  switch (msg) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // Must be packed before the ends are overwritten; each end is cut to 16 bits.
      const LRESULT previous = MAKELRESULT(static_cast<WORD>(s->low), static_cast<WORD>(s->high));
      if (msg == PBM_SETRANGE) {
        // These words are unsigned, unlike those of UDM_SETRANGE: 0xFFFF is 65535.
        s->low = LOWORD(lParam);
        s->high = HIWORD(lParam);
      } else {
        s->low = static_cast<int>(static_cast<INT_PTR>(wParam));
        s->high = static_cast<int>(lParam);
      }
      // A narrower range pulls the position in: 80 becomes 50 when the range changes to 0 to 50.
      s->pos = clamp(s->pos);
      return previous;
    }
    case PBM_GETRANGE: {
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{s->low, s->high};
      return wParam ? s->low : s->high;
    }
    case PBM_SETPOS: {
      const int previous = s->pos;
      s->pos = clamp(static_cast<int>(static_cast<INT_PTR>(wParam)));
      return previous;
    }
    case PBM_DELTAPOS: {
      const int previous = s->pos;
      s->pos = clamp(s->pos + static_cast<int>(static_cast<INT_PTR>(wParam)));
      return previous;
    }
    case PBM_SETSTEP: {
      const int previous = s->step;
      s->step = static_cast<int>(static_cast<INT_PTR>(wParam));
      return previous;
    }
    case PBM_STEPIT: {
      const int previous = s->pos;
      s->pos += s->step;
      // Passing the top carries the excess over to the bottom: in 0 to 100, 95 plus 10 gives 5,
      // while PBM_DELTAPOS would stop at 100. Landing exactly on the top stays there.
      if (s->pos > std::max(s->low, s->high)) s->pos = std::min(s->low, s->high) + (s->pos - std::max(s->low, s->high));
      // Still needed for a negative step, or for one longer than the range: 50 plus 300 wraps to
      // 250 and ends at 100.
      s->pos = clamp(s->pos);
      return previous;
    }
    case PBM_GETPOS: return s->pos;
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK TabControlProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<TabState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* s = StateOf<TabState>(hWnd);
  if (!s) return DefWindowProcW(hWnd, msg, wParam, lParam);
  // Worked out for every message, but meaningful only where wParam is a tab index.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  const bool valid = index >= 0 && index < static_cast<int>(s->tabs.size());
  switch (msg) {
    case TCM_INSERTITEMW: {
      const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || index < 0) return -1;
      // An index past the end appends: 99 with three tabs inserts at 3, and that real place is
      // returned.
      const size_t at = std::min(static_cast<size_t>(index), s->tabs.size());
      Tab tab;
      if (item->mask & TCIF_TEXT) tab.text = item->pszText ? item->pszText : u"";
      if (item->mask & TCIF_PARAM) tab.data = item->lParam;
      s->tabs.insert(s->tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
      // Keeps the same tab selected when one is inserted at or before it: current 1 becomes 2
      // after an insertion at 0.
      if (s->cur >= static_cast<int>(at)) ++s->cur;
      if (s->cur < 0) s->cur = 0;
      return static_cast<LRESULT>(at);
    }
    case TCM_SETITEMW: {
      const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || !valid) return FALSE;
      if (item->mask & TCIF_TEXT) s->tabs[static_cast<size_t>(index)].text = item->pszText ? item->pszText : u"";
      if (item->mask & TCIF_PARAM) s->tabs[static_cast<size_t>(index)].data = item->lParam;
      return TRUE;
    }
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      if (!item || !valid) return FALSE;
      // A negative cchTextMax is raised to 0 first, as the conversion to size_t would make it
      // huge.
      if (item->mask & TCIF_TEXT)
        CopyText(s->tabs[static_cast<size_t>(index)].text, item->pszText,
                 static_cast<size_t>(std::max(item->cchTextMax, 0)));
      if (item->mask & TCIF_PARAM) item->lParam = s->tabs[static_cast<size_t>(index)].data;
      return TRUE;
    }
    case TCM_DELETEITEM:
      if (!valid) return FALSE;
      s->tabs.erase(s->tabs.begin() + index);
      if (s->cur >= static_cast<int>(s->tabs.size())) s->cur = static_cast<int>(s->tabs.size()) - 1;
      return TRUE;
    case TCM_DELETEALLITEMS:
      s->tabs.clear();
      s->cur = -1;
      return TRUE;
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(s->tabs.size());
    case TCM_GETCURSEL: return s->cur;
    case TCM_SETCURSEL: {
      if (!valid) return -1;
      const int previous = s->cur;
      // Selecting by message sends no notifications, unlike a click.
      s->cur = index;
      return previous;
    }
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !valid) return FALSE;
      *rect = RECT{index * kTabWidth, 0, (index + 1) * kTabWidth, RowHeight(hWnd) + 4};
      return TRUE;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam);
      // Negative x is sorted out before dividing, because -5 / 80 truncates to 0 and would hit the
      // first tab. An x of 170 gives tab 2.
      const int target = x >= 0 ? x / kTabWidth : -1;
      if (y < 0 || y >= RowHeight(hWnd) + 4 || target < 0 || target >= static_cast<int>(s->tabs.size()) ||
          target == s->cur)
        return 0;
      NMHDR hdr{};
      if (NotifyParent(hWnd, &hdr, TCN_SELCHANGING)) return 0;  // the parent keeps the current tab
      s->cur = target;
      // Sent after the index is stored, so a parent that asks for TCM_GETCURSEL in its handler
      // gets the new tab.
      NMHDR changed{};
      NotifyParent(hWnd, &changed, TCN_SELCHANGE);
      return 0;
    }
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace gm::win
