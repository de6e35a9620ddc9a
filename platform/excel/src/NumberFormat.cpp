/*
 * Turns a spreadsheet number format code into text for numbers, dates and strings. The constructor
 * cuts the code into at most four sections at its semicolons; each is scanned into tokens, given
 * one kind, and, if it is a plain number section, has its placeholders laid out in advance.
 * Formatting then picks a section by the value's sign or by the sections' conditions and hands the
 * magnitude to the routine for that kind, while the minus sign is added outside it. The numeric
 * routines share one decimal rounding step, so they round alike. Formatting reads the parsed
 * sections without changing them, so one object can format many values in any order.
 */
#include <gm/xl/NumberFormat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

namespace gm::xl {

namespace {

// The scanner emits Month for each run of "m"; Minute and SubSecond appear only in the second pass
// over a date section, once the neighbouring tokens are known.
enum class Kind : uint8_t {
  Literal, Digit, Point, Comma, Percent, Exponent, Slash, At, General,
  Year, Month, Day, Hour, Minute, Second, SubSecond, AmPm, Elapsed
};

// Tokens are built with positional braces as {kind, ch, count, text}, so reordering the fields
// would silently change what each parser line stores.
struct Token {
  Kind kind;
  char16_t ch = 0;  // digit placeholder; date letter; 'A' / 'a' for AM/PM
  int count = 0;    // letters of a date part; digits of a fixed denominator; short AM/PM (1)
  std::u16string text;
};

// ParseSection settles the kind once, testing Date, then General, Text, Scientific and Fraction;
// Number is what remains. Format switches on it to pick the routine.
enum class SectionKind : uint8_t { Number, Scientific, Fraction, Date, Text, General };

// Folds ASCII letters only; other characters come back unchanged, so accented letters compare
// exactly.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Needs i <= s.size(): the subtraction is unsigned and would wrap for a larger index.
bool StartsWithNoCase(std::u16string_view s, size_t i, std::u16string_view word) {
  if (s.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (Lower(s[i + k]) != Lower(word[k])) return false;
  return true;
}

bool IsCurrencySymbol(char16_t c) {
  return c == u'$' || c == u'\u20AC' || c == u'\u00A3' || c == u'\u00A5' || c == u'\u20A9' || c == u'\u00A4' ||
         c == u'\uFFE5' || c == u'\uFFE1';
}

// Widens char by char, which is right only for ASCII, such as the digits, points and signs that
// the number conversions here produce.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The digits of a non-negative value rounded half up at `decimals` places, taken from its
// 15 significant digits as Excel rounds (2.675 shows as 2.68 with two decimals).
void DecimalDigits(double value, int decimals, std::string& integer, std::string& fraction) {
  // The zero result is set up first, so that the early returns for zero, negative, non-finite and
  // vanishingly small values leave valid text with the requested number of decimals.
  integer = "0";
  fraction.assign(static_cast<size_t>(std::max(decimals, 0)), '0');
  if (!(value > 0) || !std::isfinite(value)) return;
  char buf[40];
  // One digit plus 14 decimals makes the 15 significant digits. The double nearest 2.675 lies
  // slightly below it, yet prints here as 2.67500000000000e+00, so the later half-up test sees a
  // true 5.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  int exponent = 0;
  const char* power = buf + e + 1;
  if (*power == '+') ++power;  // from_chars takes no plus sign
  std::from_chars(power, res.ptr, exponent);
  // The significant digits, with room in front for a carry.
  char significant[24];
  char* digits = significant + 1;
  int count = 0;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits[count++] = text[i];
  // Zero or negative for values below one: 0.05 has exponent -2, so pointAt is -1, meaning one
  // zero stands between the point and the first digit.
  int pointAt = exponent + 1;  // digits before the decimal point
  // The number of significant digits that survive rounding. For 2.675 with two decimals it is 1 +
  // 2 = 3; digits[3] is '5', so 267 becomes 268.
  const int keep = pointAt + decimals;
  // Below zero, even the first digit lies more than one place past the last decimal shown, so it
  // cannot round up: 0.004 with one decimal stays 0.0. At exactly zero it still can: 0.06 with one
  // decimal becomes 0.1.
  if (keep < 0) return;
  if (keep < count) {
    const bool up = digits[keep] >= '5';
    count = keep;
    if (up) {
      int i = keep - 1;
      // A carry runs left through nines, turning each to zero, until a smaller digit absorbs it or
      // the digits run out.
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        *--digits = '1';
        // The new leading 1 lengthens the number, so the digit count and the point move together:
        // 9.99 with one decimal goes from 99 to 100 with pointAt 2, giving 10.0.
        ++count;
        ++pointAt;
      }
    }
  }
  // Places beyond the significant digits are zeros.
  auto digitAt = [&](int k) { return k < count ? digits[k] : '0'; };
  // With pointAt above zero the digits are split at the point. Otherwise the integer stays "0" and
  // the digits land behind -pointAt zeros: 0.05 with two decimals keeps one digit and writes it at
  // index 1, giving "05".
  if (pointAt > 0) {
    int first = 0;
    while (first < pointAt - 1 && digitAt(first) == '0') ++first;
    integer.clear();
    for (int k = first; k < pointAt; ++k) integer.push_back(digitAt(k));
    fraction.clear();
    for (int k = pointAt; k < pointAt + decimals; ++k) fraction.push_back(digitAt(k));
  } else {
    // -pointAt zeros after the point, then the digits.
    for (int k = -pointAt; k < decimals; ++k) fraction[static_cast<size_t>(k)] = digitAt(k + pointAt);
  }
}

// Reads the exponent after rounding to 15 digits, the same as DecimalDigits does, so both agree
// near a power of ten: 999.9999999999999 counts as 1e3 and gives 3. Callers pass positive finite
// values; atoi accepts the plus sign.
int DecimalExponent(double value) {
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string text(buf, res.ptr);
  return std::atoi(text.c_str() + text.find('e') + 1);
}

// Dates: serial days since the workbook's epoch to year, month, day and weekday.
struct Civil {
  // CivilFromDays leaves weekday at 0; DateOfSerial fills it in from the serial.
  int year, month, day, weekday;  // weekday 0 = Sunday
};

// Works on years that begin in March, so the leap day falls at the end of a year and the month
// lengths before it follow a fixed pattern. Day 0 gives 1 January 1970.
Civil CivilFromDays(long long z) {  // days since 1970-01-01
  // Moves the origin to 1 March of year 0, the start of a 400-year cycle of 146097 days.
  z += 719468;
  // Division truncates toward zero, so negative days are shifted first to round down and keep doe
  // within 0 to 146096.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  // Takes out the leap days gathered so far before dividing by 365, so the last day of a leap year
  // does not spill into the next year.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Five months from March span 153 days, which lets integer arithmetic find the month; mp 0 is
  // March and 11 is February.
  long long mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the following calendar
  // year.
  return {static_cast<int>(y + (m <= 2)), m, d, 0};
}

// Excel's 1900 system counts a 29 February 1900 that never was (serial 60) and shows
// serial 0 as 0 January 1900; the 1904 system counts from 1 January 1904.
Civil DateOfSerial(long long serial, bool date1904) {
  Civil c{};
  if (date1904) {
    c = CivilFromDays(serial - 24107);  // 1904-01-01 is 24107 days before 1970-01-01
    // 1462 is the 1900-system serial of 1 January 1904, so the weekday rule below applies
    // unchanged: serial 0 gives 1468 % 7 = 5, a Friday.
    c.weekday = static_cast<int>((serial + 1462 + 6) % 7);
    return c;
  }
  // Serials 0 and 60 have no real calendar day and are written out. Below 60 one day is added
  // because the phantom leap day is not yet counted: serial 1 becomes day -25567, 1 January 1900,
  // and serial 61 becomes 1 March.
  if (serial == 0) c = {1900, 1, 0, 0};
  else if (serial == 60) c = {1900, 2, 29, 0};
  else c = CivilFromDays(serial - 25569 + (serial < 60 ? 1 : 0));
  // Counts straight through the phantom day, so serial 1 is a Sunday although the real date was a
  // Monday; from serial 61, a Thursday, it agrees with the calendar.
  c.weekday = static_cast<int>((serial + 6) % 7);
  return c;
}

// Indexed by month - 1, which needs a month of 1 to 12; DateOfSerial gives one even for serials 0
// and 60.
const char16_t* const kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                   u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// The width is a minimum and longer values are not cut: 7 at width 2 gives "07", 123 stays "123".
// Values must be non-negative, as a minus sign would end up behind the zeros.
std::u16string Padded(long long value, int width) {
  std::u16string s = Ascii(std::to_string(value));
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), u'0');
  return s;
}

}  // namespace

