// COleDateTime: an OLE date (days since 1899-12-30; a negative date's fraction
// still counts forward from the start of its day) with a status. Calendar work
// and the text forms come from OLE Automation, in whole seconds.
#pragma once
#include <afx/COleDateTimeSpan.h>
#include <oleauto.h>

#include <ctime>

#define AFX_OLE_DATETIME_ERROR (-1)

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;
  COleDateTime(DATE dtSrc) : m_dt(dtSrc) {}
  COleDateTime(const VARIANT& varSrc) { *this = varSrc; }
  // Local time of the moment.
  COleDateTime(time_t timeSrc) { *this = timeSrc; }
  COleDateTime(const SYSTEMTIME& systimeSrc) { *this = systimeSrc; }
  COleDateTime(const FILETIME& filetimeSrc) { *this = filetimeSrc; }
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
  }

  static COleDateTime GetCurrentTime();

  COleDateTime& operator=(DATE dtSrc);
  COleDateTime& operator=(const VARIANT& varSrc);
  COleDateTime& operator=(time_t timeSrc);
  COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
  COleDateTime& operator=(const FILETIME& filetimeSrc);

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }
  operator DATE() const { return m_dt; }

  // Nonzero when the arguments make no valid date (the status is then invalid).
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
  int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
  int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

  bool GetAsSystemTime(SYSTEMTIME& sysTime) const;
  // AFX_OLE_DATETIME_ERROR unless the status is valid and the date in range.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  int GetDayOfYear() const;  // 1 = January 1

  // Default: "M/D/YYYY h:mm:ss AM"; the time is left out at midnight and the
  // date on day 0. A null date gives "", an invalid one "Invalid DateTime".
  CString Format(DWORD dwFlags = 0, LCID lcid = LOCALE_USER_DEFAULT) const;
  // strftime-style codes (%Y %m %d %H %M %S %y %B %b %A %a %p %j %#d ...).
  CString Format(LPCWSTR lpszFormat) const;
  // Reads "M/D/YYYY[ h:mm[:ss] [AM|PM]]", "YYYY-MM-DD[ HH:MM[:SS]]",
  // "YYYY-MM-DDTHH:MM:SS", month names and times alone; false and status
  // invalid for anything else.
  bool ParseDateTime(LPCWSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LOCALE_USER_DEFAULT);

  COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
  COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
  COleDateTime& operator+=(const COleDateTimeSpan& dateSpan) { return *this = *this + dateSpan; }
  COleDateTime& operator-=(const COleDateTimeSpan& dateSpan) { return *this = *this - dateSpan; }
  COleDateTimeSpan operator-(const COleDateTime& date) const;

  bool operator==(const COleDateTime& date) const { return m_status == date.m_status && m_dt == date.m_dt; }
  bool operator!=(const COleDateTime& date) const { return !(*this == date); }
  bool operator<(const COleDateTime& date) const { return Linear() < date.Linear(); }
  bool operator>(const COleDateTime& date) const { return Linear() > date.Linear(); }
  bool operator<=(const COleDateTime& date) const { return Linear() <= date.Linear(); }
  bool operator>=(const COleDateTime& date) const { return Linear() >= date.Linear(); }

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;

 private:
  // Days on a straight line (negative dates unfolded), and back.
  double Linear() const;
  static DATE FromLinear(double days);
  bool Parts(SYSTEMTIME& st) const;
};
