// The active UI driver and what every driver does with the lines it reads:
// dialogs get actions performed, boxes and common dialogs get answered.
#include <gm/CompilerWarnings.h>
#include <gm/MessageBoxHook.h>
#include <gm/UiDriver.h>
#include <gm/Utf.h>

#include "UiAction.h"
#include "UiControls.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace gm::ui {
namespace {

// Turns lines of text from a driver into answers to the program's windows. SetDriver publishes one
// driver and routes message boxes to it; dialogs, common dialogs and menus come in through the
// driver's own methods. Each of them shows a description (a dialog the first time it is met), then
// loops: NextAction fetches a line, blank ones are skipped, ParseAction splits it, and it is
// either carried out or refused and another asked for. When NextAction returns false, a message
// box goes to the default handler and the others report that nothing was chosen or done.
std::atomic<Driver*> g_driver{nullptr};

int DriverMessageBox(HWND hWnd, LPCWSTR text, LPCWSTR caption, UINT type) {
  Driver* driver = g_driver.load();
  // The driver can be cleared between the hook being called and this load, so a null pointer falls
  // back to the default handler.
  if (!driver) return gm::DefaultMessageBoxHandler(hWnd, text, caption, type);
  return driver->MessageBox(hWnd, text, caption, type);
}

struct Button {
  int id;
  const char16_t* text;
};

// The order of the buttons matters: MessageBox uses the default-button bits of the type as an
// index into this list. Types not named here get a single OK, so the list is never empty.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"Try Again"}, {IDCONTINUE, u"Continue"}};
    default: return {{IDOK, u"OK"}};
  }
}

// ESC and Cancel are matched without regard to case, but the verb must match exactly. MessageBox
// asks this about CLOSE and KEY alone and matches a clicked Cancel against its own buttons.
bool IsCancel(const Action& a) {
  return a.verb == u"CLOSE" ||
         (a.verb == u"KEY" && !a.words.empty() &&
          (_wcsicmp(a.words[0].c_str(), u"ESC") == 0 || _wcsicmp(a.words[0].c_str(), u"ESCAPE") == 0)) ||
         (a.verb == u"CLICK" && !a.words.empty() &&
          (StandardId(a.words[0]) == IDCANCEL || _wcsicmp(a.words[0].c_str(), u"Cancel") == 0));
}

bool Blank(const std::u16string& line) {
  // An empty line is blank too, because all_of holds for an empty range.
  return std::all_of(line.begin(), line.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; });
}

struct MenuEntry {
  UINT id;
  std::u16string text;
  bool enabled;
};

// Flattens the menu depth first, giving each item its full path, such as "View > Zoom > In". A
// submenu contributes its items but no entry of its own, since it has no command to return.
void CollectMenu(HMENU menu, const std::u16string& path, std::vector<MenuEntry>& out) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    WCHAR buffer[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
    const std::u16string text = path + WithoutMnemonic(buffer);
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectMenu(sub, text + u" > ", out);
      continue;
    }
    // Asked after the submenu test because for an item that opens a submenu GetMenuState also
    // packs the item count into its result.
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) continue;
    out.push_back(MenuEntry{GetMenuItemID(menu, i), text, !(state & (MF_GRAYED | MF_DISABLED))});
  }
}

// Three decimal numbers of 0 to 255.
bool ParseChannels(const std::vector<std::u16string>& words, BYTE (&channels)[3]) {
  if (words.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    const std::u16string& word = words[i];
    // At most three digits keeps the value at 999 or below, so the sum cannot overflow before the
    // check against 255. Leading zeros pass: "007" is 7.
    if (word.empty() || word.size() > 3) return false;
    int value = 0;
    for (char16_t c : word) {
      if (c < u'0' || c > u'9') return false;
      value = value * 10 + (c - u'0');
    }
    if (value > 255) return false;
    channels[i] = static_cast<BYTE>(value);
  }
  return true;
}

}  // namespace

Driver* SetDriver(Driver* driver) {
  // The driver is stored before the handler is installed, so a box raised right afterwards finds
  // it. The caller keeps ownership, must keep the driver alive while it is active, and can pass
  // the returned one back later to restore it.
  Driver* previous = g_driver.exchange(driver);
  gm::SetMessageBoxHandler(driver ? DriverMessageBox : nullptr);
  return previous;
}

Driver* ActiveDriver() { return g_driver.load(); }