// The parsed form of one section. ParseSection and its helpers fill it, and the const Format
// methods only read it.
struct CNumberFormat::Section {
  std::vector<Token> tokens;
  SectionKind kind = SectionKind::Number;
  // The operator and operand mean something only when this is set.
  bool hasCondition = false;
  std::u16string op;
  double operand = 0;
  // Set by a currency sign that is bare, escaped or quoted, and by any non-empty [$...] symbol;
  // IsCurrency reads it.
  bool currency = false;
  // Held per section because the AM/PM mark usually follows the hour: in "h:mm AM/PM" the hour is
  // written before the mark is reached.
  bool twelveHour = false;
  // The most decimals any seconds part of the section asks for; FormatDate rounds the whole time
  // to this precision.
  int subSecondDigits = 0;
  // A number section's placeholders, worked out once when it is parsed.
  std::vector<char16_t> integerPlaces, decimalPlaces;
  bool thousands = false;
  // Counts of "%" signs, each multiplying by 100, and of scaling commas, each dividing by 1000.
  int percent = 0, scale = 0;

  // Compares the signed value, not its magnitude, so "[<-5]" can match. The plain "=" reaches the
  // final equality test.
  bool Matches(double v) const {
    if (op == u"<") return v < operand;
    if (op == u"<=") return v <= operand;
    if (op == u">") return v > operand;
    if (op == u">=") return v >= operand;
    if (op == u"<>") return v != operand;
    return v == operand;
  }
  // The number, scientific and fraction routines expect a non-negative value; Format puts the
  // minus sign in front of their result.
  std::u16string FormatNumber(double value) const;
  std::u16string FormatScientific(double value) const;
  std::u16string FormatFraction(double value) const;
  std::u16string FormatDate(double value, bool date1904) const;
  std::u16string FormatText(std::u16string_view text) const;
};

namespace {

// Takes the text between the brackets and adds a symbol, an elapsed-time token or a condition to
// the section; anything else is dropped.
void ParseBracket(std::u16string_view content, CNumberFormat::Section& section) {
  if (content.empty()) return;
  if (content[0] == u'$') {
    // [$symbol-locale]: the symbol is shown; the locale alone shows nothing.
    size_t dash = content.find(u'-');
    // In "[$€-407]" the dash is at index 2, so one character, "€", is taken; in "[$-409]" the
    // length is 0 and nothing is added.
    std::u16string_view symbol = content.substr(1, dash == std::u16string_view::npos ? std::u16string_view::npos : dash - 1);
    if (!symbol.empty()) {
      section.tokens.push_back({Kind::Literal, 0, 0, std::u16string(symbol)});
      section.currency = true;
    }
    return;
  }
  char16_t first = Lower(content[0]);
  // Requiring the same letter throughout separates "[hh]" from tags that merely begin alike, such
  // as "[Magenta]".
  if ((first == u'h' || first == u'm' || first == u's') &&
      std::all_of(content.begin(), content.end(), [&](char16_t c) { return Lower(c) == first; })) {
    section.tokens.push_back({Kind::Elapsed, first, static_cast<int>(content.size()), {}});
    return;
  }
  if (first == u'<' || first == u'>' || first == u'=') {
    // Two characters for "<=", ">=" and "<>", otherwise one: "[>=100]" gives the operator ">=" and
    // the operand 100.
    size_t opLength = (content.size() > 1 && (content[1] == u'=' || content[1] == u'>')) ? 2 : 1;
    std::string number;
    for (char16_t c : content.substr(opLength))
      if (c < 0x80) number.push_back(static_cast<char>(c));
    double operand = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), operand);
    // A condition whose number cannot be read is ignored, leaving the section unconditional.
    if (res.ec == std::errc()) {
      section.hasCondition = true;
      section.op = std::u16string(content.substr(0, opLength));
      section.operand = operand;
    }
  }
  // Colours and other tags do not change the text.
}

