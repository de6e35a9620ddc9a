// The user-interface state of windows that winuser.h's window records do not
// carry: positions and sizes, the font and base units of dialogs, the default
// button, and the calling thread's focus, capture, keyboard and pointer state.
#pragma once
#include <windows.h>

#include <vector>

namespace gm::win {

struct UiRecord {
  RECT rect{};          // relative to the parent's client area (screen for top-level windows)
  bool dialog = false;  // made by CreateDialogIndirectParamW
  LONG baseX = 0;       // dialog base units, for MapDialogRect
  LONG baseY = 0;
  HFONT dialogFont = nullptr;
  bool ownsFont = false;  // the dialog made its font from the template
  int defaultId = 0;      // DM_SETDEFID; 0: the first BS_DEFPUSHBUTTON
  bool ended = false;     // EndDialog
  INT_PTR result = 0;
};

// A copy of a live window's record (a default one for a window never seen); the
// update function runs under the table's lock.
UiRecord GetUi(HWND hWnd);
template <class F>
void UpdateUi(HWND hWnd, F&& update);
void UpdateUiRecord(HWND hWnd, void (*update)(UiRecord&, void*), void* context);

// The live children of a window in creation order (the order of tab stops).
std::vector<HWND> ChildWindows(HWND hParent);
// The window's parent for a child, else null.
HWND ParentOf(HWND hWnd);
DWORD StyleOf(HWND hWnd);
int IdOf(HWND hWnd);
bool IsEnabledAndVisible(HWND hWnd);
// The siblings of a control's group: from the control with WS_GROUP at or before
// it up to the next control with WS_GROUP, in creation order.
std::vector<HWND> GroupMembers(HWND hCtl);
// A dialog's controls in tab order: its children in creation order, the controls of
// a visible child that is a control parent (a property page) in that child's place.
void TabOrder(HWND parent, std::vector<HWND>& out);

// Keyboard and pointer state of the calling thread, as the UI driver sets it for
// the input it delivers.
void SetKeyDown(int vk, bool down);
void SetCursorScreenPos(POINT pt);

// Sends WM_COMMAND with a notification code to a control's parent.
LRESULT NotifyParent(HWND hCtl, WORD code);
// Sends WM_NOTIFY to a control's parent; hdr's sender fields are filled in.
LRESULT NotifyParent(HWND hCtl, NMHDR* hdr, UINT code);

template <class F>
void UpdateUi(HWND hWnd, F&& update) {
  UpdateUiRecord(
      hWnd, [](UiRecord& record, void* context) { (*static_cast<F*>(context))(record); }, &update);
}

}  // namespace gm::win
