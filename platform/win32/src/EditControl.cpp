// Edit controls: text with a selection, typed characters, limits and the EN_
// notifications.
#include "Controls.h"

#include <algorithm>

namespace gm::win {
namespace {

constexpr UINT kDefaultLimit = 32767;

// Offsets count UTF-16 units in the window's stored text, which is not kept here. The anchor may
// lie after the caret, so users of the range take the minimum and maximum; equal values mean no
// selection.
struct EditState : ControlState {
  size_t anchor = 0;  // where the selection started
  size_t caret = 0;   // where it ends; the caret
  size_t limit = kDefaultLimit;
  bool modified = false;
};

bool Multiline(HWND hWnd) { return StyleOf(hWnd) & ES_MULTILINE; }

void Changed(HWND hWnd) {
  NotifyParent(hWnd, EN_UPDATE);
  NotifyParent(hWnd, EN_CHANGE);
}

// Replaces the selection as typing does; false when nothing could be inserted.
bool ReplaceSelection(HWND hWnd, EditState& state, std::u16string insert, bool typed) {
  std::u16string text = WindowText(hWnd);
  const size_t from = std::min({state.anchor, state.caret, text.size()});
  const size_t to = std::min(std::max(state.anchor, state.caret), text.size());
  // The selected text is about to go, so it doesn't count against the limit. With a limit of 10, 8
  // characters and 3 selected, 5 stay and 5 may be inserted. Text already over the limit leaves no
  // room.
  const size_t room = state.limit > text.size() - (to - from) ? state.limit - (text.size() - (to - from)) : 0;
  bool cut = false;
  if (insert.size() > room) {
    insert.resize(room);
    cut = true;
  }
  const DWORD style = StyleOf(hWnd);
  for (char16_t& c : insert) {
    if (style & ES_UPPERCASE) c = towupper16(c);
    if (style & ES_LOWERCASE) c = towlower16(c);
  }
  text.replace(from, to - from, insert);
  // Sending WM_SETTEXT instead would run EditProc's handling, which resets the selection and the
  // modified flag.
  StoreText(hWnd, text);
  state.anchor = state.caret = from + insert.size();
  if (typed) state.modified = true;
  Changed(hWnd);
  if (cut) NotifyParent(hWnd, EN_MAXTEXT);
  return !insert.empty() || to > from;
}

void Select(HWND hWnd, EditState& state, LONG_PTR start, LONG_PTR end) {
  const size_t length = WindowText(hWnd).size();
  if (start == -1) {
    state.anchor = state.caret;  // deselects, the caret stays
    return;
  }
  // A negative position means the end of the text, so the range 0 to -1, which the dialog manager
  // sends on focus, selects everything with the caret at the end.
  auto clamp = [length](LONG_PTR v) { return v < 0 ? length : std::min(static_cast<size_t>(v), length); };
  state.anchor = clamp(start);
  state.caret = clamp(end);
}

void TypeCharacter(HWND hWnd, EditState& state, WCHAR c) {
  const DWORD style = StyleOf(hWnd);
  if (style & ES_READONLY) return;
  if (c == VK_BACK) {
    // Without a selection, the character before the caret is selected first, so both cases delete
    // through ReplaceSelection.
    if (state.anchor == state.caret && state.caret > 0) state.anchor = state.caret - 1;
    ReplaceSelection(hWnd, state, u"", true);
    return;
  }
  if (c == u'\r') {
    if (Multiline(hWnd) && (style & ES_WANTRETURN)) ReplaceSelection(hWnd, state, u"\r\n", true);
    return;
  }
  // Drops the remaining control characters, such as the 3 that Ctrl+C produces.
  if (c < 0x20) return;
  // ES_NUMBER filters typing only; EM_REPLACESEL doesn't pass through here.
  if ((style & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
    MessageBeep(0);
    return;
  }
  ReplaceSelection(hWnd, state, std::u16string(1, c), true);
}

void Key(HWND hWnd, EditState& state, WPARAM vk) {
  const size_t length = WindowText(hWnd).size();
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  size_t caret = state.caret;
  switch (vk) {
    case VK_LEFT: caret = caret > 0 ? caret - 1 : 0; break;
    case VK_RIGHT: caret = std::min(caret + 1, length); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = length; break;
    case VK_DELETE:
      if (StyleOf(hWnd) & ES_READONLY) return;
      // Selects the character after the caret; ReplaceSelection then puts the caret back at the
      // start of the range.
      if (state.anchor == state.caret && state.caret < length) state.caret = state.caret + 1;
      ReplaceSelection(hWnd, state, u"", true);
      return;
    default: return;
  }
  state.caret = caret;
  // With Shift the anchor stays behind and the selection grows or shrinks; without it the
  // selection collapses to the new caret.
  if (!shift) state.anchor = caret;
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<EditState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* state = StateOf<EditState>(hWnd);
  // There is no state before WM_NCCREATE or after WM_NCDESTROY, and messages can arrive at both
  // times.
  if (!state) return DefWindowProcW(hWnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SETTEXT: {
      DefWindowProcW(hWnd, msg, wParam, lParam);
      // The old offsets referred to the replaced text.
      state->anchor = state->caret = 0;
      state->modified = false;
      // A multiline edit does not report text set by its program.
      if (!Multiline(hWnd)) Changed(hWnd);
      return TRUE;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // IsDialogMessageW passes the pending message here, while plain queries pass 0. Enter is
      // claimed only in the first case, and other keys stay with the dialog's navigation.
      const auto* pending = reinterpret_cast<const MSG*>(lParam);
      if (Multiline(hWnd) && (StyleOf(hWnd) & ES_WANTRETURN) && pending && pending->message == WM_KEYDOWN &&
          pending->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_CHAR: TypeCharacter(hWnd, *state, static_cast<WCHAR>(wParam)); return 0;
    case WM_KEYDOWN: Key(hWnd, *state, wParam); return 0;
    case EM_GETSEL: {
      const DWORD from = static_cast<DWORD>(std::min(state->anchor, state->caret));
      const DWORD to = static_cast<DWORD>(std::max(state->anchor, state->caret));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = from;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = to;
      // The packed result has 16 bits for each end, so a position above 65535 gives -1; the
      // pointers receive the full values.
      return (from > 0xFFFF || to > 0xFFFF) ? -1 : MAKELRESULT(from, to);
    }
    case EM_SETSEL: Select(hWnd, *state, static_cast<LONG_PTR>(static_cast<INT_PTR>(wParam)), lParam); return 0;
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      ReplaceSelection(hWnd, *state, text ? text : u"", false);
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, not for an edit that takes no text.
      state->limit = wParam ? static_cast<size_t>(wParam) : (Multiline(hWnd) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state->limit);
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(hWnd);
      // The style bit is the only record of the read-only state, and the key handlers look it up
      // each time.
      SetWindowLongPtrW(hWnd, GWL_STYLE,
                        static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      return TRUE;
    }
    case EM_GETMODIFY: return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY: state->modified = wParam != 0; return 0;
    case EM_SCROLLCARET: return TRUE;
    case EM_CANUNDO: return FALSE;  // no undo buffer is kept
    case EM_UNDO: return FALSE;
    case EM_GETLINECOUNT: {
      const std::u16string text = WindowText(hWnd);
      // Counts line breaks in the text, so "a\r\nb" has 2 lines and an empty text has 1.
      return Multiline(hWnd) ? 1 + std::count(text.begin(), text.end(), u'\n') : 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hWnd);
      state->anchor = state->caret = WindowText(hWnd).size();
      return 0;
    case WM_SETFOCUS: NotifyParent(hWnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hWnd, EN_KILLFOCUS); return 0;
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace gm::win