// Runs only for sections of kind Number, after the kind is settled; the scientific and fraction
// routines sort their own placeholders.
void LayNumber(CNumberFormat::Section& section) {
  // Integer placeholders are those before the point; a comma between two of them groups
  // thousands, commas after the last one divide by a thousand each.
  const std::vector<Token>& tokens = section.tokens;
  bool afterPoint = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == Kind::Point && !afterPoint) afterPoint = true;
    else if (t.kind == Kind::Digit) (afterPoint ? section.decimalPlaces : section.integerPlaces).push_back(t.ch);
    else if (t.kind == Kind::Percent) ++section.percent;
    else if (t.kind == Kind::Comma) {
      bool digitBefore = std::any_of(tokens.begin(), tokens.begin() + static_cast<long>(i), [](const Token& p) { return p.kind == Kind::Digit; });
      // Looks past a run of commas, so each comma of the run is judged by what follows the whole
      // run.
      auto rest = std::find_if(tokens.begin() + static_cast<long>(i) + 1, tokens.end(),
                               [](const Token& n) { return n.kind != Kind::Comma; });
      bool digitAfter = rest != tokens.end() && rest->kind == Kind::Digit;
      // In "#,##0,," the first comma has digits on both sides and turns on grouping; the last two
      // have none after them and set scale to 2, so 12345678 shows as "12". A comma before any
      // digit has no effect.
      if (digitBefore && digitAfter && !afterPoint) section.thousands = true;
      else if (digitBefore) ++section.scale;
    }
  }
}