bool Driver::ActOnDialog(HWND hDlg, PreTranslate preTranslate) {
  Prompt prompt{Prompt::kDialog, hDlg, TextOf(hDlg), {}};
  // A dialog is described once, not before every action; SHOW asks for it again. Windows that no
  // longer exist are dropped whenever a new one is added, which keeps the list short.
  if (std::find(m_described.begin(), m_described.end(), hDlg) == m_described.end()) {
    std::erase_if(m_described, [](HWND w) { return !IsWindow(w); });
    m_described.push_back(hDlg);
    Show(prompt, DescribeDialog(hDlg));
  }
  for (;;) {
    std::u16string line;
    if (!NextAction(prompt, line)) return false;
    if (Blank(line)) continue;
    const Action action = ParseAction(line);
    if (action.verb == u"SHOW") {
      Show(prompt, DescribeDialog(hDlg));
      continue;
    }
    const std::u16string why = PerformDialogAction(hDlg, action, preTranslate);
    // An empty reason means the action was performed. One call performs one action at most, and
    // hDlg is not touched afterwards, as the action may have closed it.
    if (why.empty()) return true;
    Refuse(prompt, line, why);
  }
}

int Driver::MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  const std::vector<Button> buttons = ButtonsOf(type);
  // The default-button bits hold 0x000, 0x100, 0x200 and so on, so shifting by 8 gives an index.
  // It is capped at the last button: a Yes/No box asking for the third button (index 2) gets index
  // 1, No.
  const size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
  Prompt prompt{Prompt::kMessageBox, owner, caption, text};
  std::u16string shown = u"[" + caption + u"] " + text + u"\n  buttons:";
  GM_BEGIN_GCC12_STRING_CONCAT
  for (size_t i = 0; i < buttons.size(); ++i)
    shown += u" " + std::u16string(buttons[i].text) + (i == defaultIndex ? u" (default)" : u"");
  GM_END_GCC12_STRING_CONCAT
  Show(prompt, shown);
  const bool cancellable =
      std::any_of(buttons.begin(), buttons.end(), [](const Button& b) { return b.id == IDCANCEL; });
  for (;;) {
    std::u16string line;
    // With no line to answer it, the box still needs a result, so the default handler decides.
    if (!NextAction(prompt, line)) return gm::DefaultMessageBoxHandler(owner, text.c_str(), caption.c_str(), type);
    if (Blank(line)) continue;
    const Action action = ParseAction(line);
    if (action.verb == u"KEY" && !action.words.empty() &&
        (_wcsicmp(action.words[0].c_str(), u"ENTER") == 0 || _wcsicmp(action.words[0].c_str(), u"RETURN") == 0))
      return buttons[defaultIndex].id;
    if (action.verb == u"CLOSE" || action.verb == u"KEY") {
      if (!IsCancel(action)) {
        Refuse(prompt, line, u"a message box takes only ENTER and ESC");
        continue;
      }
      if (cancellable) return IDCANCEL;
      // A box with a lone OK has no Cancel to report, so closing it counts as OK. Yes/No and
      // Abort/Retry/Ignore have neither, so there the line is refused.
      if ((type & MB_TYPEMASK) == MB_OK) return IDOK;
      Refuse(prompt, line, u"this box cannot be cancelled");
      continue;
    }
    if (action.verb == u"CLICK" && !action.words.empty()) {
      const std::u16string& word = action.words[0];
      int wanted = StandardId(word);
      // A word that is no standard name may be a button's number: 6 is IDYES. The loop below
      // accepts it just when this box has that button, and also compares the word with the button
      // captions.
      if (wanted < 0 && !word.empty() && word[0] >= u'0' && word[0] <= u'9') wanted = _wtoi(word.c_str());
      for (const Button& b : buttons)
        if (b.id == wanted || _wcsicmp(b.text, word.c_str()) == 0) return b.id;
      Refuse(prompt, line, u"this box has no button " + word);
      continue;
    }
    Refuse(prompt, line, u"a message box is answered with CLICK, KEY ENTER, KEY ESC or CLOSE");
  }
}

// Cancelling is tested before take, so take sees just the other actions. It must store the answer
// itself and return true, or return false to have the line refused with the given text. False from
// this method means either cancelled or out of lines.
bool Driver::AnswerCommonDialog(const Prompt& prompt, const std::u16string& refusal,
                                const std::function<bool(const Action&)>& take) {
  for (;;) {
    std::u16string line;
    if (!NextAction(prompt, line)) return false;
    if (Blank(line)) continue;
    const Action action = ParseAction(line);
    if (IsCancel(action)) return false;
    if (take(action)) return true;
    Refuse(prompt, line, refusal);
  }
}

