// Dialogs as a person sees them, written out line by line for the console driver
// and the tests' transcripts.
#include <commctrl.h>
#include <gm/CompilerWarnings.h>
#include <gm/PaintLog.h>
#include <gm/UiDriver.h>
#include <gm/Utf.h>

#include "UiControls.h"
#include "WindowUi.h"

#include <algorithm>
#include <cstdio>

namespace gm::ui {

std::u16string ClassName(HWND hWnd) {
  WCHAR name[64] = {};
  GetClassNameW(hWnd, name, 64);
  return name;
}

std::u16string TextOf(HWND hWnd) {
  const int n = GetWindowTextLengthW(hWnd);
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  // GetWindowTextW reports how many characters it copied, and the string is cut to that, which
  // also drops the room for the terminator.
  text.resize(static_cast<size_t>(GetWindowTextW(hWnd, text.data(), n + 1)));
  return text;
}

// "Save && E&xit" becomes "Save & Exit": the pair yields one "&" and is skipped whole, while the
// single mark and one at the very end vanish.
std::u16string WithoutMnemonic(const std::u16string& text) {
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&')
        shown += u'&';
      else
        continue;
      ++i;
      continue;
    }
    shown += text[i];
  }
  return shown;
}

// Decides by the window class, compared without regard to case, and within Static, Button and
// ComboBox by the style. Find, Pick and DescribeDialog all build on this answer, so a new kind has
// to be considered in each of them.
ControlKind KindOf(HWND hCtl) {
  const std::u16string cls = ClassName(hCtl);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hCtl, GWL_STYLE));
  auto is = [&cls](const char16_t* name) { return _wcsicmp(cls.c_str(), name) == 0; };
  if (is(u"Static")) {
    const DWORD type = style & SS_TYPEMASK;
    // Filled rectangles, frames and etched lines are decoration without text, so they must not
    // pass for a label.
    return (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) || (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME)
               ? ControlKind::kLine
               : ControlKind::kStatic;
  }
  if (is(u"Button")) {
    // The button types are numbers within the mask, not separate bits, so they have to be compared
    // as a whole.
    switch (style & BS_TYPEMASK) {
      case BS_GROUPBOX: return ControlKind::kGroup;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE: return ControlKind::kCheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return ControlKind::kRadio;
      default: return ControlKind::kPushButton;
    }
  }
  if (is(u"Edit")) return ControlKind::kEdit;
  // The low two bits hold the combo box type. A simple combo box, with its list always open,
  // counts as kCombo because its text can be edited as well.
  if (is(u"ComboBox")) return (style & 3) == CBS_DROPDOWNLIST ? ControlKind::kDropList : ControlKind::kCombo;
  if (is(u"ListBox")) return ControlKind::kListBox;
  if (is(WC_LISTVIEWW)) return ControlKind::kListView;
  if (is(UPDOWN_CLASSW)) return ControlKind::kSpin;
  if (is(PROGRESS_CLASSW)) return ControlKind::kProgress;
  if (is(WC_TABCONTROLW)) return ControlKind::kTabs;
  return ControlKind::kOther;
}