// Works in two passes: the loop turns characters into tokens without regard to context, then the
// kind is chosen from the tokens present, and date sections are rewritten where a token depends on
// its neighbours.
std::unique_ptr<CNumberFormat::Section> ParseSection(std::u16string_view s) {
  auto section = std::make_unique<CNumberFormat::Section>();
  auto& tokens = section->tokens;
  // Text next to an existing literal is appended to it, so a run of plain characters stays one
  // token.
  auto literal = [&](std::u16string text) {
    if (!tokens.empty() && tokens.back().kind == Kind::Literal)
      tokens.back().text += text;
    else
      tokens.push_back({Kind::Literal, 0, 0, std::move(text)});
  };
  // Each branch moves i itself. An escape or an unclosed bracket at the end can leave i one past
  // the size, which the comparison still stops.
  for (size_t i = 0; i < s.size();) {
    char16_t c = s[i];
    char16_t lc = Lower(c);
    if (c == u'"') {
      // An unclosed quote takes the rest of the section as text.
      size_t end = s.find(u'"', i + 1);
      std::u16string text(s.substr(i + 1, end == std::u16string_view::npos ? std::u16string_view::npos : end - i - 1));
      if (std::any_of(text.begin(), text.end(), IsCurrencySymbol)) section->currency = true;
      literal(std::move(text));
      i = end == std::u16string_view::npos ? s.size() : end + 1;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      // An escaped character; "_x" leaves the room of x (a blank); "*x" fills the cell with x,
      // which a text of its own does not show.
      if (i + 1 < s.size()) {
        if (c == u'\\') {
          if (IsCurrencySymbol(s[i + 1])) section->currency = true;
          literal(std::u16string(1, s[i + 1]));
        } else if (c == u'_') {
          literal(u" ");
        }
      }
      // The character after the mark is consumed as well, so in "_0" or "*0" it is not read as a
      // placeholder.
      i += 2;
    } else if (c == u'[') {
      size_t end = s.find(u']', i);
      if (end == std::u16string_view::npos) end = s.size();
      ParseBracket(s.substr(i + 1, end - i - 1), *section);
      i = end + 1;
    } else if (c == u'0' || c == u'#' || c == u'?') {
      tokens.push_back({Kind::Digit, c, 0, {}});
      ++i;
    } else if (c == u'.') {
      tokens.push_back({Kind::Point, 0, 0, {}});
      ++i;
    } else if (c == u',') {
      tokens.push_back({Kind::Comma, 0, 0, {}});
      ++i;
    } else if (c == u'%') {
      tokens.push_back({Kind::Percent, 0, 0, {}});
      ++i;
    } else if (lc == u'e' && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
      // An "e" counts as an exponent only with a sign behind it. The sign is kept: "+" shows a
      // plus on exponents that are not negative, "-" shows a sign only when the exponent is
      // negative.
      tokens.push_back({Kind::Exponent, s[i + 1], 0, {}});
      i += 2;
    } else if (c == u'/') {
      // A fixed denominator follows as digits 1 to 9 first.
      size_t j = i + 1;
      while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') ++j;
      // Stays 0 when the denominator is given by placeholders, which makes FormatFraction search
      // for one; "/16" stores 16. The cap keeps a long run of digits from overflowing the int, and
      // a leading 0 rewinds j so that the zeros are read as placeholders.
      int fixed = 0;
      if (j > i + 1 && s[i + 1] != u'0')
        for (size_t k = i + 1; k < j; ++k) fixed = std::min(fixed * 10 + (s[k] - u'0'), 1000000);
      else
        j = i + 1;
      tokens.push_back({Kind::Slash, 0, fixed, {}});
      i = j;
    } else if (c == u'@') {
      tokens.push_back({Kind::At, 0, 0, {}});
      ++i;
    } else if (StartsWithNoCase(s, i, u"General")) {
      tokens.push_back({Kind::General, 0, 0, {}});
      i += 7;
    } else if (StartsWithNoCase(s, i, u"AM/PM")) {
      // Matched as a whole, so that its "M" is not taken for a month. The case of the first letter
      // decides the case of the output.
      tokens.push_back({Kind::AmPm, c == u'a' ? u'a' : u'A', 0, {}});
      section->twelveHour = true;
      i += 5;
    } else if (StartsWithNoCase(s, i, u"A/P")) {
      tokens.push_back({Kind::AmPm, c == u'a' ? u'a' : u'A', 1, {}});
      section->twelveHour = true;
      i += 3;
    } else if (lc == u'y' || lc == u'm' || lc == u'd' || lc == u'h' || lc == u's') {
      size_t j = i;
      while (j < s.size() && Lower(s[j]) == lc) ++j;
      // Every "m" run starts out as Month; whether it means minutes depends on tokens not scanned
      // yet.
      Kind kind = lc == u'y' ? Kind::Year : lc == u'm' ? Kind::Month : lc == u'd' ? Kind::Day : lc == u'h' ? Kind::Hour : Kind::Second;
      tokens.push_back({kind, lc, static_cast<int>(j - i), {}});
      i = j;
    } else {
      if (IsCurrencySymbol(c)) section->currency = true;
      literal(std::u16string(1, c));
      ++i;
    }
  }

  // A single date or time token makes the whole section a date, and this test comes first, so
  // digits, commas or slashes in it become text rather than number layout.
  bool isDate = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.kind == Kind::Year || t.kind == Kind::Month || t.kind == Kind::Day || t.kind == Kind::Hour ||
           t.kind == Kind::Second || t.kind == Kind::AmPm || t.kind == Kind::Elapsed;
  });
  auto has = [&](Kind kind) { return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) { return t.kind == kind; }); };
  if (isDate) {
    section->kind = SectionKind::Date;
    // "m" is minutes right after an hour or right before seconds; ".0" after seconds are
    // fractions of a second; other characters of a number format are plain text here.
    std::vector<Token> resolved;
    // Earlier tokens are looked up in resolved, where their meaning is settled, and later ones in
    // the untouched tokens. In "m/d/yyyy h:mm" the first "m" is followed by a day and stays a
    // month; the second follows an hour and becomes minutes.
    for (size_t i = 0; i < tokens.size(); ++i) {
      Token t = tokens[i];
      // Three or more letters ask for a month name, so "mmm" is not turned into minutes even
      // beside an hour.
      if (t.kind == Kind::Month && t.count <= 2) {
        auto previous = std::find_if(resolved.rbegin(), resolved.rend(), [](const Token& p) {
          return p.kind != Kind::Literal && p.kind != Kind::Point && p.kind != Kind::Slash && p.kind != Kind::Comma;
        });
        auto next = std::find_if(tokens.begin() + static_cast<long>(i) + 1, tokens.end(), [](const Token& n) {
          return n.kind != Kind::Literal && n.kind != Kind::Point && n.kind != Kind::Slash && n.kind != Kind::Comma;
        });
        bool afterHour = previous != resolved.rend() &&
                         (previous->kind == Kind::Hour || (previous->kind == Kind::Elapsed && previous->ch == u'h'));
        bool beforeSecond = next != tokens.end() &&
                            (next->kind == Kind::Second || (next->kind == Kind::Elapsed && next->ch == u's'));
        if (afterHour || beforeSecond) t.kind = Kind::Minute;
      }
      if (t.kind == Kind::Point && i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Digit &&
          tokens[i + 1].ch == u'0' && !resolved.empty() &&
          (resolved.back().kind == Kind::Second || (resolved.back().kind == Kind::Elapsed && resolved.back().ch == u's'))) {
        int digits = 0;
        // Takes up to three zeros, which is millisecond precision; a further zero goes through as
        // plain text.
        while (i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Digit && tokens[i + 1].ch == u'0' && digits < 3) {
          ++digits;
          ++i;
        }
        resolved.push_back({Kind::SubSecond, 0, digits, {}});
        // "ss.00" gives 2 here, so the time is counted in hundredths of a second.
        section->subSecondDigits = std::max(section->subSecondDigits, digits);
        continue;
      }
      if (t.kind == Kind::Digit || t.kind == Kind::Point || t.kind == Kind::Comma || t.kind == Kind::Slash ||
          t.kind == Kind::Percent) {
        std::u16string text = t.kind == Kind::Digit ? std::u16string(1, t.ch)
                              : t.kind == Kind::Point ? u"."
                              : t.kind == Kind::Comma ? u","
                              : t.kind == Kind::Slash ? u"/" : u"%";
        // The scanner took digits after a slash as a fixed denominator; in a date they are plain
        // text and are put back, so "d/10" keeps its "/10".
        if (t.kind == Kind::Slash && t.count) text += Ascii(std::to_string(t.count));
        t = {Kind::Literal, 0, 0, text};
      }
      resolved.push_back(std::move(t));
    }
    tokens = std::move(resolved);
  } else if (has(Kind::General)) {
    // The value in General form, with the section's literals: digit placeholders, points
    // and the like beside it ("0General") have nothing to show.
    section->kind = SectionKind::General;
    std::erase_if(tokens, [](const Token& t) { return t.kind != Kind::Literal && t.kind != Kind::General; });
  } else if (has(Kind::At) && !has(Kind::Digit)) {
    // "@" makes a text section only when no digit placeholder is present.
    section->kind = SectionKind::Text;
  } else if (has(Kind::Exponent)) {
    section->kind = SectionKind::Scientific;
  } else if (has(Kind::Slash) && has(Kind::Digit)) {
    section->kind = SectionKind::Fraction;
  }
  // Must follow the choice of kind, since commas, points and digits have this meaning in number
  // sections alone.
  if (section->kind == SectionKind::Number) LayNumber(*section);
  return section;
}

// Places the digits of an integer into digit placeholders from the right: "0" shows a
// zero where no digit is left, "#" nothing, "?" a blank; the leftmost placeholder takes
// every digit left over. Returns the text of each placeholder, left to right.
std::vector<std::u16string> PlaceInteger(const std::string& digits, const std::vector<char16_t>& placeholders,
                                         bool thousands) {
  std::vector<std::u16string> out(placeholders.size());
  if (placeholders.empty()) return out;
  // A zero has no digits of its own, so "#" shows nothing for it, while "0" supplies the zero
  // through its padding.
  std::string value = digits == "0" ? "" : digits;
  int position = 0;  // digits written so far, counted from the right, for the separators
  // Writes from the right, putting the separator in before each fourth digit. Padding zeros count
  // too: 7 in "0,000" gives "0,007".
  auto emit = [&](std::u16string& slot, char16_t digit) {
    if (thousands && position > 0 && position % 3 == 0) slot.insert(slot.begin(), u',');
    slot.insert(slot.begin(), digit);
    ++position;
  };
  size_t next = value.size();
  for (size_t k = placeholders.size(); k-- > 0;) {
    if (next > 0)
      emit(out[k], static_cast<char16_t>(value[--next]));
    else if (placeholders[k] == u'0')
      emit(out[k], u'0');
    else if (placeholders[k] == u'?')
      out[k] = u" ";
    // 1234 in "##" puts 4 in the right place, and the left one takes 3, 2 and 1, giving "123" and
    // "4".
    if (k == 0)
      while (next > 0) emit(out[0], static_cast<char16_t>(value[--next]));
  }
  return out;
}

