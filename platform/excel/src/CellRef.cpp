/*
 * Turns A1-style text into cells, ranges and lists of ranges, and formats them back into text.
 * Parsing climbs from readers of one column or row to corners, ranges and lists; templates let
 * UTF-16 and 8-bit text share the same rules. Rows and columns count from 1, so 0 is free to mean
 * "absent" between the readers. A reader moves its position only on success, and the callers
 * demand that the whole text is consumed.
 */
#include <gm/xl/CellRef.h>
#include <gm/xl/Constants.h>

namespace gm::xl {
namespace {

template <typename Char>
bool IsLetter(Char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads "$AB" (column) or "$12" (row) at pos; 0 when absent or beyond the limit.
template <typename Char>
int32_t ReadColumn(std::basic_string_view<Char> s, size_t& pos) {
  size_t i = pos;
  if (i < s.size() && s[i] == '$') ++i;
  int32_t col = 0;
  size_t start = i;
  while (i < s.size() && IsLetter(s[i]) && i - start < 3) {
    // Letters are digits from 1 to 26 without a zero, and `| 0x20` folds case: "ab" gives 1, then
    // 1 * 26 + 2 = 28.
    col = col * 26 + ((s[i] | 0x20) - 'a' + 1);
    ++i;
  }
  // A fourth letter fails the read instead of being left for the row reader.
  if (i == start || (i < s.size() && IsLetter(s[i])) || col > kMaxColumns) return 0;
  pos = i;
  return col;
}

template <typename Char>
int32_t ReadRow(std::basic_string_view<Char> s, size_t& pos) {
  size_t i = pos;
  if (i < s.size() && s[i] == '$') ++i;
  int64_t row = 0;
  size_t start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 8) row = row * 10 + (s[i++] - '0');
  // The loop stops after eight digits, so the value cannot overflow; a ninth digit is rejected
  // here, as is row 0.
  if (i == start || (i < s.size() && s[i] >= '0' && s[i] <= '9') || row < 1 || row > kMaxRows) return 0;
  pos = i;
  return static_cast<int32_t>(row);
}

template <typename Char>
std::optional<CellRef> ParseCellT(std::basic_string_view<Char> s) {
  size_t pos = 0;
  int32_t col = ReadColumn(s, pos);
  int32_t row = col ? ReadRow(s, pos) : 0;
  if (!row || pos != s.size()) return std::nullopt;
  return CellRef{row, col};
}

// One side of a range: a cell, a column alone or a row alone.
template <typename Char>
bool ReadCorner(std::basic_string_view<Char> s, size_t& pos, int32_t& row, int32_t& col) {
  size_t at = pos;
  // For "$12" the column reader finds no letter and leaves `at` before the "$", so the row reader
  // still sees it.
  col = ReadColumn(s, at);
  row = ReadRow(s, at);
  if (!col && !row) return false;
  pos = at;
  return true;
}

template <typename Char>
std::optional<RangeRef> ParseRangeT(std::basic_string_view<Char> s) {
  size_t colon = s.find(':');
  if (colon == std::basic_string_view<Char>::npos) {
    auto cell = ParseCellT(s);
    if (!cell) return std::nullopt;
    return RangeRef{*cell, *cell};
  }
  auto left = s.substr(0, colon), right = s.substr(colon + 1);
  size_t lp = 0, rp = 0;
  int32_t r1, c1, r2, c2;
  if (!ReadCorner(left, lp, r1, c1) || !ReadCorner(right, rp, r2, c2) || lp != left.size() || rp != right.size())
    return std::nullopt;
  // Both sides must be of the same kind: cells, whole columns or whole rows.
  if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) return std::nullopt;
  // A missing part widens to the sheet's limits: "B:D" becomes rows 1 to kMaxRows, columns 2 to 4.
  RangeRef range{{r1 ? r1 : 1, c1 ? c1 : 1}, {r2 ? r2 : kMaxRows, c2 ? c2 : kMaxColumns}};
  // Rows and columns are ordered separately, so "A5:C2" becomes A2:C5.
  if (range.first.row > range.last.row) std::swap(range.first.row, range.last.row);
  if (range.first.col > range.last.col) std::swap(range.first.col, range.last.col);
  return range;
}

}  // namespace

std::optional<CellRef> CAddress::ParseCell(std::u16string_view text) { return ParseCellT(text); }
std::optional<CellRef> CAddress::ParseCell(std::string_view text) { return ParseCellT(text); }
std::optional<RangeRef> CAddress::ParseRange(std::u16string_view text) { return ParseRangeT(text); }
std::optional<RangeRef> CAddress::ParseRange(std::string_view text) { return ParseRangeT(text); }

std::optional<std::vector<RangeRef>> CAddress::ParseList(std::u16string_view text, char16_t separator) {
  std::vector<RangeRef> areas;
  bool quoted = false;
  size_t start = 0, bang = std::u16string_view::npos;
  // The extra pass at i == text.size() closes the last area, which has no separator after it.
  // Empty pieces are skipped, so an empty text gives an empty list, while one bad area fails the
  // whole list.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == u'\'') quoted = !quoted;
    if (i < text.size() && !quoted && text[i] == u'!') bang = i;
    if (i < text.size() && (quoted || text[i] != separator)) continue;
    // A quoted sheet name may hold the separator or "!"; the reference follows the last "!".
    size_t from = bang == std::u16string_view::npos ? start : bang + 1;
    std::u16string_view area = text.substr(from, i - from);
    if (!area.empty()) {
      auto range = ParseRange(area);
      if (!range) return std::nullopt;
      areas.push_back(*range);
    }
    start = i + 1;
    bang = std::u16string_view::npos;
  }
  if (quoted) return std::nullopt;
  return areas;
}

std::u16string CAddress::ColumnName(int32_t col) {
  std::u16string name;
  // Taking 1 off before each division matches the zero-free digits: 28 gives "B", then 27 / 26 = 1
  // gives "A" in front, so "AB". Zero or less gives an empty name.
  for (; col > 0; col = (col - 1) / 26) name.insert(name.begin(), static_cast<char16_t>(u'A' + (col - 1) % 26));
  return name;
}

std::u16string CAddress::Format(CellRef cell, bool absolute) {
  std::u16string dollar = absolute ? u"$" : u"";
  std::string row = std::to_string(cell.row);
  return dollar + ColumnName(cell.col) + dollar + std::u16string(row.begin(), row.end());
}

std::u16string CAddress::Format(const RangeRef& range, bool absolute) {
  if (range.first == range.last) return Format(range.first, absolute);
  return Format(range.first, absolute) + u":" + Format(range.last, absolute);
}

}  // namespace gm::xl
