// Windows' convention for texts written into a caller's buffer.
#pragma once
#include <windef.h>

#include <cstring>
#include <string_view>

namespace gm {

// The length without the NUL when the text fits the buffer of size characters,
// else the size needed with the NUL (the buffer then untouched).
inline DWORD CopyOut(std::u16string_view text, LPWSTR buffer, DWORD size) {
  if (!buffer || text.size() >= size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

}  // namespace gm
