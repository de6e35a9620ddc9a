// Evaluates formulas over a workbook as Excel's Evaluate does, and gives values to
// formula cells that the file left without a cached result (or that a user typed).
// The arithmetic, references, ranges and the functions it knows are libixion's, read
// straight from the workbook model; CFormulaTranslator covers what that engine lacks.
#pragma once
#include <gm/xl/Cell.h>
#include <gm/xl/CellRef.h>

#include <optional>
#include <string>
#include <string_view>

namespace gm::xl {

class CWorksheet;

class CFormulaEngine {
 public:
  struct Outcome {
    CCellValue value;                      // Empty, Double, String, Boolean or Error
    std::optional<std::u16string> reference;  // set when the formula is a reference alone: the range it names
  };

  virtual ~CFormulaEngine() = default;
  // The formula (with or without "=") on the sheet; base is the cell the evaluation
  // stands in (ROW() without a reference gives its row). Never throws: what cannot be
  // evaluated is #NAME? or #VALUE!, as in Excel, with a line on stderr when the cause
  // is the stand-in's engine rather than the formula.
  static Outcome Evaluate(const CWorksheet& sheet, std::u16string_view formula, CellRef base);
  // The value of a cell: the stored one, or for a formula without a cached result the
  // calculated one (as Range.Value2 reports it).
  static CCellValue CellValue(const CWorksheet& sheet, CellRef cell);
  // True for a formula cell without a cached result.
  static bool NeedsCalculation(const CWorksheet& sheet, CellRef cell);
};

}  // namespace gm::xl
