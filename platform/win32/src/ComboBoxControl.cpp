// Combo boxes: a list of items with a selection and, for the editable styles, an
// edit field. While the list is dropped down it lies below the control's window
// (its rows one item height each, from the control's bottom edge), and the control
// takes the clicks made on it. An owner-drawn combo box asks its parent for its
// item heights when it is made and has the parent draw the selection field and the
// dropped rows whenever it is painted.
#include "Controls.h"
#include "ListItems.h"

#include <algorithm>

namespace gm::win {
namespace {

// The selection cur is -1 or the index of an item, so code that adds or removes items has to move
// it along. The offsets anchor and caret count UTF-16 units and may lie beyond the end after the
// text changes, which is why TypeInEdit clamps them.
struct ComboState : ControlState {
  ListItems items;
  int cur = -1;
  // The selection at the moment the list dropped, which CloseUp restores when the choice is
  // cancelled.
  int selectionOnDrop = -1;
  bool dropped = false;
  // Used only where it exceeds the control's own width, so 0 means as wide as the control.
  int droppedWidth = 0;
  size_t limit = 0x7FFFFFFE;
  size_t anchor = 0;
  size_t caret = 0;
  // Owner-drawn heights of the selection field and of the rows; 0 until measured.
  int fieldHeight = 0;
  int itemHeight = 0;
};

// The kind is a number in the low two bits, not a set of flags: CBS_DROPDOWNLIST is 3 and contains
// the bits of both other kinds, so it must be compared after masking.
DWORD KindOf(HWND hWnd) { return StyleOf(hWnd) & 3; }
bool Editable(HWND hWnd) { return KindOf(hWnd) != CBS_DROPDOWNLIST; }
bool OwnerDrawn(HWND hWnd) { return StyleOf(hWnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

int ItemHeight(HWND hWnd, const ComboState& state) { return state.itemHeight > 0 ? state.itemHeight : RowHeight(hWnd); }

// Asks the parent how high the selection field (itemID -1) or the rows (0) are.
int Measure(HWND hWnd, UINT itemID) {
  HWND parent = GetParent(hWnd);
  // The height is filled in beforehand from the row height, so a parent that does not handle the
  // message leaves a usable value.
  MEASUREITEMSTRUCT mis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hWnd)), itemID, 0,
                        static_cast<UINT>(RowHeight(parent ? parent : hWnd)), 0};
  if (parent) SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  return static_cast<int>(mis.itemHeight);
}

void DrawItem(HWND hWnd, const ComboState& state, HDC dc, int index, UINT itemState, const RECT& rect) {
  HWND parent = GetParent(hWnd);
  if (!parent) return;
  // The parent is asked to draw even when nothing is selected. The index -1 then arrives as an
  // itemID with all bits set and item data 0.
  DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hWnd)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                     itemState, hWnd, dc, rect,
                     state.items.Valid(index) ? static_cast<ULONG_PTR>(state.items[index].data) : 0};
  SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// The selection field inside the border and left of the arrow, then, while the list
// is dropped, its rows below the control.
void Paint(HWND hWnd, const ComboState& state, HDC dc) {
  RECT client{};
  GetClientRect(hWnd, &client);
  const UINT disabled = IsWindowEnabled(hWnd) ? 0 : ODS_DISABLED;
  const bool focused = GetFocus() == hWnd;
  // With a client area of 120 by 24 and an arrow 17 wide, the field runs from 3 to 100 across and
  // from 3 to 21 down.
  const RECT field{client.left + 3, client.top + 3, client.right - GetSystemMetrics(SM_CXVSCROLL) - 3,
                   client.bottom - 3};
  DrawItem(hWnd, state, dc, state.cur, ODS_COMBOBOXEDIT | disabled | (focused ? ODS_SELECTED | ODS_FOCUS : 0), field);
  if (!state.dropped) return;
  const int width = std::max(state.droppedWidth, static_cast<int>(client.right));
  const int height = ItemHeight(hWnd, state);
  for (int i = 0; i < state.items.Count(); ++i) {
    // With a client bottom of 24 and rows 16 high, row 2 spans 56 to 72. The click handling in
    // WM_LBUTTONDOWN divides by the same height from the same edge, so both must change together.
    const RECT row{0, client.bottom + i * height, width, client.bottom + (i + 1) * height};
    DrawItem(hWnd, state, dc, i, disabled | (i == state.cur ? ODS_SELECTED : 0), row);
  }
}

int Width(HWND hWnd) {
  RECT r{};
  GetClientRect(hWnd, &r);
  return r.right - r.left;
}

