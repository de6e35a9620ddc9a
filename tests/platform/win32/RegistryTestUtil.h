// Small helpers over the registry functions for the tests.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace regtest {

// Opens the key if it already exists, otherwise creates it. A failure is recorded without stopping
// the test. The caller closes the returned handle with RegCloseKey.
inline HKEY Create(HKEY parent, const WCHAR* path, REGSAM access = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                                           nullptr));
  return key;
}

// Hands back the status instead of expecting success, so a test can also assert on a failed open.
inline LONG Open(HKEY parent, const WCHAR* path, REGSAM access, HKEY& key) {
  return RegOpenKeyExW(parent, path, 0, access, &key);
}

// Stores the bytes exactly as given, with no terminator added, so data can have a length that does
// not suit its type.
inline LONG SetBytes(HKEY key, const WCHAR* name, DWORD type, const std::vector<BYTE>& data) {
  return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

inline LONG SetDword(HKEY key, const WCHAR* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// A text with its terminating NUL, as REG_SZ is written.
inline LONG SetText(HKEY key, const WCHAR* name, const std::u16string& text, DWORD type = REG_SZ) {
  // The size is in bytes and counts the NUL: "ab" gives (2 + 1) * 2 = 6.
  return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

inline std::vector<BYTE> Bytes(const std::u16string& text, bool terminated = true) {
  std::vector<BYTE> d(reinterpret_cast<const BYTE*>(text.data()),
                      reinterpret_cast<const BYTE*>(text.data() + text.size()));
  // Two zero bytes make one UTF-16 NUL, so "ab" grows from 4 bytes to 6.
  if (terminated) d.insert(d.end(), {0, 0});
  return d;
}

// The value's type and bytes; rc receives the result of the query.
inline std::vector<BYTE> Get(HKEY key, const WCHAR* name, DWORD* type = nullptr, LONG* rc = nullptr) {
  DWORD size = 0;
  // A null data pointer asks only for the size.
  LONG r = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
  std::vector<BYTE> data(size);
  if (r == ERROR_SUCCESS) r = RegQueryValueExW(key, name, nullptr, type, data.data(), &size);
  if (rc) *rc = r;
  // A failed query and a zero-length value both give an empty vector; rc tells them apart.
  data.resize(r == ERROR_SUCCESS ? size : 0);
  return data;
}

inline DWORD GetDword(HKEY key, const WCHAR* name) {
  DWORD value = 0, size = sizeof value;
  // The type is not checked, but data longer than four bytes fails the expectation.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
  return value;
}

inline std::vector<std::u16string> SubkeyNames(HKEY key) {
  std::vector<std::u16string> names;
  WCHAR name[256];
  for (DWORD i = 0;; ++i) {
    // Reset on each pass, because the call replaces the capacity with the name's length, excluding
    // the NUL.
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

inline std::vector<std::u16string> ValueNames(HKEY key) {
  std::vector<std::u16string> names;
  WCHAR name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = 256;
    // A key's default value, if set, is listed under an empty name.
    if (RegEnumValueW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

}  // namespace regtest
