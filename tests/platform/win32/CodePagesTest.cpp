// Conversions between code pages and UTF-16 as Windows makes them: sizes asked with a
// zero-length buffer, the terminating zero with -1, short buffers, undefined and
// unmappable characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts in two calls, the first for the length and the second for the text. The length is
// passed explicitly, so no terminating zero is counted. A failure gives 0 and so an empty string.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  if (n > 0) MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

// The counterpart of ToWide. The usedDefault pointer goes to both calls, and it has to stay null
// for UTF-8, which refuses it.
std::string ToBytes(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr) {
  const int n =
      WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, usedDefault);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0)
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, usedDefault);
  return out;
}

TEST(CodePages, TheAnsiCodePageIsWindows1252) {
  EXPECT_EQ(1252u, GetACP());
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"plain", u"plain"},
      {"\x80 \x9F \xE9", u"\u20AC \u0178 \u00E9"},
      {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined bytes keep their value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, ToWide(CP_ACP, c.bytes));
    // Starts as TRUE so that only a call that writes FALSE passes.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(c.bytes, ToBytes(CP_ACP, c.text, &usedDefault));
    EXPECT_FALSE(usedDefault);
  }
}

TEST(CodePages, CharactersOutsideTheCodePageBecomeTheDefaultCharacter) {
  BOOL usedDefault = FALSE;
  // U+1F600 takes two UTF-16 units and each becomes a question mark, hence five bytes from five
  // units.
  EXPECT_EQ("a?b??", ToBytes(1252, u"a\u65E5b\U0001F600", &usedDefault)) << "a surrogate pair is two characters";
  EXPECT_TRUE(usedDefault);
  char buffer[8] = {};
  const char star = '*';
  // With an explicit length of 3 no terminator is written, so the string below is built with its
  // length.
  EXPECT_EQ(3, WideCharToMultiByte(1252, 0, u"x\u0100y", 3, buffer, 8, &star, nullptr));
  EXPECT_EQ(std::string("x*y"), std::string(buffer, 3));
}

TEST(CodePages, Utf8RoundTripsEveryCharacter) {
  const std::u16string text = u"\u65E5\u672C \u00D8 \U0001F600";
  const std::string bytes = ToBytes(CP_UTF8, text);
  // The characters take 3, 3, 1, 2, 1 and 4 bytes, 14 in all.
  EXPECT_EQ("\xE6\x97\xA5\xE6\x9C\xAC \xC3\x98 \xF0\x9F\x98\x80", bytes);
  EXPECT_EQ(text, ToWide(CP_UTF8, bytes));
  BOOL usedDefault = FALSE;
  EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &usedDefault))
      << "UTF-8 takes no default character";
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(CodePages, MalformedBytesAreReplacedOrRefused) {
  // The literal is split because the hex escape would otherwise swallow the b as another digit.
  EXPECT_EQ(u"a\uFFFDb", ToWide(CP_UTF8, "a\xFF" "b"));
  WCHAR buffer[8] = {};
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, buffer, 8));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
  // The three bytes are U+FFFD itself, so a strict check cannot simply look for that character in
  // its output. The result is two units, U+FFFD and b.
  EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xEF\xBF\xBD" "b", 4, buffer, 8))
      << "a replacement character written as such is valid";
}

TEST(CodePages, SizesTerminatorAndShortBuffers) {
  EXPECT_EQ(4, MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0)) << "-1 counts the terminating zero";
  WCHAR wide[2] = {};
  EXPECT_EQ(0, MultiByteToWideChar(1252, 0, "abc", 3, wide, 2));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  // Prefilled so that the zero in the third byte must come from the call.
  char bytes[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(3, WideCharToMultiByte(1252, 0, u"ab", -1, bytes, 4, nullptr, nullptr));
  EXPECT_EQ(std::string("ab\0", 3), std::string(bytes, 3));
  // A length of 0 is an error, not an empty text, and is not the same as -1.
  EXPECT_EQ(0, MultiByteToWideChar(1252, 0, "abc", 0, wide, 2));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(0, MultiByteToWideChar(1252, 0x10000, "abc", 3, nullptr, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_FLAGS), GetLastError());
}

TEST(CodePages, OtherWindowsCodePages) {
  // Each character takes two bytes in this code page, so four bytes give two characters.
  EXPECT_EQ(u"\u65E5\u672C", ToWide(932, "\x93\xFA\x96\x7B"));
  EXPECT_EQ("\x93\xFA\x96\x7B", ToBytes(932, u"\u65E5\u672C"));
  EXPECT_EQ(0, MultiByteToWideChar(70001, 0, "a", 1, nullptr, 0)) << "no such code page";
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

}  // namespace
