// Message maps: a class lists the messages, commands and notifications it handles
// between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; each entry holds a small thunk that
// takes the message's parameters apart and calls the handler with the types the
// class library gives it. Maps chain to the base class's map.
#pragma once
#include <afx/CPoint.h>
#include <windows.h>

// Forward declarations are enough, as this header only passes pointers; the cast in Target is
// checked when a map instantiates a thunk, and by then the handler's class is complete.
class CCmdTarget;
class CWnd;

// Notifications that a parent reflects back to its child control are looked up
// under this base plus the message (WM_COMMAND, WM_NOTIFY).
#define WM_REFLECT_BASE 0xBC00
// BN_CLICKED is 0 too, so ON_COMMAND and ON_BN_CLICKED produce the same entry for the same id and
// handler.
#define CN_COMMAND 0

namespace gm::mfc {

// Handles the message when the entry's handler takes it: TRUE, with *pResult set.
using MsgThunk = BOOL (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// Left without a body, so a handler that does not match the form below, such as a static or const
// member function, fails to compile.
template <class M>
struct MemberOf;
// Takes the class out of a member pointer's type; the result and argument types only have to
// match.
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
};

// The cast is not checked at run time, so a thunk may be called only with an object of the
// handler's class. For an inherited handler that class is the base that declares it.
template <auto pfn>
auto* Target(CCmdTarget* p) {
  return static_cast<typename MemberOf<decltype(pfn)>::Class*>(p);
}

// Defined with CWnd: the object of a window handle (a temporary one when it has none).
CWnd* WndFromHandle(HWND hWnd);

// The handler is a template argument, so each one gets its own plain function whose address fits
// MsgThunk. This thunk leaves *pResult as the caller set it, like the others whose last parameter
// is unnamed.
template <auto pfn>
BOOL Command(CCmdTarget* p, UINT, WPARAM, LPARAM, LRESULT*) {
  (Target<pfn>(p)->*pfn)();
  return TRUE;
}
// The low word of wParam is the id, which tells the handler which member of the range was used:
// 0x000103ED gives 0x03ED, or 1005.
template <auto pfn>
BOOL CommandRange(CCmdTarget* p, UINT, WPARAM w, LPARAM, LRESULT*) {
  (Target<pfn>(p)->*pfn)(LOWORD(w));
  return TRUE;
}
// The handler's own result decides whether the message counts as handled, where Command reports
// TRUE in every case.
template <auto pfn>
BOOL CommandEx(CCmdTarget* p, UINT, WPARAM, LPARAM, LRESULT*) {
  return (Target<pfn>(p)->*pfn)() ? TRUE : FALSE;
}
// The handler gets the result pointer itself and has to set it when the sender expects an answer.
// NMHDR is often just the head of a larger structure that the handler casts to.
template <auto pfn>
BOOL Notify(CCmdTarget* p, UINT, WPARAM, LPARAM l, LRESULT* r) {
  (Target<pfn>(p)->*pfn)(reinterpret_cast<NMHDR*>(l), r);
  return TRUE;
}
template <auto pfn>
BOOL NotifyEx(CCmdTarget* p, UINT, WPARAM, LPARAM l, LRESULT* r) {
  return (Target<pfn>(p)->*pfn)(reinterpret_cast<NMHDR*>(l), r) ? TRUE : FALSE;
}
// Passes both parameters on unchanged, so the handler has to take them apart itself.
template <auto pfn>
BOOL Message(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT* r) {
  *r = (Target<pfn>(p)->*pfn)(w, l);
  return TRUE;
}
template <auto pfn>
BOOL Void(CCmdTarget* p, UINT, WPARAM, LPARAM, LRESULT*) {
  (Target<pfn>(p)->*pfn)();
  return TRUE;
}
// Focus changes: the other window is in wParam.
template <auto pfn>
BOOL FocusWnd(CCmdTarget* p, UINT, WPARAM w, LPARAM, LRESULT*) {
  (Target<pfn>(p)->*pfn)(WndFromHandle(reinterpret_cast<HWND>(w)));
  return TRUE;
}
// The low word of lParam is the repeat count and the high word the key flags: 0x001E0001 arrives
// as 1 and 0x001E.
template <auto pfn>
BOOL Key(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT*) {
  (Target<pfn>(p)->*pfn)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
  return TRUE;
}
// The GET_ macros keep the sign, which matters while the mouse is captured and leaves the window:
// a low word of 0xFFFF gives x = -1, where LOWORD would give 65535.
template <auto pfn>
BOOL Mouse(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT*) {
  (Target<pfn>(p)->*pfn)(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
  return TRUE;
}
// The id keeps its pointer width, so one made from an address is not cut off.
template <auto pfn>
BOOL Timer(CCmdTarget* p, UINT, WPARAM w, LPARAM, LRESULT*) {
  (Target<pfn>(p)->*pfn)(static_cast<UINT_PTR>(w));
  return TRUE;
}
// The structure and its data belong to the sender and are valid only during the call; a handler
// that needs them later must copy them.
template <auto pfn>
BOOL CopyData(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT* r) {
  *r = (Target<pfn>(p)->*pfn)(WndFromHandle(reinterpret_cast<HWND>(w)), reinterpret_cast<COPYDATASTRUCT*>(l));
  return TRUE;
}
// The result must reach *r, because a handler stops the creation of the window by returning -1.
template <auto pfn>
BOOL CreateMsg(CCmdTarget* p, UINT, WPARAM, LPARAM l, LRESULT* r) {
  *r = (Target<pfn>(p)->*pfn)(reinterpret_cast<LPCREATESTRUCTW>(l));
  return TRUE;
}
// The other window is in lParam here, not in wParam as with focus changes; wParam holds the state
// in its low word and the minimized flag in its high word.
template <auto pfn>
BOOL Activate(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT*) {
  (Target<pfn>(p)->*pfn)(LOWORD(w), WndFromHandle(reinterpret_cast<HWND>(l)), HIWORD(w));
  return TRUE;
}
template <auto pfn>
BOOL ShowWindowMsg(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT*) {
  (Target<pfn>(p)->*pfn)(static_cast<BOOL>(w), static_cast<UINT>(l));
  return TRUE;
}
// The window passed on is the one that gains the capture, not the one that loses it.
template <auto pfn>
BOOL CaptureChanged(CCmdTarget* p, UINT, WPARAM, LPARAM l, LRESULT*) {
  (Target<pfn>(p)->*pfn)(WndFromHandle(reinterpret_cast<HWND>(l)));
  return TRUE;
}
// The low word of lParam is the hit-test code and the high word the mouse message. A TRUE result
// tells Windows that the cursor is set.
template <auto pfn>
BOOL SetCursorMsg(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT* r) {
  *r = (Target<pfn>(p)->*pfn)(WndFromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
  return TRUE;
}
// Width and height are never negative, so the unsigned words serve here, unlike in Mouse.
template <auto pfn>
BOOL SizeMsg(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT*) {
  (Target<pfn>(p)->*pfn)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
  return TRUE;
}
template <auto pfn>
BOOL EnableMsg(CCmdTarget* p, UINT, WPARAM w, LPARAM, LRESULT*) {
  (Target<pfn>(p)->*pfn)(static_cast<BOOL>(w));
  return TRUE;
}
// Owner-drawn items: the control's id in wParam, the item's structure in lParam.
template <auto pfn>
BOOL DrawItemMsg(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT* r) {
  (Target<pfn>(p)->*pfn)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
  *r = TRUE;
  // The two TRUE values have different readers: *r is the answer to the message, the return value
  // says that the entry handled it.
  return TRUE;
}
template <auto pfn>
BOOL MeasureItemMsg(CCmdTarget* p, UINT, WPARAM w, LPARAM l, LRESULT* r) {
  (Target<pfn>(p)->*pfn)(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
  *r = TRUE;
  return TRUE;
}
template <auto pfn>
BOOL GetDlgCodeMsg(CCmdTarget* p, UINT, WPARAM, LPARAM, LRESULT* r) {
  *r = (Target<pfn>(p)->*pfn)();
  return TRUE;
}

}  // namespace gm::mfc

// The macros below fill the fields by position, so their order cannot change without changing
// every macro.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + one of them
  UINT nCode;     // notification code
  // Entries for a single id repeat it in nLastID; entries that need no id hold 0 in both.
  UINT nID;       // control or command id range
  UINT nLastID;
  gm::mfc::MsgThunk pfn;  // null ends the map
};

// A search reads lpEntries up to the entry with the null pfn, then calls pfnGetBaseMap to go on
// with the base class.
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

// The static function names the map of this very class, which a derived map needs for its chain;
// the virtual one finds the map of the object's real class. Members declared after the macro are
// protected until the next access label.
#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and an array that only END_MESSAGE_MAP closes, so nothing but entry macros
// belongs between them. Being inside a member function, the entries may name protected and private
// handlers, and ThisClass spares them the class name.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
    using ThisClass [[maybe_unused]] = theClass;                                   \
    using TheBaseClass = baseClass;                                                \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The null entry marks the end, as no count is stored. Both tables are static, so the returned
// address stays valid.
#define END_MESSAGE_MAP()                                                         \
  {0, 0, 0, 0, nullptr}                                                           \
  }                                                                               \
  ;                                                                               \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                             \
  }

