// The list view in report view: columns, rows of texts with item data and states,
// and the notifications it sends its parent. Rows lie one row height apart below
// the header; columns side by side from the left, each its width; nothing scrolls.
#include <commctrl.h>

#include "Controls.h"

#include <algorithm>
#include <vector>

namespace gm::win {
namespace {

struct Column {
  std::u16string text;
  int width = 0;
  int fmt = LVCFMT_LEFT;
};

// texts may be shorter than the column list: entries exist only up to the last column written, and
// a missing one reads as empty.
struct Row {
  std::vector<std::u16string> texts;  // one per column
  UINT state = 0;
  LPARAM data = 0;
};

struct ListViewState : ControlState {
  std::vector<Column> columns;
  std::vector<Row> rows;
  DWORD exStyle = 0;
  // A row number, or -1 for none; inserting and deleting rows shift it so that it stays with its
  // row.
  int mark = -1;
};

bool Valid(const ListViewState& s, int i) { return i >= 0 && i < static_cast<int>(s.rows.size()); }

// The header takes exactly one row height, and both CellRect and HitTest offset the rows by this
// value, so drawing positions and hits agree.
int HeaderHeight(HWND hWnd) { return (StyleOf(hWnd) & LVS_NOCOLUMNHEADER) ? 0 : RowHeight(hWnd); }

// With widths 50, 80 and 30, column 2 starts at 130. One past the last column gives the total,
// 160, which RowRect uses as its right edge.
int ColumnLeft(const ListViewState& s, int column) {
  int x = 0;
  for (int c = 0; c < column && c < static_cast<int>(s.columns.size()); ++c)
    x += s.columns[static_cast<size_t>(c)].width;
  return x;
}

// With a row height of 16 and a visible header, row 2 spans y 48 to 64. A column past the end gets
// zero width, which keeps column 0 usable in a list that has no columns.
RECT CellRect(HWND hWnd, const ListViewState& s, int row, int column) {
  const int h = RowHeight(hWnd);
  const int top = HeaderHeight(hWnd) + row * h;
  const int left = ColumnLeft(s, column);
  const int width = column < static_cast<int>(s.columns.size()) ? s.columns[static_cast<size_t>(column)].width : 0;
  return RECT{left, top, left + width, top + h};
}

RECT RowRect(HWND hWnd, const ListViewState& s, int row) {
  RECT r = CellRect(hWnd, s, row, 0);
  r.right = ColumnLeft(s, static_cast<int>(s.columns.size()));
  return r;
}

// Adds empty entries up to the column asked for, so even a read through this function can lengthen
// the row. The reference holds only until the row's texts or the list's rows next change.
std::u16string& Text(Row& row, size_t column) {
  if (row.texts.size() <= column) row.texts.resize(column + 1);
  return row.texts[column];
}

// Changes states as the control does: LVN_ITEMCHANGING may refuse, LVN_ITEMCHANGED
// reports; a single-selection list keeps one selected item, every list one focused item.
bool SetState(HWND hWnd, ListViewState& s, int i, UINT state, UINT mask) {
  if (!Valid(s, i)) return false;
  Row& row = s.rows[static_cast<size_t>(i)];
  const UINT old = row.state;
  // Only bits in mask change: with old 3 (selected and focused), state 0 and mask 2 (selected),
  // the result is 1, still focused.
  const UINT now = (old & ~mask) | (state & mask);
  // A request that changes nothing succeeds without notifying, so callers can clear a state on all
  // rows cheaply.
  if (now == old) return true;
  NMLISTVIEW nm{};
  nm.iItem = i;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = row.data;
  // From here on the parent's code may run and insert or delete rows, so the reference row is not
  // used again.
  if (NotifyParent(hWnd, &nm.hdr, LVN_ITEMCHANGING)) return false;
  // Other rows give up the focus before this one takes it. The nested calls only clear a bit, so
  // they enter neither of these loops and the recursion stops at one level.
  if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    for (int k = 0; k < static_cast<int>(s.rows.size()); ++k)
      if (k != i && (s.rows[static_cast<size_t>(k)].state & LVIS_FOCUSED)) SetState(hWnd, s, k, 0, LVIS_FOCUSED);
  }
  if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (StyleOf(hWnd) & LVS_SINGLESEL)) {
    // The size is read afresh on each pass because every nested call can run the parent's handler.
    for (int k = 0; k < static_cast<int>(s.rows.size()); ++k)
      if (k != i && (s.rows[static_cast<size_t>(k)].state & LVIS_SELECTED)) SetState(hWnd, s, k, 0, LVIS_SELECTED);
  }
  if (!Valid(s, i)) return false;  // the parent may have changed the list meanwhile
  // Looked up again by index, as the vector may have reallocated during the notifications.
  s.rows[static_cast<size_t>(i)].state = now;
  nm = NMLISTVIEW{};
  nm.iItem = i;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = s.rows[static_cast<size_t>(i)].data;
  NotifyParent(hWnd, &nm.hdr, LVN_ITEMCHANGED);
  return true;
}

