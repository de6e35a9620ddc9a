/*
 * Converts between local calendar fields and time_t. Construction goes through FromLocal, which
 * turns refused input into time 0, and reading goes through Local, which supplies the fields for
 * both SYSTEMTIME and text.
 */
#include <afx.h>

#include "DateFormat.h"

namespace {

time_t FromLocal(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  // Each field is checked by itself, so February 31 passes and mktime carries it over into March.
  if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
      nMin > 59 || nSec < 0 || nSec > 59)
    return 0;
  struct tm t = {};
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMin;
  t.tm_sec = nSec;
  // A negative value lets mktime work out whether daylight saving time applies.
  t.tm_isdst = nDST < 0 ? -1 : nDST;
  time_t r = mktime(&t);
  return r == static_cast<time_t>(-1) ? 0 : r;
}

}  // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(FromLocal(nYear, nMonth, nDay, nHour, nMin, nSec, nDST)) {}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : m_time(FromLocal(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)) {}

CTime CTime::GetCurrentTime() { return CTime(time(nullptr)); }

struct tm CTime::Local() const {
  struct tm t = {};
  localtime_r(&m_time, &t);
  return t;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm t = Local();
  // struct tm counts years from 1900 and months from 0. SYSTEMTIME puts the weekday before the day
  // of the month.
  st = SYSTEMTIME{static_cast<WORD>(t.tm_year + 1900), static_cast<WORD>(t.tm_mon + 1), static_cast<WORD>(t.tm_wday),
                  static_cast<WORD>(t.tm_mday), static_cast<WORD>(t.tm_hour), static_cast<WORD>(t.tm_min),
                  static_cast<WORD>(t.tm_sec), 0};
  return TRUE;
}

CString CTime::Format(LPCWSTR pszFormat) const {
  struct tm t = Local();
  return gm::mfc::FormatDate(pszFormat, {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                                         t.tm_wday, t.tm_yday + 1});
}