// Text beyond 1023 characters is cut off. The buffer starts out zeroed, so a cell that cannot be
// read gives an empty string.
std::u16string CellText(HWND hList, int row, int column) {
  WCHAR buffer[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 1024;
  SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// Asks for column after column until one is refused; the first index refused is the count. Only
// the width is requested, which needs no text buffer.
int ColumnCount(HWND hList) {
  int n = 0;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  while (SendMessageW(hList, LVM_GETCOLUMNW, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&column))) ++n;
  return n;
}

// The position in the result is the control's own index, which Pick and Page rely on when they
// click an entry. Kinds without entries give an empty list.
std::vector<std::u16string> EntriesOf(HWND hCtl) {
  std::vector<std::u16string> entries;
  WCHAR buffer[1024];
  switch (KindOf(hCtl)) {
    case ControlKind::kCombo:
    case ControlKind::kDropList: {
      const int n = static_cast<int>(SendMessageW(hCtl, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        const LRESULT length = SendMessageW(hCtl, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // The message also writes a terminator, hence one more than the length. A failed length of
        // -1 is treated as 0 and yields an empty entry, which keeps the later indexes in step.
        std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
        SendMessageW(hCtl, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        entries.push_back(text);
      }
      break;
    }
    case ControlKind::kListBox: {
      const int n = static_cast<int>(SendMessageW(hCtl, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        const LRESULT length = SendMessageW(hCtl, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
        SendMessageW(hCtl, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        entries.push_back(text);
      }
      break;
    }
    case ControlKind::kListView: {
      const int n = static_cast<int>(SendMessageW(hCtl, LVM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) entries.push_back(CellText(hCtl, i, 0));
      break;
    }
    case ControlKind::kTabs: {
      const int n = static_cast<int>(SendMessageW(hCtl, TCM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 1024;
        // The buffer is shared by all tabs; emptying it keeps a failed read from repeating the
        // caption before.
        buffer[0] = 0;
        SendMessageW(hCtl, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // Captions lose their mnemonic marks here, so PAGE can name a tab as it is shown.
        entries.push_back(WithoutMnemonic(buffer));
      }
      break;
    }
    default: break;
  }
  return entries;
}

namespace {

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string Number(long long value) { return gm::FromUtf8(std::to_string(value)); }

std::u16string JoinQuoted(const std::vector<std::u16string>& items) {
  std::u16string joined;
  for (size_t i = 0; i < items.size(); ++i) joined += (i ? u", " : u"") + Quoted(items[i]);
  return joined;
}

// Shared edges count as inside.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::u16string Colour(COLORREF c) {
  // Eight characters hold the "#", six digits and the terminator exactly. Red 255, green 128, blue
  // 0 gives #FF8000.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return gm::FromUtf8(text);
}

// What the owner drew for the control: its texts and the fills that stand out from
// the background they lie on (a colour's swatch), in the order drawn.
std::u16string Drawn(HWND hCtl) {
  const std::vector<gm::PaintOp> ops = gm::PaintControl(hCtl);
  std::u16string shown;
  GM_BEGIN_GCC12_STRING_CONCAT
  for (const gm::PaintOp& op : ops) {
    if (op.kind == gm::PaintOp::kText) {
      shown += u" " + Quoted(op.text);
    } else if (op.kind == gm::PaintOp::kFill) {
      // A fill counts as background when another fill or a text lies within it. A white box around
      // a red swatch is left out and the swatch is reported.
      const bool background = std::any_of(ops.begin(), ops.end(), [&](const gm::PaintOp& other) {
        return &other != &op && (other.kind == gm::PaintOp::kFill || other.kind == gm::PaintOp::kText) &&
               Inside(other.rect, op.rect);
      });
      if (!background) shown += u" [" + Colour(op.color) + u"]";
    }
  }
  GM_END_GCC12_STRING_CONCAT
  return shown.empty() ? u" nothing" : shown;
}

// Writes one control as its id in brackets, its kind and its state. The label is used by the kinds
// that have no caption of their own; the others print their window text.
std::u16string ControlLine(HWND hCtl, ControlKind kind, const std::u16string& label) {
  GM_BEGIN_GCC12_STRING_CONCAT
  const std::u16string id = u"[" + Number(GetDlgCtrlID(hCtl)) + u"] ";
  GM_END_GCC12_STRING_CONCAT
  const std::u16string text = WithoutMnemonic(TextOf(hCtl));
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hCtl, GWL_STYLE));
  std::u16string line;
  switch (kind) {
    case ControlKind::kPushButton: {
      // The button itself is asked, as the default can move from button to button while the dialog
      // is open.
      const bool isDefault = SendMessageW(hCtl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON;
      line = id + u"button " + Quoted(text) + (isDefault ? u" (default)" : u"");
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kRadio: {
      const LRESULT check = SendMessageW(hCtl, BM_GETCHECK, 0, 0);
      line = id + (kind == ControlKind::kRadio ? u"radio " : u"check ") + Quoted(text) + u" = " +
             (check == BST_CHECKED         ? u"on"
              : check == BST_INDETERMINATE ? u"indeterminate"
                                           : u"off");
      break;
    }
    case ControlKind::kEdit: {
      // The text is read afresh, because an "&" typed into an edit belongs to its value and is no
      // mnemonic.
      std::u16string value = TextOf(hCtl);
      // A password shows only its length.
      if (style & ES_PASSWORD) value.assign(value.size(), u'*');
      line = id + u"edit " + Quoted(label) + u" = " + Quoted(value) + ((style & ES_READONLY) ? u" (read-only)" : u"");
      break;
    }
    case ControlKind::kCombo:
    case ControlKind::kDropList:
      line = id + (kind == ControlKind::kCombo ? u"combo " : u"list ") + Quoted(label) + u" = " + Quoted(TextOf(hCtl));
      // The text of an owner-drawn box need not be what a person sees, so what was painted is
      // listed as well.
      if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) line += u"  drawn:" + Drawn(hCtl);
      line += u"  entries: " + JoinQuoted(EntriesOf(hCtl));
      break;
    case ControlKind::kListBox: {
      line = id + u"listbox " + Quoted(label) + u" entries: " + JoinQuoted(EntriesOf(hCtl));
      const LRESULT cur = SendMessageW(hCtl, LB_GETCURSEL, 0, 0);
      // Without a selection the answer is LB_ERR, which is negative.
      if (cur >= 0) line += u"  selected: #" + Number(cur);
      break;
    }
    case ControlKind::kListView: {
      line = id + u"table " + Quoted(label);
      const int columns = ColumnCount(hCtl);
      std::u16string header;
      for (int c = 0; c < columns; ++c) {
        WCHAR buffer[256] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = buffer;
        column.cchTextMax = 256;
        SendMessageW(hCtl, LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        header += (c ? u" | " : u"") + std::u16string(buffer);
      }
      line += u"\n      columns: " + header;
      const int rows = static_cast<int>(SendMessageW(hCtl, LVM_GETITEMCOUNT, 0, 0));
      for (int r = 0; r < rows; ++r) {
        line += u"\n      row " + Number(r) + u": ";
        // Without any column the labels are still listed, as column 0.
        for (int c = 0; c < std::max(columns, 1); ++c) line += (c ? u" | " : u"") + CellText(hCtl, r, c);
        if (SendMessageW(hCtl, LVM_GETITEMSTATE, static_cast<WPARAM>(r), LVIS_SELECTED)) line += u"  (selected)";
      }
      break;
    }
    case ControlKind::kSpin:
      line = id + u"spin = " + Number(static_cast<int>(SendMessageW(hCtl, UDM_GETPOS32, 0, 0)));
      break;
    case ControlKind::kProgress: {
      PBRANGE range{};
      SendMessageW(hCtl, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
      // Half way through the usual range this reads "progress = 50 of 0..100".
      line = id + u"progress = " + Number(static_cast<int>(SendMessageW(hCtl, PBM_GETPOS, 0, 0))) + u" of " +
             Number(range.iLow) + u".." + Number(range.iHigh);
      break;
    }
    case ControlKind::kTabs: {
      const std::vector<std::u16string> tabs = EntriesOf(hCtl);
      const LRESULT cur = SendMessageW(hCtl, TCM_GETCURSEL, 0, 0);
      line = id + u"pages:";
      // The current page stands in brackets, as in "pages: [General] Fonts". If no page is
      // selected, cur is -1 and none is marked.
      for (size_t i = 0; i < tabs.size(); ++i)
        line += static_cast<LRESULT>(i) == cur ? u" [" + tabs[i] + u"]" : u" " + tabs[i];
      break;
    }
    // A window of another class draws its text itself: an "&" in it is no mnemonic.
    default: line = id + ClassName(hCtl) + u" " + Quoted(TextOf(hCtl)); break;
  }
  // For a table this lands behind its last row, since the line already holds all rows.
  if (!IsWindowEnabled(hCtl)) line += u" (disabled)";
  return line;
}

}  // namespace

// Walks the visible controls in tab order and holds each static text back until the next control
// is known. An edit, combo box or list takes it into its own line as the label, so "Name:" before
// edit 1001 gives '[1001] edit "Name:" = "Bob"'. Before anything else the text gets a line to
// itself.
std::u16string DescribeDialog(HWND hDlg) {
  std::u16string out = u"=== " + TextOf(hDlg) + u" ===";
  std::vector<HWND> controls;
  gm::win::TabOrder(hDlg, controls);
  std::u16string label;
  // Writes out a held text that no control has claimed. An empty one leaves no blank line.
  auto flush = [&] {
    if (!label.empty()) out += u"\n  " + label;
    label.clear();
  };
  for (HWND hCtl : controls) {
    // A hidden control is passed over before it can use up the label that belongs to the visible
    // one after it.
    if (!IsWindowVisible(hCtl)) continue;
    const ControlKind kind = KindOf(hCtl);
    switch (kind) {
      // A line between a label and its control does not part them, just as in Find.
      case ControlKind::kLine: break;
      case ControlKind::kStatic:
        flush();
        label = WithoutMnemonic(TextOf(hCtl));
        break;
      case ControlKind::kGroup:
        flush();
        out += u"\n  -- " + WithoutMnemonic(TextOf(hCtl)) + u" --";
        break;
      case ControlKind::kEdit:
      case ControlKind::kCombo:
      case ControlKind::kDropList:
      case ControlKind::kListBox:
      case ControlKind::kListView:
        out += u"\n  " + ControlLine(hCtl, kind, label);
        // The label has been used; left in place, it would also be given to the next control.
        label.clear();
        break;
      default:
        // A button or other control has its own caption, so the held text comes first, on its own
        // line, which keeps the order of the dialog.
        flush();
        out += u"\n  " + ControlLine(hCtl, kind, u"");
        break;
    }
  }
  // A static text at the end of the dialog has no control after it to bring it out.
  flush();
  return out;
}

}  // namespace gm::ui
