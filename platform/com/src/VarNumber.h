// Numbers as OLE Automation reads and writes them (en-US): shared by the conversions.
#pragma once
#include <oleauto.h>

#include <string>
#include <string_view>

namespace gmcom {

// A number read from text: value = digits x 10^exponent (digits without leading zeros).
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

// Blanks, an optional sign, digits with optional thousands commas, an optional point
// with digits, an optional exponent, blanks. False when the text is anything else.
bool ParseDecimal(std::u16string_view text, DecimalNumber& number);
// value x 10^scale rounded half to even; false when it does not fit in 100 bits.
bool DecimalToInteger(const DecimalNumber& number, int scale, __int128& value);
// False when the magnitude exceeds the range of a double.
bool DecimalToReal(const DecimalNumber& number, double& value);
// Rounds half to even as Automation does; false for NaN or beyond 100 bits.
bool RealToInteger(double real, __int128& value);
// Half-to-even division of a currency value by 10000.
__int128 CurrencyToInteger(LONGLONG currency);

std::u16string FormatInteger(__int128 value);
// "1.5", "0.333333333333333", "1E+20": the shortest form with that many significant digits.
std::u16string FormatReal(double value, int significantDigits);
// Up to four decimals without trailing zeros.
std::u16string FormatCurrency(LONGLONG currency);

// A new BSTR holding the text; E_OUTOFMEMORY when that fails.
HRESULT NewBstr(std::u16string_view text, BSTR* out);

}  // namespace gmcom