// Decimal placeholders: trailing zeros show for "0", vanish for "#" and become blanks for "?".
std::vector<std::u16string> PlaceDecimals(const std::string& digits, const std::vector<char16_t>& placeholders) {
  std::vector<std::u16string> out(placeholders.size());
  // Index of the last non-zero digit, or npos if all are zeros. 0.5 in "0.0#?" has digits "500"
  // and last 0, so the places give "5", nothing and a blank. There must be at least as many digits
  // as placeholders.
  size_t last = digits.find_last_not_of('0');
  for (size_t k = 0; k < placeholders.size(); ++k) {
    bool significant = last != std::string::npos && k <= last;
    if (placeholders[k] == u'0' || significant)
      out[k] = std::u16string(1, static_cast<char16_t>(digits[k]));
    else if (placeholders[k] == u'?')
      out[k] = u" ";
  }
  return out;
}

// Emits the tokens in order, digit placeholders from the prepared texts.
std::u16string Assemble(const std::vector<Token>& tokens, const std::vector<std::u16string>& digitTexts,
                        double generalValue) {
  std::u16string out;
  size_t digit = 0;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      // Expects one prepared text for each Digit token, in token order. General sections have had
      // theirs removed, so an empty list is enough for them.
      case Kind::Digit: out += digitTexts[digit++]; break;
      case Kind::Point: out += u'.'; break;
      case Kind::Percent: out += u'%'; break;
      case Kind::General: out += CNumberFormat::General(generalValue); break;
      // Commas draw nothing here: grouping and scaling are already in the digits.
      default: break;
    }
  }
  return out;
}

}  // namespace

std::u16string CNumberFormat::Section::FormatNumber(double value) const {
  double scaled = value;
  // Scaling comes before rounding, so the decimals apply to the number shown: 0.256 in "0%"
  // becomes 25.6 and then "26%".
  if (percent) scaled *= std::pow(100.0, percent);
  if (scale) scaled /= std::pow(1000.0, scale);
  std::string integer, fraction;
  DecimalDigits(scaled, static_cast<int>(decimalPlaces.size()), integer, fraction);
  std::vector<std::u16string> texts = PlaceInteger(integer, integerPlaces, thousands);
  std::vector<std::u16string> decimals = PlaceDecimals(fraction, decimalPlaces);
  // Integer texts come before decimal texts, the same order as the Digit tokens that Assemble
  // walks through.
  texts.insert(texts.end(), std::make_move_iterator(decimals.begin()), std::make_move_iterator(decimals.end()));
  return Assemble(tokens, texts, scaled);
}

std::u16string CNumberFormat::Section::FormatScientific(double value) const {
  // Digit tokens go into three groups, divided by the first point and the exponent mark; the texts
  // are later joined in this same order.
  std::vector<char16_t> integerPart, decimalPart, exponentPart;
  bool afterPoint = false, afterExponent = false, plus = false;
  for (const Token& t : tokens) {
    if (t.kind == Kind::Exponent) {
      afterExponent = true;
      plus = t.ch == u'+';
    } else if (t.kind == Kind::Point && !afterExponent) afterPoint = true;
    else if (t.kind == Kind::Digit) (afterExponent ? exponentPart : afterPoint ? decimalPart : integerPart).push_back(t.ch);
  }
  int integerCount = std::max<int>(1, static_cast<int>(integerPart.size()));
  // With "#" in several integer places the exponent is a multiple of their count (##0.0E+0).
  bool engineering = integerCount > 1 && std::find(integerPart.begin(), integerPart.end(), u'#') != integerPart.end();
  int exponent = value > 0 ? DecimalExponent(value) : 0;
  // Flooring sends negative exponents down to a multiple: 0.012 in "##0.0E+0" has exponent -2,
  // becomes -3 and shows as 12.0E-3. Without "#" the exponent is lowered to fill every integer
  // place: 12345 in "00.0E+0" shows as 12.3E+3.
  exponent = engineering ? static_cast<int>(std::floor(exponent / static_cast<double>(integerCount))) * integerCount
                         : exponent - (integerCount - 1);
  std::string integer, fraction;
  // 999.96 in "##0.0E+0" first rounds to 1000.0, four digits for three places; the exponent goes
  // from 0 to 3 and the second pass gives 1.0E+3.
  for (int attempt = 0; attempt < 2; ++attempt) {
    DecimalDigits(value > 0 ? value / std::pow(10.0, exponent) : 0, static_cast<int>(decimalPart.size()), integer, fraction);
    // Rounding up may carry into one more integer digit (9.999 to 10.00): shift once more.
    if (static_cast<int>(integer.size()) <= integerCount) break;
    exponent += engineering ? integerCount : 1;
  }
  std::vector<std::u16string> texts = PlaceInteger(integer, integerPart, false);
  std::vector<std::u16string> decimals = PlaceDecimals(fraction, decimalPart);
  // The exponent uses the same placeholder rules, so "E+00" pads 5 to "05"; its sign is written
  // with the "E".
  std::vector<std::u16string> exponents = PlaceInteger(std::to_string(std::abs(exponent)), exponentPart, false);
  texts.insert(texts.end(), decimals.begin(), decimals.end());
  texts.insert(texts.end(), exponents.begin(), exponents.end());
  std::u16string out;
  size_t digit = 0;
  for (const Token& t : tokens) {
    if (t.kind == Kind::Literal) out += t.text;
    else if (t.kind == Kind::Digit) out += texts[digit++];
    else if (t.kind == Kind::Point) out += u'.';
    else if (t.kind == Kind::Percent) out += u'%';
    else if (t.kind == Kind::Exponent) out += exponent < 0 ? u"E-" : plus ? u"E+" : u"E";
  }
  return out;
}

