/*
 * Finds the cell on which a search lands next. Each stored cell inside the areas whose content is
 * not empty is tested against a wildcard pattern, and the hits are then compared by a key made of
 * row and column. The nearest hit beyond the After cell wins; without one, the search wraps to the
 * hit at the other end.
 */
#include "RangeFind.h"

#include <tchar.h>

#include <vector>

namespace gm::xl {
namespace {

char16_t Fold(char16_t c, bool matchCase) { return matchCase ? c : towupper16(c); }

}  // namespace

// The pattern has to cover the whole text. "~" takes the next character literally, and at the very
// end it stands for itself.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text, bool matchCase) {
  // Iterative matching with one backtrack point for the last "*".
  size_t p = 0, t = 0, starP = std::u16string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      char16_t c = pattern[p];
      if (c == u'*') {
        starP = p++;
        starT = t;
        continue;
      }
      bool literal = c == u'~' && p + 1 < pattern.size();
      if (literal) c = pattern[p + 1];
      if ((!literal && c == u'?') || Fold(c, matchCase) == Fold(text[t], matchCase)) {
        p += literal ? 2 : 1;
        ++t;
        continue;
      }
    }
    // On a mismatch the last star takes one more character: for "*ab" on "aab" it first takes
    // nothing, then "a".
    if (starP == std::u16string_view::npos) return false;
    p = starP + 1;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

std::optional<CellRef> FindCell(const CWorksheet& sheet, const std::vector<RangeRef>& areas, const CFindOptions& options) {
  std::u16string pattern = options.whole ? options.what : u"*" + options.what + u"*";
  std::vector<CellRef> hits;
  for (const auto& [key, stored] : sheet.Cells()) {
    CellRef cell = CellRef::FromKey(key);
    bool inside = false;
    for (const RangeRef& area : areas) inside = inside || area.Contains(cell);
    if (!inside) continue;
    std::u16string content = options.inFormulas ? sheet.Formula(cell) : sheet.Text(cell);
    if (content.empty()) continue;
    if (WildcardMatch(pattern, content, options.matchCase)) hits.push_back(cell);
  }
  if (hits.empty()) return std::nullopt;
  auto key = [&](CellRef c) {
    // The leading direction fills the upper 32 bits, so by rows C3 follows B3 and A4 comes after
    // both.
    return options.byColumns ? (static_cast<int64_t>(c.col) << 32) | c.row : (static_cast<int64_t>(c.row) << 32) | c.col;
  };
  int64_t after = key(options.after);
  std::optional<CellRef> best, wrap;
  for (CellRef cell : hits) {
    int64_t k = key(cell);
    if (!options.previous) {
      if (k > after && (!best || k < key(*best))) best = cell;
      if (!wrap || k < key(*wrap)) wrap = cell;
    } else {
      if (k < after && (!best || k > key(*best))) best = cell;
      if (!wrap || k > key(*wrap)) wrap = cell;
    }
  }
  return best ? best : wrap;
}

}  // namespace gm::xl
