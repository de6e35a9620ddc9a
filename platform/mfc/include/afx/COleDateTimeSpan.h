// COleDateTimeSpan: a length of time in days, with a status.
#pragma once
#include <afx/CString.h>

// Stores a length of time as a double count of days beside a status that says whether the number
// counts. Arithmetic builds its result through Combine, which merges the two statuses, while the
// getters and the order comparisons read the number alone. Check GetStatus before relying on
// either.
class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() = default;
  COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
  COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) { SetDateTimeSpan(lDays, nHours, nMins, nSecs); }

  void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) {
    // The 60.0 factors keep the sum in floating point, and parts aren't range-checked: 1 day 12
    // hours gives 1 + 43200 / 86400 = 1.5, the same as 36 hours.
    m_span = lDays + ((nHours * 60.0 + nMins) * 60.0 + nSecs) / 86400.0;
    m_status = valid;
  }
  DateTimeSpanStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeSpanStatus status) { m_status = status; }

  double GetTotalDays() const { return m_span; }
  double GetTotalHours() const { return m_span * 24; }
  double GetTotalMinutes() const { return m_span * 1440; }
  double GetTotalSeconds() const { return m_span * 86400; }
  // Parts of the span rounded to the second, signed like the span.
  LONG GetDays() const { return static_cast<LONG>(RoundedSeconds() / 86400); }
  // Division and remainder both truncate toward zero, so -1.5 days is -129600 seconds, or -36
  // hours, and gives -12 here beside -1 from GetDays.
  LONG GetHours() const { return static_cast<LONG>(RoundedSeconds() / 3600 % 24); }
  LONG GetMinutes() const { return static_cast<LONG>(RoundedSeconds() / 60 % 60); }
  LONG GetSeconds() const { return static_cast<LONG>(RoundedSeconds() % 60); }
  operator double() const { return m_span; }

  COleDateTimeSpan operator+(const COleDateTimeSpan& s) const { return Combine(m_span + s.m_span, s); }
  COleDateTimeSpan operator-(const COleDateTimeSpan& s) const { return Combine(m_span - s.m_span, s); }
  COleDateTimeSpan& operator+=(const COleDateTimeSpan& s) { return *this = *this + s; }
  COleDateTimeSpan& operator-=(const COleDateTimeSpan& s) { return *this = *this - s; }
  COleDateTimeSpan operator-() const { return Combine(-m_span, *this); }
  bool operator==(const COleDateTimeSpan& s) const { return m_status == s.m_status && m_span == s.m_span; }
  // Order ignores the status, unlike ==, so an invalid span still compares by its number.
  bool operator<(const COleDateTimeSpan& s) const { return m_span < s.m_span; }
  bool operator>(const COleDateTimeSpan& s) const { return m_span > s.m_span; }
  bool operator<=(const COleDateTimeSpan& s) const { return m_span <= s.m_span; }
  bool operator>=(const COleDateTimeSpan& s) const { return m_span >= s.m_span; }

  double m_span = 0;
  DateTimeSpanStatus m_status = valid;

 private:
  long long RoundedSeconds() const;
  COleDateTimeSpan Combine(double span, const COleDateTimeSpan& other) const {
    COleDateTimeSpan r(span);
    // Invalid outranks null, and the number is computed even when the result is not valid.
    if (m_status == invalid || other.m_status == invalid) r.m_status = invalid;
    else if (m_status == null || other.m_status == null) r.m_status = null;
    return r;
  }
};
