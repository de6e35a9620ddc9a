/*
 * Checks the conversions between DATE, text and SYSTEMTIME. A DATE counts days from 12/30/1899 and
 * holds the time as its fraction. Below zero the fraction still runs forward from midnight, so
 * -1.25 is 12/29/1899 at 6:00 AM, a case that returns in each direction. Tables cover writing and
 * reading on their own, and a round trip then joins the two.
 */
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies the text and frees the BSTR. A failed conversion gives a marker that matches no expected
// text, so the comparison shows it.
std::u16string DateText(DATE date, ULONG flags = 0) {
  BSTR text = nullptr;
  if (VarBstrFromDate(date, LOCALE_USER_DEFAULT, flags, &text) != S_OK) return u"<error>";
  std::u16string result(text);
  SysFreeString(text);
  return result;
}

TEST(DateText, WritesTheEnglishShortForm) {
  struct Case {
    DATE date;
    ULONG flags;
    const char16_t* text;
  };
  // A whole number drops the time and day 0 drops the date, so 0.0 reads as midnight. The flags
  // override this: with VAR_DATEVALUEONLY the same 0.0 gives 12/30/1899.
  const Case cases[] = {
      {45000.5, 0, u"3/15/2023 12:00:00 PM"},
      {45000.0, 0, u"3/15/2023"},
      {45000.0 + 13.0 / 24 + 5.0 / 1440 + 9.0 / 86400, 0, u"3/15/2023 1:05:09 PM"},
      {0.0, 0, u"12:00:00 AM"},
      {0.25, 0, u"6:00:00 AM"},
      {1.0, 0, u"12/31/1899"},
      {-1.25, 0, u"12/29/1899 6:00:00 AM"},
      {2.0 + 0.9999999999, 0, u"1/2/1900"},  // rounds to the next midnight
      {-657434.0, 0, u"1/1/100"},
      {2958465.0 + 86399.0 / 86400, 0, u"12/31/9999 11:59:59 PM"},
      {45000.5, VAR_DATEVALUEONLY, u"3/15/2023"},
      {45000.5, VAR_TIMEVALUEONLY, u"12:00:00 PM"},
      {0.0, VAR_DATEVALUEONLY, u"12/30/1899"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(c.date, c.flags), c.text) << c.date;
  BSTR text = nullptr;
  // One day beyond either end of the range: 2958465 is 12/31/9999 and -657434 is 1/1/100.
  EXPECT_EQ(VarBstrFromDate(2958466.0, LOCALE_USER_DEFAULT, 0, &text), E_INVALIDARG);
  EXPECT_EQ(VarBstrFromDate(-657435.0, LOCALE_USER_DEFAULT, 0, &text), E_INVALIDARG);
}

TEST(DateText, ReadsDatesAndTimes) {
  struct Case {
    const char16_t* text;
    HRESULT hr;
    DATE date;
  };
  // Two-digit years fall in either century: 23 gives 2023 and 99 gives 1999. Plain numbers such as
  // 45000 are refused, although they would be valid as a DATE.
  const Case cases[] = {
      {u"3/15/2023", S_OK, 45000.0},
      {u"3/15/2023 12:00:00 PM", S_OK, 45000.5},
      {u" 3/15/2023  6:00 am ", S_OK, 45000.25},
      {u"3-15-2023", S_OK, 45000.0},
      {u"2023-03-15", S_OK, 45000.0},
      {u"2023-03-15T18:00:00", S_OK, 45000.75},
      {u"3/15/23", S_OK, 45000.0},
      {u"1/1/99", S_OK, 36161.0},
      {u"March 15, 2023", S_OK, 45000.0},
      {u"15-Mar-2023", S_OK, 45000.0},
      {u"12:00:00 AM", S_OK, 0.0},
      {u"6:00 PM", S_OK, 0.75},
      {u"12/29/1899 6:00:00 AM", S_OK, -1.25},
      {u"1/1/100", S_OK, -657434.0},
      {u"2/29/2024", S_OK, 45351.0},
      {u"2/29/2023", DISP_E_TYPEMISMATCH, 0},
      {u"13/1/2023", DISP_E_TYPEMISMATCH, 0},
      {u"1/1/10000", DISP_E_TYPEMISMATCH, 0},
      {u"25:00", DISP_E_TYPEMISMATCH, 0},
      {u"13:00 PM", DISP_E_TYPEMISMATCH, 0},
      {u"10:61", DISP_E_TYPEMISMATCH, 0},
      {u"45000", DISP_E_TYPEMISMATCH, 0},
      {u"1.5", DISP_E_TYPEMISMATCH, 0},
      {u"", DISP_E_TYPEMISMATCH, 0},
      {u"soon", DISP_E_TYPEMISMATCH, 0},
      {u"3/15/2023 noon", DISP_E_TYPEMISMATCH, 0},
      {u"3/15/2023 :", DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a parse which writes nothing cannot pass for the expected 0.0 of
    // midnight.
    DATE date = -1;
    // Narrowed for the failure message only; the table's texts are plain ASCII.
    std::u16string text(c.text);
    EXPECT_EQ(VarDateFromStr(c.text, LOCALE_USER_DEFAULT, 0, &date), c.hr) << std::string(text.begin(), text.end());
    if (c.hr == S_OK) {
      EXPECT_DOUBLE_EQ(date, c.date);
    }
  }
}

TEST(DateText, WrittenTextReadsBack) {
  // Includes a negative date, a time without a date and one second past midnight on 1/1/2000.
  const DATE dates[] = {45000.0, 45000.5, 0.0, 0.75, -1.25, 36526.0 + 1.0 / 86400, 2958465.5};
  for (DATE date : dates) {
    std::u16string text = DateText(date);
    DATE back = 0;
    ASSERT_EQ(VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, 0, &back), S_OK);
    // 1e-9 of a day is about 0.09 milliseconds, far below the one second that the text can show.
    EXPECT_NEAR(back, date, 1e-9);
  }
}

TEST(DateText, SystemTimeConversions) {
  SYSTEMTIME st{};
  st.wYear = 2023;
  st.wMonth = 3;
  st.wDay = 15;
  st.wHour = 18;
  DOUBLE date = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&st, &date));
  EXPECT_DOUBLE_EQ(date, 45000.75);
  SYSTEMTIME back{};
  // The extra 0.4 seconds must round down, leaving 18:00:00.
  ASSERT_TRUE(VariantTimeToSystemTime(45000.75 + 0.4 / 86400, &back));
  EXPECT_EQ(back.wYear, 2023);
  EXPECT_EQ(back.wMonth, 3);
  EXPECT_EQ(back.wDay, 15);
  EXPECT_EQ(back.wDayOfWeek, 3);  // a Wednesday
  EXPECT_EQ(back.wHour, 18);
  EXPECT_EQ(back.wSecond, 0);
  // The negative date again: day 29 and hour 6, not hour 18.
  ASSERT_TRUE(VariantTimeToSystemTime(-1.25, &back));
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wHour, 6);
  // A day that no month has is refused, and so is a DATE of 3000000, which lies past the last day,
  // 2958465.
  st.wDay = 32;
  EXPECT_FALSE(SystemTimeToVariantTime(&st, &date));
  EXPECT_FALSE(VariantTimeToSystemTime(3e6, &back));
}

}  // namespace
