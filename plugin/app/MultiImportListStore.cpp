#include "MultiImportListStore.h"

#include <winreg.h>

#include "CRegistry.h"
#include "GridmereKeys.h"

namespace {

// The key a new list is written to before it replaces the list, beside it, and the
// two keys' own names below the main key.
const WCHAR* const kLoadingKey = _T("Gridmere\\MultiImportListLoading");
const WCHAR* const kLoadingName = _T("MultiImportListLoading");
const WCHAR* const kListName = _T("MultiImportList");
// Set in the loading key once every item is in it. The name holds no "*", so no item
// can bear it.
const WCHAR* const kCompleteValue = _T("Complete");

CString FullPath(LPCTSTR pszSubKey) {
  CString strPath;
  strPath.Format(_T("Software\\%s\\%s"), kGridmereCompany, pszSubKey);
  return strPath;
}

std::vector<CMultiImportItem> ItemsBelow(LPCTSTR pszSubKey) {
  CStringArray names, data;
  CRegistry::Enumerate(HKEY_CURRENT_USER, FullPath(pszSubKey), FALSE, names, data);
  std::vector<CMultiImportItem> items;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    CMultiImportItem item;
    if (ParseMultiImportItem(names[i], item)) items.push_back(item);
  }
  return items;
}

// Each item as an empty text value named by the item, through one key opened for all
// of them: a long list is not a key opened and closed per item.
bool WriteItems(LPCTSTR pszSubKey, const std::vector<CMultiImportItem>& items) {
  HKEY hKey = CRegistry::OpenSubKey(pszSubKey);
  if (!hKey) return false;
  static const WCHAR kEmpty[] = _T("");
  bool ok = true;
  for (const CMultiImportItem& item : items) {
    ok = RegSetValueExW(hKey, FormatMultiImportItem(item), 0, REG_SZ, reinterpret_cast<const BYTE*>(kEmpty),
                        sizeof kEmpty) == ERROR_SUCCESS;
    if (!ok) break;
  }
  RegCloseKey(hKey);
  return ok;
}

// Whether the key exists, and whether it bears the complete mark. Read without
// CRegistry, whose reads create the keys they look at.
bool FindKey(LPCTSTR pszSubKey, bool& bComplete) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, FullPath(pszSubKey), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD nValue = 0;
  DWORD nSize = sizeof nValue;
  DWORD nType = 0;
  bComplete = RegQueryValueExW(hKey, kCompleteValue, nullptr, &nType, reinterpret_cast<BYTE*>(&nValue), &nSize) ==
                  ERROR_SUCCESS &&
              nType == REG_DWORD && nValue == 1;
  RegCloseKey(hKey);
  return true;
}

// The complete loading key becomes the list: the list goes, then the loading key
// takes its name in one step, so every item is written once. The mark goes last.
bool ApplyLoadingKey() {
  CRegistry::DeleteKey(kMultiImportListKey);
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, FullPath(kGridmereKey), 0, KEY_READ | KEY_WRITE, &hKey) != ERROR_SUCCESS)
    return false;
  const LONG rc = RegRenameKey(hKey, kLoadingName, kListName);
  RegCloseKey(hKey);
  if (rc != ERROR_SUCCESS) return false;
  // A mark left behind by a failure here is removed by the next reader.
  CRegistry::DeleteValue(kMultiImportListKey, kCompleteValue);
  // A long list is on the disk at once, and in one file for the next start to read. The
  // list is in the store whether or not this succeeds: a failure costs only that.
  RegFlushKey(HKEY_CURRENT_USER);
  return true;
}

void FinishInterruptedReplacement() {
  bool bComplete = false;
  if (FindKey(kLoadingKey, bComplete)) {
    if (bComplete)
      ApplyLoadingKey();
    else
      CRegistry::DeleteKey(kLoadingKey);
  } else if (FindKey(kMultiImportListKey, bComplete) && bComplete) {
    CRegistry::DeleteValue(kMultiImportListKey, kCompleteValue);  // renamed, the mark not yet gone
  }
}

}  // namespace

std::vector<CMultiImportItem> ReadStoredMultiImportList() {
  FinishInterruptedReplacement();
  return ItemsBelow(kMultiImportListKey);
}

bool ReplaceStoredMultiImportList(const std::vector<CMultiImportItem>& items) {
  FinishInterruptedReplacement();
  CRegistry::DeleteKey(kLoadingKey);
  if (!WriteItems(kLoadingKey, items) || !CRegistry::SetDword(kLoadingKey, kCompleteValue, 1)) {
    CRegistry::DeleteKey(kLoadingKey);
    return false;
  }
  return ApplyLoadingKey();
}
