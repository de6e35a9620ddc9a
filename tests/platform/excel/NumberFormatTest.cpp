/*
 * Builds formatters from Excel format codes and compares the texts they return with fixed en-US
 * texts, spaces included. Numbers go through Format and strings through FormatText, while IsDate
 * and IsCurrency are asked of the code itself. The larger tests walk a table of cases and make a
 * new CNumberFormat for each row, so no state passes from one row to the next. Texts are UTF-16,
 * and the loops convert both sides with gm::ToUtf8 so that a failed row prints readably.
 */
#include <gm/Utf.h>
#include <gm/xl/NumberFormat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using gm::xl::CNumberFormat;

namespace {

// One table row: formatting value with code must give text exactly. The pointers refer to string
// literals, so a row owns nothing.
struct Case {
  const char16_t* code;
  double value;
  const char16_t* text;
};

}  // namespace

// The texts Excel shows (en-US) for these codes and values.
TEST(NumberFormat, NumbersShowAsExcelShowsThem) {
  // Halves round away from zero by their decimal digits: 2.675 is stored slightly low as a double,
  // yet "0.00" gives 2.68. General shows eleven digits in full, but twelve turn to an exponent,
  // and 99999999999.5 does so because it rounds up to twelve. Commas after the last digit place
  // divide by a thousand each, so "0.0,," turns 1234567 into 1.2. A fraction that comes to nothing
  // leaves blanks of its own width, which keeps columns aligned: 2 under "# ?/?" is "2" and four
  // spaces.
  const Case cases[] = {
      {u"General", 0, u"0"},
      {u"General", 42, u"42"},
      {u"General", -42.5, u"-42.5"},
      {u"General", 12345678901, u"12345678901"},
      {u"General", 123456789012, u"1.23457E+11"},
      {u"General", 1.0 / 3, u"0.333333333"},
      {u"General", 2.0 / 3, u"0.666666667"},
      {u"General", 1234.5678901234, u"1234.56789"},
      {u"General", -1234.5678901234, u"-1234.56789"},
      {u"General", 0.1 + 0.2, u"0.3"},
      {u"General", 1e-10, u"1E-10"},
      {u"General", 1.23456789e-7, u"1.23457E-07"},
      {u"General", 1e100, u"1E+100"},
      {u"General", 99999999999.5, u"1E+11"},
      {u"0", 2.5, u"3"},
      {u"0", -0.4, u"-0"},
      {u"0.00", 2.675, u"2.68"},
      {u"0.00", -1.005, u"-1.01"},
      {u"0.00", 0, u"0.00"},
      {u"#,##0", 1234567.891, u"1,234,568"},
      {u"#,##0.00", -1234.5, u"-1,234.50"},
      {u"#,##0", 999, u"999"},
      {u"#,##0,", 1234567, u"1,235"},
      {u"0.0,,", 1234567, u"1.2"},
      {u"0%", 0.256, u"26%"},
      {u"0.00%", 0.12345, u"12.35%"},
      {u"0.00E+00", 12345, u"1.23E+04"},
      {u"0.00E+00", 0.00012345, u"1.23E-04"},
      {u"0.00E+00", 0, u"0.00E+00"},
      {u"##0.0E+0", 12345, u"12.3E+3"},
      {u"# ?/?", 1.5, u"1 1/2"},
      {u"# ?/?", 0.75, u"3/4"},
      {u"# ??" "/??", 3.14159, u"3 14/99"}, {u"# ??" "/??", 2.5, u"2  1/2 "},
      {u"# ?/?", 2, u"2    "},
      {u"?/?", 0.3333, u"1/3"},
      {u"# ?/8", 2.3, u"2 2/8"},
      {u"\"$\"# ?/?", 0.5, u"$1/2"},
      {u"?/?", 2.5, u"5/2"},
      {u"#.##", 5, u"5."},
      {u"0.0#", 1.5, u"1.5"},
      {u"0.0#", 1.456, u"1.46"},
      {u"000-0000", 5551234, u"555-1234"},
      {u"00000", 42, u"00042"},
      {u"\"$\"#,##0.00", 1234.5, u"$1,234.50"},
      {u"$#,##0.00_);($#,##0.00)", -1234.5, u"($1,234.50)"},
      {u"$#,##0.00_);($#,##0.00)", 1234.5, u"$1,234.50 "},
      {u"0.00;[Red]-0.00;\"zero\"", 0, u"zero"},
      {u"0.00;[Red]-0.00;\"zero\"", -3, u"-3.00"},
      {u"0;(0)", -7, u"(7)"},
      {u"[<100]\"small\";\"big\"", 50, u"small"},
      {u"[<100]\"small\";\"big\"", 500, u"big"},
      {u"[Blue]0.0", 1.25, u"1.3"},
      {u"\\a0", 3, u"a3"},
      {u"0 \"units\"", 12, u"12 units"},
      {u"[$\u20ac-407] #,##0.00", 1234.5, u"\u20ac 1,234.50"},
      {u"0;-0;;@", 0, u""},
      {u"@", 12.5, u"12.5"},
  };
  for (const Case& c : cases) {
    CNumberFormat format(c.code);
    EXPECT_EQ(gm::ToUtf8(format.Format(c.value)), gm::ToUtf8(c.text)) << gm::ToUtf8(c.code) << " with " << c.value;
  }
}

