// CWnd: window objects, their window procedure, message routing (maps, commands,
// notifications and their reflection), creation and subclassing, modal loops.
#include <afxwin.h>
#include <gm/UiDriver.h>
#include <gm/Utf.h>

#include "MfcState.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace gm::mfc {

// Each thread has its own state, so a window under construction and the message being handled are
// not mixed up between threads.
ThreadState& State() {
  thread_local ThreadState state;
  return state;
}

}  // namespace gm::mfc

// The window objects of the process: permanent ones made by the program, and the
// temporary ones that stand for other windows while those live.
class CTempWindows {
 public:
  static CTempWindows& Get() {
    static CTempWindows* maps = new CTempWindows;  // windows may outlive static destructors
    return *maps;
  }
  // Guards both maps. It is not recursive, so code holding it must not call FromHandlePermanent,
  // Attach or Detach.
  std::mutex mutex;
  // These objects belong to the program; the map only refers to them.
  std::map<HWND, CWnd*> permanent;
  // These objects belong to the map and are deleted when their entry goes.
  std::map<HWND, std::unique_ptr<CWnd>> temporary;
};

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

namespace gm::mfc {
CWnd* WndFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }
}  // namespace gm::mfc

CWnd::CWnd(HWND hWnd) { Attach(hWnd); }

CWnd::~CWnd() {
  // Temporary objects are deleted while the maps' mutex is held, so the destructor has to leave
  // before the lookups below try to lock it again.
  if (m_bTemporary) return;  // a stand-in: the window is not its own
  // The derived part of the object is already gone here, so virtual calls made while the window is
  // destroyed reach CWnd's own versions.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    // An object that goes while its window lives takes the window with it.
    DestroyWindow();
  }
  // Destruction normally detaches the object through WM_NCDESTROY. If the handle is still
  // registered, the entry must go now, or the map would keep a dangling pointer.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  auto& maps = CTempWindows::Get();
  std::lock_guard lock(maps.mutex);
  auto it = maps.permanent.find(hWnd);
  return it == maps.permanent.end() ? nullptr : it->second;
}

// Gives the program's own object if there is one, otherwise a temporary one made on demand. A
// temporary pointer should not be kept: the object goes when its window has died and a later call
// sweeps the map, or when a permanent object attaches to the handle.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  // This lookup locks the mutex itself, so it has to come before the lock below.
  if (CWnd* permanent = FromHandlePermanent(hWnd)) return permanent;
  if (!::IsWindow(hWnd)) return nullptr;
  auto& maps = CTempWindows::Get();
  std::lock_guard lock(maps.mutex);
  std::erase_if(maps.temporary, [](const auto& entry) { return !::IsWindow(entry.first); });
  auto& slot = maps.temporary[hWnd];
  if (!slot) {
    slot.reset(gm::mfc::NewTemporaryWindow(hWnd));
    // The handle is set directly because Attach would lock again and register the object as
    // permanent.
    slot->m_hWnd = hWnd;
    slot->m_bTemporary = true;
  }
  return slot.get();
}

