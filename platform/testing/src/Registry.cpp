/*
 * Reads and writes single registry values, opening and closing the key within each call, so no
 * handle outlives it. Both setters go through SetValue, which creates a missing key and takes the
 * data as raw bytes.
 */
#include <gmtest/Registry.h>

namespace gmtest {
namespace {

bool SetValue(HKEY root, const std::u16string& key, const char16_t* name, DWORD type, const BYTE* data, DWORD size) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS) return false;
  const LSTATUS status = RegSetValueExW(handle, name, 0, type, data, size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

}  // namespace

long long RegistryDword(HKEY root, const std::u16string& key, const char16_t* name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return -1;
  DWORD value = 0, type = 0, size = sizeof value;
  const LSTATUS status = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(handle);
  // The type is checked too, so four bytes of REG_BINARY give -1. Widening keeps 0xFFFFFFFF as
  // 4294967295, distinct from -1.
  return status == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(value) : -1;
}

bool SetRegistryDword(HKEY root, const std::u16string& key, const char16_t* name, DWORD value) {
  return SetValue(root, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool SetRegistryText(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& text) {
  // The size is in bytes and includes the terminating null: "ab" is stored as 6 bytes.
  return SetValue(root, key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

}  // namespace gmtest
