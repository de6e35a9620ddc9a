/*
 * Keeps a date as a DATE, days from 30 December 1899 with the time as a fraction, beside a status
 * of valid, null or invalid. Assignments convert other time types into it, and the getters and
 * Format go back through Parts, which refuses a value that is not valid. Before day zero the
 * fraction still counts forward in the day, so arithmetic first maps to a plain number line with
 * Linear and returns with FromLinear.
 */
#include <afxdisp.h>

#include <cmath>

#include "DateFormat.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

SYSTEMTIME LocalSystemTime(time_t t) {
  struct tm local = {};
  localtime_r(&t, &local);
  // struct tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
  // months from 1.
  return SYSTEMTIME{static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                    static_cast<WORD>(local.tm_wday), static_cast<WORD>(local.tm_mday), static_cast<WORD>(local.tm_hour),
                    static_cast<WORD>(local.tm_min), static_cast<WORD>(local.tm_sec), 0};
}

// wMonth must be 1 to 12. For 1 March 2024 the table gives 59, the day adds 1 and the leap day 1,
// so the result is 61.
int DayOfYear(const SYSTEMTIME& st) {
  static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int y = st.wYear;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return kBefore[st.wMonth - 1] + st.wDay + (leap && st.wMonth > 2 ? 1 : 0);
}

}  // namespace

// A span is a binary fraction of days, so a whole second can come out slightly low; rounding
// avoids losing it where truncation would.
long long COleDateTimeSpan::RoundedSeconds() const { return std::llround(m_span * kSecondsPerDay); }

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(time(nullptr)); }

// No range check here: a value outside the calendar counts as valid until Parts fails to convert
// it.
COleDateTime& COleDateTime::operator=(DATE dtSrc) {
  m_dt = dtSrc;
  m_status = valid;
  return *this;
}

COleDateTime& COleDateTime::operator=(const VARIANT& varSrc) {
  if (varSrc.vt == VT_DATE) {
    m_dt = varSrc.date;
    m_status = valid;
    return *this;
  }
  VARIANT converted;
  VariantInit(&converted);
  if (SUCCEEDED(VariantChangeType(&converted, &varSrc, 0, VT_DATE))) {
    m_dt = converted.date;
    m_status = valid;
  } else {
    m_dt = 0;
    m_status = invalid;
  }
  // The conversion may have allocated something in converted, so it is cleared on both paths.
  VariantClear(&converted);
  return *this;
}

COleDateTime& COleDateTime::operator=(time_t timeSrc) { return *this = LocalSystemTime(timeSrc); }

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& systimeSrc) {
  // The conversion takes a pointer to non-const data, so it works on a copy.
  SYSTEMTIME st = systimeSrc;
  m_status = SystemTimeToVariantTime(&st, &m_dt) ? valid : invalid;
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& filetimeSrc) {
  // 100-nanosecond ticks since 1601-01-01 UTC, shown in local time.
  ULONGLONG ticks = (static_cast<ULONGLONG>(filetimeSrc.dwHighDateTime) << 32) | filetimeSrc.dwLowDateTime;
  // Whole seconds, moved from the 1601 epoch to 1970. The casts make the subtraction signed, so
  // dates before 1970 become negative instead of wrapping; parts of a second are dropped.
  return *this = static_cast<time_t>(ticks / 10000000ull) - static_cast<time_t>(11644473600ll);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
  // A plain cast would wrap, turning month 65537 into month 1. Such values become 0xFFFF instead,
  // which the conversion rejects.
  auto word = [](int v) { return v >= 0 && v <= 0xFFFF ? static_cast<WORD>(v) : WORD(0xFFFF); };
  SYSTEMTIME st{word(nYear), word(nMonth), 0, word(nDay), word(nHour), word(nMin), word(nSec), 0};
  DATE date = 0;
  if (SystemTimeToVariantTime(&st, &date)) {
    m_dt = date;
    m_status = valid;
  } else {
    // m_dt keeps its former value; the status alone marks the failure.
    m_status = invalid;
  }
  return m_status == valid ? 0 : 1;
}