// Reports an item only for a point inside a cell. Outside the client area the flag tells the side,
// and the last test that holds wins; on the header, below the last row or right of the last column
// the flag stays LVHT_NOWHERE with item -1.
void HitTest(HWND hWnd, const ListViewState& s, LVHITTESTINFO& info) {
  info.flags = LVHT_NOWHERE;
  info.iItem = -1;
  info.iSubItem = -1;
  RECT client{};
  GetClientRect(hWnd, &client);
  if (info.pt.y < 0) info.flags = LVHT_ABOVE;
  if (info.pt.x < 0) info.flags = LVHT_TOLEFT;
  if (info.pt.y >= client.bottom) info.flags = LVHT_BELOW;
  if (info.pt.x >= client.right) info.flags = LVHT_TORIGHT;
  if (info.flags != LVHT_NOWHERE) return;
  const int y = info.pt.y - HeaderHeight(hWnd);
  // A point on the header has a negative y here. Dividing would round -5 / 16 to 0 and hit the
  // first row, so it becomes -1 instead.
  const int row = y >= 0 ? y / RowHeight(hWnd) : -1;
  if (!Valid(s, row)) return;
  for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
    const RECT cell = CellRect(hWnd, s, row, c);
    // The right edge is exclusive, so neighbouring columns do not both claim a pixel and a column
    // of width 0 is never hit.
    if (info.pt.x >= cell.left && info.pt.x < cell.right) {
      info.flags = LVHT_ONITEMLABEL;
      info.iItem = row;
      info.iSubItem = c;
      return;
    }
  }
}

// Fills only the fields that the caller's mask names. The row index must already be valid;
// LVM_GETITEMW checks it first.
void FillItem(const ListViewState& s, int i, LVITEMW& item) {
  const Row& row = s.rows[static_cast<size_t>(i)];
  if (item.mask & LVIF_TEXT) {
    const size_t c = static_cast<size_t>(std::max(item.iSubItem, 0));
    // Reads without Text(), which would need a mutable row and would add entries.
    const std::u16string text = c < row.texts.size() ? row.texts[c] : std::u16string();
    if (item.pszText && item.cchTextMax > 0) CopyText(text, item.pszText, static_cast<size_t>(item.cchTextMax));
  }
  // Only the states asked for in stateMask come back; a stateMask of 0 yields 0.
  if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
  if (item.mask & LVIF_PARAM) item.lParam = row.data;
  if (item.mask & LVIF_IMAGE) item.iImage = -1;
  if (item.mask & LVIF_INDENT) item.iIndent = 0;
}

// Item data and state belong to the whole row, so they are taken only with sub-item 0 and skipped
// for others. The state comes last because SetState notifies the parent, which could invalidate
// row. If the parent refuses the state, the result is false though text and data are already
// stored.
bool ApplyItem(HWND hWnd, ListViewState& s, const LVITEMW& item) {
  if (!Valid(s, item.iItem) || item.iSubItem < 0) return false;
  Row& row = s.rows[static_cast<size_t>(item.iItem)];
  if (item.mask & LVIF_TEXT) Text(row, static_cast<size_t>(item.iSubItem)) = item.pszText ? item.pszText : u"";
  if (item.iSubItem == 0 && (item.mask & LVIF_PARAM)) row.data = item.lParam;
  if (item.iSubItem == 0 && (item.mask & LVIF_STATE)) return SetState(hWnd, s, item.iItem, item.state, item.stateMask);
  return true;
}

