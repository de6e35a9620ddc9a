// Reads an Excel formula and writes it in the form the formula engine (libixion) reads,
// standing in for what that engine lacks: Excel's precedence and number forms, TRUE and
// FALSE, the logical functions, MOD, ABS, ROW, COLUMN, ISBLANK, comparisons with "",
// defined names, and through CFormulaFunctions the functions it lacks or gets wrong. It
// also says which type Excel gives the result, since the engine
// reports comparisons and logical values as the numbers 1 and 0.
#pragma once
#include <gm/xl/Cell.h>
#include <gm/xl/CellRef.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::xl {

class CFormulaTranslator {
 public:
  // What Excel's result is, as far as the formula's form tells it.
  enum class Result : uint8_t {
    Value,      // whatever the engine gives
    Boolean,    // 1 and 0 of the engine are TRUE and FALSE
    Reference,  // the formula is a reference alone: Evaluate gives the range
  };
  struct Translation {
    std::string text;         // for the engine, UTF-8; empty when the formula cannot be read
    Result result = Result::Value;
    std::u16string reference;  // the reference of a Reference result, as written
    int32_t error = 0;         // Excel's error code when the formula is an error value or cannot be read
    std::string why;           // what could not be read, for the trace
    // The formula calls a function whose result depends on a range's shape, its empty
    // cells included (MMULT, ROWS...): ranges must reach the engine whole, not cut to
    // the cells a sheet uses.
    bool wholeRanges = false;
  };
  // The formula of a defined name visible from the sheet, without "="; false for none.
  using NameLookup = std::function<bool(std::u16string_view name, std::u16string& formula)>;
  // The values of an operand in the engine's text: a reference's filled cells row by row,
  // or the one value of anything else (result tells how to read the engine's 1 and 0).
  using ValuesOf = std::function<std::vector<CCellValue>(const std::string& text, bool reference, Result result)>;

  virtual ~CFormulaTranslator() = default;
  // The formula with or without its "="; base is the cell that ROW() and COLUMN() stand for.
  // With values, the functions the engine lacks (CFormulaFunctions) are evaluated here
  // and reach the engine as their results.
  static Translation Translate(std::u16string_view formula, CellRef base, const NameLookup& names,
                               const ValuesOf& values = nullptr);
};

}  // namespace gm::xl
