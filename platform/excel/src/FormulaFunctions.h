// Excel's functions that the formula engine (libixion) lacks or answers otherwise than
// Excel, as far as the formulas of conditional formats reach them: the text searches
// and tests of Excel's own text rules (SEARCH, FIND, RIGHT, TRIM, the IS functions),
// logarithms, and AVERAGE, MAX and MIN (the engine gives 0 for an AVERAGE of no numbers
// where Excel gives #DIV/0!, and no number for MAX and MIN over a range).
#pragma once
#include <gm/xl/Cell.h>

#include <string_view>
#include <vector>

namespace gm::xl {

struct CFunctionArgument {
  std::vector<CCellValue> values;  // a reference's filled cells row by row, or the one value
  bool reference = false;
};

class CFormulaFunctions {
 public:
  virtual ~CFormulaFunctions() = default;
  // True for the functions evaluated here; their fewest and most arguments.
  static bool Handles(std::u16string_view name, size_t& minArgs, size_t& maxArgs);
  // The function's value over its arguments, an error value where Excel gives one.
  static CCellValue Call(std::u16string_view name, const std::vector<CFunctionArgument>& args);
};

}  // namespace gm::xl
