/*
 * Checks CString's Format and AppendFormat, which take printf-style formats with wide text. Most
 * cases go through Fmt, which formats into a CString and returns UTF-8, so expected values can be
 * plain literals. The arguments keep their C++ types on the way, and the mismatch cases rely on
 * that: a wrong or missing argument gives a defined text instead of a read from the wrong memory.
 * Real numbers are compared with the host's snprintf, everything else with fixed strings.
 */
#include <afx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string U8(const CString& s) { return gm::ToUtf8(s.GetString()); }

// The arguments are forwarded as typed references, so a CString can be passed without a cast.
template <class... Args>
std::string Fmt(const char16_t* format, const Args&... args) {
  CString s;
  s.Format(format, args...);
  return U8(s);
}

TEST(FormatTest, ConversionsTheSystemUses) {
  const CString name(_T("Sheet1"));
  EXPECT_EQ(Fmt(u"%s!%s", name, _T("A1")), "Sheet1!A1");  // a CString passed directly
  EXPECT_EQ(Fmt(u"%d", 42), "42");
  EXPECT_EQ(Fmt(u"%i", -7), "-7");
  EXPECT_EQ(Fmt(u"%ld", 123456L), "123456");
  EXPECT_EQ(Fmt(u"%u", 4000000000u), "4000000000");
  EXPECT_EQ(Fmt(u"%x", 255), "ff");
  EXPECT_EQ(Fmt(u"%X", 255), "FF");
  EXPECT_EQ(Fmt(u"%08X", 0xBEEFu), "0000BEEF");
  EXPECT_EQ(Fmt(u"%08lx", 0xC0FFEEu), "00c0ffee");
  EXPECT_EQ(Fmt(u"%.4X", 0xAu), "000A");
  EXPECT_EQ(Fmt(u"%.2f", 3.14159), "3.14");
  EXPECT_EQ(Fmt(u"%f", 1.5), "1.500000");
  EXPECT_EQ(Fmt(u"%g", 0.5), "0.5");
  // %g changes to exponent form when the exponent reaches the precision, 6 by default: 100000 has
  // exponent 5 and stays plain, 1000000 has 6.
  EXPECT_EQ(Fmt(u"%g", 100000.0), "100000");
  EXPECT_EQ(Fmt(u"%g", 1000000.0), "1e+06");
  EXPECT_EQ(Fmt(u"%.15g", 0.1), "0.1");
  EXPECT_EQ(Fmt(u"% g", 2.0), " 2");
  EXPECT_EQ(Fmt(u"%c", u'Z'), "Z");
  EXPECT_EQ(Fmt(u"%c", 0x263A), "\xE2\x98\xBA");
  EXPECT_EQ(Fmt(u"[%5d]", 42), "[   42]");
  EXPECT_EQ(Fmt(u"[%-5d]", 42), "[42   ]");
  EXPECT_EQ(Fmt(u"[%-5s]", _T("ab")), "[ab   ]");
  EXPECT_EQ(Fmt(u"[%-20s]", _T("x")), "[x                   ]");
  EXPECT_EQ(Fmt(u"[%-4s]", _T("toolong")), "[toolong]");
  EXPECT_EQ(Fmt(u"100%%"), "100%");
  // %S and %hs take narrow text, which is read as UTF-8.
  EXPECT_EQ(Fmt(u"%S|%hs", "n\xC3\xA4rrow", "x"), "n\xC3\xA4rrow|x");
  // Narrow text is accepted for a plain %s as well, because the argument's type is known.
  EXPECT_EQ(Fmt(u"%s", "utf8 \xE2\x82\xAC"), "utf8 \xE2\x82\xAC");
  EXPECT_EQ(Fmt(u"Unable to open %s: %d", _T("/tmp/a.gfm"), 2), "Unable to open /tmp/a.gfm: 2");
}

