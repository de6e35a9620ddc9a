// Buttons: push buttons, check boxes, radio buttons and group boxes.
#include "Controls.h"

namespace gm::win {
namespace {

// Window procedures for buttons and static texts; CommonControlMessage sees a message first, and
// what it leaves reaches the switch. A button click has two halves: the mouse or the space bar
// sets pushed, and the release clears it and runs Clicked, which updates the check state and then
// notifies the parent. The button type is read from the window style rather than stored, so a
// style change takes effect with the next message.
struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focus = false;
};

DWORD TypeOf(HWND hWnd) { return StyleOf(hWnd) & BS_TYPEMASK; }

bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
         type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void SetCheck(HWND hWnd, UINT check) {
  auto* state = StateOf<ButtonState>(hWnd);
  const DWORD type = TypeOf(hWnd);
  if (!state || !IsCheckType(type)) return;
  // Only the three-state types can hold the indeterminate state; for a two-state box or a radio
  // button it counts as checked.
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  state->check = check;
  // The checked button of a radio group is the group's tab stop.
  if (IsRadio(type)) {
    const DWORD style = StyleOf(hWnd);
    SetWindowLongPtrW(hWnd, GWL_STYLE,
                      static_cast<LONG_PTR>(check == BST_CHECKED ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP)));
  }
}

// Checks hWnd and clears the other auto radio buttons of its group.
void CheckInGroup(HWND hWnd) {
  // Only automatic radio buttons are cleared; a BS_RADIOBUTTON in the group keeps its state.
  // Clearing comes first, so two automatic buttons are not checked at once.
  for (HWND other : GroupMembers(hWnd)) {
    if (other != hWnd && TypeOf(other) == BS_AUTORADIOBUTTON) SetCheck(other, BST_UNCHECKED);
  }
  SetCheck(hWnd, BST_CHECKED);
}

// What a completed click does: the automatic styles change their state, then the
// parent hears BN_CLICKED.
void Clicked(HWND hWnd) {
  auto* state = StateOf<ButtonState>(hWnd);
  if (!state) return;
  switch (TypeOf(hWnd)) {
    case BS_AUTOCHECKBOX: SetCheck(hWnd, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
    case BS_AUTO3STATE: SetCheck(hWnd, (state->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(hWnd); break;
    default: break;
  }
  // Comes last so that a parent asking for BM_GETCHECK gets the new state. The parent may also
  // destroy the button in its handler, so state must not be used after this call.
  NotifyParent(hWnd, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<ButtonState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* state = StateOf<ButtonState>(hWnd);
  const DWORD type = TypeOf(hWnd);
  switch (msg) {
    case WM_GETDLGCODE:
      switch (type) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case BM_GETCHECK: return state && IsCheckType(type) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK: SetCheck(hWnd, static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE:
      // The check state fills the low two bits and the flags lie above it: checked (1) with the
      // focus (8) gives 9.
      return state ? (state->check | (state->pushed ? BST_PUSHED : 0) | (state->focus ? BST_FOCUS : 0)) : 0;
    case BM_SETSTATE:
      if (state) state->pushed = wParam != 0;
      return 0;
    case BM_SETSTYLE: {
      const DWORD style = StyleOf(hWnd);
      // Replaces only the low 16 bits, which hold the button styles; the window styles above them,
      // such as WS_TABSTOP, stay. 0x50010002 with wParam 9 becomes 0x50010009.
      SetWindowLongPtrW(hWnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFFFu) | (wParam & 0xFFFF)));
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hWnd)) return 0;
      // Both messages are sent, not posted, so the parent has handled BN_CLICKED before BM_CLICK
      // returns.
      SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageW(hWnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      // These buttons report the double click and are not pressed again, so the release that
      // follows does nothing. Others fall through, and a quick second click on a check box toggles
      // it again.
      if (IsRadio(type) || type == BS_OWNERDRAW || (StyleOf(hWnd) & BS_NOTIFY)) {
        NotifyParent(hWnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX || !state) return 0;
      SetFocus(hWnd);
      state->pushed = true;
      SetCapture(hWnd);
      return 0;
    case WM_LBUTTONUP:
      if (!state || !state->pushed) return 0;
      // The press and the capture are given up before Clicked, so the parent's handler finds the
      // button at rest.
      state->pushed = false;
      if (GetCapture() == hWnd) ReleaseCapture();
      Clicked(hWnd);
      return 0;
    case WM_KEYDOWN:
      // Key repeat only sets the flag again, so holding the space bar still gives one click, on
      // release.
      if (wParam == VK_SPACE && state && type != BS_GROUPBOX) state->pushed = true;
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state && state->pushed) {
        state->pushed = false;
        Clicked(hWnd);
      }
      return 0;
    case WM_SETFOCUS:
      if (state) state->focus = true;
      if (StyleOf(hWnd) & BS_NOTIFY) NotifyParent(hWnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (state) {
        state->focus = false;
        // Losing the focus cancels a press: the later release finds pushed false and does not
        // click.
        state->pushed = false;
      }
      if (StyleOf(hWnd) & BS_NOTIFY) NotifyParent(hWnd, BN_KILLFOCUS);
      return 0;
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<ControlState>(hWnd, msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      // Without SS_NOTIFY the parent hears nothing of clicks.
      if (StyleOf(hWnd) & SS_NOTIFY) NotifyParent(hWnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hWnd) & SS_NOTIFY) NotifyParent(hWnd, STN_DBLCLK);
      return 0;
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace gm::win
