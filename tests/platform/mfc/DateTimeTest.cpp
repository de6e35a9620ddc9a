/*
 * Checks COleDateTime and COleDateTimeSpan: the conversions between calendar fields, the DATE
 * number and text, the status after bad input, parsing, arithmetic, and the ways in from
 * SYSTEMTIME, time_t and VARIANT. A DATE counts days from 30 December 1899, and its fraction is
 * the time of day, counted forward even when the day number is negative. That rule makes the plain
 * number unfit for ordering or arithmetic before day 0, which is why several cases sit there.
 * Failure shows in the object's status, so the tests read GetStatus rather than catch exceptions.
 */
#include <afxdisp.h>
#include <gtest/gtest.h>

namespace {

std::string U8(const CString& s) { return gm::ToUtf8(s.GetString()); }

struct DateCase {
  int y, mo, d, h, mi, s;
  DATE date;
  const char* text;  // Format() with default flags
};

// The value -1.25 means day -1 (29 December) plus a quarter day, so 6:00 in the morning; read as a
// plain number it would be 18:00 on the 28th. The last two rows are the ends of the accepted
// range, years 100 and 9999.
const DateCase kDates[] = {
    {1899, 12, 30, 0, 0, 0, 0.0, "12:00:00 AM"},  // day 0: the time only
    {1899, 12, 30, 12, 0, 0, 0.5, "12:00:00 PM"},
    {1899, 12, 31, 0, 0, 0, 1.0, "12/31/1899"},  // midnight: the date only
    {1899, 12, 29, 6, 0, 0, -1.25, "12/29/1899 6:00:00 AM"},  // negative: the fraction counts forward
    {1800, 1, 1, 18, 0, 0, -36522.75, "1/1/1800 6:00:00 PM"},
    {1900, 2, 28, 0, 0, 0, 60.0, "2/28/1900"},
    {1900, 3, 1, 0, 0, 0, 61.0, "3/1/1900"},  // no 29 February in 1900
    {2000, 2, 29, 23, 59, 59, 36585.0 + 86399.0 / 86400.0, "2/29/2000 11:59:59 PM"},
    {2024, 3, 7, 13, 5, 9, 45358.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "3/7/2024 1:05:09 PM"},
    {2024, 2, 29, 0, 0, 1, 45351.0 + 1 / 86400.0, "2/29/2024 12:00:01 AM"},
    {100, 1, 1, 0, 0, 0, -657434.0, "1/1/100"},
    {9999, 12, 31, 23, 59, 59, 2958465.0 + 86399.0 / 86400.0, "12/31/9999 11:59:59 PM"},
};

TEST(DateTimeTest, ComponentsDatesAndTextAgree) {
  for (const auto& c : kDates) {
    COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid) << c.text;
    // The tolerance of 1e-9 day is about 0.09 ms: far less than a second, yet wider than the gap
    // of about 4.7e-10 between neighbouring doubles near the year 9999.
    EXPECT_NEAR(t.m_dt, c.date, 1e-9) << c.text;
    // Built from the number alone, so the field readers below have to compute their answers from
    // the DATE.
    COleDateTime fromDate(c.date);
    EXPECT_EQ(fromDate.GetYear(), c.y) << c.text;
    EXPECT_EQ(fromDate.GetMonth(), c.mo) << c.text;
    EXPECT_EQ(fromDate.GetDay(), c.d) << c.text;
    EXPECT_EQ(fromDate.GetHour(), c.h) << c.text;
    EXPECT_EQ(fromDate.GetMinute(), c.mi) << c.text;
    EXPECT_EQ(fromDate.GetSecond(), c.s) << c.text;
    EXPECT_EQ(U8(fromDate.Format()), c.text);
    COleDateTime parsed;
    // A text with only a time must land on day 0 ("12:00:00 PM" gives 0.5), and one with only a
    // date on midnight.
    EXPECT_TRUE(parsed.ParseDateTime(fromDate.Format())) << c.text;
    EXPECT_NEAR(parsed.m_dt, c.date, 1e-9) << c.text;
  }
}

