/*
 * Checks the wide-character C functions and the UTF-8 conversion on 16-bit strings: number
 * parsing, comparison without case, bounded copying and round trips. The tests share no state and
 * can run in any order.
 */
#include <gm/Utf.h>
#include <tchar.h>

#include <gtest/gtest.h>

TEST(WideString, WtoiReadsLeadingDigitsLikeTheCLibrary) {
  struct Case {
    const WCHAR* text;
    // A number too large for an int is held to the largest one, 2147483647, and does not wrap
    // around.
    int value;
  } cases[] = {{u"12", 12}, {u"12abc", 12}, {u"abc", 0}, {u"", 0}, {u"  -7", -7}, {u"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(_wtoi(c.text), c.value) << gm::ToUtf8(c.text);
}

TEST(WideString, CaseInsensitiveComparisonCoversLatinAndCyrillic) {
  EXPECT_EQ(_wcsicmp(u"Gridmere", u"GRIDMERE"), 0);
  EXPECT_EQ(_wcsicmp(u"\u00e9t\u00e9", u"\u00c9T\u00c9"), 0);
  EXPECT_EQ(_wcsicmp(u"\u0434\u0430", u"\u0414\u0410"), 0);
  EXPECT_LT(_wcsicmp(u"abc", u"ABD"), 0);
  // Only the first five characters count, so the differing digits are not reached.
  EXPECT_EQ(_wcsnicmp(u"Sheet1", u"SHEET2", 5), 0);
}

TEST(WideString, CopyTruncatesAndTerminates) {
  WCHAR buf[4];
  // Four elements hold three characters and the terminator. The result reports the cut, yet "abc"
  // stays in the buffer.
  EXPECT_NE(wcscpy_s(buf, 4, u"abcdef"), 0);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(wcscpy_s(buf, 4, u"ab"), 0);
  EXPECT_EQ(std::u16string(buf), u"ab");
}

TEST(WideString, Utf8RoundTripKeepsSurrogatePairsAndReplacesBrokenBytes) {
  std::u16string text = u"A\u00e9\u8868\U0001F600";
  EXPECT_EQ(gm::FromUtf8(gm::ToUtf8(text)), text);
  // The literal is split because a hex escape would otherwise take the "b" as another digit.
  EXPECT_EQ(gm::FromUtf8("a\xff" "b"), u"a\ufffdb");
  // A three-byte sequence that breaks off after two bytes gives one replacement character for each
  // byte.
  EXPECT_EQ(gm::FromUtf8("\xe8\xa1"), u"\ufffd\ufffd");
}

TEST(WideString, RealsParseInTheCLocale) {
  EXPECT_DOUBLE_EQ(_wtof(u"1.5"), 1.5);
  EXPECT_DOUBLE_EQ(_wtof(u"x"), 0.0);
}