std::u16string Text(HWND hWnd, const ComboState& state) {
  // The list-only style has no text of its own; its text is that of the selected item, or empty
  // without one.
  if (!Editable(hWnd)) return state.items.Valid(state.cur) ? state.items[state.cur].text : std::u16string();
  return StoredText(hWnd);
}

// Selects an item without notifying (the program's CB_SETCURSEL); -1 clears.
LRESULT Select(HWND hWnd, ComboState& state, int index) {
  // Any index without an item clears the selection and returns CB_ERR, including a -1 passed on
  // purpose.
  if (!state.items.Valid(index)) {
    state.cur = -1;
    if (Editable(hWnd)) StoreText(hWnd, u"");
    return CB_ERR;
  }
  state.cur = index;
  if (Editable(hWnd)) StoreText(hWnd, state.items[index].text);
  return index;
}

void ShowDropDown(HWND hWnd, ComboState& state, bool show) {
  if (show == state.dropped) return;
  // The new state is stored before the parent is told, so a parent that asks for the dropped state
  // or changes the selection from its handler finds it already in place. Calls that change nothing
  // stay silent.
  state.dropped = show;
  if (show) {
    state.selectionOnDrop = state.cur;
    NotifyParent(hWnd, CBN_DROPDOWN);
  } else {
    NotifyParent(hWnd, CBN_CLOSEUP);
  }
}

// The person chose an item (click, arrow key): the parent hears CBN_SELCHANGE.
void UserSelect(HWND hWnd, ComboState& state, int index) {
  // Lets the arrow keys pass cur + 1 or cur - 1 unchecked: Up on the first item gives -1 and is
  // ignored instead of clearing the selection, and Down with no selection picks item 0.
  if (!state.items.Valid(index) || index == state.cur) return;
  Select(hWnd, state, index);
  NotifyParent(hWnd, CBN_SELCHANGE);
}