TEST(DateTimeTest, RoundsToWholeSecondsAcrossMidnight) {
  // 86399.6 seconds round to 86400, a full day, so the carry has to run through hour, day and
  // month. Rounding the seconds field by itself would give 60.
  COleDateTime t(36585.0 + (86399.6 / 86400.0));  // 2/29/2000 23:59:59.6
  EXPECT_EQ(t.GetDay(), 1);
  EXPECT_EQ(t.GetMonth(), 3);
  EXPECT_EQ(t.GetHour(), 0);
  EXPECT_EQ(U8(t.Format()), "3/1/2000");
  // 0.4 seconds round down to midnight, and Format then leaves the time out.
  COleDateTime early(36585.0 + (0.4 / 86400.0));
  EXPECT_EQ(U8(early.Format()), "2/29/2000");
}

TEST(DateTimeTest, DayOfWeekAndYear) {
  COleDateTime t(2024, 3, 7, 0, 0, 0);  // a Thursday
  // Sunday is 1 here, so Thursday is 5 and Saturday 7.
  EXPECT_EQ(t.GetDayOfWeek(), 5);
  EXPECT_EQ(t.GetDayOfYear(), 31 + 29 + 7);
  EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).GetDayOfWeek(), 7);  // a Saturday
  EXPECT_EQ(COleDateTime(2023, 12, 31, 0, 0, 0).GetDayOfYear(), 365);
}

TEST(DateTimeTest, InvalidInputGivesInvalidStatus) {
  // Each row has one field out of range: 29 February in a common year, month 13, day 32, hour 24,
  // minute 60, second 60, then years below 100 and above 9999.
  const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 32, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
                        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {99, 1, 1, 0, 0, 0},   {10000, 1, 1, 0, 0, 0},
                        {-1, 1, 1, 0, 0, 0}};
  for (const auto& b : bad) {
    COleDateTime t;
    EXPECT_EQ(t.SetDateTime(b[0], b[1], b[2], b[3], b[4], b[5]), 1) << b[0] << "-" << b[1] << "-" << b[2];
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t.GetYear(), AFX_OLE_DATETIME_ERROR);
    EXPECT_EQ(U8(t.Format()), "Invalid DateTime");
  }
  COleDateTime nothing;
  // The null status differs from invalid: it formats as an empty text, not as a message.
  nothing.SetStatus(COleDateTime::null);
  EXPECT_TRUE(nothing.Format().IsEmpty());
  EXPECT_EQ(COleDateTime(3e6).GetYear(), AFX_OLE_DATETIME_ERROR);  // past 9999
}

TEST(DateTimeTest, ParsesTheFormsItWritesAndIsoDates) {
  // Parts absent from the text take defaults: no time means midnight, and no date means 30
  // December 1899.
  struct Case {
    const char16_t* text;
    int y, mo, d, h, mi, s;
  } const cases[] = {
      {u"3/7/2024 1:05:09 PM", 2024, 3, 7, 13, 5, 9},  {u"3/7/2024", 2024, 3, 7, 0, 0, 0},
      {u"2024-03-07", 2024, 3, 7, 0, 0, 0},           {u"2024-03-07 13:05", 2024, 3, 7, 13, 5, 0},
      {u"2024-03-07 13:05:09", 2024, 3, 7, 13, 5, 9}, {u"2024-03-07T13:05:09", 2024, 3, 7, 13, 5, 9},
      {u"12:00:00 AM", 1899, 12, 30, 0, 0, 0},        {u"11:30 PM", 1899, 12, 30, 23, 30, 0},
      {u"12/31/9999 11:59:59 PM", 9999, 12, 31, 23, 59, 59},
  };
  for (const auto& c : cases) {
    COleDateTime t;
    ASSERT_TRUE(t.ParseDateTime(c.text)) << gm::ToUtf8(c.text);
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t, COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << gm::ToUtf8(c.text);
  }
  for (const char16_t* bad : {u"", u"yesterday", u"2/30/2024", u"25:00", u"1/2/3/4/5", u"13/13/2024"}) {
    // Starts out valid, so the invalid status below can only come from the failed parse.
    COleDateTime t(2024, 1, 1, 0, 0, 0);
    EXPECT_FALSE(t.ParseDateTime(bad)) << gm::ToUtf8(bad);
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
  }
  COleDateTime t;
  EXPECT_FALSE(t.ParseDateTime(nullptr));
}

