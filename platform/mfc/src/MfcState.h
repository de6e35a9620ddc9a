// The class library's per-thread state: the message being handled (for Default)
// and the window being created (attached at its first message).
#pragma once
#include <windows.h>

class CWnd;

namespace gm::mfc {

struct ThreadState {
  MSG lastSent{};
  CWnd* pWndInit = nullptr;
};

ThreadState& State();

// Creates a dialog window from a template for its object (attached at its first
// message); false when it could not be made.
BOOL CreateDialogWindow(CWnd* pWnd, LPCDLGTEMPLATE lpTemplate, HWND hWndParent);

}  // namespace gm::mfc
