/*
 * Provides C runtime string functions for WCHAR text made of 16-bit units: length, comparison,
 * case mapping, search, bounded copying and number parsing. The comparisons that ignore case fold
 * both sides with towlower16, and the copy and append functions all end in wcsncpy_s, which sets
 * the rules for truncation. Except where a count or a buffer size bounds them, inputs must end
 * with a zero unit.
 */
#include <tchar.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

size_t wcslen(const WCHAR* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return (*a > *b) - (*a < *b);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    if (*a != *b) return (*a > *b) - (*a < *b);
    if (!*a) return 0;
  }
  return 0;
}

WCHAR towupper16BeyondAscii(WCHAR c) {
  // 0xF7 is the division sign, sitting among the letters. The sharp s, 0xDF, is left out because
  // it has no capital in this range.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs: upper case even below 0x138 and odd above it.
    bool oddUpper = (c > 0x138 && c < 0x149) || c > 0x178;
    // Capital and small letter are neighbours here: 0x101 is odd and maps to 0x100, while 0x13A is
    // in an odd-upper stretch and maps to 0x139.
    bool isLower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
    return isLower ? c - 1 : c;
  }
  // Final sigma, 0x3C2, is skipped because no letter sits 32 below it.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;                  // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;  // full-width Latin
  return c;
}

WCHAR towlower16BeyondAscii(WCHAR c) {
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  // Asks the upper-case mapping whether the next unit is this one's small letter, so both
  // directions agree on the pairs and their exceptions.
  if (c >= 0x100 && c <= 0x17F && towupper16(c + 1) == c && c + 1 != c) return c + 1;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  return c;
}

bool iswalpha16(WCHAR c) {
  return towupper16(c) != towlower16(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool iswdigit16(WCHAR c) { return c >= u'0' && c <= u'9'; }

bool iswspace16(WCHAR c) { return c == u' ' || (c >= 9 && c <= 13) || c == 0xA0 || c == 0x3000; }

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
  for (;; ++a, ++b) {
    // Folding to lower case also fixes the order: an underscore (0x5F) sorts before every ASCII
    // letter.
    WCHAR x = towlower16(*a), y = towlower16(*b);
    if (x != y || !x) return (x > y) - (x < y);
  }
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    WCHAR x = towlower16(*a), y = towlower16(*b);
    if (x != y) return (x > y) - (x < y);
    if (!x) return 0;
  }
  return 0;
}

WCHAR* wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    // Tested before the terminator, so searching for 0 finds the end of the string.
    if (*s == c) return const_cast<WCHAR*>(s);
    if (!*s) return nullptr;
  }
}

WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return const_cast<WCHAR*>(found);
  }
}

WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub) {
  size_t n = wcslen(sub);
  if (n == 0) return const_cast<WCHAR*>(s);
  for (; *s; ++s)
    if (wcsncmp(s, sub, n) == 0) return const_cast<WCHAR*>(s);
  return nullptr;
}

int wcsncpy_s(WCHAR* dest, size_t destCount, const WCHAR* src, size_t count) {
  if (!dest || destCount == 0) return EINVAL;
  size_t i = 0;
  // Stops one short to leave room for the terminator: "abcdef" into 4 units stores "abc" and
  // returns 80, the result for truncated text.
  for (; i < count && src[i] && i + 1 < destCount; ++i) dest[i] = src[i];
  dest[i] = 0;
  return (i < count && src[i]) ? 80 : 0;
}

int wcscpy_s(WCHAR* dest, size_t destCount, const WCHAR* src) {
  return wcsncpy_s(dest, destCount, src, SIZE_MAX);
}

int wcscat_s(WCHAR* dest, size_t destCount, const WCHAR* src) {
  size_t n = 0;
  while (n < destCount && dest[n]) ++n;
  // No terminator within the buffer, or a size of 0, leaves nowhere to append.
  if (n == destCount) return EINVAL;
  return wcscpy_s(dest + n, destCount - n, src);
}

namespace {
// The leading ASCII characters of a text: numbers never use any other.
std::string AsciiPrefix(const WCHAR* s) {
  std::string narrow;
  while (*s && *s < 0x80) narrow.push_back(static_cast<char>(*s++));
  return narrow;
}
}  // namespace

int _wtoi(const WCHAR* s) {
  if (!s) return 0;
  long long v = std::strtoll(AsciiPrefix(s).c_str(), nullptr, 10);
  // Like the C library, an out-of-range number saturates instead of wrapping.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Reals in stored texts are always written with a full stop: parse in the C locale.
double _wtof(const WCHAR* s) { return s ? std::strtod(AsciiPrefix(s).c_str(), nullptr) : 0.0; }
