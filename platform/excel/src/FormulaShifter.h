// Moves the relative references of a formula, as Excel fills a shared formula from its
// first cell into the others.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace gm::xl {

class CFormulaShifter {
 public:
  virtual ~CFormulaShifter() = default;
  // References that would leave the sheet become #REF!, as in Excel.
  static std::u16string Shift(std::u16string_view formula, int32_t rows, int32_t columns);
};

}  // namespace gm::xl