TEST(NumberFormat, DatesAndTimesShowAsExcelShowsThem) {
  // 45000.75 is 15 March 2023, 18:00; serial 1 is 1 January 1900.
  const Case cases[] = {
      {u"m/d/yyyy", 45000.75, u"3/15/2023"},
      {u"mm/dd/yy", 45000, u"03/15/23"},
      {u"d-mmm-yy", 45000, u"15-Mar-23"},
      {u"dddd, mmmm d, yyyy", 45000, u"Wednesday, March 15, 2023"},
      {u"ddd mmm", 45000, u"Wed Mar"},
      {u"mmmmm", 45000, u"M"},
      {u"h:mm AM/PM", 45000.75, u"6:00 PM"},
      {u"h:mm:ss am/pm", 0.25, u"6:00:00 am"},
      {u"hh:mm", 0.5 + 1.0 / 1440 * 5, u"12:05"},
      {u"h:mm:ss", 0.999999, u"0:00:00"},
      {u"[h]:mm:ss", 1.5, u"36:00:00"},
      {u"[mm]:ss", 0.05, u"72:00"},
      {u"mm:ss.0", 1.0 / 86400 * 75.25, u"01:15.3"},
      {u"yyyy-mm-dd hh:mm", 45000.5, u"2023-03-15 12:00"},
      {u"m/d/yyyy", 1, u"1/1/1900"},
      {u"m/d/yyyy", 60, u"2/29/1900"},
      {u"m/d/yyyy", 61, u"3/1/1900"},
      {u"m/d/yyyy", -1, u"########"},
      {u"h \"h\" m \"min\"", 0.5 + 1.0 / 1440 * 7, u"12 h 7 min"},
      {u"A/P h", 0.75, u"P 6"},
  };
  for (const Case& c : cases) {
    CNumberFormat format(c.code);
    // Asked before Format is called, so the answer has to come from the code and not from a value.
    EXPECT_TRUE(format.IsDate()) << gm::ToUtf8(c.code);
    EXPECT_EQ(gm::ToUtf8(format.Format(c.value)), gm::ToUtf8(c.text)) << gm::ToUtf8(c.code) << " with " << c.value;
  }
  // The 1904 date system counts from 1 January 1904.
  EXPECT_EQ(CNumberFormat(u"m/d/yyyy").Format(0, true), u"1/1/1904");
  // The weekday has to shift along with the date: 1 January 1904 was a Friday.
  EXPECT_EQ(CNumberFormat(u"dddd").Format(0, true), u"Friday");
}

