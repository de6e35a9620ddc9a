/*
 * Reads, writes and deletes settings below software, company and subkey, under a root key and
 * company name shared by the whole class. SetRoot must come first: while the company is empty,
 * getters give their defaults and setters return FALSE. The accessors reach their key through
 * OpenSubKey, which creates missing keys even for a read, and close it before returning. Enumerate
 * and CanWriteMachineKey stand apart: they take their own path and ignore the shared root.
 */
#include "CRegistry.h"

#include <cstring>
#include <string>
#include <vector>

HKEY CRegistry::s_hRoot = nullptr;
CString CRegistry::s_strCompany;

namespace {

// Reads open their keys with the write rights as well, so where the root denies writing, the
// getters return their defaults.
const REGSAM kKeyAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

bool IsEmpty(LPCTSTR text) { return !text || !*text; }

// Registry bytes as text: up to the first NUL, and never past the data, which
// need not be terminated nor hold whole characters.
CString TextOf(const BYTE* bytes, DWORD size) {
  // The division drops an odd last byte: 7 bytes give 3 characters.
  std::u16string text(size / sizeof(WCHAR), u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes, text.size() * sizeof(WCHAR));
  // c_str() supplies a terminator of its own, so the search ends even when the data has none. Data
  // holding two texts with a NUL between them yields the first.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return CString(std::u16string_view(text));
}

// A value's bytes; false when it cannot be read. A value that grows between the
// size query and the read is read again.
bool ReadValue(HKEY key, LPCTSTR name, std::vector<BYTE>& bytes, DWORD& type) {
  // After four tries a value that keeps growing counts as unreadable.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    bytes.assign(size, 0);
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
    if (rc == ERROR_SUCCESS) {
      // The value may have shrunk since the size query, so the vector is cut to the bytes really
      // read.
      bytes.resize(size);
      return true;
    }
    if (rc != ERROR_MORE_DATA) return false;
  }
  return false;
}

}  // namespace

CRegistry::~CRegistry() = default;

// The name is copied, but the root handle is only stored: it must stay open while the class is
// used, and nothing here closes it. A null company switches the accessors off.
void CRegistry::SetRoot(HKEY hRoot, LPCTSTR lpszCompany) {
  s_hRoot = hRoot;
  s_strCompany = lpszCompany ? lpszCompany : _T("");
}

// The caller must close the returned key. The software key has to exist already, while the company
// key is created when absent.
HKEY CRegistry::OpenCompanyKey() {
  if (s_strCompany.IsEmpty()) return nullptr;
  HKEY software = nullptr;
  if (RegOpenKeyExW(s_hRoot, _T("software"), 0, kKeyAccess, &software) != ERROR_SUCCESS) return nullptr;
  HKEY company = nullptr;
  LONG rc = RegCreateKeyExW(software, s_strCompany, 0, nullptr, REG_OPTION_NON_VOLATILE, kKeyAccess, nullptr,
                            &company, nullptr);
  // The company handle does not depend on its parent staying open.
  RegCloseKey(software);
  return rc == ERROR_SUCCESS ? company : nullptr;
}

HKEY CRegistry::OpenSubKey(LPCTSTR lpszSubKey) {
  HKEY company = OpenCompanyKey();
  // Without a subkey the company key itself is returned, so such values lie directly in it. A
  // failed open passes through here as null.
  if (!company || IsEmpty(lpszSubKey)) return company;
  HKEY subKey = nullptr;
  LONG rc = RegCreateKeyExW(company, lpszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, kKeyAccess, nullptr, &subKey,
                            nullptr);
  RegCloseKey(company);
  return rc == ERROR_SUCCESS ? subKey : nullptr;
}

