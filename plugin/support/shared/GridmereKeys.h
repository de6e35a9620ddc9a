// The option store's keys and the texts that both modules share: the plug-in and
// the add-in inside Excel read and write the same keys.
#pragma once
#include <tchar.h>

// The company path given to CRegistry::SetRoot below HKEY_CURRENT_USER\Software.
inline constexpr const WCHAR* kGridmereCompany = _T("Veltrop");
// Subkeys of the company key: the main key, the per-table options of an edit or
// update, and the global font map.
inline constexpr const WCHAR* kGridmereKey = _T("Gridmere");
inline constexpr const WCHAR* kCurrentOptionsKey = _T("Gridmere\\CurrentOptions");
inline constexpr const WCHAR* kFontMapKey = _T("Gridmere\\FontMap");
// Stands for the drawing's current text style wherever a text style is chosen.
inline constexpr const WCHAR* kActiveTextStyle = _T("*Active Text Style*");