int InsertItem(HWND hWnd, ListViewState& s, const LVITEMW& item) {
  if (item.iSubItem != 0 || item.iItem < 0) return -1;
  Row row;
  if (item.mask & LVIF_TEXT) Text(row, 0) = item.pszText ? item.pszText : u"";
  if (item.mask & LVIF_PARAM) row.data = item.lParam;
  if (item.mask & LVIF_STATE) row.state = item.state & item.stateMask;
  // A position past the end appends: with 3 rows, iItem 100 becomes 3.
  size_t at = std::min(static_cast<size_t>(item.iItem), s.rows.size());
  const DWORD style = StyleOf(hWnd);
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool ascending = style & LVS_SORTASCENDING;
    // A sorted list replaces the requested position. The scan stops at the first row that belongs
    // strictly after the new one, so equal labels stay in order of arrival: "b" goes to 2 both in
    // a, B, c ascending and in c, B, a descending.
    at = 0;
    while (at < s.rows.size()) {
      const int order = CompareNoCase(s.rows[at].texts.empty() ? u"" : s.rows[at].texts[0], Text(row, 0));
      if (ascending ? order > 0 : order < 0) break;
      ++at;
    }
  }
  s.rows.insert(s.rows.begin() + static_cast<std::ptrdiff_t>(at), row);
  // With the mark on row 2, a row inserted at 2 moves it to 3; -1 stays.
  if (s.mark >= static_cast<int>(at)) ++s.mark;
  NMLISTVIEW nm{};
  nm.iItem = static_cast<int>(at);
  // Taken from the local copy; the notification follows the insertion, so the parent can already
  // query the new row.
  nm.lParam = row.data;
  NotifyParent(hWnd, &nm.hdr, LVN_INSERTITEM);
  return static_cast<int>(at);
}

bool DeleteItem(HWND hWnd, ListViewState& s, int i, bool notify) {
  if (!Valid(s, i)) return false;
  if (notify) {
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.lParam = s.rows[static_cast<size_t>(i)].data;
    // Sent while the row still exists, so that the parent can read it and release whatever its
    // item data refers to. The handler may also delete rows, hence the second check of the index.
    NotifyParent(hWnd, &nm.hdr, LVN_DELETEITEM);
    if (!Valid(s, i)) return false;
  }
  s.rows.erase(s.rows.begin() + i);
  if (s.mark == i)
    s.mark = -1;
  else if (s.mark > i)
    --s.mark;
  return true;
}

// Each requested state must be present. With no state flag set, every row matches, which lets
// LVM_GETNEXTITEM walk the whole list.
bool Matches(const Row& row, UINT flags) {
  if ((flags & LVNI_SELECTED) && !(row.state & LVIS_SELECTED)) return false;
  if ((flags & LVNI_FOCUSED) && !(row.state & LVIS_FOCUSED)) return false;
  if ((flags & LVNI_CUT) && !(row.state & LVIS_CUT)) return false;
  if ((flags & LVNI_DROPHILITED) && !(row.state & LVIS_DROPHILITED)) return false;
  return true;
}

// The start row itself is left out and the search does not wrap: of 5 rows, start 2 tries 3 and 4,
// or 1 and 0 with LVNI_ABOVE. A negative start begins at the first row, or at the last when going
// up.
int NextItem(const ListViewState& s, int start, UINT flags) {
  const int n = static_cast<int>(s.rows.size());
  const int step = (flags & LVNI_ABOVE) ? -1 : 1;
  int i = start < 0 ? (step > 0 ? 0 : n - 1) : start + step;
  for (; i >= 0 && i < n; i += step)
    if (Matches(s.rows[static_cast<size_t>(i)], flags)) return i;
  return -1;
}

int FindItem(const ListViewState& s, int start, const LVFINDINFOW& info) {
  const int n = static_cast<int>(s.rows.size());
  const int first = start < 0 ? 0 : start + 1;
  // Of 5 rows with start 3, a plain search tries only row 4; LVFI_WRAP tries 4, 0, 1, 2 and 3, the
  // start row last.
  const int count = (info.flags & LVFI_WRAP) ? n : std::max(n - first, 0);
  for (int k = 0; k < count; ++k) {
    const int i = (first + k) % std::max(n, 1);
    const Row& row = s.rows[static_cast<size_t>(i)];
    // A search by item data ignores the text altogether.
    if (info.flags & LVFI_PARAM) {
      if (row.data == info.lParam) return i;
      continue;
    }
    const std::u16string label = row.texts.empty() ? std::u16string() : row.texts[0];
    const std::u16string wanted = info.psz ? info.psz : u"";
    if ((info.flags & LVFI_PARTIAL) ? StartsWithNoCase(label, wanted) : EqualsNoCase(label, wanted)) return i;
  }
  return -1;
}