// One object holds one window and one window has one permanent object; a null handle or a second
// pairing on either side is refused without any change.
BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd) return FALSE;
  auto& maps = CTempWindows::Get();
  std::lock_guard lock(maps.mutex);
  if (maps.permanent.count(hWndNew)) return FALSE;
  maps.permanent[hWndNew] = this;
  // Deletes the temporary object for this handle, so pointers to it from an earlier FromHandle are
  // no longer valid.
  maps.temporary.erase(hWndNew);
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd) {
    auto& maps = CTempWindows::Get();
    std::lock_guard lock(maps.mutex);
    auto it = maps.permanent.find(hWnd);
    // The entry is removed only if it names this object, so another object's registration
    // survives.
    if (it != maps.permanent.end() && it->second == this) maps.permanent.erase(it);
  }
  m_hWnd = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  // m_hWnd is already valid here, but messages do not reach this object until the procedure is
  // replaced below.
  PreSubclassWindow();
  WNDPROC previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // Keeping AfxWndProc as the previous procedure would make DefWindowProc call back into it
  // without end.
  if (previous != &AfxWndProc) m_pfnSuper = previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWndControl = ::GetDlgItem(gm::mfc::HwndOf(pParent), static_cast<int>(nID));
  return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure goes back while m_hWnd is still set, since Detach clears it.
  if (m_pfnSuper) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // The rectangle's edges become a position and a size: left 10 and right 110 give x 10 and width
  // 100.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, gm::mfc::HwndOf(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  auto& state = gm::mfc::State();
  // A handler that runs during creation may create further windows. Saving the outer object lets
  // each nested call put it back.
  CWnd* outer = state.pWndInit;
  state.pWndInit = this;
  // Messages arrive before this call returns, and AfxWndProc uses pWndInit to find the object for
  // them. WS_VISIBLE is held back so that the window does not appear before it is subclassed and
  // placed.
  HWND hWnd = ::CreateWindowExW(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~WS_VISIBLE, x, y, nWidth, nHeight,
                                hWndParent, nIDorHMenu, AfxGetInstanceHandle(), lpParam);
  state.pWndInit = outer;
  if (!hWnd) return FALSE;
  // If AfxWndProc is the class's own procedure, it has already attached the object during creation
  // and nothing is left to do.
  if (!m_hWnd) SubclassWindow(hWnd);  // a class of the system's: its messages come through this object from now on
  ::MoveWindow(hWnd, x, y, nWidth, nHeight, FALSE);
  // SW_SHOWNA shows the window without activating it.
  if (dwStyle & WS_VISIBLE) ::ShowWindow(hWnd, SW_SHOWNA);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// Finds the object for the handle, records the message for Default, and passes it to WindowProc.
// It also turns class library exceptions into a result and ends the link between object and window
// on the last message.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& state = gm::mfc::State();
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  // The handle test lets only the first new window claim the object. Once it is attached, messages
  // of other unknown windows fall through to the default procedure.
  if (!pWnd && state.pWndInit && !state.pWndInit->m_hWnd) {
    pWnd = state.pWndInit;  // a window of a class that runs this procedure: its object is the one creating it
    pWnd->Attach(hWnd);
  }
  if (!pWnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  // A handler may send messages that come through here again. Restoring the saved one lets the
  // outer handler still call Default for its own message.
  const MSG saved = state.lastSent;
  state.lastSent = MSG{hWnd, message, wParam, lParam, 0, {}};
  LRESULT result = 0;
  try {
    result = pWnd->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    // As in the class library: the person is told, the message ends, the program goes on.
    const MSG msg = state.lastSent;
    CWinApp* app = AfxGetApp();
    result = app ? app->ProcessWndProcException(e, &msg) : AfxProcessWndProcException(e, &msg);
    // The exception was thrown by pointer and is released here, after the report has read it.
    e->Delete();
  }
  state.lastSent = saved;
  // The handler may have detached or deleted the object. Looking the handle up again and comparing
  // pointers shows this without touching the object.
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
    if (pWnd->m_pfnSuper) ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
    pWnd->m_pfnSuper = nullptr;
    pWnd->Detach();
    // This comes last because an override may delete the object; nothing below uses pWnd.
    pWnd->PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The default procedure runs only when no handler took the message.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed window keeps its original behaviour for whatever its object does not handle.
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Repeats the message being handled with its original parameters, so changes a handler made to its
// own arguments do not take part. It makes sense only during message handling, as lastSent belongs
// to the current message.
LRESULT CWnd::Default() {
  const MSG& msg = gm::mfc::State().lastSent;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// TRUE means the message is finished and *pResult holds the answer; FALSE sends it on to the
// default procedure. Commands and notifications are routed separately because they are matched by
// control ID and code, not by message number alone.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // OnNotify reads the header without checking it, so a null header or sender must be stopped
    // here.
    return hdr && hdr->hwndFrom && OnNotify(wParam, lParam, pResult);
  }
  const AFX_MSGMAP_ENTRY* entry = FindEntry(message, 0, 0);
  if (!entry) return FALSE;
  LRESULT result = 0;
  // A handler may decline by returning FALSE. Its result is then dropped, and *pResult keeps its
  // value.
  if (!entry->pfn(this, message, wParam, lParam, &result)) return FALSE;
  *pResult = result;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the ID and the high word the code: 0x000103E9 means code 1 from control 1001.
  // A menu command has no control window in lParam.
  const UINT nID = LOWORD(wParam);
  const int nCode = HIWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  if (hWndCtrl) {
    // The control that sent the notification may handle it itself.
    if (CWnd* pChild = FromHandlePermanent(hWndCtrl)) {
      LRESULT result = 0;
      if (pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
    }
    // A control without an ID cannot be told apart by the command maps, so after its own object
    // has declined, the message goes to the default.
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // The sender's own object is asked first, and the parent's map is searched only if it declines.
  if (CWnd* pChild = FromHandlePermanent(hdr->hwndFrom))
    if (pChild->OnChildNotify(WM_NOTIFY, hdr->idFrom, lParam, pResult)) return TRUE;
  const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom));
  if (!entry) return FALSE;
  *pResult = 0;
  return entry->pfn(this, WM_NOTIFY, hdr->idFrom, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the control that sent the notification and looks in its own message map. Other messages
// return FALSE, so a control that wants them must override OnChildNotify.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  UINT code = 0;
  if (message == WM_COMMAND)
    code = HIWORD(wParam);
  else if (message == WM_NOTIFY)
    code = reinterpret_cast<const NMHDR*>(lParam)->code;
  else
    return FALSE;
  // The added base keeps a control's own notifications apart from those its child windows send it.
  // The ID is 0 because the control is the target itself and only the code has to match.
  const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_REFLECT_BASE + message, code, 0);
  if (!entry) return FALSE;
  LRESULT result = 0;
  const BOOL handled = entry->pfn(this, WM_REFLECT_BASE + message, wParam, lParam, &result);
  if (handled && pResult) *pResult = result;
  return handled;
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // The child needs the raw parameters, which the handler's unpacked arguments no longer contain.
  const MSG& msg = gm::mfc::State().lastSent;
  if (CWnd* pChild = lpDrawItemStruct ? FromHandlePermanent(lpDrawItemStruct->hwndItem) : nullptr) {
    LRESULT result = 0;
    // CWnd's own OnChildNotify declines this message, so a control draws itself only through an
    // override; otherwise the default runs. For a menu item hwndItem holds a menu handle, which
    // finds no window object.
    if (pChild->OnChildNotify(msg.message, msg.wParam, msg.lParam, &result)) return;
  }
  Default();
}