// Ends a drop in a fixed order: a cancelled choice is undone with CBN_SELCHANGE, then comes
// CBN_SELENDOK or CBN_SELENDCANCEL, and CBN_CLOSEUP is last. It does nothing while the list is
// closed, so Enter, Escape and loss of focus can call it freely.
void CloseUp(HWND hWnd, ComboState& state, bool accept) {
  if (!state.dropped) return;
  if (!accept && state.cur != state.selectionOnDrop) {
    Select(hWnd, state, state.selectionOnDrop);
    NotifyParent(hWnd, CBN_SELCHANGE);
  }
  NotifyParent(hWnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  ShowDropDown(hWnd, state, false);
}

void TypeInEdit(HWND hWnd, ComboState& state, WCHAR c) {
  std::u16string text = StoredText(hWnd);
  // The selected range is replaced by what is typed. For "abcd" with anchor 1 and caret 3, typing
  // x erases units 1 and 2, gives "axd" and leaves the caret at 2.
  size_t from = std::min({state.anchor, state.caret, text.size()});
  size_t to = std::min(std::max(state.anchor, state.caret), text.size());
  if (c == VK_BACK) {
    // Without a selection, Backspace widens the range by one unit to the left; at the start of the
    // text the range stays empty.
    if (from == to && from > 0) --from;
    text.erase(from, to - from);
  } else if (c >= 0x20) {
    // The units about to be replaced do not count, so a full field still accepts a character typed
    // over a selection.
    if (text.size() - (to - from) >= state.limit) return;
    text.erase(from, to - from);
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(from), static_cast<char16_t>(c));
    ++from;
  } else {
    return;
  }
  StoreText(hWnd, text);
  state.anchor = state.caret = from;
  // Typed text no longer stands for a list item, even if it happens to match one.
  state.cur = -1;
  NotifyParent(hWnd, CBN_EDITUPDATE);
  NotifyParent(hWnd, CBN_EDITCHANGE);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<ComboState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* state = StateOf<ComboState>(hWnd);
  if (!state) return DefWindowProcW(hWnd, msg, wParam, lParam);
  const bool sorted = StyleOf(hWnd) & CBS_SORT;
  auto text = [lParam] { return std::u16string(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""); };
  switch (msg) {
    case WM_CREATE:
      if (OwnerDrawn(hWnd)) {
        // The rows are measured once, with item 0, so all of them share one height under the
        // variable style as well.
        state->fieldHeight = Measure(hWnd, static_cast<UINT>(-1));
        state->itemHeight = Measure(hWnd, 0);
      }
      return DefWindowProcW(hWnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      if (!OwnerDrawn(hWnd)) return DefWindowProcW(hWnd, msg, wParam, lParam);
      // WM_PRINTCLIENT brings the caller's device context, which must not be released here; the
      // one from GetDC must be.
      HDC dc = msg == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wParam) : GetDC(hWnd);
      Paint(hWnd, *state, dc);
      if (msg == WM_PAINT) ReleaseDC(hWnd, dc);
      return 0;
    }
    case WM_GETTEXT: return CopyText(Text(hWnd, *state), reinterpret_cast<LPWSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Text(hWnd, *state).size());
    case WM_SETTEXT:
      if (!Editable(hWnd)) {
        // Without an edit field, setting the text means selecting the item that matches it
        // exactly, and CB_ERR is returned if there is none.
        const int index = state->items.Find(-1, text(), true);
        return index < 0 ? CB_ERR : (Select(hWnd, *state, index), TRUE);
      }
      DefWindowProcW(hWnd, msg, wParam, lParam);
      // The old offsets belonged to the old text.
      state->anchor = state->caret = 0;
      return TRUE;
    case CB_ADDSTRING: {
      const int index = state->items.Add(text(), sorted);
      // Keeps the selection on the same item: with cur at 2, an item added at 1 moves it to 3.
      if (state->cur >= index) ++state->cur;
      return index;
    }
    case CB_INSERTSTRING: {
      const int index = state->items.Insert(static_cast<int>(static_cast<INT_PTR>(wParam)), text());
      // A failed insert has a negative index, which cur >= index alone would take for a shift.
      if (index >= 0 && state->cur >= index) ++state->cur;
      return index < 0 ? CB_ERR : index;
    }
    case CB_DELETESTRING: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (!state->items.Erase(index)) return CB_ERR;
      // With cur at 3, deleting item 1 moves it to 2. Deleting the selected item clears the
      // selection but leaves an edit field's text as it is.
      if (state->cur == index)
        state->cur = -1;
      else if (state->cur > index)
        --state->cur;
      return state->items.Count();
    }
    case CB_RESETCONTENT:
      state->items.Clear();
      state->cur = -1;
      if (Editable(hWnd)) StoreText(hWnd, u"");
      return CB_OKAY;
    case CB_GETCOUNT: return state->items.Count();
    case CB_GETCURSEL: return state->cur;
    case CB_SETCURSEL: return Select(hWnd, *state, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case CB_GETLBTEXT: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (!state->items.Valid(index) || !lParam) return CB_ERR;
      const std::u16string& item = state->items[index].text;
      // The message carries no buffer size, so the caller must provide CB_GETLBTEXTLEN + 1 units.
      return CopyText(item, reinterpret_cast<LPWSTR>(lParam), item.size() + 1);
    }
    case CB_GETLBTEXTLEN: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      return state->items.Valid(index) ? static_cast<LRESULT>(state->items[index].text.size()) : CB_ERR;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
      const int index =
          state->items.Find(static_cast<int>(static_cast<INT_PTR>(wParam)), text(), msg == CB_FINDSTRINGEXACT);
      return index < 0 ? CB_ERR : index;
    }
    case CB_SELECTSTRING: {
      const int index = state->items.Find(static_cast<int>(static_cast<INT_PTR>(wParam)), text(), false);
      return index < 0 ? CB_ERR : Select(hWnd, *state, index);
    }
    case CB_GETITEMDATA: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      return state->items.Valid(index) ? state->items[index].data : CB_ERR;
    }
    case CB_SETITEMDATA: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (!state->items.Valid(index)) return CB_ERR;
      state->items[index].data = lParam;
      return CB_OKAY;
    }
    case CB_GETDROPPEDWIDTH: return std::max(state->droppedWidth, Width(hWnd));
    case CB_SETDROPPEDWIDTH:
      state->droppedWidth = static_cast<int>(static_cast<INT_PTR>(wParam));
      return std::max(state->droppedWidth, Width(hWnd));
    case CB_GETITEMHEIGHT:
      // A field height that was never measured or set falls through to the row height.
      if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1 && state->fieldHeight > 0) return state->fieldHeight;
      return ItemHeight(hWnd, *state);
    case CB_SETITEMHEIGHT: {
      const int height = static_cast<int>(lParam);
      if (height <= 0 || height > 255) return CB_ERR;
      (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1 ? state->fieldHeight : state->itemHeight) = height;
      return CB_OKAY;
    }
    case CB_SHOWDROPDOWN:
      if (wParam)
        ShowDropDown(hWnd, *state, true);
      else
        CloseUp(hWnd, *state, true);
      return TRUE;
    case CB_GETDROPPEDSTATE: return state->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return CB_ERR;
      RECT window{};
      GetWindowRect(hWnd, &window);
      // An empty list still counts as one row high. With a window bottom of 100, 3 items and rows
      // of 17, the rectangle ends at 151.
      const int rows = std::max(state->items.Count(), 1);
      *rect = RECT{window.left, window.bottom, window.left + std::max(state->droppedWidth, Width(hWnd)),
                   window.bottom + rows * ItemHeight(hWnd, *state)};
      return TRUE;
    }
    case CB_LIMITTEXT: state->limit = wParam ? wParam : 0x7FFFFFFE; return TRUE;
    case CB_GETEDITSEL: {
      if (!Editable(hWnd)) return CB_ERR;
      const DWORD from = static_cast<DWORD>(std::min(state->anchor, state->caret));
      const DWORD to = static_cast<DWORD>(std::max(state->anchor, state->caret));
      // The pointers receive full 32-bit offsets, while the return value holds only the low 16
      // bits of each.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = from;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = to;
      return MAKELRESULT(from, to);
    }
    case CB_SETEDITSEL: {
      if (!Editable(hWnd)) return CB_ERR;
      const size_t length = StoredText(hWnd).size();
      // Read as signed so that 0xFFFF becomes -1. An end of -1 means the end of the text: 0 and -1
      // on "hello" select units 0 to 5.
      const SHORT start = static_cast<SHORT>(LOWORD(lParam));
      const SHORT end = static_cast<SHORT>(HIWORD(lParam));
      // A negative start takes the old caret, so this must come before the caret is overwritten.
      state->anchor = start < 0 ? state->caret : std::min<size_t>(static_cast<size_t>(start), length);
      state->caret = end < 0 ? length : std::min<size_t>(static_cast<size_t>(end), length);
      return TRUE;
    }
    case WM_GETDLGCODE:
      // While the list is down the control asks for every message; otherwise a dialog would use
      // Enter and Escape for its own buttons and the list would not see them.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (Editable(hWnd) ? DLGC_HASSETSEL : 0) |
             (state->dropped ? DLGC_WANTMESSAGE : 0);
    case WM_CHAR: {
      const WCHAR c = static_cast<WCHAR>(wParam);
      if (Editable(hWnd)) {
        TypeInEdit(hWnd, *state, c);
      } else if (c >= 0x20) {
        // The search starts from the current item and takes the character as a prefix. A search
        // without a match gives a negative index, which UserSelect ignores.
        UserSelect(hWnd, *state, state->items.Find(state->cur, std::u16string(1, c), false));
      }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_DOWN: UserSelect(hWnd, *state, state->cur + 1); break;
        case VK_UP: UserSelect(hWnd, *state, state->cur - 1); break;
        case VK_F4:
          if (state->dropped)
            CloseUp(hWnd, *state, true);
          else
            ShowDropDown(hWnd, *state, true);
          break;
        case VK_RETURN: CloseUp(hWnd, *state, true); break;
        case VK_ESCAPE: CloseUp(hWnd, *state, false); break;
        default: break;
      }
      return 0;
    case WM_LBUTTONDOWN: {
      if (!state->dropped) {
        SetFocus(hWnd);
        // The edit field of an editable combo box takes the click; only its arrow drops the list.
        if (Editable(hWnd) && GET_X_LPARAM(lParam) < Width(hWnd) - GetSystemMetrics(SM_CXVSCROLL)) return 0;
        ShowDropDown(hWnd, *state, true);
        // The dropped rows lie outside the window, so the mouse is captured to bring the next
        // click here even when it lands on them.
        SetCapture(hWnd);
        return 0;
      }
      RECT client{};
      GetClientRect(hWnd, &client);
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam) - client.bottom;
      // With a client bottom of 24 and rows 16 high, a click at 60 gives y = 36 and row 2. A click
      // above the bottom edge needs the explicit -1, because -5 / 16 rounds to 0 and would choose
      // the first row.
      const int row = y >= 0 ? y / ItemHeight(hWnd, *state) : -1;
      if (GetCapture() == hWnd) ReleaseCapture();
      if (x >= 0 && x < std::max(state->droppedWidth, Width(hWnd)) && state->items.Valid(row)) {
        UserSelect(hWnd, *state, row);
        CloseUp(hWnd, *state, true);
      } else {
        CloseUp(hWnd, *state, false);
      }
      return 0;
    }
    case WM_SETFOCUS: NotifyParent(hWnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      // Leaving the control cancels an open list, and the parent hears of that before
      // CBN_KILLFOCUS.
      CloseUp(hWnd, *state, false);
      NotifyParent(hWnd, CBN_KILLFOCUS);
      return 0;
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace gm::win
