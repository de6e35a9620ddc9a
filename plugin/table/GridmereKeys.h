// Names of the option store and the texts that several parts of the plug-in share.
#pragma once
#include <tchar.h>

// The company path given to CRegistry::SetRoot below HKEY_CURRENT_USER\Software.
inline constexpr const WCHAR* kGridmereCompany = _T("Veltrop");
// Subkeys of the company key.
inline constexpr const WCHAR* kGridmereKey = _T("Gridmere");
inline constexpr const WCHAR* kCurrentOptionsKey = _T("Gridmere\\CurrentOptions");
inline constexpr const WCHAR* kFontMapKey = _T("Gridmere\\FontMap");
// Stands for the drawing's current text style wherever a text style is chosen.
inline constexpr const WCHAR* kActiveTextStyle = _T("*Active Text Style*");