// The structure carries a control ID but no window handle, so the child has to be looked up by ID,
// unlike in OnDrawItem.
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  const MSG& msg = gm::mfc::State().lastSent;
  // A control measured while it is made has no object of its own yet: the default stays.
  HWND hChild = lpMeasureItemStruct ? ::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID)) : nullptr;
  if (CWnd* pChild = hChild ? FromHandlePermanent(hChild) : nullptr) {
    LRESULT result = 0;
    if (pChild->OnChildNotify(msg.message, msg.wParam, msg.lParam, &result)) return;
  }
  Default();
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the target window's object and then to each parent's, so a dialog sees
// keys meant for its controls before they do. TRUE means it is used up and must not be dispatched.
BOOL AfxPreTranslateMessage(MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    // The walk ends at the first window that is not a child, because GetParent would go on to the
    // owner of a popup.
    if (!(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD)) break;
  }
  return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

namespace {

bool PreTranslateHook(MSG* pMsg) { return AfxPreTranslateMessage(pMsg) != FALSE; }

}  // namespace

// Handles messages until EndModalLoop clears WF_CONTINUEMODAL or the window is gone. Only with an
// empty queue does it turn to the driver and then to cancelling. The object must outlive the loop,
// since its flags and result are still used after the window may have been destroyed.
int CWnd::RunModalLoop(DWORD) {
  m_nFlags |= WF_MODALLOOP;  // the caller has set WF_CONTINUEMODAL (it may already have ended)
  int cancelled = 0;
  while (m_nFlags & WF_CONTINUEMODAL) {
    MSG msg{};
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        // WM_QUIT was taken off the queue, so it is posted again for the outer loop before this
        // one ends.
        EndModalLoop(IDCANCEL);
        break;
      }
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      // The queue is emptied completely before the steps below run.
      continue;
    }
    // The last message may have ended the loop or destroyed the window.
    if (!ContinueModal() || !::IsWindow(m_hWnd)) break;
    gm::ui::Driver* driver = gm::ui::ActiveDriver();
    // After the driver has acted, the queue is looked at again before anything is cancelled.
    if (driver && driver->ActOnDialog(m_hWnd, &PreTranslateHook)) continue;
    // Nobody acts on the dialog: it is cancelled as Esc would, and closed when it
    // does not close on Esc.
    if (cancelled++ == 0) {
      if (!driver) {
        CString caption;
        GetWindowText(caption);
        std::fprintf(stderr, "gridmere mfc: dialog \"%s\" has no one to answer it; cancelled\n",
                     gm::ToUtf8(caption.GetString()).c_str());
      }
      HWND target = ::GetFocus();
      // Esc goes to the focused control when that lies inside the dialog, as a typed key would,
      // and otherwise to the dialog itself.
      if (!target || (target != m_hWnd && !::IsChild(m_hWnd, target))) target = m_hWnd;
      gm::ui::DeliverInput(target, WM_KEYDOWN, VK_ESCAPE, 1, &PreTranslateHook);
      continue;
    }
    // Reached on the second pass with nothing to do, when Esc has already been tried and the
    // dialog is still open.
    EndModalLoop(IDCANCEL);
  }
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) ? TRUE : FALSE; }

