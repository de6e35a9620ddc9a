/*
 * Expands a date pattern by walking it once, copying ordinary characters and replacing each
 * percent code with text built from the caller's DateFields. Numeric codes go through one padding
 * helper, and the composite codes call FormatDate again with a fixed pattern. The weekday and day
 * of the year are taken as given and not worked out from the date, so week numbers depend on the
 * caller filling them in consistently.
 */
#include "DateFormat.h"

namespace gm::mfc {
namespace {

const WCHAR* const kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
const WCHAR* const kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                u"July",    u"August",   u"September", u"October", u"November", u"December"};

// The digits are a minimum width: 7 with two digits gives 07, or 7 when trimmed, while 2024 with
// one digit stays whole.
void Number(CString& out, int value, int digits, bool trim) {
  CString text;
  if (trim) text.Format(u"%d", value);
  else text.Format(u"%0*d", digits, value);
  out += text;
}

// Week of the year with weeks starting on firstDay (0 Sunday, 1 Monday).
int WeekOfYear(const DateFields& d, int firstDay) {
  // Days since the week began: with Monday as first day, a Sunday gives (0 + 7 - 1) % 7 = 6.
  int wday = (d.dayOfWeek + 7 - firstDay) % 7;
  // Days before the first firstDay fall in week 0. If January 1 is a Wednesday, Sunday weeks give
  // (0 + 7 - 3) / 7 = 0, and Sunday January 5 gives (4 + 7 - 0) / 7 = 1.
  return (d.dayOfYear - 1 + 7 - wday) / 7;
}

}  // namespace

CString FormatDate(LPCWSTR pszFormat, const DateFields& d) {
  CString out;
  if (!pszFormat) return out;
  // An out-of-range month or weekday falls back to the first name so the tables are not overrun;
  // %m and %w still print the raw number.
  int month = d.month >= 1 && d.month <= 12 ? d.month - 1 : 0;
  int wday = d.dayOfWeek >= 0 && d.dayOfWeek <= 6 ? d.dayOfWeek : 0;
  for (LPCWSTR p = pszFormat; *p; ++p) {
    if (*p != u'%') {
      out += *p;
      continue;
    }
    LPCWSTR start = p++;
    bool trim = *p == u'#';
    if (trim) ++p;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int hour12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    switch (*p) {
      case u'a': out.Append(kDays[wday], 3); break;
      case u'A': out += kDays[wday]; break;
      case u'b': out.Append(kMonths[month], 3); break;
      case u'B': out += kMonths[month]; break;
      case u'c':
        out += trim ? FormatDate(u"%A, %B %#d, %Y, %H:%M:%S", d) : FormatDate(u"%m/%d/%y %H:%M:%S", d);
        break;
      case u'x': out += trim ? FormatDate(u"%A, %B %#d, %Y", d) : FormatDate(u"%m/%d/%y", d); break;
      case u'X': out += FormatDate(u"%H:%M:%S", d); break;
      case u'd': Number(out, d.day, 2, trim); break;
      case u'H': Number(out, d.hour, 2, trim); break;
      case u'I': Number(out, hour12, 2, trim); break;
      case u'j': Number(out, d.dayOfYear, 3, trim); break;
      case u'm': Number(out, d.month, 2, trim); break;
      case u'M': Number(out, d.minute, 2, trim); break;
      case u'S': Number(out, d.second, 2, trim); break;
      case u'p': out += d.hour < 12 ? u"AM" : u"PM"; break;
      case u'U': Number(out, WeekOfYear(d, 0), 2, trim); break;
      case u'W': Number(out, WeekOfYear(d, 1), 2, trim); break;
      case u'w': Number(out, d.dayOfWeek, 1, trim); break;
      // The second modulo keeps negative years in 0 to 99: -5 gives 95.
      case u'y': Number(out, ((d.year % 100) + 100) % 100, 2, trim); break;
      case u'Y': Number(out, d.year, 1, trim); break;
      case u'%': out += u'%'; break;
      default:
        out.Append(start, static_cast<int>(p - start) + (*p ? 1 : 0));
        // The pattern ended inside a code. Stepping back lets the loop's own increment land on the
        // terminator instead of beyond it.
        if (!*p) --p;
        break;
    }
  }
  return out;
}

}  // namespace gm::mfc
