// A date and time of the drawing database (creation and update times, file dates).
#pragma once
#include <adesk.h>

// Holds a calendar date and a time of day as separate short fields that are set in two independent
// halves, so changing one leaves the other as it was.
class AcDbDate {
 public:
  AcDbDate() = default;

  short month() const { return m_month; }
  short day() const { return m_day; }
  short year() const { return m_year; }
  short hour() const { return m_hour; }
  short minute() const { return m_minute; }
  short second() const { return m_second; }
  short millisecond() const { return m_millisecond; }
  // Takes the month first, then day and year; 31 January 2024 is setDate(1, 31, 2024).
  void setDate(int month, int day, int year) {
    m_month = static_cast<short>(month);
    m_day = static_cast<short>(day);
    m_year = static_cast<short>(year);
  }
  // Values are stored without range check or carry: minute 75 reads back as 75 and leaves the hour
  // alone.
  void setTime(int hour, int minute, int second, int msec) {
    m_hour = static_cast<short>(hour);
    m_minute = static_cast<short>(minute);
    m_second = static_cast<short>(second);
    m_millisecond = static_cast<short>(msec);
  }

 private:
  short m_month = 1, m_day = 1, m_year = 1970;
  short m_hour = 0, m_minute = 0, m_second = 0, m_millisecond = 0;
};
