// Where the add-in keeps its settings: HKEY_CURRENT_USER\Software\Veltrop\Gridmere
// (the main key) and its subkey CurrentOptions, the per-table options of an edit
// or update.
#pragma once
#include <tchar.h>

inline constexpr const WCHAR* kAddinCompany = _T("Veltrop");
inline constexpr const WCHAR* kAddinMainKey = _T("Gridmere");
inline constexpr const WCHAR* kAddinCurrentOptionsKey = _T("Gridmere\\CurrentOptions");

// Points the option store at the main key's root (HKEY_CURRENT_USER, "Veltrop").
void SetAddinRegistryRoot();

// The key of the per-table options that the options sheet edits: CurrentOptions while
// a table is edited (nFuncState 1) unless UseGlobalOption is set, else the main key.
LPCTSTR OptionsSheetKey(int nFuncState);
