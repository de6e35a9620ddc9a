// The host's environment settings, kept in the user's profile as on Windows.
#include <acedads.h>
#include <adscodes.h>
#include <windows.h>

#include <string>

namespace {

constexpr const WCHAR* kEnvironmentKey = u"Software\\cadshell\\Environment";

}  // namespace

int acedGetEnv(const ACHAR* sym, ACHAR* var, size_t nBufLen) {
  if (!sym || !*sym || !var || nBufLen == 0) return RTERROR;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kEnvironmentKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return RTERROR;
  DWORD type = 0;
  // The registry counts in bytes, the caller in characters.
  DWORD bytes = static_cast<DWORD>(nBufLen * sizeof(ACHAR));
  const LONG status = RegQueryValueExW(key, sym, nullptr, &type, reinterpret_cast<LPBYTE>(var), &bytes);
  RegCloseKey(key);
  // A value too long for the buffer also ends here, as the query then fails.
  if (status != ERROR_SUCCESS || type != REG_SZ) return RTERROR;
  // The value's bytes may lack their end when the value was written without one.
  const size_t length = bytes / sizeof(ACHAR);
  if (length == 0) {
    var[0] = 0;
    return RTNORM;
  }
  if (var[length - 1] == 0) return RTNORM;
  // Without a stored terminator one more character is needed: four characters in a buffer of four
  // are refused, in a buffer of five they fit.
  if (length >= nBufLen) return RTERROR;
  var[length] = 0;
  return RTNORM;
}

int acedSetEnv(const ACHAR* sym, const ACHAR* val) {
  if (!sym || !*sym || !val) return RTERROR;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kEnvironmentKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return RTERROR;
  // The terminator is counted and stored, so "abc" takes 8 bytes and acedGetEnv finds the zero in
  // place.
  const DWORD bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(val) + 1) * sizeof(ACHAR));
  const LONG status = RegSetValueExW(key, sym, 0, REG_SZ, reinterpret_cast<const BYTE*>(val), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? RTNORM : RTERROR;
}