// A click: focus, the selection (Ctrl toggles one row of a multiple-selection list),
// then NM_CLICK or NM_DBLCLK with the item and sub-item under the point.
void Click(HWND hWnd, ListViewState& s, WPARAM keys, LPARAM lParam, bool doubleClick) {
  LVHITTESTINFO hit{};
  hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  HitTest(hWnd, s, hit);
  // A double click leaves focus and selection alone, since the button-down message of its first
  // click has already set them.
  if (!doubleClick) {
    SetFocus(hWnd);
    const bool toggle = (keys & MK_CONTROL) && !(StyleOf(hWnd) & LVS_SINGLESEL);
    if (hit.iItem >= 0) {
      if (toggle) {
        const bool selected = s.rows[static_cast<size_t>(hit.iItem)].state & LVIS_SELECTED;
        // Flips only this row's selection and moves the focus to it; the other rows stay selected.
        SetState(hWnd, s, hit.iItem, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      } else {
        // The others are cleared before the clicked row is selected, so the parent does not see
        // two rows selected in passing. Rows that were not selected cause no notification.
        for (int k = 0; k < static_cast<int>(s.rows.size()); ++k)
          if (k != hit.iItem) SetState(hWnd, s, k, 0, LVIS_SELECTED);
        SetState(hWnd, s, hit.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      }
      s.mark = hit.iItem;
    } else if (!toggle) {
      // A click beside the rows clears the selection, except with Ctrl in a multiple-selection
      // list; the mark stays where it was.
      for (int k = 0; k < static_cast<int>(s.rows.size()); ++k) SetState(hWnd, s, k, 0, LVIS_SELECTED);
    }
  }
  NMITEMACTIVATE nm{};
  nm.iItem = hit.iItem;
  // A miss leaves the sub-item at -1, but the parent gets 0; iItem -1 alone tells it that no row
  // was hit.
  nm.iSubItem = hit.iItem >= 0 ? hit.iSubItem : 0;
  nm.ptAction = hit.pt;
  nm.uKeyFlags = ((keys & MK_CONTROL) ? LVKF_CONTROL : 0) | ((keys & MK_SHIFT) ? LVKF_SHIFT : 0);
  NotifyParent(hWnd, &nm.hdr, doubleClick ? NM_DBLCLK : NM_CLICK);
  // The parent may destroy the window while handling the double click, so the window is checked
  // before the activation is sent.
  if (doubleClick && hit.iItem >= 0 && IsWindow(hWnd)) {
    NMITEMACTIVATE activate = nm;
    NotifyParent(hWnd, &activate.hdr, LVN_ITEMACTIVATE);
  }
}

}  // namespace

LRESULT CALLBACK ListViewProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage<ListViewState>(hWnd, msg, wParam, lParam, result)) return result;
  auto* s = StateOf<ListViewState>(hWnd);
  if (!s) return DefWindowProcW(hWnd, msg, wParam, lParam);
  // Signed, so that -1, meaning all rows or a search from the start, comes through.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (msg) {
    case LVM_INSERTCOLUMNW: {
      const auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
      if (!col || index < 0) return -1;
      const size_t at = std::min(static_cast<size_t>(index), s->columns.size());
      Column column;
      if (col->mask & LVCF_TEXT) column.text = col->pszText ? col->pszText : u"";
      if (col->mask & LVCF_WIDTH) column.width = std::max(col->cx, 0);
      if (col->mask & LVCF_FMT) column.fmt = col->fmt;
      s->columns.insert(s->columns.begin() + static_cast<std::ptrdiff_t>(at), column);
      // Texts move along with their columns: a row holding A, B becomes A, empty, B when a column
      // is inserted at 1. A row too short to reach that column needs no change, as its missing
      // texts read as empty.
      for (Row& row : s->rows)
        if (at < row.texts.size())
          row.texts.insert(row.texts.begin() + static_cast<std::ptrdiff_t>(at), std::u16string());
      return static_cast<LRESULT>(at);
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<int>(s->columns.size())) return FALSE;
      s->columns.erase(s->columns.begin() + index);
      // Later texts move left with their columns; otherwise they would show under the wrong
      // header.
      for (Row& row : s->rows)
        if (static_cast<size_t>(index) < row.texts.size()) row.texts.erase(row.texts.begin() + index);
      return TRUE;
    case LVM_GETCOLUMNW: {
      auto* col = reinterpret_cast<LVCOLUMNW*>(lParam);
      if (!col || index < 0 || index >= static_cast<int>(s->columns.size())) return FALSE;
      const Column& column = s->columns[static_cast<size_t>(index)];
      if (col->mask & LVCF_TEXT) CopyText(column.text, col->pszText, static_cast<size_t>(std::max(col->cchTextMax, 0)));
      if (col->mask & LVCF_WIDTH) col->cx = column.width;
      if (col->mask & LVCF_FMT) col->fmt = column.fmt;
      if (col->mask & LVCF_SUBITEM) col->iSubItem = index;
      if (col->mask & LVCF_ORDER) col->iOrder = index;
      return TRUE;
    }
    case LVM_SETCOLUMNW: {
      const auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
      if (!col || index < 0 || index >= static_cast<int>(s->columns.size())) return FALSE;
      Column& column = s->columns[static_cast<size_t>(index)];
      if (col->mask & LVCF_TEXT) column.text = col->pszText ? col->pszText : u"";
      if (col->mask & LVCF_WIDTH) column.width = std::max(col->cx, 0);
      if (col->mask & LVCF_FMT) column.fmt = col->fmt;
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return index >= 0 && index < static_cast<int>(s->columns.size()) ? s->columns[static_cast<size_t>(index)].width
                                                                       : 0;
    case LVM_SETCOLUMNWIDTH: {
      if (index < 0 || index >= static_cast<int>(s->columns.size())) return FALSE;
      // The width is a signed 16-bit value: a low word of 0xFFFF becomes -1 (LVSCW_AUTOSIZE) and
      // 0xFFFE becomes -2 (LVSCW_AUTOSIZE_USEHEADER).
      int width = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
      if (width < 0) {  // LVSCW_AUTOSIZE(_USEHEADER): the widest text of the column
        HDC dc = GetDC(hWnd);
        // Text is measured in the control's own font; the previous font goes back before the DC is
        // released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(s->font));
        auto measure = [dc](const std::u16string& text) {
          SIZE size{};
          GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
          return static_cast<int>(size.cx) + 12;
        };
        // Both modes take in every row's text, and the header mode starts from the header's text.
        // Each measure includes the added 12: a header of 30 and a widest text of 50 give 42 and
        // 62, so the width becomes 62.
        width = width == LVSCW_AUTOSIZE_USEHEADER ? measure(s->columns[static_cast<size_t>(index)].text) : 0;
        for (Row& row : s->rows) width = std::max(width, measure(Text(row, static_cast<size_t>(index))));
        SelectObject(dc, old);
        ReleaseDC(hWnd, dc);
      }
      s->columns[static_cast<size_t>(index)].width = width;
      return TRUE;
    }
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(s->rows.size());
    case LVM_INSERTITEMW: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      return item ? InsertItem(hWnd, *s, *item) : -1;
    }
    case LVM_DELETEITEM: return DeleteItem(hWnd, *s, index, true) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm{};
      nm.iItem = -1;
      // A nonzero answer does not stop the deletion; it only spares the parent one LVN_DELETEITEM
      // per row.
      const bool quiet = NotifyParent(hWnd, &nm.hdr, LVN_DELETEALLITEMS) != 0;
      // From the last row: each row goes without moving the others, so a long list
      // empties in one pass.
      while (!s->rows.empty()) DeleteItem(hWnd, *s, static_cast<int>(s->rows.size()) - 1, !quiet);
      return TRUE;
    }
    case LVM_SETITEMW: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      return item && ApplyItem(hWnd, *s, *item) ? TRUE : FALSE;
    }
    case LVM_GETITEMW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || !Valid(*s, item->iItem)) return FALSE;
      FillItem(*s, item->iItem, *item);
      return TRUE;
    }
    case LVM_SETITEMTEXTW: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item || !Valid(*s, index) || item->iSubItem < 0) return FALSE;
      Text(s->rows[static_cast<size_t>(index)], static_cast<size_t>(item->iSubItem)) =
          item->pszText ? item->pszText : u"";
      return TRUE;
    }
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || !Valid(*s, index) || item->iSubItem < 0) return 0;
      const Row& row = s->rows[static_cast<size_t>(index)];
      const size_t c = static_cast<size_t>(item->iSubItem);
      // A negative cchTextMax is raised to 0 first, as the conversion to size_t would turn it into
      // a huge buffer size.
      return CopyText(c < row.texts.size() ? row.texts[c] : std::u16string(), item->pszText,
                      static_cast<size_t>(std::max(item->cchTextMax, 0)));
    }
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item) return FALSE;
      if (index == -1) {
        bool all = true;
        // SetState stands before "&& all", so one refusal makes the result FALSE without keeping
        // the remaining rows from being tried.
        for (int k = 0; k < static_cast<int>(s->rows.size()); ++k)
          all = SetState(hWnd, *s, k, item->state, item->stateMask) && all;
        return all ? TRUE : FALSE;
      }
      return SetState(hWnd, *s, index, item->state, item->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
      return Valid(*s, index) ? (s->rows[static_cast<size_t>(index)].state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETNEXTITEM: return NextItem(*s, index, static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s->rows.begin(), s->rows.end(),
                           [](const Row& row) { return (row.state & LVIS_SELECTED) != 0; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD previous = s->exStyle;
      // A mask of 0 means every bit. With the style at 0x1, mask 0x20 and value 0x20 give 0x21,
      // and the old 0x1 is returned.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      s->exStyle = (s->exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s->exStyle;
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !Valid(*s, index)) return FALSE;
      // The caller's rectangle is input as well as output: top holds the column and left the part
      // wanted, so both are read before it is overwritten.
      const int column = rect->top;
      const int code = rect->left;
      // Column 0 is accepted even when the list has no columns.
      if (column < 0 || column >= std::max(static_cast<int>(s->columns.size()), 1)) return FALSE;
      *rect = (column == 0 && code == LVIR_BOUNDS) ? RowRect(hWnd, *s, index) : CellRect(hWnd, *s, index, column);
      // Rows have no images, so the icon part is an empty strip at the left edge.
      if (code == LVIR_ICON) rect->right = rect->left;
      return TRUE;
    }
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !Valid(*s, index)) return FALSE;
      const int code = rect->left;
      *rect = code == LVIR_LABEL ? CellRect(hWnd, *s, index, 0) : RowRect(hWnd, *s, index);
      if (code == LVIR_ICON) rect->right = rect->left;
      return TRUE;
    }
    case LVM_SUBITEMHITTEST:
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      HitTest(hWnd, *s, *info);
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE: return Valid(*s, index) ? TRUE : FALSE;
    case LVM_GETTOPINDEX: return 0;
    case LVM_GETCOUNTPERPAGE: {
      RECT client{};
      GetClientRect(hWnd, &client);
      // Counts whole rows only: a client height of 100 less a header of 16 leaves 84, and at 16
      // per row that is 5. A client area shorter than the header gives 0.
      return std::max<LRESULT>((client.bottom - HeaderHeight(hWnd)) / RowHeight(hWnd), 0);
    }
    case LVM_GETSELECTIONMARK: return s->mark;
    case LVM_SETSELECTIONMARK: {
      const int previous = s->mark;
      s->mark = static_cast<int>(lParam);
      return previous;
    }
    case LVM_FINDITEMW: {
      const auto* info = reinterpret_cast<const LVFINDINFOW*>(lParam);
      return info ? FindItem(*s, index, *info) : -1;
    }
    case LVM_GETEDITCONTROL: return 0;  // labels are not edited in place by the control itself
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: Click(hWnd, *s, wParam, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: Click(hWnd, *s, wParam, lParam, true); return 0;
    case WM_KEYDOWN: {
      int focused = NextItem(*s, -1, LVNI_FOCUSED);
      // With no focused row, Down goes to row 0 and Up to -2. Other keys also give -2, which Valid
      // rejects, so they change nothing.
      int target = wParam == VK_DOWN ? focused + 1 : wParam == VK_UP ? focused - 1 : -2;
      if (focused < 0 && wParam == VK_DOWN) target = 0;
      if (Valid(*s, target)) {
        for (int k = 0; k < static_cast<int>(s->rows.size()); ++k)
          if (k != target) SetState(hWnd, *s, k, 0, LVIS_SELECTED);
        SetState(hWnd, *s, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      }
      return 0;
    }
    case WM_SETFOCUS: {
      NMHDR hdr{};
      NotifyParent(hWnd, &hdr, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      NMHDR hdr{};
      NotifyParent(hWnd, &hdr, NM_KILLFOCUS);
      return 0;
    }
    default: return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace gm::win
