// Dialog boxes: creation from templates, the default dialog procedure, keyboard
// navigation (IsDialogMessageW) and the dialog item functions.
#include <gm/Utf.h>
#include <windows.h>

#include "DialogTemplate.h"
#include "ResourceLookup.h"
#include "WindowUi.h"

#include <algorithm>
#include <cstdio>

using gm::win::ChildWindows;
using gm::win::GetUi;
using gm::win::ParentOf;
using gm::win::StyleOf;
using gm::win::UpdateUi;

namespace gm::win {

// Collects the run of siblings that arrow keys move within: back from hCtl to the nearest WS_GROUP
// control or the first sibling, then forward up to the next WS_GROUP, which is left out. With
// siblings A(group) B C D(group), B, C and A each give A, B, C. The result contains hCtl in every
// case, even alone when it has no parent or isn't among the children, and GetNextDlgGroupItem
// depends on that.
std::vector<HWND> GroupMembers(HWND hCtl) {
  HWND parent = ParentOf(hCtl);
  if (!parent) return {hCtl};
  const std::vector<HWND> siblings = ChildWindows(parent);
  auto it = std::find(siblings.begin(), siblings.end(), hCtl);
  if (it == siblings.end()) return {hCtl};
  auto first = it;
  while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  auto last = it + 1;
  while (last != siblings.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

// Appends to out without clearing it, because the recursion builds one flat list. A visible
// WS_EX_CONTROLPARENT child is replaced by its own children at its place in the order; while
// hidden it is listed as a single control, so its children are not reached.
void TabOrder(HWND parent, std::vector<HWND>& out) {
  for (HWND child : ChildWindows(parent)) {
    if ((GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && IsWindowVisible(child))
      TabOrder(child, out);
    else
      out.push_back(child);
  }
}

}  // namespace gm::win

namespace {

// Predefined class ordinals of dialog templates. Null makes the control fail to create, which
// CreateDialogIndirectParamW treats by the template's DS_NOFAILCREATE style.
LPCWSTR ClassOfOrdinal(int ordinal) {
  switch (ordinal) {
    case 0x80: return u"Button";
    case 0x81: return u"Edit";
    case 0x82: return u"Static";
    case 0x83: return u"ListBox";
    case 0x85: return u"ComboBox";
    default: return nullptr;  // scroll bars (0x84) are not offered
  }
}

// The dialog font's base units as Windows computes them: the average width of the
// letters A-Z and a-z, and the font's height.
void MeasureBaseUnits(HFONT font, LONG& baseX, LONG& baseY) {
  baseX = 8;
  baseY = 16;  // the system font's units, for a template without a font
  if (!font) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  static const WCHAR letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  TEXTMETRICW tm{};
  if (GetTextExtentPoint32W(dc, letters, 52, &size) && GetTextMetricsW(dc, &tm) && size.cx > 0 && tm.tmHeight > 0) {
    // The 52 letters' total width is divided by 26 and then halved with rounding. A width of 312
    // gives (12 + 1) / 2 = 6, and 338 gives (13 + 1) / 2 = 7, which is 6.5 rounded up.
    baseX = (size.cx / 26 + 1) / 2;
    baseY = tm.tmHeight;
  }
  // The font must leave the device context before the context is released, as the caller goes on
  // to use the font and may delete it.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}

// For these messages the dialog procedure's return value is itself the answer, for instance the
// brush for a WM_CTLCOLOR message. DefDlgProcW takes the answer to other messages from
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  return msg == WM_INITDIALOG || (msg >= WM_CTLCOLOREDIT && msg <= WM_CTLCOLORSTATIC) ||
         msg == 0x0039 /* WM_COMPAREITEM */ || msg == 0x002E /* WM_VKEYTOITEM */ || msg == 0x002F /* WM_CHARTOITEM */ ||
         msg == 0x0037 /* WM_QUERYDRAGICON */;
}

// Zero means that the key yields no character. C gives 'c' (67 + 32 = 99), Shift+C gives 'C' and
// Ctrl+C gives the control character 67 - 65 + 1 = 3; Ctrl with a digit gives none.
WCHAR CharacterOf(WPARAM vk) {
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  const bool control = GetKeyState(VK_CONTROL) & 0x8000;
  if (vk >= 'A' && vk <= 'Z')
    return control ? static_cast<WCHAR>(vk - 'A' + 1) : static_cast<WCHAR>(shift ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return control ? 0 : static_cast<WCHAR>(vk);
  switch (vk) {
    case VK_RETURN: return u'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_TAB: return u'\t';
    case VK_BACK: return 8;
    case VK_SPACE: return u' ';
    default: return 0;
  }
}

// An id stored by DM_SETDEFID wins. Until one is stored, the first direct child that reports
// itself as a default push button decides, and zero means that there is no default.
int DefaultButtonId(HWND hDlg) {
  const int stored = GetUi(hDlg).defaultId;
  if (stored) return stored;
  for (HWND child : ChildWindows(hDlg))
    if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(child);
  return 0;
}

void FocusControl(HWND hCtl) {
  if (!hCtl) return;
  SetFocus(hCtl);
  // Controls that report DLGC_HASSETSEL, such as edits, get their whole text selected, so that
  // typing replaces it.
  if (SendMessageW(hCtl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(hCtl, EM_SETSEL, 0, -1);
}

// A missing button still sends the command, with a null handle, so Escape reaches a dialog that
// has no Cancel button. Only a button that exists and is disabled stops it.
void ClickButton(HWND hDlg, int id) {
  HWND button = GetDlgItem(hDlg, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

// Builds the dialog hidden, in a fixed order: parse, font, base units, window, controls,
// WM_INITDIALOG, show. The font comes before all measuring because template coordinates are in
// units of that font.
HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM dwInitParam) {
  gm::win::DialogTemplate t;
  const auto* bytes = reinterpret_cast<const BYTE*>(lpTemplate);
  if (!gm::win::ParseDialogTemplate(bytes, gm::res::BytesLeftInResource(bytes), t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HFONT font = nullptr;
  if (t.hasFont) {
    // Points become pixels at 96 per inch, so 9 points give 12 pixels. The negative height asks
    // for that character height rather than a cell height.
    font = CreateFontW(-MulDiv(t.pointSize, 96, 72), 0, 0, 0, t.weight, t.italic, 0, 0, t.charset, 0, 0, 0, 0,
                       t.typeface.c_str());
  }
  LONG bx = 0, by = 0;
  MeasureBaseUnits(font, bx, by);
  // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
  // base height. With a base width of 6, 50 units become 75 pixels.
  auto px = [bx](int v) { return MulDiv(v, bx, 4); };
  auto py = [by](int v) { return MulDiv(v, by, 8); };

  const std::u16string className = t.windowClass.name.empty() ? std::u16string(u"#32770") : t.windowClass.name;
  // WS_VISIBLE is held back until the end, so the window isn't shown while it is being sized and
  // filled.
  const DWORD style = t.style & ~WS_VISIBLE;
  // DS_CONTROL marks a dialog meant to sit inside another one; the extended style lets TabOrder
  // descend into its controls. The size is zero here because MoveWindow sets it below.
  HWND hDlg = CreateWindowExW(t.exStyle | ((t.style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0), className.c_str(),
                              t.title.c_str(), style, 0, 0, 0, 0, hWndParent, nullptr, hInstance, nullptr);
  if (!hDlg) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  // The base units must be recorded before WM_INITDIALOG, since a dialog procedure may call
  // MapDialogRect there, which fails until the dialog flag is set.
  UpdateUi(hDlg, [&](gm::win::UiRecord& record) {
    record.dialog = true;
    record.baseX = bx;
    record.baseY = by;
    record.dialogFont = font;
    record.ownsFont = font != nullptr;
  });
  // Set before WM_SETFONT and WM_INITDIALOG so that the dialog procedure sees both. Messages sent
  // during CreateWindowExW come before this and get the default handling.
  SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));
  int left = px(t.x);
  int top = py(t.y);
  // Centring applies to top-level dialogs only; a child keeps the position its template gives
  // within the parent.
  if (!(t.style & WS_CHILD) && (t.style & DS_CENTER)) {
    left = (GetSystemMetrics(SM_CXSCREEN) - px(t.cx)) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - py(t.cy)) / 2;
  }
  MoveWindow(hDlg, left, top, px(t.cx), py(t.cy), FALSE);
  if (font) SendMessageW(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  for (const gm::win::DialogItem& item : t.items) {
    const std::u16string itemClass =
        item.windowClass.ordinal >= 0
            ? std::u16string(ClassOfOrdinal(item.windowClass.ordinal) ? ClassOfOrdinal(item.windowClass.ordinal) : u"")
            : item.windowClass.name;
    HWND control =
        itemClass.empty()
            ? nullptr
            : CreateWindowExW(item.exStyle, itemClass.c_str(), item.title.name.c_str(), item.style | WS_CHILD, 0, 0, 0,
                              0, hDlg, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), hInstance,
                              item.extra.empty() ? nullptr : const_cast<BYTE*>(item.extra.data()));
    if (!control) {
      // With DS_NOFAILCREATE the dialog is built without the control. Otherwise one failed control
      // gives up the whole dialog.
      if (t.style & DS_NOFAILCREATE) continue;
      std::fprintf(stderr, "gridmere win32: dialog \"%s\": control %u of class \"%s\" cannot be created\n",
                   gm::ToUtf8(t.title).c_str(), static_cast<unsigned>(item.id), gm::ToUtf8(itemClass).c_str());
      DestroyWindow(hDlg);
      // Set after DestroyWindow, whose teardown could replace the error code.
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    int height = py(item.cy);
    // A combo box's template height includes its list; the control is one row high.
    if (_wcsicmp(itemClass.c_str(), u"ComboBox") == 0) height = std::min(height, py(12));
    MoveWindow(control, px(item.x), py(item.y), px(item.cx), height, FALSE);
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }

  // The controls have to exist by now: the first tab stop is searched among them and handed to the
  // dialog procedure as wParam.
  HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
  const LRESULT focus = SendMessageW(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), dwInitParam);
  // The WM_INITDIALOG handler may have destroyed the dialog, in which case there is no handle to
  // return.
  if (!IsWindow(hDlg)) return nullptr;
  // A nonzero answer asks for the default focus; zero means that the dialog procedure has placed
  // the focus itself. The handler may also have destroyed the control, hence the second check.
  if (focus && first && IsWindow(first)) FocusControl(first);
  if (t.style & WS_VISIBLE) ShowWindow(hDlg, SW_SHOWNORMAL);
  return hDlg;
}

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  HRSRC resource = FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
  if (!resource) return nullptr;
  auto* dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(hInstance, resource)));
  return CreateDialogIndirectParamW(hInstance, dialog, hWndParent, lpDialogFunc, dwInitParam);
}

// Only records the result and the ended flag. The window isn't destroyed or hidden here, so the
// dialog procedure that calls this can go on using it.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  if (!IsWindow(hDlg)) return FALSE;
  UpdateUi(hDlg, [&](gm::win::UiRecord& record) {
    record.ended = true;
    record.result = nResult;
  });
  return TRUE;
}

// The dialog procedure gets each message first, and the defaults below run only when it returns
// zero.
LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
  if (proc) {
    // Cleared first so that a handler which returns TRUE without setting a result answers 0 and
    // not the value left by an earlier message.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (handled) return ReturnsDirectly(Msg) ? handled : GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
  }
  switch (Msg) {
    // Closing is turned into a posted Cancel command, so the dialog procedure decides what happens
    // and the window stays until it does. A disabled Cancel button refuses the close with a beep.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID: {
      const int id = DefaultButtonId(hDlg);
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      // The old default has to be found before the new id is stored, because DefaultButtonId
      // prefers the stored one. The old button is reset before the new one is set, so naming the
      // same button twice leaves it the default.
      const int previous = DefaultButtonId(hDlg);
      if (HWND old = previous ? GetDlgItem(hDlg, previous) : nullptr)
        if (SendMessageW(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
          SendMessageW(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      const int id = static_cast<int>(wParam);
      // The dialog code is asked first so that only push buttons are restyled; a control of
      // another kind with this id keeps its style.
      if (HWND button = GetDlgItem(hDlg, id))
        if (SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)
          SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      UpdateUi(hDlg, [id](gm::win::UiRecord& record) { record.defaultId = id; });
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      HWND target = nullptr;
      // A nonzero low word means that wParam is the control to focus. Otherwise wParam is a
      // direction, nonzero for the previous tab stop, counted from the current focus.
      if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
      else
        target = GetNextDlgTabItem(hDlg, GetFocus(), wParam ? TRUE : FALSE);
      FocusControl(target);
      return 0;
    }
    case WM_SETFONT:
      UpdateUi(hDlg, [wParam](gm::win::UiRecord& record) { record.dialogFont = reinterpret_cast<HFONT>(wParam); });
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(GetUi(hDlg).dialogFont);
    case WM_NCDESTROY: {
      const gm::win::UiRecord record = GetUi(hDlg);
      if (record.ownsFont && record.dialogFont) DeleteObject(record.dialogFont);
      UpdateUi(hDlg, [](gm::win::UiRecord& r) { r.ownsFont = false; });
      return DefWindowProcW(hDlg, Msg, wParam, lParam);
    }
    default: return DefWindowProcW(hDlg, Msg, wParam, lParam);
  }
}

// Returns TRUE when the message belonged to the dialog and has been dealt with, dispatching
// included, so the caller must not dispatch it again. FALSE leaves it to the caller.
BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (!hDlg || !lpMsg || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  if (lpMsg->message == WM_KEYDOWN) {
    // The target control sees the pending message and may claim it. A multiline edit with
    // ES_WANTRETURN does so for Enter, which then skips the navigation below and is dispatched.
    const LRESULT code = SendMessageW(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
      HWND focus = GetFocus();
      // Focus outside this dialog counts as none, so the keys don't act on another window's
      // controls.
      if (focus != hDlg && !IsChild(hDlg, focus)) focus = nullptr;
      switch (lpMsg->wParam) {
        case VK_TAB:
          // Leaving the switch here, as with arrows below, falls through to the dispatch, so the
          // control gets the key itself.
          if (code & DLGC_WANTTAB) break;
          SendMessageW(hDlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, FALSE);
          return TRUE;
        case VK_RETURN: {
          const LRESULT focusCode = focus ? SendMessageW(focus, WM_GETDLGCODE, 0, 0) : 0;
          // A focused push button takes Enter even when another button is the default. Its direct
          // parent gets the command, as the button may sit in a nested dialog.
          if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            ClickButton(GetParent(focus) ? GetParent(focus) : hDlg, GetDlgCtrlID(focus));
          } else {
            const LRESULT def = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
            // Without a default button, Enter acts as IDOK even if no such button exists.
            ClickButton(hDlg, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
          }
          return TRUE;
        }
        case VK_ESCAPE: ClickButton(hDlg, IDCANCEL); return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          if (focus) {
            const BOOL previous = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(hDlg, focus, previous);
            if (next && next != focus) {
              FocusControl(next);
              // Moving to a radio button with an arrow key also clicks it, so the choice follows
              // the focus.
              if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
            }
          }
          return TRUE;
        default: break;
      }
    }
  }
  TranslateMessage(lpMsg);
  DispatchMessageW(lpMsg);
  // The character a key stands for follows it, as TranslateMessage would post it.
  if (lpMsg->message == WM_KEYDOWN && IsWindow(lpMsg->hwnd)) {
    // Handling the key may have destroyed the window, hence the check above. Keys such as arrows
    // give no character and post nothing.
    if (const WCHAR c = CharacterOf(lpMsg->wParam)) PostMessageW(lpMsg->hwnd, WM_CHAR, c, lpMsg->lParam);
  }
  return TRUE;
}

// Converts dialog units to pixels in place. With base units of 6 by 13, the point (4, 8) becomes
// (6, 13).
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  const gm::win::UiRecord record = GetUi(hDlg);
  if (!lpRect || !record.dialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  lpRect->left = MulDiv(lpRect->left, record.baseX, 4);
  lpRect->right = MulDiv(lpRect->right, record.baseX, 4);
  lpRect->top = MulDiv(lpRect->top, record.baseY, 8);
  lpRect->bottom = MulDiv(lpRect->bottom, record.baseY, 8);
  return TRUE;
}

// The same units MeasureBaseUnits assumes without a font. A dialog with its own font needs
// MapDialogRect instead.
LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

// Searches direct children only, and the first match wins when ids repeat.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  if (!IsWindow(hDlg)) return nullptr;
  for (HWND child : ChildWindows(hDlg))
    if (gm::win::IdOf(child) == nIDDlgItem) return child;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) {
    // Leaves an empty string in the buffer, so a caller that ignores the count doesn't read old
    // contents.
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  std::u16string text;
  // Widened to 64 bits before negating, so the lowest int, -2147483648, has a magnitude that fits.
  // 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
  long long value = bSigned ? static_cast<long long>(static_cast<int>(uValue)) : static_cast<long long>(uValue);
  const bool negative = value < 0;
  unsigned long long magnitude = static_cast<unsigned long long>(negative ? -value : value);
  // Digits come out lowest first and are put in front; the loop runs at least once so that zero
  // gives "0".
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude);
  if (negative) text.insert(text.begin(), u'-');
  return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

// Accepts spaces, a sign if bSigned, digits, then spaces. Other text, such as "12a", gives 0 with
// *lpTranslated FALSE, the only way to tell it from a real 0.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  if (lpTranslated) *lpTranslated = FALSE;
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) return 0;
  const int n = GetWindowTextLengthW(item);
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), n + 1)));
  size_t i = 0;
  while (i < text.size() && iswspace16(text[i])) ++i;
  bool negative = false;
  if (bSigned && i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  const size_t digits = i;
  unsigned long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - u'0');
    // Checked after each digit, so value never gets near the 64-bit limit however long the text
    // is.
    if (value > 0xFFFFFFFFull) return 0;
  }
  if (i == digits) return 0;
  while (i < text.size() && iswspace16(text[i])) ++i;
  if (i != text.size()) return 0;
  // The negative range reaches one further: "-2147483648" is accepted and "2147483648" is refused.
  if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (!item) return FALSE;
  SendMessageW(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  return item ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

// Goes by the id range, not by WS_GROUP. An nIDCheckButton outside the range leaves the whole
// range unchecked.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (HWND child : ChildWindows(hDlg)) {
    const int id = gm::win::IdOf(child);
    if (id >= nIDFirstButton && id <= nIDLastButton)
      SendMessageW(child, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> order;
  gm::win::TabOrder(hDlg, order);
  auto stop = [](HWND w) { return (StyleOf(w) & WS_TABSTOP) && gm::win::IsEnabledAndVisible(w); };
  const int n = static_cast<int>(order.size());
  if (n == 0) return hCtl;
  int at = static_cast<int>(std::find(order.begin(), order.end(), hCtl) - order.begin());
  if (at == n) at = bPrevious ? 0 : n - 1;  // no control given: the first (or last) stop
  for (int k = 1; k <= n; ++k) {
    // Wraps at both ends; the added n keeps the index positive. With three controls, going back
    // from 0 gives (-1 % 3 + 3) % 3 = 2. The last step, k = n, tests the starting control itself.
    const int i = ((bPrevious ? at - k : at + k) % n + n) % n;
    if (stop(order[static_cast<size_t>(i)])) return order[static_cast<size_t>(i)];
  }
  return hCtl;
}

// Unlike the tab search this ignores WS_TABSTOP, since usually one control of a group has it.
// Returning hCtl itself means there is nowhere to move.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!hCtl) return GetNextDlgTabItem(hDlg, nullptr, bPrevious);
  const std::vector<HWND> group = gm::win::GroupMembers(hCtl);
  const int n = static_cast<int>(group.size());
  const int at = static_cast<int>(std::find(group.begin(), group.end(), hCtl) - group.begin());
  for (int k = 1; k <= n; ++k) {
    const int i = ((bPrevious ? at - k : at + k) % n + n) % n;
    if (gm::win::IsEnabledAndVisible(group[static_cast<size_t>(i)])) return group[static_cast<size_t>(i)];
  }
  return hCtl;
}
