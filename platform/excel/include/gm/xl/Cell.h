// Cell contents: the stored value, rich strings and the value as Excel reports it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gm::xl {

enum class CellType : uint8_t { Empty, Number, String, Boolean, Error };

// One run of differently formatted characters of a string.
struct CTextRun {
  uint32_t start = 0;   // UTF-16 units
  uint32_t length = 0;
  int32_t font = -1;    // the workbook's run font, -1 for the cell's own font
};

struct CRichString {
  std::u16string text;
  std::vector<CTextRun> runs;  // in text order, apart; empty for a plain string
};

// A cell as stored: a value (or a formula's cached result), its format and its formula.
struct CCell {
  CellType type = CellType::Empty;
  uint32_t style = 0;
  double number = 0;     // a number; a Boolean as 0 or 1; an error's code (xlErrDiv0 ...)
  int32_t string = -1;   // the workbook's string
  std::u16string formula;  // without the leading "="; empty without a formula
};

// A value as Excel's Range.Value reports it.
struct CCellValue {
  enum class Type : uint8_t { Empty, Double, Date, Currency, String, Boolean, Error };
  Type type = Type::Empty;
  double number = 0;  // Double; Date as an OLE date; Currency; Boolean 0 or 1; Error code
  std::u16string text;
  bool operator==(const CCellValue&) const = default;
};

// Error values: "#DIV/0!" and xlErrDiv0 (2007) and the others; 0 or empty when unknown.
int32_t ErrorCodeOf(std::u16string_view text);
std::u16string ErrorTextOf(int32_t code);

}  // namespace gm::xl