std::u16string CNumberFormat::Section::FormatFraction(double value) const {
  // The search needs no bounds check, because ParseSection gives this kind only to sections that
  // hold a Slash token.
  size_t slash = 0;
  while (tokens[slash].kind != Kind::Slash) ++slash;
  size_t numeratorStart = slash;
  while (numeratorStart > 0 && tokens[numeratorStart - 1].kind == Kind::Digit) --numeratorStart;
  std::vector<char16_t> integerPart, numeratorPart, denominatorPart;
  for (size_t i = 0; i < numeratorStart; ++i)
    if (tokens[i].kind == Kind::Digit) integerPart.push_back(tokens[i].ch);
  for (size_t i = numeratorStart; i < slash; ++i) numeratorPart.push_back(tokens[i].ch);
  size_t denominatorEnd = slash + 1;
  while (denominatorEnd < tokens.size() && tokens[denominatorEnd].kind == Kind::Digit)
    denominatorPart.push_back(tokens[denominatorEnd++].ch);
  int fixed = tokens[slash].count;

  bool hasInteger = !integerPart.empty();
  double whole = hasInteger ? std::floor(value) : 0;
  // Without an integer part the whole value goes into the fraction, so 1.5 in "?/?" shows as 3/2.
  double part = value - whole;
  // Numerators stay doubles: without an integer part a value of 1e19 or more is a
  // numerator beyond any integer type.
  double numerator = 0;
  long long denominator = 1;
  if (fixed > 0) {
    denominator = fixed;
    // A fixed denominator is not reduced or searched: 0.3 in sixteenths is 4.8, rounded to 5/16.
    numerator = std::round(part * fixed);
  } else {
    long long maxDenominator = 1;
    // Gives 9, 99, 999 or 9999 as the largest denominator; stopping at four digits bounds the
    // search below.
    for (size_t k = 0; k < std::max<size_t>(denominatorPart.size(), 1) && k < 4; ++k) maxDenominator *= 10;
    --maxDenominator;
    double best = 2;
    for (long long d = 1; d <= maxDenominator; ++d) {
      double n = std::round(part * static_cast<double>(d));
      double error = std::fabs(part - n / static_cast<double>(d));
      // Demands a real improvement, so equal fractions keep the smallest denominator and rounding
      // noise cannot replace it: 0.5 stays 1/2 rather than 2/4. The starting error of 2 guarantees
      // that denominator 1 is accepted first.
      if (error < best - 1e-12) {
        best = error;
        numerator = n;
        denominator = d;
      }
    }
  }
  // A fraction that rounds to one is carried into the integer: 2.99 in "# ?/?" finds 1/1 and
  // becomes 3.
  if (hasInteger && numerator == static_cast<double>(denominator)) {
    whole += 1;
    numerator = 0;
  }
  bool wholeOnly = hasInteger && numerator == 0;
  if ((wholeOnly && whole == 0) || (!hasInteger && numerator == 0)) return u"0";
  std::string integerDigits, unused, numeratorDigits;
  DecimalDigits(whole, 0, integerDigits, unused);
  DecimalDigits(numerator, 0, numeratorDigits, unused);
  std::vector<std::u16string> integerTexts = PlaceInteger(integerDigits, integerPart, false);
  std::vector<std::u16string> numeratorTexts = PlaceInteger(numeratorDigits, numeratorPart, false);
  // The denominator is aligned left: its blanks follow it.
  std::u16string denominatorText = Ascii(std::to_string(denominator));
  for (size_t k = denominatorText.size(); k < denominatorPart.size(); ++k)
    if (denominatorPart[k] == u'?') denominatorText += u' ';

  // Literals before the integer part, within it, and between it and the fraction.
  std::u16string prefix, integerText, between, fractionText;
  // Counts the integer places already passed, which tells whether a literal lies before, within or
  // after the integer part.
  size_t digit = 0;
  for (size_t i = 0; i < numeratorStart; ++i) {
    if (tokens[i].kind == Kind::Digit) integerText += integerTexts[digit++];
    else if (tokens[i].kind == Kind::Literal) (digit == 0 ? prefix : digit == integerPart.size() ? between : integerText) += tokens[i].text;
  }
  for (const auto& text : numeratorTexts) fractionText += text;
  fractionText += u'/';
  fractionText += denominatorText;
  std::u16string after;
  for (size_t i = denominatorEnd; i < tokens.size(); ++i)
    if (tokens[i].kind == Kind::Literal) after += tokens[i].text;
  // Blanks replace the fraction at its full width, so whole numbers line up with mixed ones: 3 in
  // "# ?/?" is followed by one blank for the gap and three for the fraction.
  if (wholeOnly) return prefix + integerText + std::u16string(between.size() + fractionText.size(), u' ') + after;
  // A fraction below one drops an integer part that would show nothing.
  if (hasInteger && whole < 1 && std::all_of(integerPart.begin(), integerPart.end(), [](char16_t c) { return c == u'#'; }))
    return prefix + fractionText + after;
  return prefix + integerText + between + fractionText + after;
}

std::u16string CNumberFormat::Section::FormatDate(double value, bool date1904) const {
  // 2958465 is 31 December 9999 in the 1900 system. The condition is written as a negation so that
  // NaN is refused too.
  if (!(value >= 0 && value < 2958466)) return u"########";
  double unitsPerSecond = std::pow(10.0, subSecondDigits);
  // Rounds once to the finest unit shown, before splitting, so a carry reaches every part:
  // 1.999999 days is 172799.91 seconds, becomes 172800 and shows as day 2 at 0:00:00, not as 60
  // seconds.
  long long units = std::llround(value * 86400.0 * unitsPerSecond);
  long long perDay = static_cast<long long>(86400 * unitsPerSecond);
  long long days = units / perDay;
  long long ofDay = units % perDay;
  long long seconds = ofDay / static_cast<long long>(unitsPerSecond);
  long long fractionUnits = ofDay % static_cast<long long>(unitsPerSecond);
  int hour = static_cast<int>(seconds / 3600), minute = static_cast<int>(seconds / 60 % 60), second = static_cast<int>(seconds % 60);
  Civil date = DateOfSerial(days, date1904);
  std::u16string out;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      // One or two letters give the last two digits of the year, more give all four.
      case Kind::Year: out += t.count <= 2 ? Padded(date.year % 100, 2) : Padded(date.year, 4); break;
      case Kind::Month:
        // One or two letters give the number, three the short name, five the first letter alone,
        // and other lengths the full name.
        if (t.count <= 2) out += Padded(date.month, t.count);
        else if (t.count == 3) out += std::u16string(kMonths[date.month - 1]).substr(0, 3);
        else if (t.count == 5) out += std::u16string(kMonths[date.month - 1]).substr(0, 1);
        else out += kMonths[date.month - 1];
        break;
      case Kind::Day:
        if (t.count <= 2) out += Padded(date.day, t.count);
        else if (t.count == 3) out += std::u16string(kDays[date.weekday]).substr(0, 3);
        else out += kDays[date.weekday];
        break;
      case Kind::Hour: {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        out += Padded(h, std::min(t.count, 2));
        break;
      }
      case Kind::Minute: out += Padded(minute, std::min(t.count, 2)); break;
      case Kind::Second: out += Padded(second, std::min(t.count, 2)); break;
      case Kind::SubSecond: {
        // Padded to the section's precision first, then cut to this token's own: 45 thousandths is
        // "045", of which ".0" shows "0". The parser took the point into this token, so it is
        // written here.
        std::u16string digits = Padded(fractionUnits, subSecondDigits);
        out += u'.';
        out += digits.substr(0, static_cast<size_t>(t.count));
        break;
      }
      case Kind::AmPm: {
        bool pm = hour >= 12;
        std::u16string text = t.count == 1 ? (pm ? u"P" : u"A") : (pm ? u"PM" : u"AM");
        if (t.ch == u'a')
          for (auto& c : text) c = Lower(c);
        out += text;
        break;
      }
      case Kind::Elapsed: {
        // Whole days are counted in, so 1.5 days in "[h]:mm" shows 36:00. The letter count sets
        // only the smallest width.
        long long total = t.ch == u'h' ? days * 24 + hour : t.ch == u'm' ? (days * 24 + hour) * 60 + minute : days * 86400 + seconds;
        out += Padded(total, t.count);
        break;
      }
      default: break;
    }
  }
  return out;
}

std::u16string CNumberFormat::Section::FormatText(std::u16string_view text) const {
  std::u16string out;
  for (const Token& t : tokens) {
    if (t.kind == Kind::Literal) out += t.text;
    else if (t.kind == Kind::At) out += text;
  }
  return out;
}

// Splits at semicolons outside quotes and brackets. At least one section always results, which
// IsDate and Format rely on when they use the first without a check.
CNumberFormat::CNumberFormat(std::u16string_view text) : m_code(text) {
  std::u16string_view code = text.empty() ? std::u16string_view(u"General") : text;
  size_t start = 0;
  bool quoted = false, bracket = false;
  // Runs one step past the last character, so that the final section is closed by the same code as
  // the others.
  for (size_t i = 0; i <= code.size(); ++i) {
    if (i < code.size()) {
      char16_t c = code[i];
      // Skipping the escaped character keeps "\;" from splitting and an escaped quote from opening
      // a string. Inside quotes a backslash is ordinary text.
      if (c == u'\\' && !quoted) {
        // A backslash at the very end escapes nothing; the last section still ends.
        if (i + 1 < code.size()) ++i;
        continue;
      }
      if (c == u'"') quoted = !quoted;
      if (!quoted && c == u'[') bracket = true;
      if (!quoted && c == u']') bracket = false;
      if (quoted || bracket || c != u';') continue;
    }
    // Sections after the fourth are dropped.
    if (m_sections.size() < 4) m_sections.push_back(ParseSection(code.substr(start, i - start)));
    start = i + 1;
  }
}

// Defined here because destroying the owned sections needs the complete Section type, which this
// source defines.
CNumberFormat::~CNumberFormat() = default;

// The first section alone decides; a date in a later section does not count.
bool CNumberFormat::IsDate() const { return m_sections.front()->kind == SectionKind::Date; }

bool CNumberFormat::IsCurrency() const {
  return std::any_of(m_sections.begin(), m_sections.end(), [](const auto& s) { return s->currency; });
}

// Gives the General form in at most 11 characters, not counting the minus sign. Fixed and
// scientific texts are both built, and the one showing more digits wins.
std::u16string CNumberFormat::General(double value) {
  if (value == 0 || !std::isfinite(value)) return u"0";
  std::u16string sign = value < 0 ? u"-" : u"";
  double a = std::fabs(value);
  int exponent = DecimalExponent(a);
  // Counts the digits from the first non-zero one on, so leading zeros such as those of 0.00012 do
  // not count as precision.
  auto significant = [](const std::string& digits) {
    size_t first = digits.find_first_not_of("0.");
    if (first == std::string::npos) return 0;
    int count = 0;
    for (size_t i = first; i < digits.size(); ++i)
      if (digits[i] != '.') ++count;
    return count;
  };
  // Fixed notation with as many decimals as 11 characters allow.
  std::string fixed;
  int integerDigits = exponent >= 0 ? exponent + 1 : 1;
  if (integerDigits <= 11) {
    std::string integer, fraction;
    // The integer digits and the point come out of the 11 characters, so 1/3 gets nine decimals:
    // 0.333333333.
    DecimalDigits(a, std::max(0, 11 - integerDigits - 1), integer, fraction);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Rounding can add a digit: 99999999999.9 becomes twelve digits long and is left to the
    // scientific form. A value whose decimals all round to zero is left to it as well.
    if (integer.size() <= 11 && (integer != "0" || !fraction.empty())) fixed = fraction.empty() ? integer : integer + "." + fraction;
  }
  // Scientific notation with a mantissa that fills the rest of the 11 characters.
  std::string mantissaInteger, mantissaFraction;
  int e = exponent;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // "E+05" takes 4 characters and "E-100" takes 5; with the leading digit and the point also
    // taken off, 5 or 4 decimals remain, so 123456789012 gives 1.23457E+11.
    int exponentChars = std::abs(e) >= 100 ? 5 : 4;
    DecimalDigits(a / std::pow(10.0, e), std::max(0, 11 - exponentChars - 2), mantissaInteger, mantissaFraction);
    if (mantissaInteger.size() == 1) break;
    ++e;
  }
  while (!mantissaFraction.empty() && mantissaFraction.back() == '0') mantissaFraction.pop_back();
  std::string exponentDigits = std::to_string(std::abs(e));
  if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
  std::string scientific = mantissaInteger + (mantissaFraction.empty() ? "" : "." + mantissaFraction) +
                           (e < 0 ? "E-" : "E+") + exponentDigits;
  // Ties go to fixed notation. 0.00001234 shows four digits either way and stays fixed;
  // 0.000012345678 would show five fixed but six as 1.23457E-05.
  std::string chosen = (!fixed.empty() && significant(fixed) >= significant(mantissaInteger + mantissaFraction)) ? fixed : scientific;
  return sign + Ascii(chosen);
}

