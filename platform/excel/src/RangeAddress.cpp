/*
 * Turns cell areas into address text, in A1 or R1C1 form as the style asks, and takes address text
 * apart again. FormatAreas joins the areas with commas, each built by FormatArea from row and
 * column parts, and SheetPrefix gives the book and sheet name that go in front. In the other
 * direction SplitSheet cuts off the sheet name, and ParseA1List reads a list in A1 form into
 * areas.
 */
#include "RangeAddress.h"

#include <gm/CompilerWarnings.h>
#include <gm/xl/Constants.h>

#include <algorithm>

namespace gm::xl {
namespace {

std::u16string Number(int64_t n) {
  std::u16string text;
  bool negative = n < 0;
  uint64_t u = negative ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + u % 10));
    u /= 10;
  } while (u);
  if (negative) text.insert(text.begin(), u'-');
  return text;
}

// In R1C1 form a relative row is an offset from style.relativeTo: row 5 seen from row 3 is "R[2]",
// and row 3 itself is plain "R".
std::u16string RowPart(int32_t row, const CAddressStyle& style) {
  if (style.r1c1) {
    if (style.rowAbsolute) return u"R" + Number(row);
    int32_t offset = row - style.relativeTo.row;
    return offset ? u"R[" + Number(offset) + u"]" : u"R";
  }
  GM_BEGIN_GCC12_STRING_CONCAT
  return (style.rowAbsolute ? u"$" : u"") + Number(row);
  GM_END_GCC12_STRING_CONCAT
}

std::u16string ColumnPart(int32_t col, const CAddressStyle& style) {
  if (style.r1c1) {
    if (style.columnAbsolute) return u"C" + Number(col);
    int32_t offset = col - style.relativeTo.col;
    return offset ? u"C[" + Number(offset) + u"]" : u"C";
  }
  GM_BEGIN_GCC12_STRING_CONCAT
  return (style.columnAbsolute ? u"$" : u"") + CAddress::ColumnName(col);
  GM_END_GCC12_STRING_CONCAT
}

std::u16string CellPart(CellRef cell, const CAddressStyle& style) {
  return style.r1c1 ? RowPart(cell.row, style) + ColumnPart(cell.col, style)
                    : ColumnPart(cell.col, style) + RowPart(cell.row, style);
}

// Characters above 0x7F all count as name characters, so accented letters alone do not call for
// quotes.
bool IsNamePart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' || c > 0x7F;
}

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::u16string FormatArea(const RangeRef& area, const CAddressStyle& style) {
  bool wholeColumns = area.first.row == 1 && area.last.row == kMaxRows;
  bool wholeRows = area.first.col == 1 && area.last.col == kMaxColumns;
  // Whole rows are tested first, so the entire sheet is written as rows. A1 form repeats a single
  // row, as in "$3:$3", where R1C1 form writes just "R3".
  if (wholeRows) {
    std::u16string first = RowPart(area.first.row, style);
    if (style.r1c1 && area.first.row == area.last.row) return first;
    return first + u":" + RowPart(area.last.row, style);
  }
  if (wholeColumns) {
    std::u16string first = ColumnPart(area.first.col, style);
    if (style.r1c1 && area.first.col == area.last.col) return first;
    return first + u":" + ColumnPart(area.last.col, style);
  }
  std::u16string text = CellPart(area.first, style);
  GM_BEGIN_GCC12_STRING_CONCAT
  if (!(area.first == area.last)) text += u":" + CellPart(area.last, style);
  GM_END_GCC12_STRING_CONCAT
  return text;
}

std::u16string FormatAreas(const std::vector<RangeRef>& areas, const CAddressStyle& style) {
  std::u16string text;
  GM_BEGIN_GCC12_STRING_CONCAT
  for (const RangeRef& area : areas) text += (text.empty() ? u"" : u",") + FormatArea(area, style);
  GM_END_GCC12_STRING_CONCAT
  return text;
}

bool NeedsQuotes(std::u16string_view sheet) {
  if (sheet.empty() || (sheet[0] >= u'0' && sheet[0] <= u'9')) return true;
  if (!std::all_of(sheet.begin(), sheet.end(), IsNamePart)) return true;
  // A name that reads as a cell ("A1", "R1C1") is quoted too.
  return CAddress::ParseCell(sheet).has_value();
}

// Quotes enclose book and sheet together, and quotes inside are doubled: sheet "Bob's" gives
// "'Bob''s'!", and sheet "Data" in the external book "My Book.xlsx" gives "'[My Book.xlsx]Data'!"
// because of the space.
std::u16string SheetPrefix(std::u16string_view book, std::u16string_view sheet, bool external) {
  GM_BEGIN_GCC12_STRING_CONCAT
  std::u16string name = external ? u"[" + std::u16string(book) + u"]" + std::u16string(sheet) : std::u16string(sheet);
  GM_END_GCC12_STRING_CONCAT
  if (!NeedsQuotes(sheet) && !(external && !std::all_of(book.begin(), book.end(), IsNamePart))) return name + u"!";
  std::u16string quoted = u"'";
  for (char16_t c : name) quoted += c == u'\'' ? std::u16string(u"''") : std::u16string(1, c);
  return quoted + u"'!";
}

// Unquoted text without "!" succeeds with an empty sheet and all of it in rest. In a quoted name a
// doubled quote stands for one, so "'Bob''s'!A1" splits into "Bob's" and "A1"; the closing quote
// must be followed at once by "!". After false, sheet may hold part of a name.
bool SplitSheet(std::u16string_view text, std::u16string& sheet, std::u16string_view& rest) {
  sheet.clear();
  rest = text;
  if (!text.empty() && text[0] == u'\'') {
    size_t i = 1;
    for (; i < text.size(); ++i) {
      if (text[i] != u'\'') {
        sheet += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == u'\'') {
        sheet += u'\'';
        ++i;
      } else {
        break;
      }
    }
    if (i + 1 >= text.size() || text[i] != u'\'' || text[i + 1] != u'!') return false;
    rest = text.substr(i + 2);
    return true;
  }
  size_t bang = text.find(u'!');
  if (bang == std::u16string_view::npos) return true;
  sheet = std::u16string(text.substr(0, bang));
  rest = text.substr(bang + 1);
  return !sheet.empty();
}

// Stops at the first item that does not parse; areas then still holds the ranges before it.
bool ParseA1List(std::u16string_view text, std::vector<RangeRef>& areas) {
  areas.clear();
  size_t start = 0;
  while (true) {
    size_t comma = text.find(u',', start);
    std::u16string_view part = Trim(text.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start));
    std::optional<RangeRef> range = CAddress::ParseRange(part);
    if (!range) return false;
    // Corners may come in any order: row 5, column 3 and row 2, column 1 become first (2, 1) and
    // last (5, 3).
    RangeRef r{{std::min(range->first.row, range->last.row), std::min(range->first.col, range->last.col)},
               {std::max(range->first.row, range->last.row), std::max(range->first.col, range->last.col)}};
    areas.push_back(r);
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  return !areas.empty();
}

}  // namespace gm::xl