bool Driver::ChooseFile(Prompt::Kind kind, HWND owner, const std::u16string& title, std::u16string& path) {
  Prompt prompt{kind, owner, title, {}};
  Show(prompt, u"[" + title + u"] " + (kind == Prompt::kSaveFile ? u"save" : u"open") + u" a file: FILE <path>");
  return AnswerCommonDialog(prompt, u"a file dialog is answered with FILE <path> or cancelled", [&](const Action& a) {
    // The path is written on acceptance alone, so a cancelled dialog leaves the caller's value as
    // it was. Whether the file exists is not checked.
    if (a.verb != u"FILE" || a.Text().empty()) return false;
    path = a.Text();
    return true;
  });
}

bool Driver::ChooseFolder(HWND owner, const std::u16string& title, std::u16string& path) {
  Prompt prompt{Prompt::kFolder, owner, title, {}};
  Show(prompt, u"[" + title + u"] choose a folder: FOLDER <path>");
  return AnswerCommonDialog(prompt, u"a folder browser is answered with FOLDER <path> or cancelled",
                            [&](const Action& a) {
                              if (a.verb != u"FOLDER" || a.Text().empty()) return false;
                              path = a.Text();
                              return true;
                            });
}

bool Driver::ChooseColour(HWND owner, const std::u16string& title, COLORREF initial, COLORREF& chosen) {
  Prompt prompt{Prompt::kColour, owner, title, {}};
  const std::u16string now = gm::FromUtf8(std::to_string(GetRValue(initial)) + " " + std::to_string(GetGValue(initial)) +
                                          " " + std::to_string(GetBValue(initial)));
  Show(prompt, u"[" + title + u"] choose a colour (now " + now + u"): COLOR <red> <green> <blue>");
  return AnswerCommonDialog(
      prompt, u"a colour dialog is answered with COLOR <red> <green> <blue> (0 to 255 each), KEY ENTER or cancelled",
      [&](const Action& a) {
        // ENTER accepts the colour the dialog opened with, as pressing OK without a change would.
        if (a.verb == u"KEY" && !a.words.empty() && _wcsicmp(a.words[0].c_str(), u"ENTER") == 0) {
          chosen = initial;
          return true;
        }
        BYTE channels[3] = {};
        if (a.verb != u"COLOR" || !ParseChannels(a.words, channels)) return false;
        // A COLORREF keeps red in the lowest byte: COLOR 255 128 0 becomes 0x0080FF.
        chosen = RGB(channels[0], channels[1], channels[2]);
        return true;
      });
}

// Returns the chosen item's id, or 0 when the menu is cancelled or the lines run out.
UINT Driver::ChooseMenuItem(HWND owner, HMENU menu) {
  std::vector<MenuEntry> entries;
  CollectMenu(menu, u"", entries);
  Prompt prompt{Prompt::kMenu, owner, u"Menu", {}};
  std::u16string shown = u"[Menu]";
  for (const MenuEntry& e : entries)
    shown += u"\n  [" + gm::FromUtf8(std::to_string(e.id)) + u"] " + e.text + (e.enabled ? u"" : u" (disabled)");
  Show(prompt, shown);
  for (;;) {
    std::u16string line;
    if (!NextAction(prompt, line)) return 0;
    if (Blank(line)) continue;
    const Action action = ParseAction(line);
    if (IsCancel(action)) return 0;
    if (action.verb == u"MENU" && !action.words.empty()) {
      const std::u16string wanted = action.Text();
      for (const MenuEntry& e : entries) {
        // An item is named by its id or by its whole path as shown. A disabled match does not end
        // the search, so a later enabled item with the same text can still be chosen.
        if (gm::FromUtf8(std::to_string(e.id)) != wanted && _wcsicmp(e.text.c_str(), wanted.c_str()) != 0) continue;
        if (e.enabled) return e.id;
      }
    }
    Refuse(prompt, line, u"no enabled menu item \"" + action.Text() + u"\"");
  }
}

bool ConsoleDriver::NextAction(const Prompt& prompt, std::u16string& line) {
  // Indexed by the prompt's kind, so the labels must stay in the order of Prompt::Kind, with one
  // label for each kind.
  static const char16_t* const labels[] = {u"Dialog action: ", u"Answer: ",    u"File: ",  u"File: ",
                                           u"Folder: ",        u"Menu item: ", u"Colour: "};
  GM_BEGIN_GCC12_STRING_CONCAT
  return m_readLine(m_context, u"\n" + std::u16string(labels[prompt.kind]), line);
  GM_END_GCC12_STRING_CONCAT
}

void ConsoleDriver::Show(const Prompt&, const std::u16string& text) { m_write(m_context, u"\n" + text); }

void ConsoleDriver::Refuse(const Prompt&, const std::u16string& line, const std::u16string& reason) {
  m_write(m_context, u"\n*Invalid* " + line + u": " + reason);
}

}  // namespace gm::ui
