// CTime: a point in time to the second (time_t), read in local time.
#pragma once
#include <afx/CString.h>

#include <ctime>

// Keeps time as whole seconds, in one class for durations and one for points in time. Subtracting
// two points gives a duration, and adding or subtracting a duration gives another point;
// comparisons use the seconds alone. Calendar fields are not stored but worked out from the
// seconds through Local() at each call.
class CTimeSpan {
 public:
  CTimeSpan() = default;
  explicit CTimeSpan(time_t seconds) : m_span(seconds) {}
  // The cast makes the arithmetic run in time_t. Parts are not range-checked, just summed: (1, 2,
  // 3, 4) gives ((24 + 2) * 60 + 3) * 60 + 4 = 93784.
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
      : m_span(((static_cast<time_t>(lDays) * 24 + nHours) * 60 + nMins) * 60 + nSecs) {}
  time_t GetTimeSpan() const { return m_span; }
  // Division drops the remainder toward zero: 90000 seconds is 1 day, and -90000 is -1.
  LONGLONG GetDays() const { return m_span / 86400; }
  LONGLONG GetTotalHours() const { return m_span / 3600; }
  LONGLONG GetTotalMinutes() const { return m_span / 60; }
  LONGLONG GetTotalSeconds() const { return m_span; }
  auto operator<=>(const CTimeSpan&) const = default;

 private:
  time_t m_span = 0;
};

class CTime {
 public:
  CTime() = default;
  CTime(time_t time) : m_time(time) {}
  // Local time; an impossible date gives time 0 (as the real class asserts).
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  CTime(const SYSTEMTIME& st, int nDST = -1);

  static CTime GetCurrentTime();
  time_t GetTime() const { return m_time; }
  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  // tm_wday starts at 0 for Sunday, so the result runs from 1 (Sunday) to 7 (Saturday).
  int GetDayOfWeek() const { return Local().tm_wday + 1; }
  BOOL GetAsSystemTime(SYSTEMTIME& st) const;
  // strftime-style codes, as COleDateTime::Format.
  CString Format(LPCWSTR pszFormat) const;

  CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
  // Adds elapsed seconds, not calendar days, so one day added across a daylight saving change
  // shifts the local hour.
  CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
  CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
  auto operator<=>(const CTime&) const = default;

 private:
  struct tm Local() const;
  time_t m_time = 0;
};