int CRegistry::GetDword(LPCTSTR lpszSubKey, LPCTSTR lpszValue, int nDefault) {
  HKEY key = OpenSubKey(lpszSubKey);
  if (!key) return nDefault;
  // Only a value of exactly 4 bytes is a number, whatever its type: a shorter one
  // would leave part of the result unread.
  DWORD size = 0;
  int value = nDefault;
  // With no buffer the call reports only the size. A 2-byte value is therefore rejected here and
  // nDefault is returned.
  if (RegQueryValueExW(key, lpszValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size == sizeof value) {
    int read = 0;
    // The value can change between the two calls, so the size is tested again, and the separate
    // variable keeps a failed read out of the result.
    if (RegQueryValueExW(key, lpszValue, nullptr, nullptr, reinterpret_cast<LPBYTE>(&read), &size) ==
            ERROR_SUCCESS &&
        size == sizeof read)
      value = read;
  }
  RegCloseKey(key);
  return value;
}

CString CRegistry::GetString(LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPCTSTR lpszDefault) {
  CString result = lpszDefault ? lpszDefault : _T("");
  HKEY key = OpenSubKey(lpszSubKey);
  if (!key) return result;
  std::vector<BYTE> bytes;
  DWORD type = 0;  // any type is taken as text
  // The default serves only when the value cannot be read; a value that exists but is empty
  // returns an empty text.
  if (ReadValue(key, lpszValue, bytes, type)) result = TextOf(bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
  return result;
}

BOOL CRegistry::SetDword(LPCTSTR lpszSubKey, LPCTSTR lpszValue, int nValue) {
  HKEY key = OpenSubKey(lpszSubKey);
  if (!key) return FALSE;
  LONG rc = RegSetValueExW(key, lpszValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nValue), sizeof nValue);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

// Null arguments delete: a null value name removes the whole subkey, and a null text removes that
// one value. An empty text is stored as such.
BOOL CRegistry::SetString(LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPCTSTR lpszText) {
  if (s_strCompany.IsEmpty()) return FALSE;
  if (!lpszValue) return DeleteKey(lpszSubKey);
  HKEY key = OpenSubKey(lpszSubKey);
  if (!key) return FALSE;
  // The size counts bytes and includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
  LONG rc = lpszText ? RegSetValueExW(key, lpszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszText),
                                      static_cast<DWORD>((wcslen(lpszText) + 1) * sizeof(WCHAR)))
                     : RegDeleteValueW(key, lpszValue);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

BOOL CRegistry::DeleteKey(LPCTSTR lpszSubKey) {
  // An empty subkey would name the company key itself, with every setting below it.
  if (s_strCompany.IsEmpty() || IsEmpty(lpszSubKey)) return FALSE;
  HKEY company = OpenCompanyKey();
  if (!company) return FALSE;
  // RegDeleteKeyW refuses a key that still has subkeys, so the result is FALSE until those are
  // deleted.
  LONG rc = RegDeleteKeyW(company, lpszSubKey);
  RegCloseKey(company);
  return rc == ERROR_SUCCESS;
}

BOOL CRegistry::DeleteValue(LPCTSTR lpszSubKey, LPCTSTR lpszValue) {
  HKEY key = OpenSubKey(lpszSubKey);
  if (!key) return FALSE;
  LONG rc = RegDeleteValueW(key, lpszValue);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

// Results are added behind what the arrays hold. For subkeys only names is filled; for values each
// name gets its text in data, so the two grow in step. A key that cannot be opened adds nothing.
void CRegistry::Enumerate(HKEY hRoot, LPCTSTR lpszPath, BOOL bSubKeys, CStringArray& names, CStringArray& data) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hRoot, lpszPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
  // The buffers are as large as the key's longest entries, so no entry the user
  // made is left out for its length.
  auto measure = [&] {
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                            &maxData, nullptr, nullptr) == ERROR_SUCCESS;
  };
  if (!measure()) {
    RegCloseKey(key);
    return;
  }
  if (bSubKeys) {
    // The measured length leaves out the terminator: a longest name of 12 characters needs room
    // for 13.
    std::vector<WCHAR> name(maxSubKey + 1);
    for (DWORD i = 0; i < subKeys; ++i) {
      DWORD length = static_cast<DWORD>(name.size());
      if (RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        names.Add(CString(name.data(), static_cast<int>(length)));
    }
  } else {
    // Kept apart because measure() overwrites values during a retry, and the loop bound should not
    // move.
    DWORD count = values;
    for (DWORD i = 0; i < count; ++i) {
      std::vector<WCHAR> name;
      std::vector<BYTE> bytes;
      DWORD length = 0, size = 0, type = 0;
      LONG rc = ERROR_MORE_DATA;
      // Another process may write a longer entry meanwhile: measure again and retry.
      for (int attempt = 0; attempt < 4 && rc == ERROR_MORE_DATA; ++attempt) {
        if (attempt > 0 && !measure()) break;
        name.assign(maxName + 1, 0);
        bytes.assign(maxData, 0);
        // Both sizes are input and output: the call replaces the capacity with the length used, so
        // they are set afresh for each try.
        length = static_cast<DWORD>(name.size());
        size = static_cast<DWORD>(bytes.size());
        rc = RegEnumValueW(key, i, name.data(), &length, nullptr, &type, bytes.data(), &size);
      }
      // Only REG_SZ values are listed; numbers, binary data and REG_EXPAND_SZ are passed over.
      if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
      names.Add(CString(name.data(), static_cast<int>(length)));
      data.Add(TextOf(bytes.data(), size));
    }
  }
  RegCloseKey(key);
}

// On success the caller owns the buffer and releases it with delete[]. An empty value still gives
// a non-null pointer, with a count of 0, while on failure the pointer is null.
BOOL CRegistry::GetBinary(LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPBYTE* ppData, UINT* pnBytes) {
  *ppData = nullptr;
  *pnBytes = 0;
  HKEY key = OpenSubKey(lpszSubKey);
  if (!key) return FALSE;
  DWORD size = 0;
  LONG rc = RegQueryValueExW(key, lpszValue, nullptr, nullptr, nullptr, &size);
  *pnBytes = size;
  if (rc == ERROR_SUCCESS) {
    *ppData = new BYTE[size ? size : 1];
    rc = RegQueryValueExW(key, lpszValue, nullptr, nullptr, *ppData, &size);
    if (rc != ERROR_SUCCESS) {
      delete[] * ppData;
      *ppData = nullptr;
    }
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

BOOL CRegistry::SetBinary(LPCTSTR lpszSubKey, LPCTSTR lpszValue, const BYTE* pData, UINT nBytes) {
  HKEY key = OpenSubKey(lpszSubKey);
  if (!key) return FALSE;
  LONG rc = RegSetValueExW(key, lpszValue, 0, REG_BINARY, pData, nBytes);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

// Tests the right by opening the key, without writing or creating anything. A key that does not
// exist therefore also gives FALSE.
BOOL CRegistry::CanWriteMachineKey(LPCTSTR lpszKeyName) {
  CString path = _T("SOFTWARE\\");
  path += lpszKeyName ? lpszKeyName : _T("");
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return FALSE;
  RegCloseKey(key);
  return TRUE;
}
