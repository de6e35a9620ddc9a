// List boxes: items in rows of one item height from the top of the control, with
// one selection or, for the multiple-selection styles, any number.
#include "Controls.h"
#include "ListItems.h"

#include <algorithm>

namespace gm::win {
namespace {

struct ListBoxState : ControlState {
  ListItems items;
  int cur = -1;  // single selection; in multiple-selection lists the caret item
};

bool Multiple(HWND hWnd) { return StyleOf(hWnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

void Notify(HWND hWnd, WORD code) {
  if (StyleOf(hWnd) & LBS_NOTIFY) NotifyParent(hWnd, code);
}

// Indices arrive in an unsigned WPARAM; the casts bring an all-ones value back as -1, which
// searches read as "from the start" and LB_SETCURSEL as "none".
int IndexArg(WPARAM wParam) { return static_cast<int>(static_cast<INT_PTR>(wParam)); }

// Any index without an item clears the selection, but only -1 does so as a success: with 3 items,
// 7 also leaves cur at -1 and returns LB_ERR. Unlike Click, this does not notify the parent.
LRESULT SetCurrent(ListBoxState& state, int index) {
  if (!state.items.Valid(index)) {
    state.cur = -1;
    return index == -1 ? 0 : LB_ERR;
  }
  state.cur = index;
  return index;
}

// Serves the mouse and the arrow keys alike. A row without an item is ignored, so a click below
// the last item or an arrow past either end changes and reports nothing. A multiple-selection list
// reports each click on an item, a single-selection list only a click that moves the selection.
void Click(HWND hWnd, ListBoxState& state, int row, bool control) {
  if (!state.items.Valid(row)) return;
  if (Multiple(hWnd)) {
    const bool toggle = (StyleOf(hWnd) & LBS_MULTIPLESEL) || control;
    for (int i = 0; i < state.items.Count(); ++i) {
      if (i == row)
        state.items[i].selected = toggle ? !state.items[i].selected : true;
      else if (!toggle)
        state.items[i].selected = false;
    }
    state.cur = row;
    Notify(hWnd, LBN_SELCHANGE);
  } else if (row != state.cur) {
    state.cur = row;
    Notify(hWnd, LBN_SELCHANGE);
  }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<ListBoxState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* state = StateOf<ListBoxState>(hWnd);
  if (!state) return DefWindowProcW(hWnd, msg, wParam, lParam);
  // A lambda, so that lParam is read as a string only for messages that carry one; for others it
  // is a buffer, a rectangle or a number.
  auto text = [lParam] { return std::u16string(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""); };
  const int index = IndexArg(wParam);
  switch (msg) {
    case LB_ADDSTRING: {
      const int at = state->items.Add(text(), StyleOf(hWnd) & LBS_SORT);
      // An item landing at or before the current one pushes it down: with cur 2, adding at 1 or 2
      // makes it 3. A cur of -1 lies below every position and stays.
      if (state->cur >= at) ++state->cur;
      return at;
    }
    case LB_INSERTSTRING: {
      const int at = state->items.Insert(index, text());
      // A refused insert gives -1, which cur >= at would always satisfy, hence the test of at
      // first.
      if (at >= 0 && state->cur >= at) ++state->cur;
      return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING:
      if (!state->items.Erase(index)) return LB_ERR;
      // The index still counts by the old numbering: with cur 4, deleting item 2 makes it 3, and
      // deleting item 4 leaves no current item.
      if (state->cur == index)
        state->cur = -1;
      else if (state->cur > index)
        --state->cur;
      return state->items.Count();
    case LB_RESETCONTENT:
      state->items.Clear();
      state->cur = -1;
      return 0;
    case LB_GETCOUNT: return state->items.Count();
    case LB_GETCURSEL: return state->cur;
    case LB_SETCURSEL: return Multiple(hWnd) ? LB_ERR : SetCurrent(*state, index);
    case LB_GETSEL:
      if (!state->items.Valid(index)) return LB_ERR;
      // Multiple-selection lists keep the selection in the items' flags, single-selection lists in
      // cur alone.
      return Multiple(hWnd) ? (state->items[index].selected ? 1 : 0) : (index == state->cur ? 1 : 0);
    case LB_SETSEL: {
      if (!Multiple(hWnd)) return LB_ERR;
      // Here wParam is the on/off value and lParam the item, with -1 meaning all items.
      const int target = static_cast<int>(lParam);
      if (target != -1 && !state->items.Valid(target)) return LB_ERR;
      for (int i = 0; i < state->items.Count(); ++i)
        if (target == -1 || i == target) state->items[i].selected = wParam != 0;
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!Multiple(hWnd)) return LB_ERR;
      int n = 0;
      for (int i = 0; i < state->items.Count(); ++i) n += state->items[i].selected ? 1 : 0;
      return n;
    }
    case LB_GETSELITEMS: {
      if (!Multiple(hWnd)) return LB_ERR;
      // For this message index is the capacity of the caller's array: with items 0, 3 and 5
      // selected and a capacity of 2, it writes 0 and 3 and returns 2.
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (int i = 0; i < state->items.Count() && n < index; ++i)
        if (state->items[i].selected) out[n++] = i;
      return n;
    }
    case LB_GETTEXT: {
      if (!state->items.Valid(index) || !lParam) return LB_ERR;
      const std::u16string& item = state->items[index].text;
      // The message carries no buffer size, so the caller must provide room for the text and its
      // terminator; LB_GETTEXTLEN gives the length without the terminator.
      return CopyText(item, reinterpret_cast<LPWSTR>(lParam), item.size() + 1);
    }
    case LB_GETTEXTLEN:
      return state->items.Valid(index) ? static_cast<LRESULT>(state->items[index].text.size()) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      const int at = state->items.Find(index, text(), msg == LB_FINDSTRINGEXACT);
      return at < 0 ? LB_ERR : at;
    }
    case LB_SELECTSTRING: {
      if (Multiple(hWnd)) return LB_ERR;
      // A prefix search; when nothing matches, the present selection stays.
      const int at = state->items.Find(index, text(), false);
      return at < 0 ? LB_ERR : SetCurrent(*state, at);
    }
    case LB_GETITEMDATA: return state->items.Valid(index) ? state->items[index].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!state->items.Valid(index)) return LB_ERR;
      state->items[index].data = lParam;
      return 0;
    case LB_GETTOPINDEX: return 0;
    case LB_GETITEMHEIGHT: return RowHeight(hWnd);
    case LB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !state->items.Valid(index)) return LB_ERR;
      RECT client{};
      GetClientRect(hWnd, &client);
      // With a row height of 16, item 2 reaches from y 32 to 48.
      const int h = RowHeight(hWnd);
      *rect = RECT{0, index * h, client.right, (index + 1) * h};
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      SetFocus(hWnd);
      Click(hWnd, *state, GET_Y_LPARAM(lParam) / RowHeight(hWnd), (wParam & MK_CONTROL) != 0);
      return 0;
    case WM_LBUTTONDBLCLK: Notify(hWnd, LBN_DBLCLK); return 0;
    case WM_KEYDOWN:
      // With no current item, Down selects item 0, while Up asks for -2, which Click ignores.
      if (wParam == VK_DOWN) Click(hWnd, *state, state->cur + 1, false);
      if (wParam == VK_UP) Click(hWnd, *state, state->cur - 1, false);
      return 0;
    case WM_SETFOCUS: Notify(hWnd, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: Notify(hWnd, LBN_KILLFOCUS); return 0;
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace gm::win
