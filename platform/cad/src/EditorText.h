// Small text helpers of the editor: what the command line treats as blanks,
// trimming, upper case and numbers written back as input.
#pragma once
#include <tchar.h>

#include <charconv>
#include <string>

namespace gm::cad {

inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

inline std::u16string Trim(const std::u16string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

inline std::u16string Upper(std::u16string text) {
  for (auto& c : text) c = towupper16(c);
  return text;
}

inline bool SameText(const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// A real as the shortest text that reads back to the same value.
inline std::u16string NumberText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::u16string(buffer, result.ptr);
}

}  // namespace gm::cad
