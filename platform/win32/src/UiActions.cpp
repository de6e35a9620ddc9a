// The person's actions on a dialog, turned into the input messages Windows would
// deliver for them.
#include <commctrl.h>
#include <gm/UiDriver.h>
#include <gm/Utf.h>

#include "UiAction.h"
#include "UiControls.h"
#include "WindowUi.h"

#include <algorithm>
#include <map>

namespace gm::ui {
namespace {

// The map is built at the first call, so an application can be registered even while other static
// objects are still being set up.
std::map<std::u16string, Application>& Applications() {
  static std::map<std::u16string, Application> applications;  // upper-case names
  return applications;
}

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

// A true result from preTranslate means that the message has been used up, as a dialog's keyboard
// handling does with Tab or Enter; it then reaches no window procedure.
void Dispatch(MSG& msg, PreTranslate preTranslate) {
  if (preTranslate && preTranslate(&msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

// Messages posted while input is handled come before the next input, as Windows
// retrieves posted messages before input messages.
void PumpPosted(PreTranslate preTranslate) {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message is put back for the message loop further out, which has to see it to end.
      // Returning at once keeps this loop from fetching it again.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg, preTranslate);
  }
}

// Accepts an optional minus sign and digits only, so "12a" and "+5" are refused. On refusal value
// keeps what it had, which lets callers preset a default.
bool ParseInt(const std::u16string& word, int& value) {
  if (word.empty()) return false;
  size_t i = word[0] == u'-' ? 1 : 0;
  if (i == word.size()) return false;
  for (size_t k = i; k < word.size(); ++k)
    if (word[k] < u'0' || word[k] > u'9') return false;
  value = _wtoi(word.c_str());
  return true;
}

// Error texts name a control by its id, whichever way the action named it.
std::u16string Name(HWND hCtl) { return gm::FromUtf8(std::to_string(GetDlgCtrlID(hCtl))); }

struct Key {
  int vk = 0;
  WCHAR ch = 0;
  bool shift = false;
  bool control = false;
};

// Prefixes are stripped in a loop, so they may come in either order: "ctrl+shift+tab" sets both
// flags and leaves TAB. A word that is neither in the table nor a single letter or digit gives
// false.
bool ParseKey(std::u16string word, Key& key) {
  for (char16_t& c : word) c = towupper16(c);
  for (;;) {
    if (word.rfind(u"SHIFT+", 0) == 0) {
      key.shift = true;
      word.erase(0, 6);
    } else if (word.rfind(u"CTRL+", 0) == 0) {
      key.control = true;
      word.erase(0, 5);
    } else {
      break;
    }
  }
  static const struct {
    const char16_t* name;
    int vk;
  } keys[] = {{u"ENTER", VK_RETURN},   {u"RETURN", VK_RETURN}, {u"ESC", VK_ESCAPE},    {u"ESCAPE", VK_ESCAPE},
              {u"TAB", VK_TAB},        {u"SPACE", VK_SPACE},   {u"DELETE", VK_DELETE}, {u"DEL", VK_DELETE},
              {u"BACKSPACE", VK_BACK}, {u"HOME", VK_HOME},     {u"END", VK_END},       {u"LEFT", VK_LEFT},
              {u"RIGHT", VK_RIGHT},    {u"UP", VK_UP},         {u"DOWN", VK_DOWN},     {u"F2", VK_F2},
              {u"F4", VK_F4}};
  for (const auto& entry : keys)
    if (word == entry.name) key.vk = entry.vk;
  // The virtual key codes of A to Z and 0 to 9 equal their character codes, which is why the word
  // was made upper case first.
  if (!key.vk && word.size() == 1 && ((word[0] >= u'A' && word[0] <= u'Z') || (word[0] >= u'0' && word[0] <= u'9')))
    key.vk = word[0];
  return key.vk != 0;
}

// Carries out one action on one dialog. Perform chooses by the verb, Find turns the first argument
// into a window, and the input goes out through Deliver, so that the dialog's pre-translation and
// its posted messages run after each step. Errors come back as text; an empty string is success.
class DialogActor {
 public:
  DialogActor(HWND hDlg, PreTranslate preTranslate) : m_dlg(hDlg), m_preTranslate(preTranslate) {}

  // Empty on success, else why the action could not be done.
  std::u16string Perform(const Action& a) {
    // The verbs that name no control are handled first, since everything after them needs a first
    // argument that Find can resolve.
    if (a.verb == u"CLOSE") {
      SendMessageW(m_dlg, WM_CLOSE, 0, 0);
      PumpPosted(m_preTranslate);
      return {};
    }
    if (a.verb == u"TYPE") {
      // The target is looked up again for each character, because handling one may move the focus.
      for (char16_t c : a.Text()) Deliver(FocusTarget(), WM_CHAR, c, 1);
      return {};
    }
    if (a.verb == u"KEY") return PressKey(a);
    if (!a.verb.empty() && a.verb[0] == u'\'') return SwitchAway(a);
    if (a.verb == u"PAGE") return Page(a);
    if (a.words.empty()) return u"the action needs a control";
    HWND hCtl = nullptr;
    std::u16string why = Find(a.words[0], hCtl);
    if (!why.empty()) return why;
    const ControlKind kind = KindOf(hCtl);
    if (a.verb == u"FOCUS") {
      // WM_NEXTDLGCTL goes to the control's own parent, which can be a page inside the dialog.
      // TRUE says that wParam is a window handle and not a direction.
      SendMessageW(GetParent(hCtl), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hCtl), TRUE);
      return {};
    }
    if (a.verb == u"CLICK") return Click(hCtl, Center(hCtl), 0, false);
    if (a.verb == u"CHECK" || a.verb == u"UNCHECK") {
      if (kind != ControlKind::kCheckBox && kind != ControlKind::kRadio)
        return u"control " + Name(hCtl) + u" is no check box";
      const bool on = SendMessageW(hCtl, BM_GETCHECK, 0, 0) == BST_CHECKED;
      // Clicking a radio button that is already on does not turn it off, so the action is refused
      // instead of appearing to work.
      if (a.verb == u"UNCHECK" && kind == ControlKind::kRadio && on)
        return u"radio button " + Name(hCtl) + u" is cleared by checking another of its group";
      // The box is clicked rather than set, so that its parent is notified as it is for a person's
      // click.
      if (on != (a.verb == u"CHECK")) return Click(hCtl, Center(hCtl), 0, false);
      return {};
    }
    if (a.verb == u"SET") return Set(hCtl, kind, a.TextAfterFirst());
    if (a.verb == u"PICK") return Pick(hCtl, kind, a.TextAfterFirst());
    if (a.verb == u"SELECT") return Select(hCtl, kind, a);
    if (a.verb == u"DBLCLICK") return DoubleClick(hCtl, kind, a);
    return u"unknown action \"" + a.verb + u"\"";
  }

 private:
  void Deliver(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DeliverInput(hWnd, msg, wParam, lParam, m_preTranslate);
  }

  HWND FocusTarget() const {
    HWND focus = GetFocus();
    // Without a focus inside this dialog the dialog itself gets the input, so keys never land in
    // another window.
    return focus && (focus == m_dlg || IsChild(m_dlg, focus)) ? focus : m_dlg;
  }

  std::vector<HWND> Controls() const {
    std::vector<HWND> controls;
    gm::win::TabOrder(m_dlg, controls);
    return controls;
  }

  // Looks for the control in tab order, by number if the word is a standard name or an integer,
  // else by its text or label without regard to case. The first visible match wins, and found is
  // set only then, even when the control turns out to be disabled.
  std::u16string Find(const std::u16string& word, HWND& found) const {
    int id = StandardId(word);
    const bool byId = id >= 0 || ParseInt(word, id);
    HWND hidden = nullptr;
    std::u16string label;
    for (HWND hCtl : Controls()) {
      const ControlKind kind = KindOf(hCtl);
      bool match = false;
      if (byId) {
        // Static texts and lines often share one id, so a number never selects them.
        match = GetDlgCtrlID(hCtl) == id && kind != ControlKind::kStatic && kind != ControlKind::kLine;
      } else {
        const std::u16string text = WithoutMnemonic(TextOf(hCtl));
        // These kinds have no caption of their own and can also be found by the static text before
        // them: "Name:" followed by an edit finds the edit.
        const bool labelled = kind == ControlKind::kEdit || kind == ControlKind::kCombo ||
                              kind == ControlKind::kDropList || kind == ControlKind::kListBox ||
                              kind == ControlKind::kListView;
        match = kind != ControlKind::kStatic &&
                (_wcsicmp(text.c_str(), word.c_str()) == 0 || (labelled && _wcsicmp(label.c_str(), word.c_str()) == 0));
        // A label holds for the next control only. A decorative line in between does not use it
        // up.
        if (kind == ControlKind::kStatic)
          label = text;
        else if (kind != ControlKind::kLine)
          label.clear();
      }
      if (!match) continue;
      if (IsWindowVisible(hCtl)) {
        found = hCtl;
        return IsWindowEnabled(hCtl) ? std::u16string() : u"control " + Name(hCtl) + u" is disabled";
      }
      // A hidden match is only remembered: a visible control with the same id or text may still
      // follow. It serves for a more exact error if none does.
      if (!hidden) hidden = hCtl;
    }
    if (hidden) return u"control " + Name(hidden) + u" is not shown";
    return u"there is no control " + word + u" here";
  }

  static POINT Center(HWND hCtl) {
    RECT r{};
    GetClientRect(hCtl, &r);
    return POINT{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
  }

  // Mouse input goes to the window that has captured the mouse, else to the
  // control; the point is given in the control's client coordinates.
  void Mouse(HWND hCtl, UINT msg, POINT pt, WPARAM keys) {
    // The capture is asked for at each message, since a button-down often makes the control take
    // the mouse and the button-up must follow it.
    HWND target = GetCapture() ? GetCapture() : hCtl;
    POINT local = pt;
    MapWindowPoints(hCtl, target, &local, 1);
    // The casts keep the low 16 bits of a negative coordinate: -3 travels as 0xFFFD and
    // GET_X_LPARAM reads it back as -3.
    Deliver(target, msg, keys,
            MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(local.x)), static_cast<WORD>(static_cast<SHORT>(local.y))));
  }

  // A double click is sent as Windows sends it: down, up, double-click, up. The result is empty in
  // each case, so callers can return it as their own.
  std::u16string Click(HWND hCtl, POINT pt, WPARAM keys, bool twice) {
    // Ctrl is also recorded as a held key, for a control that asks for the key state instead of
    // reading MK_CONTROL.
    if (keys & MK_CONTROL) gm::win::SetKeyDown(VK_CONTROL, true);
    Mouse(hCtl, WM_LBUTTONDOWN, pt, keys | MK_LBUTTON);
    Mouse(hCtl, WM_LBUTTONUP, pt, keys);
    // The first click may have closed the dialog and destroyed the control.
    if (twice && IsWindow(hCtl)) {
      Mouse(hCtl, WM_LBUTTONDBLCLK, pt, keys | MK_LBUTTON);
      Mouse(hCtl, WM_LBUTTONUP, pt, keys);
    }
    gm::win::SetKeyDown(VK_CONTROL, false);
    return {};
  }

  std::u16string Set(HWND hCtl, ControlKind kind, const std::u16string& text) {
    if (kind == ControlKind::kEdit) {
      if (GetWindowLongPtrW(hCtl, GWL_STYLE) & ES_READONLY) return u"edit " + Name(hCtl) + u" is read-only";
      Click(hCtl, Center(hCtl), 0, false);
      // With everything selected, the first character typed replaces the old text.
      SendMessageW(hCtl, EM_SETSEL, 0, -1);
    } else if (kind == ControlKind::kCombo) {
      Click(hCtl, POINT{2, Center(hCtl).y}, 0, false);  // into the edit field, not the arrow
      SendMessageW(hCtl, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    } else {
      return u"control " + Name(hCtl) + u" takes no typed text (use PICK for lists)";
    }
    HWND focus = GetFocus();
    // A handler may have moved the focus during the click; typing on would put the text into the
    // wrong control.
    if (focus != hCtl) return u"control " + Name(hCtl) + u" did not take the focus";
    // With no characters to type, the selected old text would remain, so it is deleted by key.
    if (text.empty()) {
      Deliver(focus, WM_KEYDOWN, VK_DELETE, 1);
      Deliver(focus, WM_KEYUP, VK_DELETE, 1);
      if (kind == ControlKind::kCombo) Deliver(focus, WM_CHAR, VK_BACK, 1);
    }
    for (char16_t c : text) Deliver(focus, WM_CHAR, c, 1);
    return {};
  }

  // "#2" is the third entry, provided there is one; any other text is compared without regard to
  // case, and the first of equal entries wins. "#" alone or "#x" counts as text.
  static int EntryIndex(const std::vector<std::u16string>& entries, const std::u16string& wanted) {
    int index = -1;
    if (wanted.size() > 1 && wanted[0] == u'#' && ParseInt(wanted.substr(1), index))
      return index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
    for (size_t i = 0; i < entries.size(); ++i)
      if (_wcsicmp(entries[i].c_str(), wanted.c_str()) == 0) return static_cast<int>(i);
    return -1;
  }

  std::u16string ClickRow(HWND hCtl, ControlKind kind, int row, int column, WPARAM keys, bool twice) {
    RECT r{};
    if (kind == ControlKind::kListView) {
      if (row < 0 || row >= static_cast<int>(SendMessageW(hCtl, LVM_GETITEMCOUNT, 0, 0)))
        return u"list " + Name(hCtl) + u" has no row " + gm::FromUtf8(std::to_string(row));
      // A list without columns still has its labels, so column 0 is allowed there.
      if (column < 0 || column >= std::max(ColumnCount(hCtl), 1))
        return u"list " + Name(hCtl) + u" has no column " + gm::FromUtf8(std::to_string(column));
      // LVM_GETSUBITEMRECT reads its question from the rectangle it fills: top holds the column,
      // left the part wanted.
      r.top = column;
      r.left = LVIR_LABEL;
      SendMessageW(hCtl, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    } else if (kind == ControlKind::kListBox) {
      if (SendMessageW(hCtl, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return u"list " + Name(hCtl) + u" has no row " + gm::FromUtf8(std::to_string(row));
    } else {
      return u"control " + Name(hCtl) + u" has no rows";
    }
    return Click(hCtl, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, keys, twice);
  }

  std::u16string Pick(HWND hCtl, ControlKind kind, const std::u16string& wanted) {
    const std::vector<std::u16string> entries = EntriesOf(hCtl);
    const int index = EntryIndex(entries, wanted);
    if (index < 0) return u"control " + Name(hCtl) + u" has no entry \"" + wanted + u"\"";
    if (kind == ControlKind::kCombo || kind == ControlKind::kDropList) {
      // A click on the arrow of an open list would close it again.
      if (!SendMessageW(hCtl, CB_GETDROPPEDSTATE, 0, 0)) {
        RECT client{};
        GetClientRect(hCtl, &client);
        Click(hCtl, POINT{client.right - 4, client.bottom / 2}, 0, false);  // the arrow
      }
      RECT list{};
      SendMessageW(hCtl, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
      const int h = static_cast<int>(SendMessageW(hCtl, CB_GETITEMHEIGHT, 0, 0));
      // Aims at the middle of the entry's row: with rows 16 high, entry 2 lies 2 * 16 + 8 = 40
      // below the top of the list.
      POINT pt{list.left + 2, list.top + index * h + h / 2};
      // The list's rectangle is in screen coordinates, while Click expects the combo box's own.
      // Mouse maps the point on to the window that holds the capture.
      ScreenToClient(hCtl, &pt);
      return Click(hCtl, pt, 0, false);
    }
    if (kind == ControlKind::kListBox || kind == ControlKind::kListView)
      return ClickRow(hCtl, kind, index, 0, 0, false);
    return u"control " + Name(hCtl) + u" has no entries to pick";
  }

  std::u16string Select(HWND hCtl, ControlKind kind, const Action& a) {
    if (a.words.size() < 2) return u"SELECT needs at least one row";
    for (size_t i = 1; i < a.words.size(); ++i) {
      int row = -1;
      if (!ParseInt(a.words[i], row)) return u"\"" + a.words[i] + u"\" is no row number";
      // The first row is clicked plainly and so starts a new selection; Ctrl adds the others to
      // it. If a later row fails, the earlier clicks stand.
      std::u16string why = ClickRow(hCtl, kind, row, 0, i == 1 ? 0 : MK_CONTROL, false);
      if (!why.empty()) return why;
    }
    return {};
  }

  std::u16string DoubleClick(HWND hCtl, ControlKind kind, const Action& a) {
    if (kind != ControlKind::kListView && kind != ControlKind::kListBox) return Click(hCtl, Center(hCtl), 0, true);
    // A missing row or column means 0, so "DBLCLICK 1005 3" hits row 3, column 0.
    int row = 0, column = 0;
    if ((a.words.size() > 1 && !ParseInt(a.words[1], row)) || (a.words.size() > 2 && !ParseInt(a.words[2], column)))
      return u"DBLCLICK takes a row and a column number";
    return ClickRow(hCtl, kind, row, column, 0, true);
  }

  std::u16string PressKey(const Action& a) {
    Key key;
    if (a.words.empty() || !ParseKey(a.words[0], key)) return u"unknown key";
    HWND target = FocusTarget();
    // Both modifiers are set before the key goes down, because handlers ask for the key state
    // while they process it, and both are released at the end.
    gm::win::SetKeyDown(VK_SHIFT, key.shift);
    gm::win::SetKeyDown(VK_CONTROL, key.control);
    Deliver(target, WM_KEYDOWN, static_cast<WPARAM>(key.vk), 1);
    // The key-down may have destroyed the target, as when Enter closes the dialog.
    if (IsWindow(target)) Deliver(target, WM_KEYUP, static_cast<WPARAM>(key.vk), 1);
    gm::win::SetKeyDown(VK_SHIFT, false);
    gm::win::SetKeyDown(VK_CONTROL, false);
    return {};
  }

  std::u16string Page(const Action& a) {
    if (a.words.empty()) return u"PAGE needs a page";
    for (HWND hCtl : Controls()) {
      if (KindOf(hCtl) != ControlKind::kTabs || !IsWindowVisible(hCtl)) continue;
      const std::vector<std::u16string> pages = EntriesOf(hCtl);
      int index = -1;
      // A number is tried first and counts from 0. The quotes are already gone from the word, so a
      // caption made of digits is taken as an index too.
      if (!ParseInt(a.words[0], index)) index = EntryIndex(pages, a.words[0]);
      if (index < 0 || index >= static_cast<int>(pages.size())) return u"there is no page " + a.words[0];
      RECT r{};
      SendMessageW(hCtl, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
      return Click(hCtl, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 0, false);
    }
    return u"this dialog has no pages";
  }

  // The dialog loses the activation to the application, the command runs there, and
  // the person comes back to the dialog.
  std::u16string SwitchAway(const Action& a) {
    // Both sides are upper case: ParseAction raised the verb and RegisterApplication the stored
    // name. The apostrophe is cut off.
    auto it = Applications().find(a.verb.substr(1));
    if (it == Applications().end()) return u"there is no application " + a.verb.substr(1) + u" to switch to";
    const Application run = it->second;  // the command may replace its application
    SetActiveWindow(nullptr);
    // Lets the dialog handle what its deactivation has posted before the command runs.
    PumpPosted(m_preTranslate);
    std::u16string command = a.rest;
    while (!command.empty() && command.front() == u' ') command.erase(0, 1);
    run(command);
    PumpPosted(m_preTranslate);
    // The command may have closed the dialog, in which case there is nothing to come back to.
    if (IsWindow(m_dlg)) SetActiveWindow(m_dlg);
    PumpPosted(m_preTranslate);
    return {};
  }

  HWND m_dlg;
  PreTranslate m_preTranslate;
};

}  // namespace

// Registering a name again replaces its function, and an empty function removes the name. Case
// does not matter.
void RegisterApplication(const std::u16string& name, Application run) {
  std::u16string key = name;
  for (char16_t& c : key) c = towupper16(c);
  if (run)
    Applications()[key] = std::move(run);
  else
    Applications().erase(key);
}

void DeliverInput(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, PreTranslate preTranslate) {
  // An earlier message of the same action may have destroyed the window; the rest of its input is
  // then dropped silently.
  if (!IsWindow(hWnd)) return;
  MSG m{hWnd, msg, wParam, lParam, 0, {}};
  if (IsMouseMessage(msg)) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hWnd, &pt);
    // The cursor is moved before the message is handled, so that a handler calling GetCursorPos
    // finds the same point as in lParam. The message's own pt is read back from there.
    gm::win::SetCursorScreenPos(pt);
  }
  GetCursorPos(&m.pt);
  Dispatch(m, preTranslate);
  PumpPosted(preTranslate);
}

// An actor lives for one action only; what lasts from one action to the next is the state of the
// windows.
std::u16string PerformDialogAction(HWND hDlg, const Action& action, PreTranslate preTranslate) {
  return DialogActor(hDlg, preTranslate).Perform(action);
}

}  // namespace gm::ui