TEST(DateTimeTest, FormatsWithStrftimeCodes) {
  COleDateTime t(2024, 3, 7, 13, 5, 9);
  // The "#" flag drops leading zeros (%#j gives 67, not 067) and turns %x into the long date. %w
  // counts from Sunday as 0, so Thursday is 4 here though GetDayOfWeek says 5. An unknown code and
  // a lone "%" are copied as they stand.
  struct Case {
    const char16_t* format;
    const char* expected;
  } const cases[] = {
      {u"%Y-%m-%d %H:%M:%S", "2024-03-07 13:05:09"},
      {u"%#m/%#d/%y %I:%M %p", "3/7/24 01:05 PM"},
      {u"%A %a %B %b", "Thursday Thu March Mar"},
      {u"%j|%#j|%w|%%", "067|67|4|%"},
      {u"%c", "03/07/24 13:05:09"},
      {u"%#x", "Thursday, March 7, 2024"},
      {u"%q and %", "%q and %"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(t.Format(c.format)), c.expected) << gm::ToUtf8(c.format);
}

TEST(DateTimeTest, ArithmeticAndComparisonAcrossDayZero) {
  COleDateTime before(1899, 12, 29, 18, 0, 0);  // -1.75
  // Adding 0.5 to the raw -1.75 would give -1.25, an earlier moment. The sum has to run on a
  // continuous scale, where 18:00 on day -1 is -0.25, and -0.25 + 0.5 = 0.25.
  COleDateTime after = before + COleDateTimeSpan(0, 12, 0, 0);
  EXPECT_EQ(after, COleDateTime(1899, 12, 30, 6, 0, 0));
  EXPECT_NEAR(after.m_dt, 0.25, 1e-9);
  EXPECT_LT(before, after);
  EXPECT_GT(COleDateTime(-1.75), COleDateTime(-1.25));  // 18:00 is after 06:00 on the same day
  // The raw numbers differ by 2.0, but the true distance is half a day.
  COleDateTimeSpan span = after - before;
  EXPECT_NEAR(span.GetTotalHours(), 12.0, 1e-9);
  EXPECT_EQ(span.GetHours(), 12);
  // On the continuous scale 0.25 - 1 = -0.75, which is day -1 at 06:00 and is stored as -1.25.
  COleDateTime back = after - COleDateTimeSpan(1, 0, 0, 0);
  EXPECT_EQ(back, COleDateTime(1899, 12, 29, 6, 0, 0));
  COleDateTime last(9999, 12, 31, 0, 0, 0);
  EXPECT_EQ((last + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
  COleDateTimeSpan s(1, 2, 3, 4);
  EXPECT_EQ(s.GetDays(), 1);
  EXPECT_EQ(s.GetMinutes(), 3);
  EXPECT_EQ(s.GetSeconds(), 4);
}

TEST(DateTimeTest, FromSystemTimeTimeAndVariant) {
  // The weekday comes third in SYSTEMTIME, so 4 is Thursday and 7 the day of the month. The 500
  // milliseconds are dropped, not rounded up to second 10.
  SYSTEMTIME st{2024, 3, 4, 7, 13, 5, 9, 500};
  EXPECT_EQ(COleDateTime(st), COleDateTime(2024, 3, 7, 13, 5, 9));
  SYSTEMTIME out;
  ASSERT_TRUE(COleDateTime(2024, 3, 7, 13, 5, 9).GetAsSystemTime(out));
  EXPECT_EQ(out.wDayOfWeek, 4);
  time_t now = time(nullptr);
  struct tm local;
  // The time_t constructor yields local time, so the expected fields come from localtime_r on the
  // same instant.
  localtime_r(&now, &local);
  COleDateTime fromTime(now);
  EXPECT_EQ(fromTime.GetYear(), local.tm_year + 1900);
  EXPECT_EQ(fromTime.GetMinute(), local.tm_min);
  EXPECT_EQ(COleDateTime::GetCurrentTime().GetStatus(), COleDateTime::valid);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = 1.5;
  EXPECT_EQ(COleDateTime(v), COleDateTime(1899, 12, 31, 12, 0, 0));
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"3/7/2024");
  EXPECT_EQ(COleDateTime(v), COleDateTime(2024, 3, 7, 0, 0, 0));
  // Frees the string before the next one takes its place; clearing also resets vt, which is why it
  // is set again.
  VariantClear(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"not a date");
  EXPECT_EQ(COleDateTime(v).GetStatus(), COleDateTime::invalid);
  VariantClear(&v);
}

}  // namespace
