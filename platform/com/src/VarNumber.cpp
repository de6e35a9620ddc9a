// Reading and writing numbers in the en-US form of OLE Automation.
#include "VarNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace gmcom {

namespace {

// Converts between UTF-16 text, integers, doubles and currency values. Text is read in two steps:
// ParseDecimal keeps the digits and a power of ten exactly, then DecimalToInteger or DecimalToReal
// turns them into a binary value, so nothing is rounded while parsing. The functions share no
// state. Where a fraction is dropped on the way to an integer, a tie goes to the even neighbour.
constexpr int kMaxIntegerDigits = 30;  // beyond every target, well inside 127 bits
// Keeps a long run of exponent digits from overflowing: the last step taken is at most 99999 * 10
// + 9 = 999999, and further digits are skipped.
constexpr long kExponentCap = 100000;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// The output is written only once the whole text has matched, so a failure leaves number as it
// was. "-1,234.50e2" gives negative, digits "123450" and exponent 0 (two decimals against e2).
bool ParseDecimal(std::u16string_view text, DecimalNumber& number) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  while (n > i && IsBlank(text[n - 1])) --n;
  DecimalNumber result;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) result.negative = text[i++] == u'-';
  std::string digits;
  long pointShift = 0;
  bool anyDigit = false;
  // Integer part; a comma is accepted only after a digit.
  while (i < n && (IsDigit(text[i]) || (text[i] == u',' && anyDigit))) {
    if (IsDigit(text[i])) {
      digits.push_back(static_cast<char>(text[i]));
      anyDigit = true;
    }
    ++i;
  }
  if (i < n && text[i] == u'.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      digits.push_back(static_cast<char>(text[i]));
      --pointShift;
      anyDigit = true;
      ++i;
    }
  }
  // A lone sign, a lone point or blank text ends here, while "5." and ".5" pass.
  if (!anyDigit) return false;
  long exponent = 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
    if (i >= n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - u'0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return false;
  // Zero is held as an empty digit string, which both converters test for first; they then return
  // 0 whatever the sign.
  size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    result.digits.clear();
    result.exponent = 0;
  } else {
    result.digits = digits.substr(firstNonZero);
    result.exponent = exponent + pointShift;
  }
  number = result;
  return true;
}

bool DecimalToInteger(const DecimalNumber& number, int scale, __int128& value) {
  value = 0;
  if (number.digits.empty()) return true;
  const long exponent = number.exponent + scale;
  const long length = static_cast<long>(number.digits.size());
  // Digits left of the point after scaling. "12.5" with scale 4 has digits "125" and exponent 3,
  // so 6 integer digits and the value 125000.
  const long integerDigits = length + exponent;
  if (integerDigits > kMaxIntegerDigits) return false;
  __int128 magnitude = 0;
  for (long k = 0; k < integerDigits; ++k) {
    int digit = k < length ? number.digits[k] - '0' : 0;
    magnitude = magnitude * 10 + digit;
  }
  // Half to even on the first dropped digit and whatever follows it.
  if (integerDigits >= 0 && integerDigits < length) {
    // "2.5" keeps 2 and drops a lone 5, so the even 2 stays; "3.5" becomes 4 and "2.51" becomes 3.
    // With a negative integerDigits, as for 0.04, the value is below a tenth and stays 0.
    int first = number.digits[integerDigits] - '0';
    bool restNonZero = number.digits.find_first_not_of('0', integerDigits + 1) != std::string::npos;
    if (first > 5 || (first == 5 && (restNonZero || (magnitude & 1)))) ++magnitude;
  }
  value = number.negative ? -magnitude : magnitude;
  return true;
}

bool DecimalToReal(const DecimalNumber& number, double& value) {
  value = 0.0;
  if (number.digits.empty()) return true;
  std::string text = number.digits + "e" + std::to_string(number.exponent);
  double magnitude = 0.0;
  // When the result is out of range from_chars leaves magnitude alone, so the place of the leading
  // digit must tell the two cases apart: 1e400 gives 401 and fails, 1e-400 gives -399 and becomes
  // zero.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error == std::errc::result_out_of_range) {
    // Tiny magnitudes become zero; huge ones do not fit.
    if (number.exponent + static_cast<long>(number.digits.size()) > 0) return false;
    magnitude = 0.0;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return false;
  }
  value = number.negative ? -magnitude : magnitude;
  return true;
}

bool RealToInteger(double real, __int128& value) {
  // NaN needs its own test because it would pass the comparison below; infinity is caught there.
  if (std::isnan(real)) return false;
  double rounded = std::nearbyint(real);  // the default rounding mode: half to even
  if (std::fabs(rounded) >= 0x1p100) return false;
  value = static_cast<__int128>(rounded);
  return true;
}

__int128 CurrencyToInteger(LONGLONG currency) {
  __int128 quotient = currency / 10000;
  __int128 remainder = currency % 10000;
  // Doubling the remainder compares it with one half without fractions. 25000 gives 2 and a tie,
  // so 2 stays; 35000 gives 4, and -35000 gives -4 since the remainder carries the sign.
  __int128 twice = remainder * 2;
  if (twice > 10000 || (twice == 10000 && (quotient & 1))) ++quotient;
  if (twice < -10000 || (twice == -10000 && (quotient & 1))) --quotient;
  return quotient;
}

std::u16string FormatInteger(__int128 value) {
  bool negative = value < 0;
  // Negated as unsigned, because the lowest __int128 has no positive counterpart.
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) text.insert(text.begin(), u'-');
  return text;
}

std::u16string FormatReal(double value, int significantDigits) {
  if (value == 0.0) return u"0";  // also for -0
  char buffer[64];
  // Writes an exponent only for very large or very small values: with 15 digits 123456 stays
  // plain, while 1e15 becomes "1E+15".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                    significantDigits);
  std::u16string text;
  if (error != std::errc()) return text;
  for (const char* p = buffer; p != end; ++p) text.push_back(static_cast<char16_t>(*p == 'e' ? 'E' : *p));
  return text;
}

std::u16string FormatCurrency(LONGLONG currency) {
  bool negative = currency < 0;
  // Same unsigned negation as in FormatInteger, for the lowest LONGLONG.
  unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(currency) : static_cast<unsigned long long>(currency);
  std::u16string text = FormatInteger(static_cast<__int128>(magnitude / 10000));
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (fraction != 0) {
    char digits[8];
    // The leading zeros count: 10050 has the fraction 50, written "0050" and cut to "005", which
    // gives "1.005".
    std::snprintf(digits, sizeof digits, "%04u", fraction);
    std::string decimals(digits);
    decimals.erase(decimals.find_last_not_of('0') + 1);
    text.push_back(u'.');
    for (char c : decimals) text.push_back(static_cast<char16_t>(c));
  }
  // The sign goes on last, since a value such as -0.5 has the whole part 0, which carries none.
  if (negative) text.insert(text.begin(), u'-');
  return text;
}

// The length is passed on, so embedded zeros are kept. The caller owns the string and frees it
// with SysFreeString.
HRESULT NewBstr(std::u16string_view text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace gmcom
