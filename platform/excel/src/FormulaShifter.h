// Moves the references of a formula: the relative ones as Excel fills a shared formula
// from its first cell into the others, and those into cells that an insert or a delete
// moves.
#pragma once
#include <gm/xl/SheetEdits.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace gm::xl {

class CFormulaShifter {
 public:
  virtual ~CFormulaShifter() = default;
  // References that would leave the sheet become #REF!, as in Excel.
  static std::u16string Shift(std::u16string_view formula, int32_t rows, int32_t columns);

  // The formula as it reads after the move; `home` is the name of the formula's own sheet.
  // References into deleted cells become #REF!, as in Excel.
  static std::u16string Move(std::u16string_view formula, std::u16string_view home, const CCellMove& move);
};

}  // namespace gm::xl