TEST(FormatTest, FlagsWidthsPrecisionsAndStar) {
  // The value always arrives as a long long, so the length modifier decides how many low bits
  // count: %hd of 70000 gives 70000 - 65536 = 4464, %hhd of 300 gives 44, and %d of 2^32 gives 0.
  // "-" overrides "0", and a precision of 0 prints nothing for the value 0.
  struct Case {
    const char16_t* format;
    long long value;
    const char* expected;
  } const cases[] = {
      {u"%+d", 5, "+5"},        {u"% d", 5, " 5"},          {u"%05d", -42, "-0042"},   {u"%-05d", 7, "7    "},
      {u"%.3d", 7, "007"},      {u"%6.3d", -7, "  -007"},   {u"%.0d", 0, ""},          {u"%#x", 255, "0xff"},
      {u"%#X", 255, "0XFF"},    {u"%#x", 0, "0"},           {u"%o", 8, "10"},          {u"%#o", 8, "010"},
      {u"%lld", -1234567890123LL, "-1234567890123"},         {u"%I64d", 1LL << 40, "1099511627776"},
      {u"%I64u", -1, "18446744073709551615"},                {u"%hd", 70000, "4464"},   {u"%hu", -1, "65535"},
      {u"%d", 1LL << 32, "0"},  {u"%u", -1, "4294967295"},  {u"%x", -1, "ffffffff"},   {u"%llx", -1, "ffffffffffffffff"},
      {u"%zu", 12, "12"},       {u"%hhd", 300, "44"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fmt(c.format, c.value), c.expected) << gm::ToUtf8(c.format);
  EXPECT_EQ(Fmt(u"[%*d]", 6, 42), "[    42]");
  // A negative width from the argument list means left alignment with its absolute value.
  EXPECT_EQ(Fmt(u"[%*d]", -6, 42), "[42    ]");
  // 2.25 is exact in binary, so this is a true tie, and it goes to the even digit.
  EXPECT_EQ(Fmt(u"[%.*f]", 1, 2.25), "[2.2]");
  EXPECT_EQ(Fmt(u"[%.*s]", 2, _T("abcdef")), "[ab]");
  EXPECT_EQ(Fmt(u"[%.3s]", "abcdef"), "[abc]");
}

TEST(FormatTest, RealsMatchTheCLibrary) {
  // Edge values: negative zero, 9.9999e-5 and 999999.5, where rounding can change the exponent,
  // and the smallest and largest doubles.
  const double values[] = {0.0, -0.0, 1.0, -1.5, 0.1, 2.5, 3.14159265358979, 123456.789, 1e-5, 9.9999e-5,
                           0.000123456, 1e15, 1.23456789e20, 5e-324, 1.7976931348623157e308, 999999.5, 0.5, 1e100};
  const char* formats[] = {"%f",  "%.0f", "%.1f", "%.2f", "%.10f", "%e",   "%.0e", "%.3E",   "%g",    "%.0g",
                           "%.1g", "%.3g", "%G",   "%.15g", "%.17g", "%#g", "%#.0f", "%#.0e", "%+.3f", "% .2e",
                           "%12.4f", "%-12.3g|", "%012.3f", "%+012.2e"};
  for (const char* f : formats) {
    std::u16string wide(f, f + std::strlen(f));
    for (double v : values) {
      // The longest result, the largest double under %.10f, has 309 digits, a point and 10
      // decimals, so 512 is ample.
      char expected[512];
      std::snprintf(expected, sizeof expected, f, v);
      // glibc drops the kept zeros when "%#g" rounds up into the next decade;
      // C and the Windows library keep them.
      if (std::strcmp(f, "%#g") == 0 && v == 999999.5) std::strcpy(expected, "1.00000e+06");
      EXPECT_EQ(Fmt(wide.c_str(), v), expected) << f << " of " << v;
    }
  }
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity is spelled in the case of the conversion letter, and the width still applies.
  EXPECT_EQ(Fmt(u"%f|%E|%5g", inf, -inf, inf), "inf|-INF|  inf");
  EXPECT_EQ(Fmt(u"%f", std::nan("")), "nan");
  EXPECT_EQ(Fmt(u"%a", 1.5), "0x1.8p+0");
}

TEST(FormatTest, MismatchedOrMissingArgumentsNeverCrash) {
  EXPECT_EQ(Fmt(u"[%s]", 42), "[(null)]");
  EXPECT_EQ(Fmt(u"[%s]", static_cast<LPCWSTR>(nullptr)), "[(null)]");
  // A missing text prints as (null), a missing number as nothing.
  EXPECT_EQ(Fmt(u"[%s|%d]"), "[(null)|]");
  EXPECT_EQ(Fmt(u"[%d]", _T("text")), "[]");
  // The text is not used as a number, but the width is still filled.
  EXPECT_EQ(Fmt(u"[%5d]", "text"), "[     ]");
  EXPECT_EQ(Fmt(u"[%f]", 2), "[2.000000]");  // an integer for a real is converted
  EXPECT_EQ(Fmt(u"[%d]", 2.9), "[2]");       // a real for an integer is truncated
  EXPECT_EQ(Fmt(u"[%d %d]", 1), "[1 ]");
  EXPECT_EQ(Fmt(u"[%d]", 1, 2, 3), "[1]");
  // %n is copied like an unknown conversion, so a format can never write through an argument.
  EXPECT_EQ(Fmt(u"[%n%y]", 1), "[%n%y]");
  EXPECT_EQ(Fmt(u"end%"), "end%");
  // A zero unit put into the text would end it after "[", so it is left out.
  EXPECT_EQ(Fmt(u"[%c]", 0), "[]");
  EXPECT_EQ(Fmt(u"%99999d", 1).size(), 4096u);  // widths are capped
}

TEST(FormatTest, PointersAndAppendFormat) {
  // Pointers print as 16 uppercase hex digits without a prefix.
  EXPECT_EQ(Fmt(u"%p", reinterpret_cast<void*>(0x12ab)), "00000000000012AB");
  EXPECT_EQ(Fmt(u"%p", nullptr), "0000000000000000");
  CString s(_T("n="));
  s.AppendFormat(_T("%d;"), 1);
  // The string is both source and target, so the new text must be complete before the old buffer
  // changes.
  s.AppendFormat(_T("%s"), s);
  EXPECT_EQ(U8(s), "n=1;n=1;");
  try {
    s.Format(nullptr);
    ADD_FAILURE() << "a null format did not throw";
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

}  // namespace