std::u16string CNumberFormat::Format(double value, bool date1904) const {
  // A cell never holds NaN or an infinity: Excel shows the error a calculation gives.
  if (!std::isfinite(value)) return u"#NUM!";
  const Section* section = nullptr;
  bool showSign = false;
  size_t count = m_sections.size();
  bool conditions = std::any_of(m_sections.begin(), m_sections.end(), [](const auto& s) { return s->hasCondition; });
  if (conditions) {
    // Conditions are tried in order on the signed value. A second section without one catches what
    // the first refused, the third takes the rest, and with no section left the cell is filled
    // with hashes.
    if (m_sections[0]->hasCondition && m_sections[0]->Matches(value)) section = m_sections[0].get();
    else if (count > 1 && m_sections[1]->hasCondition && m_sections[1]->Matches(value)) section = m_sections[1].get();
    else if (count > 1 && !m_sections[1]->hasCondition) section = m_sections[1].get();
    else if (count > 2) section = m_sections[2].get();
    else return u"########";
    showSign = value < 0;
  } else if (count == 1) {
    section = m_sections[0].get();
    // With one section nothing in the code can express a negative value, so the sign is added.
    showSign = value < 0;
  } else if (value > 0 || (value == 0 && count == 2)) {
    // Zero uses the first section when there are two, and the third when there are more.
    section = m_sections[0].get();
  } else if (value < 0) {
    // No minus is added here, as the section brings its own marks: -5 in "0;(0)" shows as "(5)".
    section = m_sections[1].get();
  } else {
    section = m_sections[2].get();
  }
  double magnitude = std::fabs(value);
  std::u16string sign = showSign ? u"-" : u"";
  switch (section->kind) {
    case SectionKind::General: return sign + Assemble(section->tokens, {}, magnitude);
    // A number in a text section is shown in General form, which adds its own sign.
    case SectionKind::Text: return General(value);
    case SectionKind::Date:
      // Must come before FormatDate because a negative serial has no date to show.
      if (value < 0) return u"########";
      return section->FormatDate(value, date1904);
    case SectionKind::Scientific: return sign + section->FormatScientific(magnitude);
    case SectionKind::Fraction: return sign + section->FormatFraction(magnitude);
    case SectionKind::Number: break;
  }
  // A negative number that rounds to zeros keeps its sign ("-0"), as in Excel.
  return sign + section->FormatNumber(magnitude);
}

// Text goes to the fourth section if there is one, else to a first section holding "@"; otherwise
// it is returned unchanged.
std::u16string CNumberFormat::FormatText(std::u16string_view text) const {
  if (m_sections.size() == 4) return m_sections[3]->FormatText(text);
  if (m_sections.front()->kind == SectionKind::Text) return m_sections.front()->FormatText(text);
  return std::u16string(text);
}

// The returned views point at string literals, so they stay valid for the whole run of the
// program.
std::u16string_view CNumberFormat::BuiltinCode(uint32_t id) {
  switch (id) {
    case 0: return u"General";
    case 1: return u"0";
    case 2: return u"0.00";
    case 3: return u"#,##0";
    case 4: return u"#,##0.00";
    // The "_)" leaves a blank where negatives have their closing parenthesis, so the digits line
    // up: "$5 " above "($5)".
    case 5: return u"$#,##0_);($#,##0)";
    case 6: return u"$#,##0_);[Red]($#,##0)";
    case 7: return u"$#,##0.00_);($#,##0.00)";
    case 8: return u"$#,##0.00_);[Red]($#,##0.00)";
    case 9: return u"0%";
    case 10: return u"0.00%";
    case 11: return u"0.00E+00";
    case 12: return u"# ?/?";
    case 13: return u"# ??" "/??";  // split so that no trigraph forms
    case 14: return u"m/d/yyyy";
    case 15: return u"d-mmm-yy";
    case 16: return u"d-mmm";
    case 17: return u"mmm-yy";
    case 18: return u"h:mm AM/PM";
    case 19: return u"h:mm:ss AM/PM";
    case 20: return u"h:mm";
    case 21: return u"h:mm:ss";
    case 22: return u"m/d/yyyy h:mm";
    case 37: return u"#,##0 ;(#,##0)";
    case 38: return u"#,##0 ;[Red](#,##0)";
    case 39: return u"#,##0.00;(#,##0.00)";
    case 40: return u"#,##0.00;[Red](#,##0.00)";
    // Four sections: positive, negative, a dash for zero, and text. The "* " fill adds nothing to
    // the text made here.
    case 41: return u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)";
    case 42: return u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)";
    case 43: return u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)";
    case 44: return u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)";
    // Minutes, not months, because seconds follow; code 47 relies on the same rule.
    case 45: return u"mm:ss";
    case 46: return u"[h]:mm:ss";
    case 47: return u"mmss.0";
    // Three integer places with "#" select exponents in multiples of three.
    case 48: return u"##0.0E+0";
    case 49: return u"@";
    default: return u"";
  }
}

}  // namespace gm::xl
