#include "FormulaShifter.h"

#include <gm/CompilerWarnings.h>
#include <gm/xl/CellRef.h>
#include <gm/xl/Constants.h>

namespace gm::xl {
namespace {

bool IsWordChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'$' || c == u'_' ||
         c == u'.' || c > 0x7F;
}

// A token split into its column and row parts: "$B$3", "B", "$3"; absent parts are 0.
struct Reference {
  bool colAbsolute = false, rowAbsolute = false;
  int32_t col = 0, row = 0;
};

bool ParseReference(std::u16string_view token, Reference& ref) {
  size_t i = 0;
  if (i < token.size() && token[i] == u'$') {
    ref.colAbsolute = true;
    ++i;
  }
  size_t start = i;
  int32_t col = 0;
  while (i < token.size() && i - start < 3 && ((token[i] | 0x20) >= u'a' && (token[i] | 0x20) <= u'z'))
    col = col * 26 + ((token[i++] | 0x20) - u'a' + 1);
  if (i == start) {
    ref.colAbsolute = false;
    i = 0;
    col = 0;
  }
  if (i < token.size() && token[i] == u'$') {
    ref.rowAbsolute = true;
    ++i;
  }
  size_t digits = i;
  int64_t row = 0;
  while (i < token.size() && token[i] >= u'0' && token[i] <= u'9' && i - digits < 8) row = row * 10 + (token[i++] - u'0');
  if (i != token.size() || (col == 0 && row == 0) || col > kMaxColumns || row > kMaxRows) return false;
  if (i == digits && ref.rowAbsolute) return false;
  ref.col = col;
  ref.row = static_cast<int32_t>(row);
  return true;
}

// The moved token, or nothing when it leaves the sheet.
bool Moved(const Reference& ref, int32_t rows, int32_t columns, std::u16string& out) {
  Reference moved = ref;
  if (moved.col && !moved.colAbsolute) moved.col += columns;
  if (moved.row && !moved.rowAbsolute) moved.row += rows;
  if ((ref.col && (moved.col < 1 || moved.col > kMaxColumns)) || (ref.row && (moved.row < 1 || moved.row > kMaxRows)))
    return false;
  out.clear();
  GM_BEGIN_GCC12_STRING_CONCAT
  if (moved.col) out += (moved.colAbsolute ? u"$" : u"") + CAddress::ColumnName(moved.col);
  GM_END_GCC12_STRING_CONCAT
  if (moved.row) {
    std::string digits = std::to_string(moved.row);
    GM_BEGIN_GCC12_STRING_CONCAT
    out += (moved.rowAbsolute ? u"$" : u"") + std::u16string(digits.begin(), digits.end());
    GM_END_GCC12_STRING_CONCAT
  }
  return true;
}

}  // namespace

std::u16string CFormulaShifter::Shift(std::u16string_view formula, int32_t rows, int32_t columns) {
  std::u16string out;
  size_t i = 0;
  while (i < formula.size()) {
    char16_t c = formula[i];
    if (c == u'"' || c == u'\'' || c == u'[') {
      // Strings, quoted sheet names and bracketed parts pass unchanged.
      char16_t close = c == u'[' ? u']' : c;
      size_t end = i + 1;
      while (end < formula.size()) {
        if (formula[end] == close) {
          if (close != u']' && end + 1 < formula.size() && formula[end + 1] == close) {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      end = std::min(end + 1, formula.size());
      out += formula.substr(i, end - i);
      i = end;
      continue;
    }
    if (!IsWordChar(c)) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < formula.size() && IsWordChar(formula[end])) ++end;
    std::u16string_view token = formula.substr(i, end - i);
    char16_t next = end < formula.size() ? formula[end] : 0;
    char16_t previous = i > 0 ? formula[i - 1] : 0;
    Reference ref;
    // Function names and sheet names are not references; a lone column or row is one only
    // beside ":" (A:C, 3:9).
    bool isReference = next != u'(' && next != u'!' && (token[0] < u'0' || token[0] > u'9' || previous == u':' || next == u':') &&
                       ParseReference(token, ref) && ((ref.col && ref.row) || next == u':' || previous == u':');
    std::u16string moved;
    if (!isReference)
      out += token;
    else if (Moved(ref, rows, columns, moved))
      out += moved;
    else
      out += u"#REF!";
    i = end;
  }
  return out;
}

}  // namespace gm::xl
