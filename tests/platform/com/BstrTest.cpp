/*
 * Checks the memory layout and the null handling of BSTR strings. Strings made in different ways
 * are measured through the length functions and by reading the bytes around the text directly.
 * Reallocation is tested with sources inside the string being replaced.
 */
#include <oleauto.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The byte count sits in the four bytes before the text; memcpy reads it without aliasing trouble.
uint32_t PrefixOf(BSTR b) {
  uint32_t prefix = 0;
  std::memcpy(&prefix, reinterpret_cast<const char*>(b) - 4, 4);
  return prefix;
}

TEST(Bstr, LengthPrefixCountsBytesAndTheTextIsTerminated) {
  struct Case {
    BSTR text;
    UINT length;
    UINT bytes;
  };
  const char16_t withNul[] = u"a\0b";
  // Length counts whole 16-bit units, bytes counts exactly: three bytes give length 1.
  Case cases[] = {
      {SysAllocString(u"abc"), 3, 6},
      {SysAllocString(u""), 0, 0},
      {SysAllocStringLen(withNul, 3), 3, 6},
      {SysAllocStringLen(nullptr, 4), 4, 8},
      {SysAllocStringByteLen("abc", 3), 1, 3},
      {SysAllocStringByteLen(nullptr, 2), 1, 2},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.text, nullptr);
    EXPECT_EQ(SysStringLen(c.text), c.length);
    EXPECT_EQ(SysStringByteLen(c.text), c.bytes);
    EXPECT_EQ(PrefixOf(c.text), c.bytes);
    const char* bytes = reinterpret_cast<const char*>(c.text);
    // Two zero bytes follow the data, even after an odd byte count.
    EXPECT_EQ(bytes[c.bytes], 0);
    EXPECT_EQ(bytes[c.bytes + 1], 0);
    SysFreeString(c.text);
  }
}

TEST(Bstr, EmbeddedNulsAreKept) {
  const char16_t text[] = u"x\0y\0z";
  BSTR b = SysAllocStringLen(text, 5);
  EXPECT_EQ(std::u16string(b, SysStringLen(b)), std::u16string(text, 5));
  SysFreeString(b);
}

TEST(Bstr, NullCountsAsEmpty) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Bstr, ReallocationMayReadFromTheOldString) {
  BSTR b = SysAllocString(u"hello world");
  // The source lies inside the old string, so it must be copied before that is freed.
  ASSERT_TRUE(SysReAllocString(&b, b + 6));
  EXPECT_EQ(std::u16string(b), u"world");
  ASSERT_TRUE(SysReAllocStringLen(&b, b, 3));
  EXPECT_EQ(std::u16string(b), u"wor");
  EXPECT_EQ(SysStringLen(b), 3u);
  ASSERT_TRUE(SysReAllocString(&b, nullptr));
  EXPECT_EQ(SysStringLen(b), 0u);
  SysFreeString(b);
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

}  // namespace
