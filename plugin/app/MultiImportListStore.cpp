#include "MultiImportListStore.h"

#include <winreg.h>

#include "CRegistry.h"
#include "GridmereKeys.h"

namespace {

// The key a new list is written to before it replaces the list, beside it.
const WCHAR* const kLoadingKey = _T("Gridmere\\MultiImportListLoading");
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

bool WriteItems(LPCTSTR pszSubKey, const std::vector<CMultiImportItem>& items) {
  for (const CMultiImportItem& item : items)
    if (!CRegistry::SetString(pszSubKey, FormatMultiImportItem(item), _T(""))) return false;
  return true;
}

// Whether the loading key exists, and whether it was marked complete. Read without
// CRegistry, whose reads create the keys they look at.
bool FindLoadingKey(bool& bComplete) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, FullPath(kLoadingKey), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD nValue = 0;
  DWORD nSize = sizeof nValue;
  DWORD nType = 0;
  bComplete = RegQueryValueExW(hKey, kCompleteValue, nullptr, &nType, reinterpret_cast<BYTE*>(&nValue), &nSize) ==
                  ERROR_SUCCESS &&
              nType == REG_DWORD && nValue == 1;
  RegCloseKey(hKey);
  return true;
}

// The list becomes the complete loading key's items; then the loading key goes.
bool ApplyLoadingKey(const std::vector<CMultiImportItem>& items) {
  CRegistry::DeleteKey(kMultiImportListKey);
  if (!WriteItems(kMultiImportListKey, items)) return false;
  CRegistry::DeleteKey(kLoadingKey);
  return true;
}

void FinishInterruptedReplacement() {
  bool bComplete = false;
  if (!FindLoadingKey(bComplete)) return;
  if (bComplete)
    ApplyLoadingKey(ItemsBelow(kLoadingKey));
  else
    CRegistry::DeleteKey(kLoadingKey);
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
  return ApplyLoadingKey(items);
}