// Stores the result and clears the flag. The loop notices at its next check, so the calling
// handler runs to its end, and the window itself is not destroyed here.
void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  m_nFlags &= ~WF_CONTINUEMODAL;
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  // For "abc" the length is 3, so the buffer gets three characters and the copy is allowed four,
  // the last being the terminator.
  const int n = ::GetWindowTextLengthW(m_hWnd);
  ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(n), n + 1);
  // Cuts the string at the first null, in case the text copied is shorter than the length asked
  // for.
  rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
  const DWORD style = GetStyle();
  // Bits are removed before others are added, so a bit in both arguments ends up set: 5 with 1
  // removed and 2 added gives 6. FALSE means nothing changed, not that the call failed.
  const DWORD now = (style & ~dwRemove) | dwAdd;
  if (now == style) return FALSE;
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(now));
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
  const DWORD style = GetExStyle();
  const DWORD now = (style & ~dwRemove) | dwAdd;
  if (now == style) return FALSE;
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(now));
  return TRUE;
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID)); }

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

// Returns the window that had the focus before, which may be a temporary object or null.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  // The screen is the area to centre in when there is no owner or parent.
  CRect outer(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
  if (owner) ::GetWindowRect(owner, &outer);
  CRect rect;
  GetWindowRect(&rect);
  // An outer width of 1000 and a window width of 200 put the left edge 400 to the right of the
  // outer one.
  CPoint at(outer.left + (outer.Width() - rect.Width()) / 2, outer.top + (outer.Height() - rect.Height()) / 2);
  // The rectangles are in screen coordinates, but a child is placed relative to its parent's
  // client area.
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &at);
  ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, gm::mfc::HwndOf(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

// A RECT holds left, top, right and bottom in a row, so each pair can be passed as a point and
// converted by itself.
void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, gm::mfc::HwndOf(pWndNewParent))); }

CWnd* CWnd::GetOwner() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

// Climbs while the window is a child; a window that is not one returns itself.
CWnd* CWnd::GetTopLevelParent() const {
  HWND hWnd = m_hWnd;
  while (hWnd && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  return FromHandle(hWnd);
}

BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, gm::mfc::HwndOf(pWnd)); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing control gives an empty string and length 0 rather than the old
  // text.
  rString.Empty();
  HWND hItem = ::GetDlgItem(m_hWnd, nID);
  if (!hItem) return 0;
  FromHandle(hItem)->GetWindowText(rString);
  return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }

UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  // Both ends belong to the range, and the first checked button is returned. The result 0 means
  // none is checked.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, gm::mfc::HwndOf(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, gm::mfc::HwndOf(pWndCtl), bPrevious));
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return ::MessageBoxW(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

// TRUE moves the controls' contents into the object's members and FALSE goes the other way. The
// work is done by an override of DoDataExchange, which stops the exchange by throwing
// CUserException; other exceptions pass on to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();  // the exchange has told the person and put the focus on the control
    return FALSE;
  }
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// These handlers are the end of the chain for overrides that call their base class. Each repeats
// the current message through Default, so the arguments passed to it have no effect.
int CWnd::OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  // The window keeps only the handle and does not own the font, so the font object must live as
  // long as the window uses it. Null selects the system font.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }
