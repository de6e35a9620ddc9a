// Dates: the calendar, and the en-US text form "M/D/YYYY h:mm:ss AM".
#include "VarDate.h"

#include "VarNumber.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace gmcom {

namespace {

// Converts between serial dates, en-US text and SYSTEMTIME. A serial date counts days from
// 12/30/1899 and carries the time as a fraction, which runs forward from midnight even when the
// day is negative. Outgoing conversions go through SplitDate, which checks the range and rounds to
// the second. Incoming ones must pass ValidDate and ValidTime before SerialDay and JoinDate build
// the number, since those two check nothing themselves.
constexpr long long kFirstDay = -657434;  // 1/1/100
constexpr long long kLastDay = 2958465;   // 12/31/9999
constexpr long long kSecondsPerDay = 86400;
constexpr long long kEpochOffset = 25569;  // 1970-01-01 as a serial day

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month formula regular.
  y -= m <= 2;
  // Rounds down for negative years too, so yoe stays within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months are numbered from March here; April is 1, and (153 * 1 + 2) / 5 gives the 31 days of
  // March before it.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil. For z = 0 the shifted day is 719468, giving era 4, doe 135080, yoe
// 369, doy 306 and mp 10, hence January 1; the month <= 2 correction then makes the year 1970.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(era * 400 + yoe + (month <= 2));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m from 1 to 12, as it indexes the table; ValidDate tests the month before calling.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

struct DateParts {
  long long serialDay = 0;  // calendar day, 0 = 12/30/1899
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 6;  // Sunday = 0
};

// Splits a date into its calendar day and time rounded to the second. A negative
// date counts its fraction forward from the start of its day.
bool SplitDate(DATE date, DateParts& parts) {
  if (!DateInRange(date)) return false;
  // Truncates toward zero: -1.25 is day -1 with a fraction of 0.25, meaning 6:00 AM on 12/29/1899.
  double dayPart = std::trunc(date);
  long long day = static_cast<long long>(dayPart);
  long long seconds = std::llround(std::fabs(date - dayPart) * kSecondsPerDay);
  // Rounding can reach a full day: 0.999999 gives 86400 seconds, which becomes midnight of the
  // next day.
  if (seconds >= kSecondsPerDay) {
    if (day < kLastDay) {
      seconds -= kSecondsPerDay;
      ++day;
    } else {
      // The last supported day has no successor, so the time stops at 23:59:59.
      seconds = kSecondsPerDay - 1;
    }
  }
  parts.serialDay = day;
  CivilFromDays(day - kEpochOffset, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(seconds / 3600);
  parts.minute = static_cast<int>(seconds / 60 % 60);
  parts.second = static_cast<int>(seconds % 60);
  // Day 0 was a Saturday (6). Adding 7 keeps the sum positive for negative days: day -1 gives 12 %
  // 7 = 5, Friday.
  parts.dayOfWeek = static_cast<int>(((day % 7) + 7 + 6) % 7);
  return true;
}

bool ValidDate(int y, int m, int d) {
  return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

bool ValidTime(int h, int mi, int s) { return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60; }

DATE JoinDate(long long serialDay, int hour, int minute, int second) {
  double time = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
  // Mirrors SplitDate: day -1 at 6:00 AM becomes -1.25, not -0.75.
  return serialDay >= 0 ? serialDay + time : serialDay - time;
}

long long SerialDay(int y, int m, int d) {
  return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kEpochOffset;
}

// Tokens of a date text: numbers, words and the colon; other characters separate.
struct Token {
  enum Kind { Number, Word, Colon } kind;
  explicit Token(Kind k) : kind(k) {}
  int value = 0;        // Number
  int digits = 0;       // Number
  std::u16string word;  // Word, upper-cased
  // Set when the time pass of ParseDateText takes the token, so the date pass skips it.
  bool used = false;
};

bool Tokenize(std::u16string_view text, std::vector<Token>& tokens) {
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      Token t(Token::Number);
      while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Stops accumulating at nine digits so value cannot overflow; digits goes on counting, and
        // the run is refused below if longer than four.
        if (t.digits < 9) t.value = t.value * 10 + (text[i] - u'0');
        ++t.digits;
        ++i;
      }
      if (t.digits > 4) return false;
      tokens.push_back(t);
    } else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
      Token t(Token::Word);
      while (i < text.size() && ((text[i] >= u'A' && text[i] <= u'Z') || (text[i] >= u'a' && text[i] <= u'z'))) {
        t.word.push_back(text[i] >= u'a' ? static_cast<char16_t>(text[i] - 32) : text[i]);
        ++i;
      }
      tokens.push_back(t);
    } else if (c == u':') {
      tokens.push_back(Token(Token::Colon));
      ++i;
    } else if (c == u' ' || c == u'\t' || c == u'/' || c == u'-' || c == u',') {
      // Separators leave no token, so 3/4/2024 and 3-4-2024 parse alike and a minus sign never
      // negates a number.
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Accepts any prefix of three letters or more, so SEPT gives 9. Three letters are enough to tell
// all twelve months apart; 0 means no match.
int MonthFromWord(const std::u16string& word) {
  static const char16_t* const kMonths[12] = {u"JANUARY", u"FEBRUARY", u"MARCH",    u"APRIL",
                                              u"MAY",     u"JUNE",     u"JULY",     u"AUGUST",
                                              u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER"};
  if (word.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    std::u16string_view name(kMonths[m]);
    if (word.size() <= name.size() && name.substr(0, word.size()) == word) return m + 1;
  }
  return 0;
}

// Goes by digits typed, not by value: 29 becomes 2029, 30 becomes 1930, and 0029 stays 29, which
// ValidDate later refuses.
int ExpandYear(const Token& t) {
  if (t.digits > 2) return t.value;
  return t.value < 30 ? 2000 + t.value : 1900 + t.value;
}

int CurrentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Takes the first time pattern out of the tokens, then reads what is left as a date. With only a
// time the day stays 0, and with only a date the time stays midnight.
bool ParseDateText(std::u16string_view text, ULONG flags, DATE& date) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens) || tokens.empty()) return false;

  // The time: h:mm[:ss] with an optional AM or PM after it.
  bool haveTime = false;
  int hour = 0, minute = 0, second = 0;
  for (size_t k = 0; k + 2 < tokens.size() && !haveTime; ++k) {
    if (tokens[k].kind != Token::Number || tokens[k + 1].kind != Token::Colon || tokens[k + 2].kind != Token::Number)
      continue;
    haveTime = true;
    hour = tokens[k].value;
    minute = tokens[k + 2].value;
    tokens[k].used = tokens[k + 1].used = tokens[k + 2].used = true;
    size_t next = k + 3;
    if (next + 1 < tokens.size() && tokens[next].kind == Token::Colon && tokens[next + 1].kind == Token::Number) {
      second = tokens[next + 1].value;
      tokens[next].used = tokens[next + 1].used = true;
      next += 2;
    }
    if (next < tokens.size() && tokens[next].kind == Token::Word &&
        (tokens[next].word == u"AM" || tokens[next].word == u"PM" || tokens[next].word == u"A" ||
         tokens[next].word == u"P")) {
      // A 12-hour suffix needs an hour from 1 to 12, so 13:00 PM is refused. The modulo below
      // turns 12 AM into 0 and 12 PM into 12.
      if (hour < 1 || hour > 12) return false;
      bool pm = tokens[next].word[0] == u'P';
      hour = hour % 12 + (pm ? 12 : 0);
      tokens[next].used = true;
    }
  }
  if (haveTime && !ValidTime(hour, minute, second)) return false;

  // The date: the numbers and at most one month name left over.
  std::vector<const Token*> numbers;
  int monthName = 0;
  for (size_t k = 0; k < tokens.size(); ++k) {
    Token& t = tokens[k];
    if (t.used) continue;
    // A colon the time pass did not take is an error, as in 1:2:3:4, where the last colon and the
    // 4 are left over.
    if (t.kind == Token::Colon) return false;
    if (t.kind == Token::Number) {
      // These pointers stay valid because tokens no longer grows.
      numbers.push_back(&t);
    } else if (t.word == u"T" && haveTime) {
      continue;  // ISO date and time separator
    } else {
      int m = MonthFromWord(t.word);
      if (m == 0 || monthName != 0) return false;
      monthName = m;
    }
  }
  bool haveDate = !numbers.empty() || monthName != 0;
  if (!haveDate && !haveTime) return false;
  long long serialDay = 0;
  if (haveDate) {
    int y = 0, m = 0, d = 0;
    if (monthName != 0) {
      m = monthName;
      if (numbers.size() == 1) {
        // A lone number beside a month name is the day, so "March 2024" fails ValidDate instead of
        // meaning a month and year.
        d = numbers[0]->value;
        y = CurrentYear();
      } else if (numbers.size() == 2) {
        bool yearFirst = numbers[0]->digits > 2;
        d = numbers[yearFirst ? 1 : 0]->value;
        y = ExpandYear(*numbers[yearFirst ? 0 : 1]);
      } else {
        return false;
      }
    } else if (numbers.size() == 3) {
      // A first number of three or four digits selects year-month-day order; otherwise the order
      // is month-day-year.
      if (numbers[0]->digits > 2) {
        y = numbers[0]->value;
        m = numbers[1]->value;
        d = numbers[2]->value;
      } else {
        m = numbers[0]->value;
        d = numbers[1]->value;
        y = ExpandYear(*numbers[2]);
      }
    } else if (numbers.size() == 2 && numbers[0]->digits <= 2 && numbers[1]->digits <= 2) {
      m = numbers[0]->value;
      d = numbers[1]->value;
      y = CurrentYear();
    } else {
      return false;
    }
    if (!ValidDate(y, m, d)) return false;
    serialDay = SerialDay(y, m, d);
  }
  // The flags apply after validation, so an impossible date is refused even when only the time is
  // wanted.
  if (flags & VAR_TIMEVALUEONLY) serialDay = 0;
  if (flags & VAR_DATEVALUEONLY) hour = minute = second = 0;
  date = JoinDate(serialDay, hour, minute, second);
  return true;
}

}  // namespace

