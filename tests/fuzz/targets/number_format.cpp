// Number format codes applied to values, as a workbook's styles and cells bring them.
// Input: the value as text on the first line ("1234.5", "nan", "-1e19"), the code after it.
#include "FuzzTarget.h"

#include <gm/Utf.h>
#include <gm/xl/NumberFormat.h>

#include <cstdlib>

using gm::xl::CNumberFormat;

// Splits at the first newline only, so a code may hold further newlines, and input without one is
// dropped. Results go unread: a run fails only by crashing or by an exception that escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = gmfuzz::Text(data, size);
  size_t newline = input.find('\n');
  if (newline == std::string::npos) return 0;
  // strtod takes the longest numeric prefix: "12abc" gives 12, text with no number gives 0, and
  // "nan" and "inf" pass through as non-finite values.
  double value = std::strtod(input.substr(0, newline).c_str(), nullptr);
  CNumberFormat format(gm::FromUtf8(input.substr(newline + 1)));
  format.Format(value, false);
  format.Format(value, true);
  format.FormatText(u"text");
  format.IsDate();
  format.IsCurrency();
  CNumberFormat::General(value);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  const char* values[] = {"0", "1234.5678", "-0.25", "45000.75", "1e19", "nan"};
  int n = 0;
  for (uint32_t id = 0; id < 50; ++id) {
    std::u16string_view code = CNumberFormat::BuiltinCode(id);
    // Skipped ids leave n alone, so the six values rotate over the seeds really added.
    if (code.empty()) continue;
    seeds.Add("builtin" + std::to_string(id), std::string(values[n % 6]) + "\n" + gm::ToUtf8(code));
    ++n;
  }
  // The escape in "?\?/" prevents a trigraph, which would turn into a backslash.
  const char* codes[] = {"#,##0.00;[Red]-#,##0.00;\"zero\";\"[\"@\"]\"", "[<100]\"small\";[>=1000]\"big\";0",
                         "[$\xE2\x82\xAC-407] #,##0.00", "dddd, mmmm d, yyyy h:mm:ss.000 AM/PM", "[h]:mm:ss", "# ?\?/16",
                         "0.0E+00", "##0.0E+0", "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"??_);_(@_)", "0%", "000-0000"};
  for (const char* code : codes) {
    // n runs on from the built-in codes, so these names don't start at code0.
    seeds.Add("code" + std::to_string(n), std::string(values[n % 6]) + "\n" + code);
    ++n;
  }
}
