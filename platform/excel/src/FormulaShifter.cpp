#include "FormulaShifter.h"

#include <gm/CompilerWarnings.h>
#include <gm/xl/CellRef.h>
#include <gm/xl/Constants.h>
#include <tchar.h>

#include <algorithm>
#include <optional>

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

std::u16string Text(const Reference& ref) {
  std::u16string out;
  GM_BEGIN_GCC12_STRING_CONCAT
  if (ref.col) out += (ref.colAbsolute ? u"$" : u"") + CAddress::ColumnName(ref.col);
  GM_END_GCC12_STRING_CONCAT
  if (ref.row) {
    std::string digits = std::to_string(ref.row);
    GM_BEGIN_GCC12_STRING_CONCAT
    out += (ref.rowAbsolute ? u"$" : u"") + std::u16string(digits.begin(), digits.end());
    GM_END_GCC12_STRING_CONCAT
  }
  return out;
}

// Where a reference stands: alone, or as the first or last corner of a range.
enum class Role { Single, First, Last };

// Calls edit for every cell, column or row reference of the formula with the sheet
// name that qualifies it (empty for none); edit changes the reference or returns false
// for #REF!. Strings, function names and bracketed parts pass unchanged.
template <class Edit>
std::u16string Rewrite(std::u16string_view formula, Edit edit) {
  std::u16string out;
  std::u16string qualifier;  // the sheet named before the current reference, if any
  size_t firstAt = std::u16string::npos;  // where the first corner of the current range begins
  size_t i = 0;
  while (i < formula.size()) {
    char16_t c = formula[i];
    if (c == u'"' || c == u'\'' || c == u'[') {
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
      if (c == u'\'' && end < formula.size() && formula[end] == u'!') {
        std::u16string name(formula.substr(i + 1, end - i - 2));
        for (size_t q = name.find(u"''"); q != std::u16string::npos; q = name.find(u"''", q + 1)) name.erase(q, 1);
        qualifier = name;
      } else if (c != u'[') {
        qualifier.clear();
      }
      i = end;
      continue;
    }
    if (!IsWordChar(c)) {
      out += c;
      if (c != u'!' && c != u':') qualifier.clear();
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
    if (next == u'!') qualifier = std::u16string(token);
    if (!isReference) {
      out += token;
    } else {
      Role role = previous == u':' ? Role::Last : next == u':' ? Role::First : Role::Single;
      if (role == Role::First) firstAt = out.size();
      if (edit(qualifier, ref, role)) {
        out += Text(ref);
      } else {
        // A range that loses a corner is lost as a whole.
        if (role == Role::Last && firstAt <= out.size()) out.resize(firstAt);
        out += u"#REF!";
      }
    }
    i = end;
  }
  return out;
}

}  // namespace

std::u16string CFormulaShifter::Shift(std::u16string_view formula, int32_t rows, int32_t columns) {
  return Rewrite(formula, [&](const std::u16string&, Reference& ref, Role) {
    Reference moved = ref;
    if (moved.col && !moved.colAbsolute) moved.col += columns;
    if (moved.row && !moved.rowAbsolute) moved.row += rows;
    if ((ref.col && (moved.col < 1 || moved.col > kMaxColumns)) || (ref.row && (moved.row < 1 || moved.row > kMaxRows)))
      return false;
    ref = moved;
    return true;
  });
}

std::u16string CFormulaShifter::Move(std::u16string_view formula, std::u16string_view home, const CCellMove& move) {
  int32_t firstCorner = 0;  // the moved first corner of the range being read; 0 for none
  return Rewrite(formula, [&](const std::u16string& qualifier, Reference& ref, Role role) {
    const std::u16string& sheet = qualifier.empty() ? std::u16string(home) : qualifier;
    if (_wcsicmp(sheet.c_str(), move.sheet.c_str()) != 0) return true;
    // The coordinate that moves, and whether the other one lies in the moving band (a
    // whole row or column reference lies in every band).
    int32_t& at = move.rows ? ref.row : ref.col;
    int32_t other = move.rows ? ref.col : ref.row;
    int32_t bandFirst = move.rows ? move.band.first.col : move.band.first.row;
    int32_t bandLast = move.rows ? move.band.last.col : move.band.last.row;
    if (role != Role::Last) firstCorner = 0;
    if (at == 0 || (other != 0 && (other < bandFirst || other > bandLast))) return true;
    int32_t limit = move.rows ? kMaxRows : kMaxColumns;
    if (move.by >= 0) {
      if (at >= move.from) at += move.by;
      return at <= limit;
    }
    int32_t lastDeleted = move.from - move.by - 1;
    if (at > lastDeleted) {
      at += move.by;
    } else if (at >= move.from) {
      if (role == Role::Single) return false;
      // A range keeps what is left of it: its first corner takes the cell that moves up
      // into the gap, its last the cell before the gap.
      at = role == Role::First ? move.from : move.from - 1;
      if (at < 1) return false;
    }
    if (role == Role::First) firstCorner = at;
    if (role == Role::Last && firstCorner && at < firstCorner) return false;
    return true;
  });
}

}  // namespace gm::xl