// The lower bound reaches almost a day below kFirstDay because times on negative days make the
// number smaller: -657434.75 is still 1/1/100, at 6:00 PM. NaN fails both comparisons, which
// protects the integer casts in SplitDate.
bool DateInRange(double date) { return date > kFirstDay - 1.0 && date < kLastDay + 1.0; }

}  // namespace gmcom

using namespace gmcom;

HRESULT VarBstrFromDate(DATE dateIn, LCID, ULONG dwFlags, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  DateParts parts;
  if (!SplitDate(dateIn, parts)) return E_INVALIDARG;
  // Day 0 shows only a time, and midnight is left out on other days: 2.0 gives "1/1/1900", 2.5
  // gives "1/1/1900 12:00:00 PM", and 0.0 gives "12:00:00 AM".
  bool showDate = parts.serialDay != 0;
  bool showTime = parts.hour != 0 || parts.minute != 0 || parts.second != 0 || !showDate;
  // If both flags are set, the date-only one wins.
  if (dwFlags & VAR_DATEVALUEONLY) {
    showDate = true;
    showTime = false;
  } else if (dwFlags & VAR_TIMEVALUEONLY) {
    showDate = false;
    showTime = true;
  }
  char buffer[64];
  int length = 0;
  if (showDate)
    length += std::snprintf(buffer, sizeof buffer, "%d/%d/%d", parts.month, parts.day, parts.year);
  if (showTime) {
    // Hours 0 and 12 both show as 12.
    int hour12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
    length += std::snprintf(buffer + length, sizeof buffer - length, "%s%d:%02d:%02d %s", showDate ? " " : "", hour12,
                            parts.minute, parts.second, parts.hour < 12 ? "AM" : "PM");
  }
  std::u16string text(buffer, buffer + length);
  return NewBstr(text, pbstrOut);
}

HRESULT VarDateFromStr(LPCOLESTR strIn, LCID, ULONG dwFlags, DATE* pdateOut) {
  if (!strIn || !pdateOut) return E_INVALIDARG;
  // Parsing into a local leaves *pdateOut untouched when the text is refused.
  DATE date = 0;
  if (!ParseDateText(strIn, dwFlags, date)) return DISP_E_TYPEMISMATCH;
  *pdateOut = date;
  return S_OK;
}

INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime) {
  if (!lpSystemTime || !pvtime) return FALSE;
  const SYSTEMTIME& st = *lpSystemTime;
  // The day of week and milliseconds of the input are ignored.
  if (!ValidDate(st.wYear, st.wMonth, st.wDay) || !ValidTime(st.wHour, st.wMinute, st.wSecond)) return FALSE;
  *pvtime = JoinDate(SerialDay(st.wYear, st.wMonth, st.wDay), st.wHour, st.wMinute, st.wSecond);
  return TRUE;
}

INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return FALSE;
  DateParts parts;
  if (!SplitDate(vtime, parts)) return FALSE;
  // Zeroed first, so wMilliseconds comes out as 0; the caller's structure is written only after
  // everything succeeded.
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(parts.year);
  st.wMonth = static_cast<WORD>(parts.month);
  st.wDay = static_cast<WORD>(parts.day);
  st.wDayOfWeek = static_cast<WORD>(parts.dayOfWeek);
  st.wHour = static_cast<WORD>(parts.hour);
  st.wMinute = static_cast<WORD>(parts.minute);
  st.wSecond = static_cast<WORD>(parts.second);
  *lpSystemTime = st;
  return TRUE;
}