// Built-in ids reach the formatter as ordinary codes through BuiltinCode. Ids 45 and 46 show the
// difference between clock and elapsed time: 0.75 gives 00:00 because the 18 hours are not shown,
// while 1.25 gives 30:00:00.
TEST(NumberFormat, BuiltinFormatsAndValueKinds) {
  struct Builtin {
    uint32_t id;
    double value;
    const char16_t* text;
    bool date, currency;
  } cases[] = {{0, 1.5, u"1.5", false, false},        {1, 1.5, u"2", false, false},
               {3, 1234, u"1,234", false, false},     {4, 1234, u"1,234.00", false, false},
               {7, 1234, u"$1,234.00 ", false, true}, {9, 0.5, u"50%", false, false},
               {11, 1234, u"1.23E+03", false, false}, {12, 0.5, u"1/2", false, false},
               {14, 45000, u"3/15/2023", true, false}, {15, 45000, u"15-Mar-23", true, false},
               {16, 45000, u"15-Mar", true, false},   {17, 45000, u"Mar-23", true, false},
               {18, 0.75, u"6:00 PM", true, false},   {19, 0.75, u"6:00:00 PM", true, false},
               {20, 0.75, u"18:00", true, false},     {21, 0.75, u"18:00:00", true, false},
               {22, 45000.75, u"3/15/2023 18:00", true, false},
               {44, 1234, u" $1,234.00 ", false, true},
               {45, 0.75, u"00:00", true, false},     {46, 1.25, u"30:00:00", true, false},
               {47, 1.0 / 86400 * 75.25, u"0115.3", true, false}, {49, 5, u"5", false, false}};
  for (const auto& c : cases) {
    CNumberFormat format(CNumberFormat::BuiltinCode(c.id));
    EXPECT_EQ(gm::ToUtf8(format.Format(c.value)), gm::ToUtf8(c.text)) << "id " << c.id;
    EXPECT_EQ(format.IsDate(), c.date) << "id " << c.id;
    EXPECT_EQ(format.IsCurrency(), c.currency) << "id " << c.id;
  }
}

// The text replaces @ in the section meant for text. A code without such a section, as 0.00 or
// General, returns the text unchanged.
TEST(NumberFormat, TextsUseTheTextSection) {
  EXPECT_EQ(CNumberFormat(u"@").FormatText(u"abc"), u"abc");
  EXPECT_EQ(CNumberFormat(u"\"Name: \"@").FormatText(u"Ann"), u"Name: Ann");
  EXPECT_EQ(CNumberFormat(u"0.00;-0.00;0;\"[\"@\"]\"").FormatText(u"x"), u"[x]");
  EXPECT_EQ(CNumberFormat(u"0.00").FormatText(u"plain"), u"plain");
  EXPECT_EQ(CNumberFormat(u"General").FormatText(u"plain"), u"plain");
}

// Codes and values that crashed the formatter: a huge value converted to an integer for a
// fraction, an empty section list after a trailing backslash, a third section read for NaN
// with two sections, a negative weekday for NaN, and a digit list read empty for "0General".
TEST(NumberFormat, OddCodesAndValuesShowWithoutCrashing) {
  // 1e19 is above the signed 64-bit range, so its whole part has to be written without passing
  // through such an integer. NaN and infinity give #NUM! under number and date codes alike. A
  // trailing backslash has nothing to escape and adds nothing.
  const Case cases[] = {
      {u"# ?/?", 1e19, u"10000000000000000000    "},
      {u"?/?", 1e19, u"10000000000000000000/1"},
      {u"0\\", 7, u"7"},
      {u"0;0\\", -7, u"7"},
      {u"0;0", std::nan(""), u"#NUM!"},
      {u"ddd", std::nan(""), u"#NUM!"},
      {u"dddd", -std::numeric_limits<double>::infinity(), u"#NUM!"},
      {u"0General", 5, u"5"},
      {u"\"x\"0.0General%", 2.5, u"x2.5"},
  };
  for (const Case& c : cases) {
    CNumberFormat format(c.code);
    EXPECT_EQ(gm::ToUtf8(format.Format(c.value)), gm::ToUtf8(c.text)) << gm::ToUtf8(c.code) << " with " << c.value;
  }
  // The number has 301 digits, shown as 15 and 299 zeros instead of the double's exact expansion.
  // The six blanks stand for the separator, two numerator places, the slash and two denominator
  // places.
  EXPECT_EQ(CNumberFormat(u"# ??" "/??").Format(1.5e300), u"15" + std::u16string(299, u'0') + u"      ");
  CNumberFormat trailing(u"0\\");
  EXPECT_FALSE(trailing.IsDate());
  EXPECT_EQ(trailing.FormatText(u"t"), u"t");
}
