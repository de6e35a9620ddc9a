// A number format code compiled once and applied as Excel shows values in cells:
// General, fixed decimals, thousands, percent, scientific, fractions, dates and times,
// text, literals, up to four sections and conditions. Colours are ignored.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gm::xl {

class CNumberFormat {
 public:
  explicit CNumberFormat(std::u16string_view code);
  ~CNumberFormat();
  CNumberFormat(const CNumberFormat&) = delete;
  CNumberFormat& operator=(const CNumberFormat&) = delete;

  // The built-in format of an id as Excel shows it in the en-US locale; empty when the
  // id is not a built-in one.
  static std::u16string_view BuiltinCode(uint32_t id);
  // Excel's General format in a standard-width column: at most 11 characters.
  static std::u16string General(double value);

  std::u16string Format(double value, bool date1904 = false) const;
  std::u16string FormatText(std::u16string_view text) const;
  // A date or time format: the cell's value is a date.
  bool IsDate() const;
  // A format with a currency symbol: the cell's value is a currency.
  bool IsCurrency() const;
  const std::u16string& Code() const { return m_code; }

  struct Section;

 private:
  std::u16string m_code;
  std::vector<std::unique_ptr<Section>> m_sections;
};

}  // namespace gm::xl