// Commands and control notifications (WM_COMMAND).
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), &gm::mfc::Command<&ThisClass::memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), &gm::mfc::CommandRange<&ThisClass::memberFxn>},
// The code travels in the high word of wParam, so it is cut to 16 bits to compare equal.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), &gm::mfc::Command<&ThisClass::memberFxn>},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), &gm::mfc::CommandRange<&ThisClass::memberFxn>},
// The shorthands from here on differ only in the code they pass to ON_CONTROL; their handlers take
// no arguments.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// Codes repeat between kinds of control: LBN_SELCHANGE and CBN_SELCHANGE are both 1, so the id has
// to tell the controls apart.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// Notifications of common controls (WM_NOTIFY): void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), &gm::mfc::Notify<&ThisClass::memberFxn>},
// The code is not cut to a WORD, since common controls use negative codes: NM_CLICK, -2, is stored
// as 0xFFFFFFFE. The handler finds the sender's id in NMHDR.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), &gm::mfc::Notify<&ThisClass::memberFxn>},

// Notifications the parent reflects to the control that sent them. The _EX forms'
// handlers return FALSE to let the parent handle the notification too.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, &gm::mfc::Notify<&ThisClass::memberFxn>},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, &gm::mfc::NotifyEx<&ThisClass::memberFxn>},
// The ids are 0 because the control handles its own notification. The message becomes 0xBC00 +
// 0x0111 = 0xBD11, which keeps it apart from a WM_COMMAND that the control receives as a parent.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, &gm::mfc::Command<&ThisClass::memberFxn>},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, &gm::mfc::CommandEx<&ThisClass::memberFxn>},

// Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) {(UINT)(message), 0, 0, 0, &gm::mfc::Message<&ThisClass::memberFxn>},

// Window messages with the class library's handler names and parameters.
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, &gm::mfc::CreateMsg<&ThisClass::OnCreate>},
// The handler's name is fixed by the macro, so a class that lists the entry must have a member of
// that name with the parameters its thunk passes, or the map does not compile.
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &gm::mfc::Void<&ThisClass::OnDestroy>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, &gm::mfc::Void<&ThisClass::OnClose>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &gm::mfc::Void<&ThisClass::OnPaint>},
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, &gm::mfc::FocusWnd<&ThisClass::OnSetFocus>},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, &gm::mfc::FocusWnd<&ThisClass::OnKillFocus>},
#define ON_WM_CHAR() {WM_CHAR, 0, 0, 0, &gm::mfc::Key<&ThisClass::OnChar>},
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, &gm::mfc::Key<&ThisClass::OnKeyDown>},
#define ON_WM_KEYUP() {WM_KEYUP, 0, 0, 0, &gm::mfc::Key<&ThisClass::OnKeyUp>},
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, 0, &gm::mfc::Mouse<&ThisClass::OnLButtonDown>},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, &gm::mfc::Mouse<&ThisClass::OnLButtonUp>},
#define ON_WM_LBUTTONDBLCLK() {WM_LBUTTONDBLCLK, 0, 0, 0, &gm::mfc::Mouse<&ThisClass::OnLButtonDblClk>},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, &gm::mfc::Mouse<&ThisClass::OnMouseMove>},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, &gm::mfc::Timer<&ThisClass::OnTimer>},
#define ON_WM_COPYDATA() {WM_COPYDATA, 0, 0, 0, &gm::mfc::CopyData<&ThisClass::OnCopyData>},
#define ON_WM_ACTIVATE() {WM_ACTIVATE, 0, 0, 0, &gm::mfc::Activate<&ThisClass::OnActivate>},
#define ON_WM_SHOWWINDOW() {WM_SHOWWINDOW, 0, 0, 0, &gm::mfc::ShowWindowMsg<&ThisClass::OnShowWindow>},
#define ON_WM_CAPTURECHANGED() {WM_CAPTURECHANGED, 0, 0, 0, &gm::mfc::CaptureChanged<&ThisClass::OnCaptureChanged>},
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, &gm::mfc::SetCursorMsg<&ThisClass::OnSetCursor>},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, &gm::mfc::SizeMsg<&ThisClass::OnSize>},
#define ON_WM_ENABLE() {WM_ENABLE, 0, 0, 0, &gm::mfc::EnableMsg<&ThisClass::OnEnable>},
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, &gm::mfc::DrawItemMsg<&ThisClass::OnDrawItem>},
#define ON_WM_MEASUREITEM() {WM_MEASUREITEM, 0, 0, 0, &gm::mfc::MeasureItemMsg<&ThisClass::OnMeasureItem>},
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, 0, 0, 0, &gm::mfc::GetDlgCodeMsg<&ThisClass::OnGetDlgCode>},