// The status is tested first, and st is unfilled when this returns false, so callers must check
// the result before reading it.
bool COleDateTime::Parts(SYSTEMTIME& st) const { return m_status == valid && VariantTimeToSystemTime(m_dt, &st); }

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const { return Parts(sysTime); }

int COleDateTime::GetYear() const {
  SYSTEMTIME st;
  return Parts(st) ? st.wYear : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMonth() const {
  SYSTEMTIME st;
  return Parts(st) ? st.wMonth : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDay() const {
  SYSTEMTIME st;
  return Parts(st) ? st.wDay : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetHour() const {
  SYSTEMTIME st;
  return Parts(st) ? st.wHour : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMinute() const {
  SYSTEMTIME st;
  return Parts(st) ? st.wMinute : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetSecond() const {
  SYSTEMTIME st;
  return Parts(st) ? st.wSecond : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfWeek() const {
  SYSTEMTIME st;
  // SYSTEMTIME counts from Sunday as 0; the result counts from Sunday as 1.
  return Parts(st) ? st.wDayOfWeek + 1 : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfYear() const {
  SYSTEMTIME st;
  return Parts(st) ? DayOfYear(st) : AFX_OLE_DATETIME_ERROR;
}

// A null date gives an empty string; an invalid one, or one that cannot be converted, gives the
// fixed text.
CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
  if (m_status == null) return CString();
  BSTR text = nullptr;
  if (m_status != valid || FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &text))) return CString(_T("Invalid DateTime"));
  CString result(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return result;
}

CString COleDateTime::Format(LPCWSTR lpszFormat) const {
  if (m_status == null) return CString();
  SYSTEMTIME st;
  if (!Parts(st)) return CString(_T("Invalid DateTime"));
  return gm::mfc::FormatDate(lpszFormat, {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                                          st.wDayOfWeek, DayOfYear(st)});
}

bool COleDateTime::ParseDateTime(LPCWSTR lpszDate, DWORD dwFlags, LCID lcid) {
  DATE date = 0;
  HRESULT hr = lpszDate ? VarDateFromStr(lpszDate, lcid, dwFlags, &date) : E_INVALIDARG;
  if (FAILED(hr)) {
    // -1 records a date that overflowed the range, 0 any other failure; the status is invalid in
    // both cases.
    m_dt = hr == DISP_E_OVERFLOW ? -1 : 0;
    m_status = invalid;
    return false;
  }
  m_dt = date;
  m_status = valid;
  return true;
}

// -1.25 means 29 December 1899, 06:00: trunc gives -1 and the fraction is added forward, so the
// result is -0.75.
double COleDateTime::Linear() const {
  if (m_dt >= 0) return m_dt;
  double day = std::trunc(m_dt);
  return day - (m_dt - day);
}

// The inverse of Linear: for -0.75, floor gives -1 and the remaining 0.25 is taken away again,
// giving -1.25.
DATE COleDateTime::FromLinear(double days) {
  if (days >= 0) return days;
  double day = std::floor(days);
  return day - (days - day);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const {
  COleDateTime r;
  if (m_status != valid || dateSpan.GetStatus() != COleDateTimeSpan::valid) {
    // Invalid wins over null: the result is null only if neither side is invalid.
    bool isNull = (m_status == null || m_status == valid) && dateSpan.GetStatus() != COleDateTimeSpan::invalid;
    r.m_status = isNull ? null : invalid;
    return r;
  }
  // Adding 0.5 to -1.25 (06:00) goes through -0.75 and -0.25 to -1.75, 18:00 on the same day.
  // Adding directly would give -0.75, a day too late.
  r.m_dt = FromLinear(Linear() + dateSpan.m_span);
  SYSTEMTIME st;
  // The sum can leave the calendar, which a trial conversion detects.
  if (!VariantTimeToSystemTime(r.m_dt, &st)) r.m_status = invalid;
  return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const { return *this + -dateSpan; }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const {
  // Computed whatever the status; the status set below tells callers when the number means
  // nothing.
  COleDateTimeSpan r(Linear() - date.Linear());
  if (m_status != valid || date.m_status != valid)
    r.SetStatus((m_status == null || m_status == valid) && (date.m_status == null || date.m_status == valid)
                    ? COleDateTimeSpan::null
                    : COleDateTimeSpan::invalid);
  return r;
}
